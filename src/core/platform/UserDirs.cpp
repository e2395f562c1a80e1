/*
 * Parses user-dirs.dirs text line by line into a name-to-folder map. parseUserDirs trims each line
 * and checks the name before '='. It hands the rest to folderOf, which unquotes, unescapes and
 * expands a leading $HOME. A line that fails any check is skipped without affecting the others,
 * and a later line with the same name replaces an earlier one.
 */
#include "core/platform/UserDirs.h"

#include <optional>

namespace kelvo {

namespace {

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The folder of a quoted value (quotes included in `raw`), nullopt when the
// value is not one the desktop would write.
std::optional<std::string> folderOf(std::string_view raw, const std::string &home) {
  // The value must be quoted at both ends; "" passes here but its empty value is rejected below.
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
    return std::nullopt;
  std::string_view quoted = raw.substr(1, raw.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    // An unescaped quote inside means the value is not one quoted string.
    if (c == '"')
      return std::nullopt;
    if (c == '\\') {
      // A backslash as the last character has nothing to escape, so the value is rejected.
      if (i + 1 >= quoted.size())
        return std::nullopt;
      c = quoted[++i];
    }
    value.push_back(c);
  }
  constexpr std::string_view kHome = "$HOME";
  // Example: home "/home/u/" and value "$HOME/Desktop" give base "/home/u" and result
  // "/home/u/Desktop"; "$HOMEx" is rejected because its rest does not start with '/'.
  if (std::string_view(value).substr(0, kHome.size()) == kHome) {
    const std::string rest = value.substr(kHome.size());
    if (!rest.empty() && rest.front() != '/')
      return std::nullopt;
    std::string base = home;
    // Trailing slashes are stripped but a lone "/" is kept, so the root stays a valid folder.
    while (base.size() > 1 && base.back() == '/')
      base.pop_back();
    if (rest.empty())
      return base;
    // With home "/", "$HOME/x" gives "/x" rather than "//x".
    return (base == "/" ? std::string() : base) + rest;
  }
  // Without $HOME the unescaped value must be an absolute path; relative ones are rejected.
  if (value.empty() || value.front() != '/')
    return std::nullopt;
  return value;
}

} // namespace

std::map<std::string, std::string> parseUserDirs(std::string_view text, const std::string &home) {
  std::map<std::string, std::string> dirs;
  // An oversized file is ignored as a whole, giving an empty map rather than a partial parse.
  if (text.size() > kMaxUserDirsFileSize)
    return dirs;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // After the last line pos moves past the end, which stops the loop.
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    const std::size_t eq = line.find('=');
    // A line starting with '=' has no name and is skipped; a name of exactly
    // kMaxUserDirsNameLength characters is still allowed.
    if (eq == 0 || eq == std::string_view::npos || eq > kMaxUserDirsNameLength)
      continue;
    const std::string_view name = line.substr(0, eq);
    bool validName = true;
    for (char c : name)
      validName = validName && isNameChar(c);
    if (!validName)
      continue;
    if (auto folder = folderOf(line.substr(eq + 1), home))
      dirs[std::string(name)] = *folder;
  }
  return dirs;
}

} // namespace kelvo
