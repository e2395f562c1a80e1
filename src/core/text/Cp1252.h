#pragma once
// Conversion between the single-byte Windows-1252 texts that the document,
// the design files and the wire use, and UTF-8 at the program's edges.

#include <string>
#include <string_view>

namespace kelvo {

// Every byte has a meaning; the five bytes Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8
// sequences become '?' one byte at a time.
std::string Utf8ToCp1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when there is none.
int CodePointToCp1252(char32_t cp);

} // namespace kelvo
