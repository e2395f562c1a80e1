#include "core/text/AnsiCase.h"

namespace kelvo {

namespace {

unsigned char upperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ without ÷
    return static_cast<unsigned char>(c - 0x20);
  switch (c) {
  case 0x9A: return 0x8A; // š
  case 0x9C: return 0x8C; // œ
  case 0x9E: return 0x8E; // ž
  case 0xFF: return 0x9F; // ÿ
  default: return c;
  }
}

unsigned char lowerByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z')
    return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À..Þ without ×
    return static_cast<unsigned char>(c + 0x20);
  switch (c) {
  case 0x8A: return 0x9A;
  case 0x8C: return 0x9C;
  case 0x8E: return 0x9E;
  case 0x9F: return 0xFF;
  default: return c;
  }
}

template <typename Map> std::string mapBytes(std::string_view text, Map map) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(map(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

std::string AnsiUpperCase(std::string_view text) { return mapBytes(text, upperByte); }
std::string AnsiLowerCase(std::string_view text) { return mapBytes(text, lowerByte); }

} // namespace kelvo
