/*
 * Checks Bitmap's size and format limits, row stride and palette size per bit depth, pixel reads
 * and writes in indexed and direct formats, conversion to 24 bits, the default transparent colour,
 * and equality of copies. Indexed bitmaps store palette indices, and pixel() looks the colour up;
 * direct ones store the colour itself.
 */
#include "core/document/Bitmap.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Bitmap, RefusesBadSizeAndFormat) {
  struct Case {
    int w, h, bpp;
  } cases[] = {{0, 5, 24}, {5, 0, 24}, {-1, 5, 8}, {5, 5, 2}, {5, 5, 16}, {5, 5, 0}, {1 << 30, 1 << 30, 32}};
  for (const auto &c : cases) {
    Bitmap b(c.w, c.h, c.bpp);
    EXPECT_TRUE(b.empty()) << c.w << "x" << c.h << "@" << c.bpp;
    EXPECT_TRUE(b.pixels().empty());
  }
}

TEST(Bitmap, StrideAndPaletteFollowFormat) {
  struct Case {
    int w, bpp, stride;
    std::size_t palette;
  } cases[] = {{1, 1, 4, 2}, {33, 1, 8, 2}, {9, 4, 8, 16}, {5, 8, 8, 256}, {3, 24, 12, 0}, {3, 32, 12, 0}};
  for (const auto &c : cases) {
    Bitmap b(c.w, 2, c.bpp);
    EXPECT_EQ(b.stride(), c.stride) << c.w << "@" << c.bpp;
    EXPECT_EQ(b.palette().size(), c.palette);
    EXPECT_EQ(b.indexed(), c.bpp <= 8);
  }
}

TEST(Bitmap, SetAndReadPixelsInEveryFormat) {
  for (int bpp : {1, 4, 8, 24, 32}) {
    Bitmap b(13, 3, bpp);
    // Mask that keeps a written index inside the palette: 1 at 1 bit, 15 at 4 bits, 255 at 8 bits.
    const std::uint32_t maxIndex = bpp <= 8 ? (1u << bpp) - 1 : 0;
    if (b.indexed())
      for (std::size_t i = 0; i < b.palette().size(); ++i)
        b.palette()[i] = static_cast<std::uint32_t>(0x010203 * (i + 1)) & 0xFFFFFF;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 13; ++x)
        b.setPixel(x, y, b.indexed() ? (x + y) & maxIndex : 0x123456u + x * 0x10101 + y);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 13; ++x) {
        if (b.indexed()) {
          const int i = static_cast<int>((x + y) & maxIndex);
          EXPECT_EQ(b.index(x, y), i) << bpp;
          EXPECT_EQ(b.pixel(x, y), b.palette()[static_cast<std::size_t>(i)]) << bpp;
        } else {
          EXPECT_EQ(b.pixel(x, y), 0x123456u + x * 0x10101 + y) << bpp;
        }
      }
    // Outside: reads give 0, writes change nothing.
    const auto before = b.pixels();
    b.setPixel(-1, 0, 1);
    b.setPixel(13, 0, 1);
    b.setPixel(0, 3, 1);
    EXPECT_EQ(b.pixels(), before);
    // Reads outside the bitmap give 0.
    EXPECT_EQ(b.pixel(13, 0), 0u);
    EXPECT_EQ(b.index(-1, 0), 0);
  }
}

TEST(Bitmap, IndexBeyondPaletteReadsBlack) {
  Bitmap b(2, 1, 8);
  // The palette is replaced by a single entry, so index 7 lies past its end.
  b.palette() = {0x0000FF};
  b.setPixel(1, 0, 7);
  EXPECT_EQ(b.pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(b.pixel(1, 0), 0u);
}

TEST(Bitmap, ToDirect24KeepsColoursAndTransparency) {
  Bitmap b(3, 2, 4);
  b.palette()[5] = 0x00AABBCC;
  b.setPixel(2, 1, 5);
  b.setTransparent(true);
  b.setTransparentColor(0xFF00AABBu);
  const Bitmap d = b.toDirect24();
  EXPECT_EQ(d.bitsPerPixel(), 24);
  EXPECT_EQ(d.pixel(2, 1), 0x00AABBCCu);
  // Pixel (0, 0) still holds index 0, whose colour reads 0.
  EXPECT_EQ(d.pixel(0, 0), 0u);
  EXPECT_TRUE(d.transparent());
  EXPECT_EQ(d.transparentColor(), 0xFF00AABBu); // all 32 bits, as a design file holds them

  Bitmap c(2, 2, 32);
  c.setPixel(1, 1, 0x00102030);
  // A 32-bit bitmap converts with its colour unchanged.
  EXPECT_EQ(c.toDirect24().pixel(1, 1), 0x00102030u);
}

// Until a transparent colour is set, it is the bottom-left pixel's.
TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUntilSet) {
  Bitmap b(3, 2, 24);
  // The bottom-left pixel is (0, h - 1), here (0, 1). Pixel (0, 0) is the top-left and does not
  // count.
  b.setPixel(0, 1, 0x00FFFFFF);
  b.setPixel(0, 0, 0x00123456);
  EXPECT_FALSE(b.transparentColorFixed());
  EXPECT_EQ(b.transparentColor(), 0x00FFFFFFu);
  b.setTransparentColor(0x02000080u);
  EXPECT_TRUE(b.transparentColorFixed());
  // Once the colour is set, changing the bottom-left pixel no longer affects it.
  b.setPixel(0, 1, 0);
  EXPECT_EQ(b.transparentColor(), 0x02000080u);
  // A default-constructed bitmap has no pixels and reports 0.
  EXPECT_EQ(Bitmap().transparentColor(), 0u);
}

TEST(Bitmap, CopiesCompareEqual) {
  Bitmap a(4, 4, 8);
  a.setTransparent(true);
  Bitmap b = a;
  EXPECT_EQ(a, b);
  // Equality compares the transparent flag as well as the pixels.
  b.setTransparent(false);
  EXPECT_NE(a, b);
}

} // namespace
} // namespace kelvo
