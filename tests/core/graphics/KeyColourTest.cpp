/*
 * Tests KeySeeThroughPixels, which takes a 24-bit Bitmap and a mask with one byte per pixel
 * (nonzero marks a see-through pixel). It paints the marked pixels in a key colour that no
 * unmarked pixel uses, and records that colour as the bitmap's fixed transparent colour. The row
 * helper builds one-line pictures from listed colours. The first test follows the key search
 * upward from kPreferredKeyColour past colours already in use. The second checks that refused
 * input returns false and leaves the picture as it was. The last fills all 2^24 colours, so no
 * free key exists.
 */
#include "core/graphics/KeyColour.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kelvo {
namespace {

// A 4 x 1 picture of the given colours (0x00BBGGRR).
Bitmap row(std::initializer_list<std::uint32_t> colours) {
  // Width is the number of listed colours; x runs left to right, so the pixels come out in list
  // order.
  Bitmap b(static_cast<int>(colours.size()), 1, 24);
  int x = 0;
  for (std::uint32_t c : colours)
    b.setPixel(x++, 0, c);
  return b;
}

TEST(KeyColour, SeeThroughPixelsTakeAColourNoVisiblePixelHas) {
  // The cases expect the search to add one per used colour: a used magenta gives kMagenta + 1, and
  // magenta plus its successor gives kMagenta + 2.
  constexpr std::uint32_t kMagenta = kPreferredKeyColour;
  struct Case {
    const char *what;
    std::initializer_list<std::uint32_t> colours;
    std::uint32_t key;
  } cases[] = {
      {"magenta free", {0x000000, 0xFFFFFF, 0x123456, 0x000000}, kMagenta},
      {"magenta used", {kMagenta, 0xFFFFFF, 0x123456, 0x000000}, kMagenta + 1},
      {"magenta and the next used", {kMagenta, kMagenta + 1, 0x123456, 0x000000}, kMagenta + 2},
      // The see-through pixel's own colour does not count as used.
      {"magenta only under the see-through pixel", {0x000000, 0xFFFFFF, 0x123456, kMagenta}, kMagenta},
  };
  for (const auto &c : cases) {
    Bitmap b = row(c.colours);
    // Only the fourth pixel (x = 3) is marked; the mask holds one entry per pixel, in row order.
    ASSERT_TRUE(KeySeeThroughPixels(b, {0, 0, 0, 1})) << c.what;
    EXPECT_TRUE(b.transparent()) << c.what;
    EXPECT_TRUE(b.transparentColorFixed()) << c.what;
    EXPECT_EQ(b.transparentColor(), c.key) << c.what;
    EXPECT_EQ(b.pixel(3, 0), c.key) << c.what;
    // The visible pixels keep their colours even when one of them is kMagenta and the key has
    // moved past it.
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(b.pixel(x, 0), *(c.colours.begin() + x)) << c.what;
  }
}

TEST(KeyColour, NothingToKeyLeavesThePictureAlone) {
  struct Case {
    const char *what;
    Bitmap picture;
    std::vector<std::uint8_t> mask;
  } cases[] = {
      {"no see-through pixel", row({1, 2, 3, 4}), {0, 0, 0, 0}},
      {"mask of another size", row({1, 2, 3, 4}), {1, 1, 1}},
      {"indexed picture", Bitmap(4, 1, 8), {1, 0, 0, 0}},
      {"empty picture", Bitmap(), {}},
  };
  for (auto &c : cases) {
    // A copy taken before the call, so operator== afterwards shows that nothing was written even
    // though the call returned false.
    const Bitmap before = c.picture;
    EXPECT_FALSE(KeySeeThroughPixels(c.picture, c.mask)) << c.what;
    EXPECT_TRUE(c.picture == before) << c.what;
  }
}

// A picture that uses every 24-bit colour leaves no free key: the visible
// pixels of the key colour change slightly so that none is knocked out.
TEST(KeyColour, EveryColourUsed) {
  // 4097 x 4096 = 16,781,312 pixels, which is 4096 more than 2^24. The masked counter c wraps, so
  // every 24-bit colour appears at least once.
  constexpr int kW = 4097;
  constexpr int kH = 4096;
  Bitmap b(kW, kH, 24);
  ASSERT_FALSE(b.empty());
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(kW) * kH, 0);
  std::uint32_t c = 0;
  for (int y = 0; y < kH; ++y) {
    // Byte 0 gets the high byte of c and byte 2 the low byte, the same order the counting loop
    // below reads back.
    std::uint8_t *p = b.row(y);
    for (int x = 0; x < kW; ++x, p += 3, c = (c + 1) & 0xFFFFFF) {
      p[0] = static_cast<std::uint8_t>(c >> 16);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c);
    }
  }
  // The last pixel, at index 16,781,311, wrapped to colour 4095; pixel 4095 already has that
  // colour, so even the key's own colour is in use elsewhere.
  mask.back() = 1;
  ASSERT_TRUE(KeySeeThroughPixels(b, mask));
  const std::uint32_t key = b.transparentColor();
  EXPECT_EQ(b.pixel(kW - 1, kH - 1), key);
  // Exactly one match, the masked pixel, means every visible pixel that had the key colour was
  // nudged to another colour.
  int keyed = 0;
  for (int y = 0; y < kH; ++y) {
    const std::uint8_t *p = b.row(y);
    for (int x = 0; x < kW; ++x, p += 3) {
      const std::uint32_t colour = p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
      if (colour == key)
        ++keyed;
    }
  }
  EXPECT_EQ(keyed, 1);
}

} // namespace
} // namespace kelvo
