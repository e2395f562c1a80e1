#pragma once
// Reads the desktop's user-dirs.dirs file ($XDG_CONFIG_HOME/user-dirs.dirs),
// which names the user's Desktop, Documents ... folders, possibly localised:
//   XDG_DESKTOP_DIR="$HOME/Schreibtisch"
//   XDG_DOCUMENTS_DIR="/data/docs"
// Only lines of the form NAME="value" count, where value is "$HOME" followed
// by "/..." or nothing, or an absolute path; "\" escapes the next character.
// Everything else is skipped.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t kMaxUserDirsFileSize = 64u << 10;
inline constexpr std::size_t kMaxUserDirsNameLength = 64;

// NAME -> folder, with $HOME replaced by `home`. Empty for a file larger
// than kMaxUserDirsFileSize.
std::map<std::string, std::string> parseUserDirs(std::string_view text, const std::string &home);

} // namespace kelvo
