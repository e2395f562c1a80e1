/*
 * Edits INI-style text by byte offsets. splitLines records each line's start, content end and end.
 * setIniValue and removeIniValue walk those lines, tracking whether they are inside the wanted
 * section, then splice strings so untouched lines keep their exact bytes. escapeIniValue prepares
 * values to pass to setIniValue.
 */
#include "core/platform/IniEdit.h"

#include "core/text/Trim.h"

#include <vector>

namespace kelvo {

namespace {

// All offsets point into the original text; content excludes the "\n" and a "\r" just before it.
struct Line {
  std::size_t begin;    // first byte of the line
  std::size_t content;  // end of the line without its line end
  std::size_t end;      // after the line end
};

std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    std::size_t content = nl == std::string_view::npos ? text.size() : nl;
    // "a=1\r\n" gives a content end before the "\r" and an end after the "\n".
    if (content > at && text[content - 1] == '\r')
      --content;
    lines.push_back({at, content, end});
    at = end;
  }
  return lines;
}

} // namespace

std::string escapeIniValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case ' ':
      // Only blanks at either end are escaped: " a b " gives "\sa b\s".
      out += (i == 0 || i + 1 == value.size()) ? "\\s" : " ";
      break;
    default: out += c; break;
    }
  }
  return out;
}

std::string removeIniValue(std::string_view text, std::string_view section, std::string_view key) {
  std::string out;
  out.reserve(text.size());
  // An empty section name means the lines before any header, so matching is on from the start.
  bool inSection = section.empty();
  for (const auto &line : splitLines(text)) {
    const std::string_view raw = text.substr(line.begin, line.end - line.begin);
    const std::string_view content = TrimLineBlanks(text.substr(line.begin, line.content - line.begin));
    if (!content.empty() && content.front() == '[') {
      // A header counts only with its closing "]", and the name inside the brackets is compared
      // untrimmed, so "[ Main ]" does not match "Main".
      inSection = content.size() >= 2 && content.back() == ']' &&
                  content.substr(1, content.size() - 2) == section;
    } else if (inSection && !content.empty() && content.front() != '#' && content.front() != ';') {
      const std::size_t eq = content.find('=');
      // The whole line is dropped with its line end; comment lines and lines without "=" are kept.
      if (eq != std::string_view::npos && TrimLineBlanks(content.substr(0, eq)) == key)
        continue;
    }
    out += raw;
  }
  return out;
}

std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view rawValue) {
  const std::vector<Line> lines = splitLines(text);
  // The first CR LF anywhere decides the line end for every added line.
  const std::string_view lineEnd = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  bool inSection = section.empty();
  bool sectionSeen = section.empty();
  // After the section's last entry (the unnamed section starts the text).
  std::size_t insertAt = section.empty() ? 0 : std::string_view::npos;
  for (const auto &line : lines) {
    const std::string_view content = TrimLineBlanks(text.substr(line.begin, line.content - line.begin));
    // Blank and comment lines never move the insertion point, so a new key lands right after the
    // last entry, ahead of trailing comments.
    if (content.empty() || content.front() == '#' || content.front() == ';')
      continue;
    if (content.front() == '[') {
      inSection = content.size() >= 2 && content.back() == ']' &&
                  content.substr(1, content.size() - 2) == section;
      if (inSection) {
        sectionSeen = true;
        // The header's end is the insertion point until an entry follows; a repeated header of the
        // same section does not reset it.
        if (insertAt == std::string_view::npos)
          insertAt = line.end;
      }
      continue;
    }
    if (!inSection)
      continue;
    const std::string_view raw = text.substr(line.begin, line.content - line.begin);
    const std::size_t eq = raw.find('=');
    if (eq == std::string_view::npos)
      continue;
    // Other keys of the section just move the insertion point past their line.
    if (TrimLineBlanks(raw.substr(0, eq)) != key) {
      insertAt = line.end;
      continue;
    }
    // Keep the blanks after "=" as written; replace the rest of the line.
    std::size_t valueBegin = line.begin + eq + 1;
    // "Name = old" with rawValue "new" becomes "Name = new", with the line end unchanged.
    while (valueBegin < line.content && (text[valueBegin] == ' ' || text[valueBegin] == '\t'))
      ++valueBegin;
    std::string out(text.substr(0, valueBegin));
    out += rawValue;
    out += text.substr(line.content);
    return out;
  }
  std::string entry = std::string(key) + "=" + std::string(rawValue) + std::string(lineEnd);
  if (sectionSeen) {
    // insertAt is always set here: a seen section set it at its header, and the unnamed section
    // starts at 0.
    std::string out(text.substr(0, insertAt));
    // The last line of the text may have no line end of its own.
    if (!out.empty() && out.back() != '\n')
      out += lineEnd;
    out += entry;
    out += text.substr(insertAt);
    return out;
  }
  std::string out(text);
  if (!out.empty() && out.back() != '\n')
    out += lineEnd;
  // A blank line separates the new section from existing text; empty text gets only the section.
  if (!out.empty())
    out += lineEnd;
  out += "[" + std::string(section) + "]" + std::string(lineEnd) + entry;
  return out;
}

} // namespace kelvo
