#pragma once
// Turning the see-through pixels of a picture into a transparent colour:
// the card draws a transparent picture by leaving out every pixel of its
// key colour, so the key must be a colour that no visible pixel has.

#include "core/document/Bitmap.h"

#include <cstdint>
#include <vector>

namespace kelvo {

// The key colour tried first (magenta, 0x00BBGGRR), rarely found in logos.
inline constexpr std::uint32_t kPreferredKeyColour = 0x00FF00FF;

// Gives the pixels marked in `seeThrough` (one entry per pixel, row by row,
// non-zero = see-through) a colour that no other pixel of the 24-bit
// picture has, and makes the picture transparent with that colour fixed as
// its transparent colour. The colour is kPreferredKeyColour when it is
// free, otherwise the next free colour after it. Only a picture using every
// one of the 2^24 colours has none free: the visible pixels of the chosen
// colour then move one step in blue, so that they stay visible.
// Nothing happens (false) when no pixel is marked, the mask does not match
// the picture's size or the picture is not 24-bit.
bool KeySeeThroughPixels(Bitmap &picture, const std::vector<std::uint8_t> &seeThrough);

// The picture as it shows where it is drawn opaque on white (a background,
// a preview): for a transparent picture a 24-bit copy whose pixels of the
// transparent colour are white and which is no longer transparent; any
// other picture unchanged.
Bitmap SeeThroughOnWhite(const Bitmap &picture);

} // namespace kelvo
