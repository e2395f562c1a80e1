#pragma once
// The account's identity on the wire: the user name trimmed, upper-cased,
// with every blank removed.

#include <string>
#include <string_view>

namespace kelvo {

// Accounts need at least this many characters in the normalised name, and
// passwords at least kMinPasswordLength.
inline constexpr std::size_t kMinUserNameLength = 3;
inline constexpr std::size_t kMinPasswordLength = 6;

// Removes blanks at both ends, upper-cases (ASCII and the Windows-1252
// letters, AnsiUpperCase), and removes every remaining space character.
std::string NormalizeUserName(std::string_view name);

// True when every byte is an ASCII letter or digit (and there is one).
bool IsLettersAndDigits(std::string_view text);

} // namespace kelvo
