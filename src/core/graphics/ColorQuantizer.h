#pragma once
// Colour reduction of a direct-colour picture to a palette of at most 256
// entries: Wu's variance-minimising box cut on a 32-level colour cube gives
// the first palette, a few k-means passes over the picture's 64-level cells
// refine it, and every pixel takes the palette colour nearest its cell.

#include "core/document/Bitmap.h"
#include "core/graphics/IndexedImage.h"

#include <cstdint>
#include <optional>

namespace kelvo {

inline constexpr int kQuantizerMaxColors = 256;
inline constexpr int kQuantizerRefinePasses = 3;
// Refinement looks at this many of the most used cells at most.
inline constexpr int kQuantizerRefineCells = 8192;

// Reduces a 24- or 32-bit picture to at most maxColors (2..256) colours.
// With `keep`, pixels of exactly that colour are left out of the reduction
// and get an index of their own holding that colour (reported as
// transparentIndex). No dithering.
IndexedImage QuantizeColors(const Bitmap &direct, int maxColors, std::optional<std::uint32_t> keep = std::nullopt);

} // namespace kelvo
