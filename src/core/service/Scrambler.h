#pragma once
// The keyed scrambler that protects passwords on the wire and in the
// settings: a 4-byte length prefix, a column transposition per 1024-byte
// block, and per byte a key-byte subtraction followed by a bit permutation.
// The service runs the same routine, so every step here is wire format.

#include <string>
#include <string_view>

namespace kelvo {

// Keys shorter than this give an empty result from both operations.
inline constexpr std::size_t kMinScrambleKeyLength = 3;
// Size of the blocks the framed message is cut into.
inline constexpr std::size_t kScrambleBlockSize = 1024;

// Scrambles the bytes of `text` with `key` and returns upper-case
// hexadecimal text of 2 * (text.size() + 4) digits; empty when the key is
// too short or the text is too long for its 32-bit length prefix.
std::string ScrambleHex(std::string_view text, std::string_view key);

// Reverses ScrambleHex. Pairs of hexadecimal digits (either case) give one
// byte each, pairs that are not hexadecimal are skipped, a last single digit
// is read alone. Empty for empty, too short or inconsistent input.
std::string UnhexUnscramble(std::string_view hexText, std::string_view key);

} // namespace kelvo
