#pragma once
// A picture with an alpha channel (PNG, WebP, SVG) as the 24-bit bitmap a
// card item holds: the card has no alpha, only a transparent key colour.

#include "core/document/Bitmap.h"

#include <QImage>

namespace kelvo::gfx {

// Pixels at least this opaque are visible; the others are see-through.
inline constexpr int kVisibleAlpha = 128;

// The image as a 24-bit bitmap. Visible pixels are composed over white
// (so a picture without see-through pixels is simply flattened onto
// white). When some pixels are see-through, they take a key colour that no
// visible pixel has and the bitmap is transparent with that colour fixed.
// A null image gives an empty bitmap.
Bitmap AlphaImageToBitmap(const QImage &image);

} // namespace kelvo::gfx
