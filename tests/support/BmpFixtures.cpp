/*
 * Writes BMP files byte by byte, as little-endian 32-bit words, and splices a new picture over a
 * stored one inside a design or layout block. The splice finds the old picture's bytes, rewrites
 * the 4-byte length in front of them and puts the new bytes in their place.
 */
#include "support/BmpFixtures.h"

#include <algorithm>

namespace kelvo::test {

std::vector<std::uint8_t> alphaFieldsV2Bmp(bool withPixel) {
  std::vector<std::uint8_t> b;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  // 66 is the 14-byte file header plus the 52-byte header; the pixel adds 4 bytes.
  const std::uint32_t size = withPixel ? 70 : 66;
  b = {'B', 'M'};
  put32(size);
  put32(0);
  put32(66); // pixel offset
  put32(52); // header size
  put32(1); // width
  put32(1); // height
  put32(1 | 32u << 16); // planes, bits per pixel
  put32(6); // BI_ALPHABITFIELDS
  put32(withPixel ? 4 : 0); // image size
  put32(3780);
  put32(3780);
  // Zero colours used and zero important colours.
  put32(0);
  put32(0);
  put32(0x00FF0000);
  put32(0x0000FF00);
  put32(0x000000FF);
  if (withPixel)
    put32(0x44332211);
  return std::vector<std::uint8_t>(b.begin(), b.end()); // capacity == size
}

std::vector<std::uint8_t> replacePicture(std::span<const std::uint8_t> design, std::span<const std::uint8_t> oldBmp,
                                         std::span<const std::uint8_t> newBmp, bool endAfterPicture) {
  const auto at = std::search(design.begin(), design.end(), oldBmp.begin(), oldBmp.end());
  // Empty when nothing is stored to look for, when it is not found, or when it starts within the
  // first 4 bytes and leaves no room for a length in front.
  if (oldBmp.empty() || at == design.end() || at - design.begin() < 4)
    return {};
  const auto start = static_cast<std::size_t>(at - design.begin());
  std::vector<std::uint8_t> out(design.begin(), design.begin() + static_cast<std::ptrdiff_t>(start));
  const auto n = static_cast<std::uint32_t>(newBmp.size());
  // Rewrites the 4 bytes before the match with the new size, least significant byte first. Only
  // the first occurrence of oldBmp is replaced.
  for (int i = 0; i < 4; ++i)
    out[start - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
  out.insert(out.end(), newBmp.begin(), newBmp.end());
  // Without endAfterPicture, everything after the old picture follows unchanged.
  if (!endAfterPicture)
    out.insert(out.end(), at + static_cast<std::ptrdiff_t>(oldBmp.size()), design.end());
  return std::vector<std::uint8_t>(out.begin(), out.end()); // capacity == size
}

} // namespace kelvo::test
