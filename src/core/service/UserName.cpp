#include "core/service/UserName.h"

namespace kelvo {

namespace {

bool isBlank(unsigned char ch) { return ch <= ' '; }

// Upper case of one Windows-1252 byte, as the platform's ANSI upper-casing
// gives it: a-z, the accented small letters 0xE0..0xFE except the division
// sign 0xF7, and the three small letters of 0x80..0x9F that have capitals.
unsigned char upper1252(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z')
    return static_cast<unsigned char>(ch - 32);
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
    return static_cast<unsigned char>(ch - 32);
  switch (ch) {
  case 0x9A: return 0x8A; // s caron
  case 0x9C: return 0x8C; // oe
  case 0x9E: return 0x8E; // z caron
  case 0xFF: return 0x9F; // y diaeresis
  default: return ch;
  }
}

} // namespace

std::string NormalizeUserName(std::string_view name) {
  std::size_t begin = 0, end = name.size();
  while (begin < end && isBlank(static_cast<unsigned char>(name[begin])))
    ++begin;
  while (end > begin && isBlank(static_cast<unsigned char>(name[end - 1])))
    --end;
  std::string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    const auto ch = static_cast<unsigned char>(name[i]);
    if (ch == ' ')
      continue;
    out.push_back(static_cast<char>(upper1252(ch)));
  }
  return out;
}

bool IsLettersAndDigits(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok)
      return false;
  }
  return true;
}

} // namespace kelvo
