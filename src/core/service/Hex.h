#pragma once
// Hexadecimal text as the service uses it: two upper-case digits per byte
// going out; pairs of either case coming in.

#include <string>
#include <string_view>

namespace kelvo {

// Two upper-case digits per byte, no separators.
std::string ToUpperHex(std::string_view bytes);

// Reads pairs from the start while a pair begins before the last character
// (a lone last digit is dropped); pairs that are not hexadecimal are
// skipped. This is how a sign-in payload is decoded.
std::string HexPairsToBytes(std::string_view hex);

// Strict form for values the service must check: an even number of
// hexadecimal digits and nothing else; false otherwise.
bool StrictHexToBytes(std::string_view hex, std::string &bytes);

} // namespace kelvo
