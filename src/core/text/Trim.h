#pragma once
// Trimming texts at their ends. The program's texts are UTF-8, whose
// multi-byte characters never hold a byte below 0x80; a control here is any
// byte from 0 to 32, the blank included.

#include <string_view>

namespace kelvo {

// Controls and blanks at both ends.
std::string_view TrimControls(std::string_view text);
// Controls and blanks at the end only.
std::string_view TrimRightControls(std::string_view text);
// The blank (' ') only, at both ends.
std::string_view TrimBlanks(std::string_view text);
// Blanks and tabs at both ends (the white space of HTTP headers and of the
// colour files).
std::string_view TrimSpacesAndTabs(std::string_view text);
// Blanks and tabs at both ends, and carriage returns at the end: a line of a
// settings file, which may end in CR LF.
std::string_view TrimLineBlanks(std::string_view text);

} // namespace kelvo
