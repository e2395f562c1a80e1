#pragma once
// Upper and lower case of UTF-8 texts, as the system's ANSI case mapping does
// it for the characters of Windows-1252: ASCII letters, the accented Latin-1
// letters and Š Œ Ž Ÿ. Other characters keep their case, so that names
// compared or sent upper-cased stay what they were for every earlier text.

#include <string>
#include <string_view>

namespace kelvo {

std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);

} // namespace kelvo
