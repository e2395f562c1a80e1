#include "core/text/AnsiCase.h"

#include "core/text/Cp1252.h"
#include "core/text/Utf8.h"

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

// Maps the characters of a UTF-8 text that Windows-1252 holds; every other
// character, and bytes that are not UTF-8, stay as they are.
template <typename Map> std::string mapCharacters(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    char32_t cp = 0;
    if (!DecodeUtf8(text, pos, cp)) {
      out += text[pos++];
      continue;
    }
    const int byte = CodePointToCp1252(cp);
    if (byte < 0) {
      out.append(text.substr(start, pos - start));
      continue;
    }
    AppendUtf8(out, Cp1252ToCodePoint(map(static_cast<unsigned char>(byte))));
  }
  return out;
}

} // namespace

std::string AnsiUpperCase(std::string_view text) { return mapCharacters(text, upperByte); }
std::string AnsiLowerCase(std::string_view text) { return mapCharacters(text, lowerByte); }

} // namespace kelvo
