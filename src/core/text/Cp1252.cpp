/*
 * Converts between Windows-1252 bytes and UTF-8 by way of code points. Only 0x80..0x9F go through
 * kHigh; every other byte equals its code point. The marked pair lets old byte fields hold any
 * text: ToCp1252OrMarkedUtf8 writes it and FromCp1252OrMarkedUtf8 gives it back.
 */
#include "core/text/Cp1252.h"

#include "core/text/Utf8.h"

#include <array>

namespace kelvo {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0)
    return kHigh[byte - 0x80];
  return byte;
}

int CodePointToCp1252(char32_t cp) {
  // Code points 0x80..0x9F fall through to the table. The five C1 controls listed in it
  // round-trip, and the others, such as U+0080, give -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return static_cast<int>(cp);
  // A linear search of the 32 entries, for example U+20AC gives 0x80.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp)
      return static_cast<int>(0x80 + i);
  return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes)
    AppendUtf8(out, Cp1252ToCodePoint(b));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < s.size()) {
    if (!DecodeUtf8(s, pos, cp))
      return std::nullopt;
    const int byte = CodePointToCp1252(cp);
    if (byte < 0)
      return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

bool FitsCp1252(std::string_view s) {
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < s.size())
    if (!DecodeUtf8(s, pos, cp) || CodePointToCp1252(cp) < 0)
      return false;
  return true;
}

std::string ToCp1252OrMarkedUtf8(std::string_view utf8) {
  // Bytes that are not UTF-8 can only be Windows-1252 that was never
  // converted; they stay as they are.
  if (!IsValidUtf8(utf8))
    return std::string(utf8);
  // A text starting with U+00EF U+00BB U+00BF would convert to the marker's own bytes, so it is
  // marked instead.
  if (auto bytes = Utf8ToCp1252(utf8); bytes && !bytes->starts_with(kUtf8Marker))
    return *bytes;
  return std::string(kUtf8Marker) + std::string(utf8);
}

std::string FromCp1252OrMarkedUtf8(std::string_view bytes) {
  // A marker followed by malformed UTF-8 is read as Windows-1252, the marker bytes included.
  if (bytes.starts_with(kUtf8Marker) && IsValidUtf8(bytes.substr(kUtf8Marker.size())))
    return std::string(bytes.substr(kUtf8Marker.size()));
  return Cp1252ToUtf8(bytes);
}

} // namespace kelvo
