#include "core/document/BmpCodec.h"

#include "support/BmpFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes &b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes &b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A hand-made BMP file: file header, a header of `headerSize` bytes (12 for
// the core header), optional masks after it, colour table and pixel data
// exactly as given.
struct BmpLayout {
  std::uint32_t headerSize = 40;
  std::int32_t width = 2;
  std::int32_t height = 2;
  std::uint16_t planes = 1;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> headerMasks; // inside a V2..V5 header
  std::vector<std::uint32_t> extraMasks;  // after a 40-byte header
  Bytes palette;                          // raw colour table bytes
  Bytes pixels;
  int offsetAdjust = 0;
};

Bytes makeBmp(const BmpLayout &s) {
  Bytes h;
  if (s.headerSize == 12) {
    put32(h, 12);
    put16(h, static_cast<std::uint32_t>(s.width));
    put16(h, static_cast<std::uint32_t>(s.height));
    put16(h, s.planes);
    put16(h, s.bpp);
  } else {
    put32(h, s.headerSize);
    put32(h, static_cast<std::uint32_t>(s.width));
    put32(h, static_cast<std::uint32_t>(s.height));
    put16(h, s.planes);
    put16(h, s.bpp);
    put32(h, s.compression);
    put32(h, static_cast<std::uint32_t>(s.pixels.size()));
    put32(h, 3780);
    put32(h, 3780);
    put32(h, s.colorsUsed);
    put32(h, 0);
    for (auto m : s.headerMasks)
      put32(h, m);
    h.resize(s.headerSize, 0);
    for (auto m : s.extraMasks)
      put32(h, m);
  }
  Bytes f = {'B', 'M'};
  const std::uint32_t off = static_cast<std::uint32_t>(14 + h.size() + s.palette.size() + s.offsetAdjust);
  put32(f, static_cast<std::uint32_t>(off + s.pixels.size()));
  put32(f, 0);
  put32(f, off);
  f.insert(f.end(), h.begin(), h.end());
  f.insert(f.end(), s.palette.begin(), s.palette.end());
  f.insert(f.end(), s.pixels.begin(), s.pixels.end());
  return f;
}

// Colour table of `n` entries B,G,R,0 with entry i = colour 0x0000ii * 16.
Bytes greyPalette(int n, int entrySize = 4) {
  Bytes p;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k)
      p.push_back(static_cast<std::uint8_t>(i * 16));
    if (entrySize == 4)
      p.push_back(0);
  }
  return p;
}

std::uint32_t grey(int i) { return static_cast<std::uint32_t>(i * 16) * 0x010101u; }

// Writes the fixtures into a folder when KELVO_WRITE_BMP_CORPUS names one, so
// the fuzz corpus consists of the files these tests read.
void keep(const std::string &name, const Bytes &bytes) {
  if (const char *dir = std::getenv("KELVO_WRITE_BMP_CORPUS")) {
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

Bitmap pattern(int w, int h, int bpp) {
  Bitmap b(w, h, bpp);
  if (b.indexed())
    for (std::size_t i = 0; i < b.palette().size(); ++i)
      b.palette()[i] = static_cast<std::uint32_t>((i * 0x0F1E2Du + 0x030201u) & 0xFFFFFFu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, static_cast<std::uint32_t>(x * 0x1F3A5 + y * 0x5B71 + 7));
  return b;
}

TEST(BmpCodec, WriteThenReadGivesTheSameBitmap) {
  for (int bpp : {1, 4, 8, 24, 32})
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {5, 3}, {33, 7}}) {
      const Bitmap b = pattern(w, h, bpp);
      const Bytes file = WriteBmp(b);
      std::string err;
      const auto back = ReadBmp(file, &err);
      ASSERT_TRUE(back) << bpp << " " << w << "x" << h << ": " << err;
      EXPECT_EQ(*back, b) << bpp << " " << w << "x" << h;
      if (w == 5)
        keep("written_" + std::to_string(bpp) + ".bmp", file);
    }
}

TEST(BmpCodec, WrittenHeaderIsComplete) {
  Bitmap b(3, 2, 8);
  b.palette().resize(4);
  const Bytes f = WriteBmp(b);
  // 14 + 40 + 4 colours * 4 + 2 rows * 4 bytes
  ASSERT_EQ(f.size(), 14u + 40 + 16 + 8);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(f[2], f.size());
  EXPECT_EQ(f[10], 14 + 40 + 16); // pixel offset
  EXPECT_EQ(f[14], 40);           // info header
  EXPECT_EQ(f[14 + 14], 8);       // bits per pixel
  EXPECT_EQ(f[14 + 32], 4);       // colours used
  EXPECT_TRUE(WriteBmp(Bitmap()).empty());
}

TEST(BmpCodec, ReadsCoreHeaderWithTripleColourTable) {
  BmpLayout s;
  s.headerSize = 12;
  s.bpp = 4;
  s.palette = greyPalette(16, 3);
  s.pixels = {0x12, 0, 0, 0, 0x34, 0, 0, 0}; // bottom row first
  const Bytes f = makeBmp(s);
  keep("core4.bmp", f);
  const auto b = ReadBmp(f);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->bitsPerPixel(), 4);
  EXPECT_EQ(b->index(0, 0), 3);
  EXPECT_EQ(b->index(1, 0), 4);
  EXPECT_EQ(b->index(0, 1), 1);
  EXPECT_EQ(b->pixel(1, 1), grey(2));
}

TEST(BmpCodec, ReadsTopDownAndBottomUpRows) {
  BmpLayout s;
  s.bpp = 8;
  s.width = 1;
  s.colorsUsed = 3;
  s.palette = greyPalette(3);
  s.pixels = {1, 0, 0, 0, 2, 0, 0, 0};
  const auto up = ReadBmp(makeBmp(s));
  s.height = -2;
  const Bytes downFile = makeBmp(s);
  keep("topdown8.bmp", downFile);
  const auto down = ReadBmp(downFile);
  ASSERT_TRUE(up && down);
  EXPECT_EQ(up->index(0, 0), 2);
  EXPECT_EQ(down->index(0, 0), 1);
  EXPECT_EQ(down->palette().size(), 3u);
}

TEST(BmpCodec, ReadsRle8) {
  BmpLayout s;
  s.bpp = 8;
  s.width = 6;
  s.height = 3;
  s.compression = 1;
  s.palette = greyPalette(256);
  s.pixels = {
      3,    5,             // bottom row: 5 5 5
      0,    3,    7, 8, 9, 0, // absolute run of 3 (padded): 7 8 9
      0,    0,             // end of line
      0,    2,    2, 1,    // delta: right 2, up 1 -> top row x = 2
      2,    4,             // 4 4 at x 2..3 of the top row
      0,    1,             // end of picture (middle row stays 0)
  };
  const Bytes f = makeBmp(s);
  keep("rle8.bmp", f);
  std::string err;
  const auto b = ReadBmp(f, &err);
  ASSERT_TRUE(b) << err;
  const int bottom[] = {5, 5, 5, 7, 8, 9};
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(b->index(x, 2), bottom[x]) << x;
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(b->index(x, 1), 0) << x;
  const int top[] = {0, 0, 4, 4, 0, 0};
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(b->index(x, 0), top[x]) << x;
}

TEST(BmpCodec, ReadsRle4AndDropsPixelsPastTheRow) {
  BmpLayout s;
  s.bpp = 4;
  s.width = 5;
  s.height = 1;
  s.compression = 2;
  s.palette = greyPalette(16);
  s.pixels = {
      3,    0x12,       // 1 2 1
      0,    3,    0xAB, 0xC0, // absolute 3 nibbles: A B C (x 3, 4, then dropped)
      0,    1,
  };
  const Bytes f = makeBmp(s);
  keep("rle4.bmp", f);
  const auto b = ReadBmp(f);
  ASSERT_TRUE(b);
  const int row[] = {1, 2, 1, 10, 11};
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(b->index(x, 0), row[x]) << x;
}

TEST(BmpCodec, ReadsBitfieldsAndSixteenBits) {
  struct Case {
    const char *name;
    BmpLayout layout;
    int outBpp;
    std::uint32_t first; // pixel (0,0) as 0x00BBGGRR
  };
  auto make = [](std::uint32_t header, std::uint16_t bpp, std::uint32_t comp, std::vector<std::uint32_t> inHeader,
                 std::vector<std::uint32_t> after, Bytes px) {
    BmpLayout s;
    s.headerSize = header;
    s.width = 1;
    s.height = 1;
    s.bpp = bpp;
    s.compression = comp;
    s.headerMasks = std::move(inHeader);
    s.extraMasks = std::move(after);
    s.pixels = std::move(px);
    return s;
  };
  const Case cases[] = {
      // 5-6-5 red only, masks after the info header.
      {"565", make(40, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0, 0}), 24, 0x0000FF},
      // plain 16 bits are 5-5-5: full green.
      {"555", make(40, 16, 0, {}, {}, {0xE0, 0x03, 0, 0}), 24, 0x00FF00},
      // V5 header, 32 bits with swapped masks: blue in the low byte position of red.
      {"v5", make(124, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, {}, {0x11, 0x22, 0x33, 0x44}),
       32, 0x332211},
      // V4 header, plain 24 bits.
      {"v4", make(108, 24, 0, {}, {}, {0x01, 0x02, 0x03, 0}), 24, 0x010203},
      // V3 header, 16 bits 4-4-4.
      {"v3", make(56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0}, {}, {0x0F, 0x08, 0, 0}), 24, 0xFF0088},
  };
  for (const auto &c : cases) {
    const Bytes f = makeBmp(c.layout);
    keep(std::string("fields_") + c.name + ".bmp", f);
    std::string err;
    const auto b = ReadBmp(f, &err);
    ASSERT_TRUE(b) << c.name << ": " << err;
    EXPECT_EQ(b->bitsPerPixel(), c.outBpp) << c.name;
    EXPECT_EQ(b->pixel(0, 0), c.first) << c.name;
  }
}

// A 32-bit pixel 0x44332211 read through red, green, blue and alpha masks
// taken from where each header keeps them: after a plain info header (three
// for BI_BITFIELDS, four for BI_ALPHABITFIELDS), inside a V2..V5 header (three
// in V2, four from V3 on). What a header does not hold reads as 0.
BmpLayout maskedPixel(std::uint32_t header, std::uint32_t compression) {
  const std::vector<std::uint32_t> rgba = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  BmpLayout s;
  s.headerSize = header;
  s.width = 1;
  s.height = 1;
  s.bpp = 32;
  s.compression = compression;
  const std::size_t held = header == 40 ? (compression == 6 ? 4 : 3) : std::min<std::size_t>((header - 40) / 4, 4);
  std::vector<std::uint32_t> masks(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(held));
  (header == 40 ? s.extraMasks : s.headerMasks) = masks;
  s.pixels = {0x11, 0x22, 0x33, 0x44};
  return s;
}

// The same bytes in a buffer of exactly their size, so that a read past the
// end is seen by the address sanitizer.
Bytes exact(const Bytes &b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

TEST(BmpCodec, MasksComeFromWhereEachHeaderKeepsThem) {
  struct Case {
    std::uint32_t header;
    std::uint32_t compression;
    std::uint8_t alpha;
  } const cases[] = {
      {40, 3, 0}, {40, 6, 0x44}, {52, 3, 0},    {52, 6, 0},    {56, 3, 0x44},
      {56, 6, 0x44}, {108, 3, 0x44}, {108, 6, 0x44}, {124, 3, 0x44}, {124, 6, 0x44},
  };
  for (const auto &c : cases) {
    const Bytes f = makeBmp(maskedPixel(c.header, c.compression));
    std::string err;
    const auto b = ReadBmp(exact(f, f.size()), &err);
    ASSERT_TRUE(b) << c.header << "/" << c.compression << ": " << err;
    ASSERT_EQ(b->bitsPerPixel(), 32);
    const std::uint8_t *p = b->row(0);
    EXPECT_EQ(p[0], 0x11) << c.header << "/" << c.compression;
    EXPECT_EQ(p[1], 0x22) << c.header << "/" << c.compression;
    EXPECT_EQ(p[2], 0x33) << c.header << "/" << c.compression;
    EXPECT_EQ(p[3], c.alpha) << c.header << "/" << c.compression;
  }
}

TEST(BmpCodec, AlphaFieldsInAV2HeaderEndingTheFileAreRefused) {
  // 14 + 52 bytes and nothing after: the header holds three masks and the
  // pixel offset is the end of the file.
  const Bytes file = test::alphaFieldsV2Bmp(false);
  ASSERT_EQ(file.size(), 66u);
  std::string err;
  EXPECT_FALSE(ReadBmp(file, &err));
  EXPECT_EQ(err, "BMP pixel data truncated");
  // With its pixel it reads, without alpha.
  const auto b = ReadBmp(test::alphaFieldsV2Bmp(true), &err);
  ASSERT_TRUE(b) << err;
  EXPECT_EQ(b->pixel(0, 0), 0x112233u);
  EXPECT_EQ(b->row(0)[3], 0);
}

TEST(BmpCodec, RefusesBadFiles) {
  BmpLayout good;
  good.bpp = 8;
  good.colorsUsed = 2;
  good.palette = greyPalette(2);
  good.pixels = Bytes(8, 0);
  ASSERT_TRUE(ReadBmp(makeBmp(good)));

  struct Case {
    const char *name;
    void (*change)(BmpLayout &);
  } cases[] = {
      {"header size 64", [](BmpLayout &s) { s.headerSize = 64; }},
      {"header size 16", [](BmpLayout &s) { s.headerSize = 16; }},
      {"two planes", [](BmpLayout &s) { s.planes = 2; }},
      {"zero width", [](BmpLayout &s) { s.width = 0; }},
      {"huge width", [](BmpLayout &s) { s.width = kBmpMaxDimension + 1; }},
      {"too many bytes", [](BmpLayout &s) { s.width = s.height = kBmpMaxDimension; s.bpp = 32; s.palette.clear(); }},
      {"lowest height", [](BmpLayout &s) { s.height = INT32_MIN; }},
      {"300 colours", [](BmpLayout &s) { s.colorsUsed = 300; }},
      {"jpeg inside", [](BmpLayout &s) { s.compression = 4; }},
      {"rle8 at 24 bits", [](BmpLayout &s) { s.compression = 1; s.bpp = 24; }},
      {"rle8 top-down", [](BmpLayout &s) { s.compression = 1; s.height = -2; }},
      {"bitfields at 8 bits", [](BmpLayout &s) { s.compression = 3; }},
      {"2 bits", [](BmpLayout &s) { s.bpp = 2; }},
      {"offset inside header", [](BmpLayout &s) { s.offsetAdjust = -20; }},
      {"offset past end", [](BmpLayout &s) { s.offsetAdjust = 100; }},
      {"short pixels", [](BmpLayout &s) { s.pixels.pop_back(); }},
      {"rle without end", [](BmpLayout &s) { s.compression = 1; s.pixels = {2, 1, 0, 0}; }},
  };
  for (const auto &c : cases) {
    BmpLayout s = good;
    c.change(s);
    std::string err;
    EXPECT_FALSE(ReadBmp(makeBmp(s), &err)) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
  }
  Bytes notBmp = makeBmp(good);
  notBmp[0] = 'X';
  EXPECT_FALSE(ReadBmp(notBmp));
  EXPECT_FALSE(ReadBmp(Bytes{}));
}

TEST(BmpCodec, EveryTruncationFails) {
  BmpLayout rle;
  rle.bpp = 8;
  rle.compression = 1;
  rle.palette = greyPalette(4);
  rle.colorsUsed = 4;
  rle.pixels = {2, 1, 0, 0, 0, 2, 1, 3, 0, 0, 0, 1};
  BmpLayout fields;
  fields.bpp = 16;
  fields.width = 3;
  fields.compression = 3;
  fields.extraMasks = {0xF800, 0x07E0, 0x001F};
  fields.pixels = Bytes(16, 0x5A);
  const Bytes files[] = {WriteBmp(pattern(5, 3, 8)),     WriteBmp(pattern(7, 2, 24)),   WriteBmp(pattern(9, 2, 1)),
                         makeBmp(rle),                    makeBmp(fields),               makeBmp(maskedPixel(40, 6)),
                         makeBmp(maskedPixel(52, 6)),     makeBmp(maskedPixel(56, 3)),   makeBmp(maskedPixel(108, 6)),
                         makeBmp(maskedPixel(124, 3))};
  for (const auto &f : files) {
    ASSERT_TRUE(ReadBmp(f));
    for (std::size_t n = 0; n < f.size(); ++n)
      EXPECT_FALSE(ReadBmp(exact(f, n))) << "cut at " << n << " of " << f.size();
    Bytes longer = f;
    longer.push_back(0);
    EXPECT_TRUE(ReadBmp(longer));
  }
}

TEST(BmpCodec, ShortColourTableKeepsWhatIsThere) {
  // Eight-bit picture that declares no colour count but stores only two
  // entries before its pixels.
  BmpLayout s;
  s.bpp = 8;
  s.width = 1;
  s.height = 1;
  s.palette = greyPalette(2);
  s.pixels = {1, 0, 0, 0};
  const auto b = ReadBmp(makeBmp(s));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->palette().size(), 2u);
  EXPECT_EQ(b->pixel(0, 0), grey(1));
}

} // namespace
} // namespace kelvo
