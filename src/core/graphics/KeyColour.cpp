/*
 * Marks see-through pixels of a 24-bit picture with a key colour that no visible pixel uses. A bit
 * set over all 2^24 colours records the visible colours, and the first unused colour from magenta
 * onward becomes the key. SeeThroughOnWhite paints the key colour white in a copy.
 */
#include "core/graphics/KeyColour.h"

#include <algorithm>
#include <cstddef>

namespace kelvo {

namespace {

constexpr std::uint32_t kColourCount = 1u << 24;

std::uint32_t colourAt(const std::uint8_t *p) {
  // p[2] becomes the low byte and p[0] the high one, matching the 0x00BBGGRR form of
  // kPreferredKeyColour.
  return static_cast<std::uint32_t>(p[2]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[0]) << 16);
}

void putColour(std::uint8_t *p, std::uint32_t c) {
  p[0] = static_cast<std::uint8_t>(c >> 16);
  p[1] = static_cast<std::uint8_t>(c >> 8);
  p[2] = static_cast<std::uint8_t>(c);
}

} // namespace

bool KeySeeThroughPixels(Bitmap &picture, const std::vector<std::uint8_t> &seeThrough) {
  if (picture.empty() || picture.bitsPerPixel() != 24)
    return false;
  const std::size_t w = static_cast<std::size_t>(picture.width());
  const std::size_t h = static_cast<std::size_t>(picture.height());
  if (seeThrough.size() != w * h ||
      std::none_of(seeThrough.begin(), seeThrough.end(), [](std::uint8_t m) { return m != 0; }))
    return false;

  // One bit per 24-bit colour (2 MiB): which colours the visible pixels use.
  std::vector<std::uint64_t> used(kColourCount / 64, 0);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t *row = picture.row(static_cast<int>(y));
    for (std::size_t x = 0; x < w; ++x)
      if (!seeThrough[y * w + x]) {
        const std::uint32_t c = colourAt(row + 3 * x);
        used[c >> 6] |= std::uint64_t{1} << (c & 63);
      }
  }
  std::uint32_t key = kPreferredKeyColour;
  bool free = false;
  // The search wraps modulo 2^24 and stops at the first unset bit, so free stays false only when
  // every colour is used.
  for (std::uint32_t i = 0; i < kColourCount && !free; ++i) {
    const std::uint32_t c = (kPreferredKeyColour + i) % kColourCount;
    if (!(used[c >> 6] & (std::uint64_t{1} << (c & 63)))) {
      key = c;
      free = true;
    }
  }
  // Every colour in use: the visible pixels of the key colour give it up.
  const std::uint32_t nudged = key ^ 0x00010000u;
  // The nudged colour flips the lowest blue bit. When no colour is free, some other visible pixel
  // already has it, so no visible pixel is left with the key.
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t *row = picture.row(static_cast<int>(y));
    for (std::size_t x = 0; x < w; ++x) {
      std::uint8_t *p = row + 3 * x;
      if (seeThrough[y * w + x])
        putColour(p, key);
      else if (!free && colourAt(p) == key)
        putColour(p, nudged);
    }
  }
  picture.setTransparent(true);
  picture.setTransparentColor(key);
  return true;
}

Bitmap SeeThroughOnWhite(const Bitmap &picture) {
  if (!picture.transparent() || picture.empty())
    return picture;
  // Pictures that are not 24-bit go through toDirect24 so colourAt can read 3-byte pixels.
  Bitmap out = picture.bitsPerPixel() == 24 ? picture : picture.toDirect24();
  const std::uint32_t key = picture.transparentColor() & 0x00FFFFFFu;
  for (int y = 0; y < out.height(); ++y) {
    std::uint8_t *p = out.row(y);
    for (int x = 0; x < out.width(); ++x, p += 3)
      if (colourAt(p) == key)
        putColour(p, 0x00FFFFFFu);
  }
  out.setTransparent(false);
  return out;
}

} // namespace kelvo
