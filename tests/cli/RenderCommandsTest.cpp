// kelvo-cli render on a sample card: PNG and GIF output, the identification
// marks, banner cropping, and the errors of bad input.

#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/GifCodec.h"
#include "core/graphics/MarkLine.h"
#include "core/text/TLang.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kelvo::test::builtProgram;
using kelvo::test::runProgram;
using kelvo::test::TempDir;

// Key colour for the logo's transparent ground. sampleLogo paints it outside the circle and
// registers it with setTransparentColor.
constexpr std::uint32_t kLogoKey = 0xFF00FF;

// A round logo in two teal shades on a key-coloured (transparent) ground.
kelvo::Bitmap sampleLogo(int w, int h) {
  kelvo::Bitmap logo(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // dx and dy scale the offset from the centre to the range -1..1, so r is the distance in
      // half-widths. For w = h = 70, the corner (0, 0) gives dx = dy = -1 and r ≈ 1.41.
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
      const double r = std::sqrt(dx * dx + dy * dy);
      // Beyond r = 0.95 (the corners) the pixel is the key colour, and a ring from 0.6 to 0.95
      // takes one shade. Inside the ring, 6-pixel squares alternate by the parity of x / 6 + y /
      // 6; at the centre (35, 35) that sum is 5 + 5, even, so the pixel is 0xFFFFFF.
      logo.setPixel(x, y, r > 0.95 ? kLogoKey : r > 0.6 ? 0x806000 : (x / 6 + y / 6) % 2 ? 0xC0A000 : 0xFFFFFF);
    }
  logo.setTransparent(true);
  logo.setTransparentColor(kLogoKey);
  return logo;
}

// Pale diagonal stripes, tiled over the card.
kelvo::Bitmap sampleTile() {
  kelvo::Bitmap tile(17, 17, 24);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x)
      tile.setPixel(x, y, (x + y) % 8 < 2 ? 0xF0E6DC : 0xFAF6F2);
  return tile;
}

// Writes a business card: company, name, title, phone and e-mail with their
// tags, a logo and a tiled background.
std::string writeSampleCard(const TempDir &dir) {
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  kelvo::FixedTextMetrics metrics;
  kelvo::TUserInfo doc(lang, metrics);
  doc.SetItemText(7, "Northwind Traders");
  doc.SetItemText(1, "Jane Smith");
  doc.SetItemText(173, "Sales Manager");
  doc.SetItemText(39, "555 1234");
  doc.FollowTag(39);
  doc.SetItemText(73, "jane@example.com");
  doc.FollowTag(73);
  const kelvo::Bitmap logo = sampleLogo(70, 70);
  // The logo is attached as item 10000 under the name logo.bmp and placed at (16, 14). The GIF
  // test looks for its centre at (16 + 35, 14 + 35).
  doc.SetItemText(10000, "logo.bmp", &logo);
  doc.SetItemPos(10000, 16, 14);
  const kelvo::Bitmap tile = sampleTile();
  // The tiled picture goes into the kBackgroundPictureItem slot rather than a numbered card item.
  doc.SetItemText(kelvo::kBackgroundPictureItem, "tile.bmp", &tile);
  const std::string path = dir.file("sample.kc");
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void.
  EXPECT_TRUE(kelvo::WriteDesignFile(doc, path, false, &error)) << error;
  return path;
}

// Reads a whole file as bytes, for the PNG header checks and the GIF decoder.
std::vector<std::uint8_t> fileBytes(const std::string &path) {
  const std::string s = kelvo::test::readFile(path);
  return {s.begin(), s.end()};
}

// Reads the four bytes at `at` as a big-endian number, the byte order of PNG header fields.
int bigEndian32(const std::vector<std::uint8_t> &b, std::size_t at) {
  return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

TEST(RenderCommands, PngOfTheSampleCard) {
  TempDir dir;
  const std::string card = writeSampleCard(dir);
  const std::string png = dir.file("card.png");
  // The output type follows the -o file's extension. A .bmp name is refused in BadInput.
  const auto r = runProgram(builtProgram("kelvo-cli"), {"render", card, "-o", png});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto bytes = fileBytes(png);
  ASSERT_GT(bytes.size(), 24u);
  // A PNG starts with byte 0x89 followed by "PNG", so only bytes 1..3 are compared.
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // Width sits at offset 16 and height at 20, after 8 signature bytes, 4 bytes of chunk length and
  // 4 of the IHDR type. The full card is 336 x 192.
  EXPECT_EQ(bigEndian32(bytes, 16), 336);
  EXPECT_EQ(bigEndian32(bytes, 20), 192);
  // When KELVO_SAMPLE_OUT names a folder, the rendered card is copied there as sample-card.png,
  // replacing any earlier copy.
  if (const char *keep = std::getenv("KELVO_SAMPLE_OUT"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / "sample-card.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(RenderCommands, GifKeepsTheCardPixels) {
  TempDir dir;
  const std::string card = writeSampleCard(dir);
  const std::string gif = dir.file("card.gif");
  const auto r = runProgram(builtProgram("kelvo-cli"), {"render", card, "-o", gif});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string error;
  // ReadGif returns an empty optional on failure and fills error, which the assertion prints.
  const auto image = kelvo::ReadGif(fileBytes(gif), &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width(), 336);
  ASSERT_EQ(image->height(), 192);
  // Both corners are 0x000000: the one-pixel frame that --crop removes.
  EXPECT_EQ(image->pixel(0, 0), 0x000000u);
  EXPECT_EQ(image->pixel(335, 191), 0x000000u);
  // Tiles of the 17-pixel picture step by 16: (17, 1) shows the tile's
  // pixel (1, 1) (the pale colour), not (0, 1) (the stripe).
  EXPECT_EQ(image->pixel(1, 1), 0xFAF6F2u);
  // Image (16, 1) is still the first tile's (16, 1), and (16 + 1) % 8 = 1 puts it on a stripe.
  EXPECT_EQ(image->pixel(16, 1), 0xF0E6DCu);
  EXPECT_EQ(image->pixel(17, 1), 0xFAF6F2u);
  // The logo's inner shade at its centre.
  EXPECT_NE(image->pixel(16 + 35, 14 + 35), 0xFAF6F2u);
}

TEST(RenderCommands, MarkedGifCarriesTheUserAndHost) {
  TempDir dir;
  const std::string card = writeSampleCard(dir);
  const std::string gif = dir.file("card.gif");
  // The mark " j smith " is expected to come out as JSMITH, with spaces dropped and letters
  // upper-cased, as the MarkLine call below assumes.
  const auto r = runProgram(builtProgram("kelvo-cli"),
                            {"render", card, "-o", gif, "--mark", " j smith ", "--host", "cards.example"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto image = kelvo::ReadGif(fileBytes(gif));
  ASSERT_TRUE(image);
  // The expected lines come from a generator seeded with 1, drawn first for the bottom line and
  // then for the top. Calling MarkLine in the other order would change the expected pixels.
  std::mt19937 rng(1);
  const auto bottom = kelvo::MarkLine("JSMITH", 336, rng);
  const auto top = kelvo::MarkLine("cards.example", 336, rng);
  // The bound 8 * 7 = 56 here, and 8 * 14 = 112 below, are eight times one more than the lengths
  // of JSMITH (6) and cards.example (13). Pixels up to these bounds must match MarkLine exactly.
  for (int x = 0; x <= 8 * 7; ++x)
    EXPECT_EQ(image->pixel(x, 191), bottom[static_cast<std::size_t>(x)]) << x;
  for (int x = 0; x <= 8 * 14; ++x)
    EXPECT_EQ(image->pixel(x, 0), top[static_cast<std::size_t>(x)]) << x;
  // Past x = 56, the bottom row only has to hold one of the two mark colours.
  for (int x = 57; x < 336; ++x) {
    const std::uint32_t c = image->pixel(x, 191);
    EXPECT_TRUE(c == kelvo::kMarkOne || c == kelvo::kMarkZero) << x;
  }
}

TEST(RenderCommands, CropRemovesTheFrame) {
  TempDir dir;
  const std::string card = writeSampleCard(dir);
  // Both output types are cropped. The GIF is decoded to check pixels; the PNG is checked only for
  // its header sizes.
  for (const char *name : {"banner.gif", "banner.png"}) {
    const std::string out = dir.file(name);
    const auto r = runProgram(builtProgram("kelvo-cli"), {"render", card, "-o", out, "--crop"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto bytes = fileBytes(out);
    if (std::string(name).ends_with(".gif")) {
      const auto image = kelvo::ReadGif(bytes);
      ASSERT_TRUE(image);
      // Cropping strips one pixel from each edge: 336 - 2 = 334 and 192 - 2 = 190.
      EXPECT_EQ(image->width(), 334);
      EXPECT_EQ(image->height(), 190);
      EXPECT_EQ(image->pixel(0, 0), 0xFAF6F2u); // the card's (1, 1)
      // Banner (15, 0) is card (16, 1), the stripe pixel seen in GifKeepsTheCardPixels.
      EXPECT_EQ(image->pixel(15, 0), 0xF0E6DCu);
    } else {
      EXPECT_EQ(bigEndian32(bytes, 16), 334);
      EXPECT_EQ(bigEndian32(bytes, 20), 190);
    }
  }
}

TEST(RenderCommands, BadInput) {
  TempDir dir;
  const std::string card = writeSampleCard(dir);
  kelvo::test::writeFile(dir.file("junk.kc"), "not a design file at all");
  struct Case {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
  };
  // Exit code 2 marks usage errors, and 1 marks failures to read the design file or write the
  // output.
  const Case cases[] = {
      {"no output", {"render", card}, 2},
      {"output without name", {"render", card, "-o"}, 2},
      {"wrong output type", {"render", card, "-o", dir.file("card.bmp")}, 2},
      {"mark without host", {"render", card, "-o", dir.file("a.gif"), "--mark", "JSMITH"}, 2},
      {"mark and crop", {"render", card, "-o", dir.file("a.gif"), "--mark", "A", "--host", "h", "--crop"}, 2},
      {"unknown option", {"render", card, "-o", dir.file("a.gif"), "--fast"}, 2},
      {"two inputs", {"render", card, card, "-o", dir.file("a.gif")}, 2},
      {"missing file", {"render", dir.file("none.kc"), "-o", dir.file("a.gif")}, 1},
      {"not a design file", {"render", dir.file("junk.kc"), "-o", dir.file("a.gif")}, 1},
      {"unwritable output", {"render", card, "-o", dir.file("no/such/folder/a.gif")}, 1},
  };
  for (const auto &c : cases) {
    const auto r = runProgram(builtProgram("kelvo-cli"), c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
    if (c.exitCode != 0) {
      // Each failing case must explain itself on standard error.
      EXPECT_FALSE(r.err.empty()) << c.name;
    }
  }
  // a.gif is the output named by most cases, and all of them fail, so none may leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.gif")));
}

} // namespace
