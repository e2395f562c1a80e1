#pragma once
// The template intake's macro: the command the shell registers for template
// files, "[open("%1")]", with the template's path in place of %1. A second
// start of the program (or kelvo-cli) builds it; the running program takes
// the path out of it again.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// The topic of the intake conversation and the service it belongs to.
inline constexpr std::string_view kIntakeService = "KELVO";
inline constexpr std::string_view kIntakeTopic = "ZorbTemplate";

// "[open("PATH")]".
std::string OpenTemplateMacro(std::string_view path);

// Splits a macro text into its lines (line feed, carriage return and the
// pair of them all end a line). A text that ends with a line end has no
// empty last line; an empty text has no lines.
std::vector<std::string> MacroLines(std::string_view text);

// The file path a macro line names: everything after the first double
// quote, up to the last double quote after it; a line without a double
// quote is the path as it stands, a line with one only is the rest after
// it. Paths here may hold double quotes themselves, so the closing quote is
// the last one of the line: taking the next one would cut such a path short
// and could name another file.
std::string MacroFilePath(std::string_view line);

} // namespace kelvo
