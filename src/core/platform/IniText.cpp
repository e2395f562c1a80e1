/*
 * Parses INI-style text into an ordered list of sections in one pass: the text is cut at each
 * newline, each trimmed line is classified, and Key=Value entries are appended to the section last
 * opened by a header. Sections are found or added by name through sectionIndex, so a repeated
 * header reopens its earlier section, and entries before any header go to a section named "".
 * Values go through unescape only when escapes is set. Any bad line stops the parse with nullopt
 * and a message naming the line number.
 */
#include "core/platform/IniText.h"

#include "core/text/Trim.h"

namespace kelvo {

namespace {

// Copies s, turning each recognised backslash pair into one character and skipping both: `a\sb`
// becomes `a b`, `\q` stays `\q`, and a lone backslash at the very end is kept.
std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char next = s[i + 1];
    switch (next) {
    case 's': out.push_back(' '); break;
    case 'n': out.push_back('\n'); break;
    case 't': out.push_back('\t'); break;
    case 'r': out.push_back('\r'); break;
    case '\\': out.push_back('\\'); break;
    default: out.push_back('\\'); out.push_back(next); break;
    }
    ++i;
  }
  return out;
}

// Records the reason only when error is non-null, and always returns false.
bool fail(std::string *error, const std::string &why) {
  if (error)
    *error = why;
  return false;
}

// The index of the section called `name`, added when there is none yet.
std::size_t sectionIndex(std::vector<IniSection> &sections, const std::string &name) {
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (sections[i].name == name)
      return i;
  sections.push_back(IniSection{name, {}});
  return sections.size() - 1;
}

} // namespace

std::optional<std::string> IniSection::value(std::string_view key) const {
  for (const auto &[k, v] : entries)
    if (k == key)
      return v;
  return std::nullopt;
}

std::optional<std::vector<IniSection>> parseIniText(std::string_view text, bool escapes,
                                                    std::string *error) {
  if (text.size() > kMaxIniTextSize) {
    fail(error, "larger than " + std::to_string(kMaxIniTextSize) + " bytes");
    return std::nullopt;
  }
  if (text.find('\0') != std::string_view::npos) {
    fail(error, "contains a NUL byte");
    return std::nullopt;
  }
  std::vector<IniSection> sections;
  // An index, not a pointer: adding a section moves the others.
  std::size_t current = std::string_view::npos;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = TrimLineBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';')
      continue;
    const std::string where = "line " + std::to_string(lineNumber);
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) {
        fail(error, where + ": unclosed section header");
        return std::nullopt;
      }
      // The name is taken between the brackets without trimming, so `[ a ]` names " a ".
      const std::string name(line.substr(1, line.size() - 2));
      current = sectionIndex(sections, name);
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || TrimLineBlanks(line.substr(0, eq)).empty()) {
      fail(error, where + ": neither a section nor Key=Value");
      return std::nullopt;
    }
    // The "" section is opened only when an entry needs it, so a text with only headers or
    // comments has none.
    if (current == std::string_view::npos)
      current = sectionIndex(sections, "");
    const std::string_view value = TrimLineBlanks(line.substr(eq + 1));
    sections[current].entries.emplace_back(std::string(TrimLineBlanks(line.substr(0, eq))),
                                  escapes ? unescape(value) : std::string(value));
  }
  return sections;
}

} // namespace kelvo
