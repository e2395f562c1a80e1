// kelvo-cli print: the sheet as a PDF, rasterised again with pdftoppm to
// see where the cards landed, the paper of each unit, and bad input.

#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kelvo::test::builtProgram;
using kelvo::test::runProgram;
using kelvo::test::TempDir;

// A card with a name, a phone number with its tag, a round logo on a
// key-coloured ground and a pale tiled background.
std::string writeCard(const TempDir &dir) {
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  kelvo::FixedTextMetrics metrics;
  kelvo::TUserInfo doc(lang, metrics);
  doc.SetItemText(1, "Jane Smith");
  doc.SetItemText(39, "555 1234");
  doc.FollowTag(39);
  kelvo::Bitmap logo(40, 40, 24);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      logo.setPixel(x, y, (x - 20) * (x - 20) + (y - 20) * (y - 20) < 400 ? 0x806000 : 0xFF00FF);
  logo.setTransparent(true);
  logo.setTransparentColor(0xFF00FF);
  doc.SetItemText(10000, "logo.bmp", &logo);
  doc.SetItemPos(10000, 250, 20);
  kelvo::Bitmap tile(17, 17, 24);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x)
      tile.setPixel(x, y, (x + y) % 8 < 2 ? 0xF0E6DC : 0xFAF6F2);
  doc.SetItemText(kelvo::kBackgroundPictureItem, "tile.bmp", &tile);
  const std::string path = dir.file("card.kc");
  std::string error;
  EXPECT_TRUE(kelvo::WriteDesignFile(doc, path, false, &error)) << error;
  return path;
}

// A grey page rasterised from the first page of a PDF.
struct Gray {
  int width = 0;
  int height = 0;
  std::string pixels;
  int at(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]); }
};

// pdftoppm -gray writes a binary PGM: "P5 w h 255\n" and one byte a pixel.
Gray rasterise(const TempDir &dir, const std::string &pdf, int dpi) {
  const std::string base = dir.file("page");
  const auto r = runProgram("/usr/bin/pdftoppm",
                            {"-r", std::to_string(dpi), "-gray", "-aa", "no", "-aaVector", "no", "-singlefile", pdf, base});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = kelvo::test::readFile(base + ".pgm");
  Gray g;
  int max = 0;
  int consumed = 0;
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &g.width, &g.height, &max, &consumed) != 3)
    return {};
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  if (bytes.size() < start + static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height))
    return {};
  g.pixels = bytes.substr(start);
  return g;
}

bool havePdftoppm() { return std::filesystem::exists("/usr/bin/pdftoppm"); }

TEST(PrintCommands, SheetOfTenCardsOnLetter) {
  if (!havePdftoppm())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  TempDir dir;
  const std::string pdf = dir.file("sheet.pdf");
  const std::string card = writeCard(dir);
  const auto r = runProgram(builtProgram("kelvo-cli"),
                            {"print", card, "-o", pdf, "--dpi", "100", "--outlines", "--crop-marks"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(kelvo::test::readFile(pdf).substr(0, 5), "%PDF-");
  const Gray g = rasterise(dir, pdf, 100);
  ASSERT_EQ(g.width, 850);
  ASSERT_EQ(g.height, 1100);
  // Cards of 350 x 200 from (75, 50): outlines on every card edge.
  EXPECT_GT(g.at(74, 60), 200);
  EXPECT_LT(g.at(75, 60), 100);
  EXPECT_LT(g.at(425, 60), 100);
  EXPECT_LT(g.at(774, 60), 100);
  EXPECT_GT(g.at(776, 60), 200);
  EXPECT_LT(g.at(600, 1049), 100);
  EXPECT_GT(g.at(600, 1051), 200);
  // Crop marks in both margins at every card boundary.
  for (int i = 0; i <= 5; ++i) {
    EXPECT_LT(g.at(5, 50 + 200 * i), 100) << i;
    EXPECT_LT(g.at(840, 50 + 200 * i), 100) << i;
  }
  // The logo in the second column's fifth card.
  EXPECT_LT(g.at(425 + 270 * 350 / 336, 850 + 40 * 200 / 192), 150);
  if (const char *keep = std::getenv("KELVO_SAMPLE_OUT"))
    for (const auto &[from, name] : {std::pair{pdf, "sample-sheet.pdf"}, std::pair{card, "sample-sheet.kc"}})
      std::filesystem::copy_file(from, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
}

TEST(PrintCommands, MillimetresOnA4AndASingleCard) {
  if (!havePdftoppm())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  TempDir dir;
  const std::string pdf = dir.file("sheet.pdf");
  const auto r = runProgram(builtProgram("kelvo-cli"), {"print", writeCard(dir), "-o", pdf, "--dpi", "100", "--mm",
                                                         "--outlines", "--single", "--card-width", "90,5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Gray g = rasterise(dir, pdf, 100);
  ASSERT_EQ(g.width, 827);
  ASSERT_EQ(g.height, 1170); // 297 mm, rounded up by the rasteriser
  // 90.5 x 55 mm at (20, 11) mm: 356 x 217 from (79, 43).
  EXPECT_LT(g.at(79, 100), 100);
  EXPECT_LT(g.at(79 + 355, 100), 100);
  EXPECT_LT(g.at(200, 43), 100);
  // Only the first card.
  EXPECT_GT(g.at(79 + 356 + 100, 43), 200);
  EXPECT_GT(g.at(200, 43 + 217 + 100), 200);
}

TEST(PrintCommands, TextAndGraphicsCanBeLeftOut) {
  if (!havePdftoppm())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  TempDir dir;
  const std::string card = writeCard(dir);
  const auto darkIn = [&](const std::vector<std::string> &flags, int x0, int y0, int x1, int y1) {
    const std::string pdf = dir.file("sheet.pdf");
    std::vector<std::string> args = {"print", card, "-o", pdf, "--dpi", "100"};
    args.insert(args.end(), flags.begin(), flags.end());
    const auto r = runProgram(builtProgram("kelvo-cli"), args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Gray g = rasterise(dir, pdf, 100);
    int dark = 0;
    for (int y = y0; y < y1 && y < g.height; ++y)
      for (int x = x0; x < x1 && x < g.width; ++x)
        dark += g.at(x, y) < 150;
    return dark;
  };
  // The first card: texts on its left half, the logo right of x = 250.
  const int logoX = 75 + 250 * 350 / 336;
  EXPECT_GT(darkIn({}, 76, 51, logoX - 10, 249), 0);
  EXPECT_EQ(darkIn({"--no-text"}, 76, 51, logoX - 10, 249), 0);
  EXPECT_GT(darkIn({"--no-text"}, logoX, 70, logoX + 30, 100), 0);
  EXPECT_EQ(darkIn({"--no-graphics"}, logoX, 70, logoX + 30, 100), 0);
  EXPECT_GT(darkIn({"--no-graphics"}, 76, 51, logoX - 10, 249), 0);
}

// A card in Greek, Chinese and Arabic prints real glyphs: the characters
// Arial lacks come from fonts that have them (embedded in the PDF), and the
// texts read back from the PDF are the card's texts.
TEST(PrintCommands, TextsInOtherScriptsPrintRealGlyphs) {
  if (!std::filesystem::exists("/usr/bin/pdftotext") || !std::filesystem::exists("/usr/bin/pdffonts"))
    GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are not installed";
  TempDir dir;
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  kelvo::FixedTextMetrics metrics;
  kelvo::TUserInfo doc(lang, metrics);
  const struct {
    int item;
    std::string text;
    // What reads back: the text itself, or for Arabic the joined forms
    // of kaf and noon, which only a shaped line has.
    std::vector<std::string> readBack;
  } rows[] = {{1, "Γιάννης Παπαδόπουλος", {"Γιάννης Παπαδόπουλος"}},
              {173, "王小明 经理", {"王小明 经理"}},
              {7, "شركة النور", {"\uFEDB", "\uFEE8"}}};
  for (const auto &r : rows)
    doc.SetItemText(r.item, r.text);
  const std::string card = dir.file("scripts.kc");
  std::string error;
  ASSERT_TRUE(kelvo::WriteDesignFile(doc, card, false, &error)) << error;
  const std::string pdf = dir.file("scripts.pdf");
  const auto printed = runProgram(builtProgram("kelvo-cli"), {"print", card, "-o", pdf, "--dpi", "300", "--single"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const auto fonts = runProgram("/usr/bin/pdffonts", {pdf});
  ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
  EXPECT_NE(fonts.out.find("WenQuanYi"), std::string::npos) << fonts.out;
  const auto text = runProgram("/usr/bin/pdftotext", {"-raw", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const auto &r : rows)
    for (const std::string &part : r.readBack)
      EXPECT_NE(text.out.find(part), std::string::npos) << r.text << " in\n" << text.out;
  if (const char *keep = std::getenv("KELVO_SAMPLE_OUT"))
    std::filesystem::copy_file(pdf, std::filesystem::path(keep) / "sample-scripts.pdf",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(PrintCommands, BadInput) {
  TempDir dir;
  const std::string card = writeCard(dir);
  const std::string pdf = dir.file("sheet.pdf");
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } rows[] = {
      {{"print", card}, 2},
      {{"print", card, "-o", pdf, "--dpi", "0"}, 2},
      {{"print", card, "-o", pdf, "--dpi", "abc"}, 2},
      {{"print", card, "-o", pdf, "--card-width", "0.05"}, 2},
      {{"print", card, "-o", pdf, "--top", "abc"}, 2},
      {{"print", card, "-o", pdf, "--left"}, 2},
      {{"print", card, "-o", pdf, "--sideways"}, 2},
      {{"print", dir.file("missing.kc"), "-o", pdf}, 1},
      {{"print", card, "-o", dir.file("no/such/folder/sheet.pdf")}, 1},
  };
  for (const auto &row : rows) {
    const auto r = runProgram(builtProgram("kelvo-cli"), row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args.back() << ": " << r.err;
  }
}

} // namespace
