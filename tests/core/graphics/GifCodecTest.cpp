/*
 * Checks the GIF reader, writer and colour reducer against each other and against giflib. Pictures
 * of up to 256 colours must survive CardImageBytes and ReadGif unchanged, while larger ones are
 * reduced by QuantizeColors and judged by PSNR. A transparent colour must map to a single palette
 * index. EncodeGif must produce, byte for byte, the file giflib's own encoder writes for the same
 * IndexedImage. ReadGif must handle offset and interlaced images and refuse cut, imageless or
 * oversized files with a message.
 */
#include "core/graphics/CardImage.h"
#include "core/graphics/ColorQuantizer.h"
#include "core/graphics/GifCodec.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes fixtures into a folder when KELVO_WRITE_GIF_CORPUS names one, so the
// fuzz corpus consists of the files these tests read.
void keep(const std::string &name, const Bytes &bytes) {
  // Nothing is written unless the variable is set; each fixture goes to that folder under its
  // name, as raw binary bytes.
  if (const char *dir = std::getenv("KELVO_WRITE_GIF_CORPUS"))
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Random pixels are taken from at most `colours` values, each multiplied and masked to 24 bits;
// the seed makes each picture repeatable.
Bitmap withColours(int w, int h, int colours, unsigned seed) {
  Bitmap b(w, h, 24);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, (static_cast<std::uint32_t>(rng() % static_cast<unsigned>(colours)) * 0x9E3779u) & 0xFFFFFFu);
  return b;
}

// Stops at the first differing pixel and names its coordinates, so a large mismatch reports only
// once.
void expectSameColours(const Bitmap &a, const Bitmap &b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

// Peak signal-to-noise ratio over the three 8-bit channels: for example, a mean squared error of 1
// gives 10·log10(65025), about 48.1 dB.
double psnr(const Bitmap &a, const Bitmap &b) {
  double se = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      for (int s = 0; s < 24; s += 8) {
        const double d = static_cast<double>((p >> s) & 0xFF) - static_cast<double>((q >> s) & 0xFF);
        se += d * d;
      }
    }
  const double mse = se / (3.0 * a.width() * a.height());
  // Identical pictures would divide by zero, so they score a fixed 99.
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(GifCodec, FewColoursAreLossless) {
  // Up to 256 colours fit one GIF palette, so each count must come back exact; even a single
  // colour reads back as 8 bits per pixel.
  for (int colours : {1, 2, 17, 200, 256}) {
    const Bitmap b = withColours(53, 31, colours, static_cast<unsigned>(colours));
    const Bytes gif = CardImageBytes(b);
    if (colours == 17)
      keep("exact17.gif", gif);
    std::string err;
    const auto back = ReadGif(gif, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->bitsPerPixel(), 8);
    EXPECT_FALSE(back->transparent());
    expectSameColours(*back, b);
  }
}

TEST(GifCodec, IndexedPicturesKeepTheirColours) {
  for (int bpp : {1, 4, 8}) {
    Bitmap b(19, 7, bpp);
    for (std::size_t i = 0; i < b.palette().size(); ++i)
      b.palette()[i] = static_cast<std::uint32_t>(i * 0x050301u);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 19; ++x)
        b.setPixel(x, y, static_cast<std::uint32_t>(x * 3 + y));
    const auto back = ReadGif(CardImageBytes(b));
    ASSERT_TRUE(back);
    expectSameColours(*back, b);
  }
}

TEST(GifCodec, TransparentColourBecomesTheTransparentIndex) {
  struct Case {
    const char *name;
    Bitmap picture;
  } cases[] = {{"exact", withColours(40, 20, 50, 3)},
               {"indexed", Bitmap(8, 8, 8)},
               {"quantized", withColours(64, 64, 4000, 4)}};
  // Palette entries 3 and 9 hold the same green, and rows 0 and 1 use one each, so the reference
  // pixel (5,1) shares its colour with row 0 through a different index.
  cases[1].picture.palette()[3] = 0x00FF00;
  cases[1].picture.palette()[9] = 0x00FF00; // a second entry of the same colour
  for (int i = 0; i < 8; ++i) {
    cases[1].picture.setPixel(i, 0, 3);
    cases[1].picture.setPixel(i, 1, 9);
  }
  for (auto &c : cases) {
    const std::uint32_t tc = c.picture.pixel(5, 1);
    c.picture.setTransparent(true);
    c.picture.setTransparentColor(tc);
    const Bytes gif = CardImageBytes(c.picture);
    keep(std::string("transparent_") + c.name + ".gif", gif);
    const auto back = ReadGif(gif);
    ASSERT_TRUE(back) << c.name;
    EXPECT_TRUE(back->transparent()) << c.name;
    EXPECT_EQ(back->transparentColor(), tc) << c.name;
    // Every pixel of the transparent colour must share the reference pixel's index, whatever index
    // it had before. No other colour may land on that index, even after the 4000-colour picture is
    // reduced.
    const int t = back->index(5, 1);
    for (int y = 0; y < c.picture.height(); ++y)
      for (int x = 0; x < c.picture.width(); ++x)
        if (c.picture.pixel(x, y) == tc)
          ASSERT_EQ(back->index(x, y), t) << c.name << " " << x << "," << y;
        else
          ASSERT_NE(back->index(x, y), t) << c.name << " " << x << "," << y;
  }
}

TEST(ColorQuantizer, ManyColoursGiveAGoodPalette) {
  // Smooth two-dimensional colour ramps with a little noise: about 9000
  // colours that a good reduction keeps close.
  Bitmap b(240, 160, 24);
  std::mt19937 rng(9);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      const int r = std::min(255, x + static_cast<int>(rng() % 3));
      const int g = std::min(255, y + 40);
      const int bl = std::min(255, (x + y) / 3 + static_cast<int>(rng() % 3));
      b.setPixel(x, y, static_cast<std::uint32_t>(r | (g << 8) | (bl << 16)));
    }
  const IndexedImage q = QuantizeColors(b, 256);
  ASSERT_LE(q.palette.size(), 256u);
  ASSERT_EQ(q.indices.size(), 240u * 160);
  const Bitmap back = ToBitmap(q);
  EXPECT_GT(psnr(b, back), 36.0);
  const auto viaGif = ReadGif(CardImageBytes(b));
  ASSERT_TRUE(viaGif);
  EXPECT_GT(psnr(b, *viaGif), 36.0);
}

TEST(ColorQuantizer, NoisyPictureWithManyCells) {
  // Random colours in every cell of a wide range: more cells than the
  // refinement looks at, so the final nearest-colour pass does the work.
  Bitmap b(300, 200, 32);
  std::mt19937 rng(21);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      b.setPixel(x, y, static_cast<std::uint32_t>(((x * 255 / 300) + rng() % 60) % 256 | ((rng() % 256) << 8) |
                                                  (((y * 255 / 200) + rng() % 40) % 256) << 16));
  const IndexedImage q = QuantizeColors(b, 256);
  // The colours are spread widely enough that the whole 256-entry palette is used.
  ASSERT_EQ(q.palette.size(), 256u);
  const double quality = psnr(b, ToBitmap(q));
  EXPECT_GT(quality, 25.0);
  // No pixel is far from its palette colour: each took the nearest.
  const Bitmap back = ToBitmap(q);
  // Every seventh row and fifth column is sampled, and each channel must stay within 60 of its
  // palette colour.
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 300; x += 5) {
      const std::uint32_t p = b.pixel(x, y), c = back.pixel(x, y);
      for (int s = 0; s < 24; s += 8)
        ASSERT_LT(std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((c >> s) & 0xFF)), 60);
    }
}

TEST(ColorQuantizer, HugeAreaOfOneColourKeepsItsColour) {
  // More than 2^32 / 255 white pixels in one cell: their channel sums
  // need more than 32 bits.
  Bitmap b(4200, 4100, 24);
  for (int y = 0; y < b.height(); ++y)
    std::memset(b.row(y), 0xFF, static_cast<std::size_t>(b.width()) * 3);
  // The first 400 pixels of row 0 get darker colours, each channel at most 127, so the picture
  // holds more than white.
  for (int x = 0; x < 400; ++x)
    b.setPixel(x, 0, static_cast<std::uint32_t>(x * 0x9E3779u) & 0x7F7F7Fu);
  // 4200 × 4100 = 17,220,000 white pixels at 255 per channel sum to about 4.39e9, above 2^32 ≈
  // 4.29e9.
  const IndexedImage q = QuantizeColors(b, 256);
  ASSERT_EQ(q.indices.size(), 4200u * 4100);
  // The last pixel is white, so its palette entry must be exactly white, not a colour skewed by a
  // sum that wrapped.
  EXPECT_EQ(q.palette[q.indices.back()], 0xFFFFFFu);
}

TEST(ColorQuantizer, KeptColourStaysExact) {
  Bitmap b = withColours(50, 50, 5000, 11);
  for (int x = 0; x < 50; ++x)
    b.setPixel(x, 7, 0x123456);
  // The third argument names a colour that the reducer keeps exactly and reports as
  // transparentIndex, even among 5000 others.
  const IndexedImage q = QuantizeColors(b, 256, 0x123456u);
  ASSERT_GE(q.transparentIndex, 0);
  EXPECT_EQ(q.palette[static_cast<std::size_t>(q.transparentIndex)], 0x123456u);
  for (int x = 0; x < 50; ++x)
    EXPECT_EQ(q.indices[static_cast<std::size_t>(7 * 50 + x)], q.transparentIndex);
}

// A GIF written with giflib directly: screen larger than the image, an
// interlaced image with a local colour table at an offset.
Bytes handMadeGif(bool interlace) {
  Bytes out;
  int err = 0;
  // giflib writes through the callback, which appends each block to the vector passed as UserData
  // and reports every byte as written.
  GifFileType *gif = EGifOpen(&out, [](GifFileType *g, const GifByteType *d, int n) {
    auto *v = static_cast<Bytes *>(g->UserData);
    v->insert(v->end(), d, d + n);
    return n;
  }, &err);
  GifColorType global[2] = {{0, 0, 0}, {255, 255, 255}};
  GifColorType local[4] = {{10, 0, 0}, {0, 20, 0}, {0, 0, 30}, {40, 40, 40}};
  ColorMapObject *gmap = GifMakeMapObject(2, global);
  ColorMapObject *lmap = GifMakeMapObject(4, local);
  // The screen is 12×10 with background index 1, so pixels outside the image read back as index 1.
  EGifPutScreenDesc(gif, 12, 10, 8, 1, gmap);
  // The 6×8 image sits at left 2, top 1 with its four-entry local table, so it covers x 2–7 and y
  // 1–8.
  EGifPutImageDesc(gif, 2, 1, 6, 8, interlace, lmap);
  // Row y holds index y % 4 everywhere; interlaced rows come in pass order.
  std::vector<int> order;
  if (interlace) {
    // Interlaced rows go in the four GIF passes, which for eight rows gives the order 0, 4, 2, 6,
    // 1, 3, 5, 7.
    for (int y = 0; y < 8; y += 8) order.push_back(y);
    for (int y = 4; y < 8; y += 8) order.push_back(y);
    for (int y = 2; y < 8; y += 4) order.push_back(y);
    for (int y = 1; y < 8; y += 2) order.push_back(y);
  } else {
    for (int y = 0; y < 8; ++y) order.push_back(y);
  }
  for (int y : order) {
    GifPixelType line[6];
    for (auto &p : line)
      p = static_cast<GifPixelType>(y % 4);
    EGifPutLine(gif, line, 6);
  }
  // The vector holds the whole file only after close has written the end of it.
  EGifCloseFile(gif, &err);
  GifFreeMapObject(gmap);
  GifFreeMapObject(lmap);
  return out;
}

// The same picture written through giflib's encoder: the file our writer
// must reproduce byte for byte.
Bytes giflibEncode(const IndexedImage &image) {
  // Picks the smallest table of at least two entries that holds the palette: 3 colours give 2 bits
  // and 4 entries, the fourth padded black, and 1 colour gives 2 entries.
  int bits = 1;
  while ((std::size_t{1} << bits) < image.palette.size())
    ++bits;
  std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
  // Palette values keep red in the low byte, then green, then blue.
  for (std::size_t i = 0; i < image.palette.size(); ++i)
    colours[i] = {static_cast<GifByteType>(image.palette[i]), static_cast<GifByteType>(image.palette[i] >> 8),
                  static_cast<GifByteType>(image.palette[i] >> 16)};
  Bytes out;
  int err = 0;
  GifFileType *gif = EGifOpen(&out, [](GifFileType *g, const GifByteType *d, int n) {
    auto *v = static_cast<Bytes *>(g->UserData);
    v->insert(v->end(), d, d + n);
    return n;
  }, &err);
  ColorMapObject *map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  const bool transparent = image.transparentIndex >= 0;
  // GIF89a is requested only when a transparent index needs the graphics control extension.
  EGifSetGifVersion(gif, transparent);
  EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
  if (transparent) {
    // The extension carries only the transparent index, with the disposal mode left unspecified.
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = image.transparentIndex;
    GifByteType ext[4];
    const std::size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  }
  // The image fills the screen, is not interlaced and uses the global table.
  EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
  std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(image.indices.data() + static_cast<std::size_t>(y) * image.width, image.width, line.data());
    EGifPutLine(gif, line.data(), image.width);
  }
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

// Builds an IndexedImage with `colours` palette entries and takes each index from the function
// modulo colours, so any returned value lands in range.
IndexedImage indexedOf(int w, int h, int colours, const std::function<int(int, int)> &index) {
  IndexedImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < colours; ++i)
    img.palette.push_back(static_cast<std::uint32_t>(i) * 0x9E3779u & 0xFFFFFFu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.indices.push_back(static_cast<std::uint8_t>(index(x, y) % colours));
  return img;
}

TEST(GifCodec, WritesTheFileGiflibWrites) {
  std::mt19937 rng(5);
  // Every noisy case draws from the one generator in turn, so each case's pixels depend on the
  // cases built before it.
  auto noise = [&](int, int) { return static_cast<int>(rng() >> 8); };
  struct Case {
    const char *name;
    IndexedImage image;
  } cases[] = {
      {"one pixel", indexedOf(1, 1, 1, [](int, int) { return 0; })},
      {"two colours", indexedOf(53, 31, 2, noise)},
      {"three colours, padded table", indexedOf(40, 9, 3, noise)},
      {"17 colours", indexedOf(64, 48, 17, noise)},
      // Noise of 256 colours fills the code table many times over.
      {"256 colours of noise", indexedOf(300, 200, 256, noise)},
      // One colour: strings grow to thousands of pixels.
      {"flat card", indexedOf(336, 192, 1, [](int, int) { return 0; })},
      {"diagonal tiles", indexedOf(336, 192, 5, [](int x, int y) { return (x + y) % 12 < 3 ? 1 : 4; })},
      {"ramps", indexedOf(336, 192, 256, [](int x, int y) { return x / 3 + y; })},
      {"transparent", indexedOf(77, 20, 9, noise)},
  };
  // The ninth case, "transparent", marks index 4 of its nine colours as transparent.
  cases[8].image.transparentIndex = 4;
  for (const auto &c : cases)
    EXPECT_EQ(EncodeGif(c.image), giflibEncode(c.image)) << c.name;
}

TEST(GifCodec, ReadsInterlacedImageAtAnOffset) {
  for (bool interlace : {false, true}) {
    const Bytes gif = handMadeGif(interlace);
    keep(interlace ? "interlaced.gif" : "offset.gif", gif);
    std::string err;
    const auto b = ReadGif(gif, &err);
    ASSERT_TRUE(b) << err;
    EXPECT_EQ(b->width(), 12);
    EXPECT_EQ(b->height(), 10);
    EXPECT_EQ(b->palette().size(), 4u); // the local table
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 2 && x < 8 && y >= 1 && y < 9;
        // Row y of the image holds y % 4, so card row y shows (y − 1) % 4 inside the image and the
        // background index 1 outside it.
        EXPECT_EQ(b->index(x, y), inside ? (y - 1) % 4 : 1) << interlace << " " << x << "," << y;
      }
    // Pixel (2,4) is image row 3, which holds index 3, whose local colour is 40,40,40.
    EXPECT_EQ(b->pixel(2, 4), 0x282828u);
  }
}

TEST(GifCodec, RefusesBadInput) {
  const Bytes good = CardImageBytes(withColours(30, 20, 40, 1));
  ASSERT_TRUE(ReadGif(good));
  // Every cut before the image data ends fails.
  for (std::size_t n = 0; n + 2 < good.size(); ++n) {
    std::string err;
    EXPECT_FALSE(ReadGif(std::span(good.data(), n), &err)) << "cut at " << n << " of " << good.size();
    EXPECT_FALSE(err.empty());
  }
  Bytes notGif = good;
  // A wrong first signature byte must be refused.
  notGif[0] = 'X';
  EXPECT_FALSE(ReadGif(notGif));
  // Header, screen of 1x1 with no table, trailer: no image.
  const Bytes noImage = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  std::string err;
  EXPECT_FALSE(ReadGif(noImage, &err));
  EXPECT_EQ(err, "GIF file has no image");
  Bytes huge = good;
  // Bytes 6 to 9 are the screen width and height, little-endian, right after the six-byte
  // signature.
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF; // 65535 x 65535 screen
  EXPECT_FALSE(ReadGif(huge, &err));
  EXPECT_EQ(err, "GIF picture too large");
  // An empty bitmap encodes to no bytes at all.
  EXPECT_TRUE(CardImageBytes(Bitmap()).empty());
}

} // namespace
} // namespace kelvo
