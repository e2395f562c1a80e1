#pragma once
// Reads the "[Section]" / "Key=Value" text files desktop programs keep their
// settings in (profiles.ini, .source files, KDE config files).
//
// A line is blank, a comment ("#" or ";" first), a section header ("[" ...
// "]"), or "Key=Value" (spaces around the key and before the value are
// dropped). Keys before the first header belong to the section "". With
// `escapes`, values have the desktop escapes \s \n \t \r \\ replaced; any
// other "\x" stays as written. A NUL byte, an unclosed header or a line of
// another kind makes the whole text not understood: parseIniText gives
// nullopt and says why in `error`.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo {

inline constexpr std::size_t kMaxIniTextSize = 1u << 20;

struct IniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;  // in file order

  // The value of the first entry named `key`, nullopt when there is none.
  std::optional<std::string> value(std::string_view key) const;
};

// Sections in file order; a name that comes back adds to the same section.
// nullopt for a text larger than kMaxIniTextSize.
std::optional<std::vector<IniSection>> parseIniText(std::string_view text, bool escapes,
                                                    std::string *error = nullptr);

} // namespace kelvo
