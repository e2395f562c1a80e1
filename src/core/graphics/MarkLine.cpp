/*
 * Builds the mark row, MSB first. For "AB" at width 100, cut = 2 and shown = 24, so pixels 0–23
 * hold 2, 'A' and 'B' and pixel 24 is kMarkZero. Pixels 25–99 take the top bit of rng().
 */
#include "core/graphics/MarkLine.h"

#include <algorithm>

namespace kelvo {

std::vector<std::uint32_t> MarkLine(const std::string &text, int width, std::mt19937 &rng) {
  if (width <= 0)
    return {};
  std::vector<std::uint32_t> line(static_cast<std::size_t>(width), kMarkZero);
  const std::size_t cut = std::min(text.size(), static_cast<std::size_t>(width - 1));
  const std::size_t bitCount = 8 * (text.size() + 1);
  const std::size_t shown = 8 * (cut + 1); // pixels 0 .. shown carry bits
  auto bit = [&](std::size_t i) {
    if (i >= bitCount)
      return false;
    const unsigned byte = i < 8 ? static_cast<unsigned>(std::min<std::size_t>(text.size(), 255))
                                : static_cast<unsigned char>(text[i / 8 - 1]);
    return ((byte >> (7 - i % 8)) & 1) != 0;
  };
  for (std::size_t x = 0; x < line.size(); ++x) {
    if (x <= shown)
      line[x] = bit(x) ? kMarkOne : kMarkZero;
    else
      line[x] = (rng() >> 31) ? kMarkOne : kMarkZero;
  }
  return line;
}

} // namespace kelvo
