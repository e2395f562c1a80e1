#pragma once
// Colour reduction of a direct-colour picture to a palette of at most 256
// entries: the picture's colours are counted in cells of a 64-level colour
// cube, a variance-minimising box cut splits the list of cells (always the
// box whose best cut lowers the squared error most) until the palette is
// full or every box holds one cell, and every pixel takes the mean colour
// of its cell's box. The work grows with the pixels once and with the
// cells a few times, never with the size of the cube.

#include "core/document/Bitmap.h"
#include "core/graphics/IndexedImage.h"

#include <cstdint>
#include <optional>

namespace kelvo {

inline constexpr int kQuantizerMaxColors = 256;

// Reduces a 24- or 32-bit picture to at most maxColors (2..256) colours.
// With `keep`, pixels of exactly that colour are left out of the reduction
// and get an index of their own holding that colour (reported as
// transparentIndex). No dithering.
IndexedImage QuantizeColors(const Bitmap &direct, int maxColors, std::optional<std::uint32_t> keep = std::nullopt);

} // namespace kelvo
