#pragma once
// The identification mark drawn into one pixel row of an uploaded card
// image: the length of a text and its characters as bits, black for 1 and
// a near-black grey for 0, followed by random pixels of the two colours.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kelvo {

inline constexpr std::uint32_t kMarkOne = 0x000000;  // a 1 bit
inline constexpr std::uint32_t kMarkZero = 0x0A0A0A; // a 0 bit, and past the bits

// The mark line of `text` for a row `width` pixels wide, as colours
// 0x00BBGGRR. With s' the text cut to width - 1 characters and L its length,
// the bits are min(length of text, 255) and then every character of the
// text, 8 bits each, most significant first; pixels 0 .. 8 x (L + 1) show
// them (kMarkZero past their end), later pixels are kMarkOne or kMarkZero
// at random with equal chances. Width <= 0 gives no pixels.
std::vector<std::uint32_t> MarkLine(const std::string &text, int width, std::mt19937 &rng);

} // namespace kelvo
