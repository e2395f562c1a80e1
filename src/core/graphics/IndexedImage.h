#pragma once
// A picture as palette indices, one byte a pixel: what a GIF file stores.

#include "core/document/Bitmap.h"

#include <cstdint>
#include <vector>

namespace kelvo {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette; // 0x00BBGGRR, at most 256 entries
  std::vector<std::uint8_t> indices;  // width * height, rows top-down
  int transparentIndex = -1;          // -1: opaque
};

// The picture as palette indices. An indexed picture keeps its palette and
// indices. A direct-colour picture with 256 colours or fewer gets an exact
// palette (lossless); a picture with more is reduced by QuantizeColors.
// When the picture is transparent, every pixel of its transparent colour
// uses one index, and that index is the transparent one. An empty picture
// gives an empty result.
IndexedImage ToIndexedImage(const Bitmap &picture);

// The indexed image as an 8-bit Bitmap with its palette and transparency.
Bitmap ToBitmap(const IndexedImage &image);

} // namespace kelvo
