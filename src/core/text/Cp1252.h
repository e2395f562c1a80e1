#pragma once
// Conversion between the single-byte Windows-1252 texts of the older formats
// (design files up to version 2000, the text table's data, layout blocks of
// earlier programs, REGEDIT4 values) and the program's UTF-8 texts. Used only
// where such bytes are read or written.

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// Every byte has a meaning; the five bytes Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
std::string Cp1252ToUtf8(std::string_view bytes);

// True when the text is well-formed UTF-8 and every character has a
// Windows-1252 byte, so that Utf8ToCp1252 gives it back exactly.
bool FitsCp1252(std::string_view utf8);

// The Windows-1252 bytes of a UTF-8 text; nothing when a character has no
// byte there or the text is not well-formed UTF-8. Never substitutes.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// For byte fields of the older formats that must now carry any text (a
// scrambled password, a value on the wire): the Windows-1252 bytes when the
// text fits, so that earlier programs read it as before; otherwise the UTF-8
// bytes behind the marker kUtf8Marker (the UTF-8 byte order mark). A fitting
// text that itself starts with the marker's three Windows-1252 characters is
// marked too, so FromCp1252OrMarkedUtf8 always gives back the text exactly.
// Bytes that are not UTF-8 are taken as Windows-1252 already and kept.
inline constexpr std::string_view kUtf8Marker = "\xEF\xBB\xBF";
std::string ToCp1252OrMarkedUtf8(std::string_view utf8);
// The text of such bytes: the UTF-8 after the marker when it is well-formed,
// otherwise the bytes read as Windows-1252.
std::string FromCp1252OrMarkedUtf8(std::string_view bytes);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when there is none.
int CodePointToCp1252(char32_t cp);

} // namespace kelvo
