#pragma once
// Numbers read from names the mail programs and the user control: registry
// subkey names ("5.0", "00000003"), file names (Card_12.html) and signature
// names (Card #3). Anything that is not a plain number is refused.

#include <optional>
#include <string_view>

namespace kelvo {

// More digits than this are refused, so the number and its successor fit an int.
inline constexpr std::size_t kMaxNumberDigits = 9;

// Only the digits 0-9 (leading zeros allowed, no sign, no blanks).
std::optional<int> ParseWholeNumber(std::string_view text);

// A decimal number with an optional fraction ("10", "5.0", " 11.5 "); blanks
// around it are allowed.
std::optional<double> ParseKeyNumber(std::string_view text);

} // namespace kelvo
