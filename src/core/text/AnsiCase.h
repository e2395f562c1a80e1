#pragma once
// Upper and lower case of single-byte Windows-1252 texts, as the system's
// ANSI case mapping does it: ASCII letters, the accented Latin-1 letters and
// the four letters of the 0x80..0x9F block that have a case partner.

#include <string>
#include <string_view>

namespace kelvo {

std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);

} // namespace kelvo
