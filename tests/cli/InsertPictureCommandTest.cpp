// kelvo-cli design insert-picture, checked through design dump: the items
// a picture and a background make, their sizes, the card grown by
// --adjust, and the refused arguments.

#include "core/document/Bitmap.h"
#include "core/document/BmpCodec.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kelvo::test::builtProgram;
using kelvo::test::runProgram;
using kelvo::test::TempDir;

namespace {

// Path of the built command-line program, looked up again for each run.
std::string cli() { return builtProgram("kelvo-cli"); }

// A 400 x 100 logo: blue with yellow stripes.
void writeBmpLogo(const std::string &path) {
  // x % 7 is zero on columns 0, 7, 14 and so on, and those columns take the second colour value to
  // form the stripes.
  kelvo::Bitmap b(400, 100, 24);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 400; ++x)
      b.setPixel(x, y, x % 7 ? 0xC85A1E : 0x00C8FA);
  // The encoded bytes are written to disk unchanged through a string.
  const std::vector<std::uint8_t> bytes = kelvo::WriteBmp(b);
  kelvo::test::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

void writeJpegLogo(const std::string &path) {
  // A single-colour image saved by Qt's JPEG writer, so the command goes through its JPEG path.
  QImage image(400, 100, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 200));
  ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG"));
}

// The dumped item of that number, from its opening brace to the next item.
std::string dumpedItem(const std::string &dump, int number) {
  // The trailing comma keeps 901 from matching a longer number such as 9010.
  const std::string head = "{\"number\": " + std::to_string(number) + ",";
  const std::size_t at = dump.find(head);
  if (at == std::string::npos)
    return {};
  // The next item starts on a new line with four spaces and a brace. For the last item the rest of
  // the dump is taken.
  const std::size_t end = dump.find("\n    {", at);
  return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Fragments that must all appear inside one dumped item.
struct Expected {
  int number;
  std::vector<std::string> fields;
};

} // namespace

// Without --as, picture item 10000 is clipped to 335 x 101 on the 336-wide card, and item 20000
// holds the full 400 x 100 picture with its file path. With --adjust the card's text widens to
// 402, and the picture keeps 401 x 101. At 50 % the picture becomes 201 x 51. A background makes
// item 899 at 200 x 50 and item 906 at 400 x 100.
TEST(InsertPictureCommand, PlacesPicturesAndBackgroundsAsThePageDoes) {
  TempDir dir;
  const std::string card = dir.file("card.kc");
  ASSERT_EQ(runProgram(cli(), {"design", "new", "-o", card}).exitCode, 0);
  const std::string bmp = dir.file("logo.bmp");
  const std::string jpeg = dir.file("logo.jpg");
  writeBmpLogo(bmp);
  writeJpegLogo(jpeg);
  struct Row {
    const char *what;
    std::vector<std::string> options;
    std::string picture;
    std::string printed;
    std::vector<Expected> items;
  } rows[] = {
      {"clipped BMP",
       {},
       bmp,
       "10000\n",
       {{10000, {"\"left\": 1, \"top\": 1, \"width\": 335, \"height\": 101", "\"placed\": true",
                 "\"picture\": {\"width\": 335, \"height\": 101"}},
        {20000, {"\"left\": 100, \"top\": 0, \"width\": 400, \"height\": 100", "\"text\": \"" + bmp + "\"",
                 "\"picture\": {\"width\": 400, \"height\": 100"}},
        {901, {"\"text\": \"12,10,336,192\""}}}},
      {"BMP with the card adjusted",
       {"--as", "picture", "--adjust"},
       bmp,
       "10000\n",
       {{10000, {"\"width\": 401, \"height\": 101", "\"picture\": {\"width\": 401, \"height\": 101"}},
        {901, {"\"text\": \"12,10,402,192\""}}}},
      {"JPEG at 50 % as picture",
       {"--percent", "50", "--method", "Lanczos"},
       jpeg,
       "10000\n",
       {{10000, {"\"width\": 201, \"height\": 51"}},
        {20000, {"\"left\": 50, \"top\": 5, \"width\": 400, \"height\": 100", "\"bitsPerPixel\": 24"}}}},
      {"JPEG background at 50 % Lanczos",
       {"--as", "background", "--percent", "50%", "--method", "lanczos"},
       jpeg,
       "899\n",
       {{899, {"\"text\": \"" + jpeg + "\"", "\"picture\": {\"width\": 200, \"height\": 50"}},
        {906, {"\"left\": 50, \"top\": 5, \"width\": 400, \"height\": 100",
               "\"picture\": {\"width\": 400, \"height\": 100"}},
        {901, {"\"text\": \"12,10,336,192\""}}}},
  };
  // Every row writes to the same out.kc from the fresh card, so each dump shows only that row's
  // insert.
  for (const Row &row : rows) {
    const std::string out = dir.file("out.kc");
    std::vector<std::string> args = {"design", "insert-picture", card, row.picture, "-o", out};
    // The options follow the positional arguments and -o.
    args.insert(args.end(), row.options.begin(), row.options.end());
    const auto placed = runProgram(cli(), args);
    ASSERT_EQ(placed.exitCode, 0) << row.what << ": " << placed.err;
    // The program prints the number of the item it made: 10000 for a picture, 899 for a
    // background.
    EXPECT_EQ(placed.out, row.printed) << row.what;
    const auto dump = runProgram(cli(), {"design", "dump", out});
    ASSERT_EQ(dump.exitCode, 0) << row.what << ": " << dump.err;
    for (const Expected &e : row.items) {
      const std::string item = dumpedItem(dump.out, e.number);
      // A missing item ends the whole test, because its fields cannot be checked.
      ASSERT_FALSE(item.empty()) << row.what << ": no item " << e.number;
      for (const std::string &field : e.fields)
        EXPECT_NE(item.find(field), std::string::npos) << row.what << ": item " << e.number << " lacks " << field
                                                       << "\n" << item;
    }
  }
}

// A second background replaces the first and keeps the 25 % sizes: 400 x 100 becomes 100 x 25, and
// 906 moves to left 25. A second picture instead gets the next numbers, 10001 and 20001.
TEST(InsertPictureCommand, TwoPicturesAndTwoBackgrounds) {
  TempDir dir;
  const std::string card = dir.file("card.kc");
  ASSERT_EQ(runProgram(cli(), {"design", "new", "-o", card}).exitCode, 0);
  const std::string bmp = dir.file("logo.bmp");
  writeBmpLogo(bmp);
  const std::string once = dir.file("once.kc"), twice = dir.file("twice.kc");
  ASSERT_EQ(runProgram(cli(), {"design", "insert-picture", card, bmp, "-o", once, "--as", "background"}).exitCode, 0);
  ASSERT_EQ(runProgram(cli(), {"design", "insert-picture", once, bmp, "-o", twice, "--as", "background",
                               "--percent", "25"}).exitCode, 0);
  auto dump = runProgram(cli(), {"design", "dump", twice});
  // find and rfind return the same position only when the text occurs at most once.
  EXPECT_EQ(dump.out.find("{\"number\": 899,"), dump.out.rfind("{\"number\": 899,")); // one of each
  EXPECT_EQ(dump.out.find("{\"number\": 906,"), dump.out.rfind("{\"number\": 906,"));
  EXPECT_NE(dumpedItem(dump.out, 899).find("\"picture\": {\"width\": 100, \"height\": 25"), std::string::npos);
  EXPECT_NE(dumpedItem(dump.out, 906).find("\"left\": 25,"), std::string::npos);

  const std::string first = dir.file("first.kc"), second = dir.file("second.kc");
  // The printed numbers show that a second picture gets 10001 rather than reusing 10000.
  ASSERT_EQ(runProgram(cli(), {"design", "insert-picture", card, bmp, "-o", first}).out, "10000\n");
  ASSERT_EQ(runProgram(cli(), {"design", "insert-picture", first, bmp, "-o", second}).out, "10001\n");
  dump = runProgram(cli(), {"design", "dump", second});
  // The newer picture is drawn first: it lies behind the older one.
  const std::size_t newer = dump.out.find("{\"number\": 10001,");
  const std::size_t older = dump.out.find("{\"number\": 10000,");
  ASSERT_NE(newer, std::string::npos);
  ASSERT_NE(older, std::string::npos);
  EXPECT_LT(newer, older);
  EXPECT_FALSE(dumpedItem(dump.out, 20001).empty());
}

// Every row names the same output file, and no refused run may create it.
TEST(InsertPictureCommand, RefusesBadArgumentsAndFiles) {
  TempDir dir;
  const std::string card = dir.file("card.kc");
  ASSERT_EQ(runProgram(cli(), {"design", "new", "-o", card}).exitCode, 0);
  const std::string bmp = dir.file("logo.bmp");
  writeBmpLogo(bmp);
  kelvo::test::writeFile(dir.file("fake.bmp"), "BM not really");
  kelvo::test::writeFile(dir.file("logo.txt"), "hello");
  const std::string out = dir.file("out.kc");
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } rows[] = {
      {{card, bmp}, 2},
      {{card, "-o", out}, 2},
      {{card, bmp, "-o", out, "--as", "logo"}, 2},
      {{card, bmp, "-o", out, "--as", "background", "--adjust"}, 2},
      {{card, bmp, "-o", out, "--percent", "0"}, 2},
      {{card, bmp, "-o", out, "--percent", "100001"}, 2},
      {{card, bmp, "-o", out, "--percent", "ten"}, 2},
      {{card, bmp, "-o", out, "--method", "Nearest"}, 2},
      {{card, bmp, "-o", out, "--colour"}, 2},
      {{card, dir.file("fake.bmp"), "-o", out}, 1},
      {{card, dir.file("logo.txt"), "-o", out}, 1},
      {{card, dir.file("missing.bmp"), "-o", out}, 1},
      {{dir.file("missing.kc"), bmp, "-o", out}, 1},
  };
  // Exit 2 for usage errors: no -o or no picture, an unknown --as value, --adjust with a
  // background, a percent of 0, 100001 or not a number, an unknown method, or an unknown option.
  // Exit 1 for a picture file that is fake, not a picture or missing, and for a missing card.
  for (const auto &row : rows) {
    std::vector<std::string> args = {"design", "insert-picture"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const auto r = runProgram(cli(), args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args.back() << ": " << r.err;
    EXPECT_FALSE(r.err.empty()) << row.args.back();
  }
  // After all the refused runs the output file still does not exist.
  EXPECT_FALSE(std::filesystem::exists(out));
}
