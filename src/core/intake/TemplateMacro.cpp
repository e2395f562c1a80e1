/*
 * Builds the open macro for a path, and takes macro text apart again into lines and into the path
 * between a line's quotes.
 */
#include "core/intake/TemplateMacro.h"

namespace kelvo {

// The path is inserted as it stands. A quote inside it is not escaped, which the last-quote rule
// of MacroFilePath allows for.
std::string OpenTemplateMacro(std::string_view path) {
  std::string macro = "[open(\"";
  macro += path;
  macro += "\")]";
  return macro;
}

std::vector<std::string> MacroLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    ++i;
    // A CR directly followed by LF ends one line, so "a\r\nb" gives two lines, not three.
    if (c == '\r' && i < text.size() && text[i] == '\n')
      ++i;
    start = i;
  }
  if (start < text.size())
    lines.emplace_back(text.substr(start));
  return lines;
}

std::string MacroFilePath(std::string_view line) {
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos)
    return std::string(line);
  std::string_view rest = line.substr(open + 1);
  const std::size_t close = rest.rfind('"');
  if (close != std::string_view::npos)
    rest = rest.substr(0, close);
  return std::string(rest);
}

} // namespace kelvo
