/*
 * Checks the kelvo-cli design commands from outside the program: the file written by new is parsed
 * field by field here by an independent reader, and dump, template, apply-template and layout are
 * checked through their output. Walker reads little-endian 32-bit integers, 0/1 flags and
 * length-prefixed texts, and clears ok() rather than read past the end. walkItems uses it to read
 * a given number of card items, each with an optional font part and brush part and a picture flag.
 * Every test runs the built program in a TempDir and compares exit codes, printed text and file
 * bytes.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using kelvo::test::builtProgram;
using kelvo::test::readFile;
using kelvo::test::runProgram;
using kelvo::test::TempDir;

namespace {

// An independent reader of the design file layout: walks the bytes field by
// field and records what it meets, failing the test on any inconsistency.
class Walker {
public:
  explicit Walker(const std::string &bytes) : b_(bytes) {}
  // Reads four bytes, least significant first. At the end of the data it records a failure, clears
  // ok_ and returns 0 without moving.
  std::int32_t i32() {
    if (pos_ + 4 > b_.size()) {
      ADD_FAILURE() << "file ends at " << pos_;
      ok_ = false;
      return 0;
    }
    // Each byte goes through unsigned char first, so bytes above 0x7F do not sign-extend into the
    // higher bits.
    const auto u = static_cast<std::uint32_t>(static_cast<unsigned char>(b_[pos_])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b_[pos_ + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b_[pos_ + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b_[pos_ + 3])) << 24;
    pos_ += 4;
    // The cast back to signed makes, for example, the bytes FF FF FF FF read as -1.
    return static_cast<std::int32_t>(u);
  }
  bool flag() {
    const std::int32_t v = i32();
    // A flag must be exactly 0 or 1. Any other value fails the test but still reads as false, and
    // the message points back at the flag's own offset.
    EXPECT_TRUE(v == 0 || v == 1) << "flag value " << v << " at " << pos_ - 4;
    return v == 1;
  }
  std::string text() {
    // A text is its byte count followed by that many bytes, with no terminator. The 4096 bound
    // only flags implausible lengths.
    const std::int32_t n = i32();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 4096);
    // An earlier failure, a negative length or a length past the end stops the walk and returns an
    // empty text.
    if (!ok_ || n < 0 || pos_ + static_cast<std::size_t>(n) > b_.size()) {
      ok_ = false;
      return {};
    }
    std::string t = b_.substr(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return t;
  }
  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }

private:
  // Only a reference is held, so the walked string must outlive the Walker.
  const std::string &b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

struct WalkedItem {
  int number;
  std::string text;
  bool hasFont, hasBrush, hasPicture, tagShown, hidden, placed;
  std::string face;
};

// Reads up to count items in file order and stops as soon as the walker fails, so a short file
// gives fewer items instead of garbage.
std::vector<WalkedItem> walkItems(Walker &w, int count) {
  std::vector<WalkedItem> items;
  for (int i = 0; i < count && w.ok(); ++i) {
    WalkedItem it{};
    it.number = w.i32();
    for (int k = 0; k < 5; ++k)
      w.i32(); // left, top, width, height, key colour
    // Four flags follow the geometry; the third is read but not kept.
    it.placed = w.flag();
    it.tagShown = w.flag();
    w.flag();
    it.hidden = w.flag();
    it.text = w.text();
    it.hasFont = w.flag();
    // The font part is there only when its flag is set: charset, colour, height, pitch, pixels per
    // inch, size, four style flags and the face name.
    if (it.hasFont) {
      const std::int32_t charset = w.i32();
      EXPECT_GE(charset, 0);
      EXPECT_LE(charset, 255);
      w.i32();                  // colour
      EXPECT_LT(w.i32(), 0);    // height: character height, negative
      const std::int32_t pitch = w.i32();
      EXPECT_TRUE(pitch >= 0 && pitch <= 2);
      EXPECT_EQ(w.i32(), 96);   // pixels per inch
      EXPECT_GT(w.i32(), 0);    // size
      for (int k = 0; k < 4; ++k)
        w.flag();
      it.face = w.text();
    }
    // A brush is two integers when present. Only the picture flag is read after it, and the new
    // card's items are all checked below to have no picture.
    it.hasBrush = w.flag();
    if (it.hasBrush) {
      w.i32();
      w.i32();
    }
    it.hasPicture = w.flag();
    items.push_back(it);
  }
  return items;
}

// Expected layout: magic, version 2000, 27 choice entries of number and text, a fixed value, the
// item count and the items, then a closing value that ends the file.
TEST(DesignCommands, NewCardFileByteByByte) {
  TempDir dir;
  const std::string path = dir.file("new.kc");
  const auto r = runProgram(builtProgram("kelvo-cli"), {"design", "new", "-o", path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = readFile(path);
  ASSERT_GE(bytes.size(), 8u);
  // The magic is compared as raw bytes and then read again through i32, so the two checks agree
  // only if i32 puts the least significant byte first.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xD5\x62\x24\x00", 4));
  Walker w(bytes);
  EXPECT_EQ(w.i32(), 2384597);
  EXPECT_EQ(w.i32(), 2000);
  // ASSERT stops the test on a wrong count, because the loop below walks exactly 27 entries.
  ASSERT_EQ(w.i32(), 27);
  const std::pair<int, const char *> choices[27] = {
      {175, "1"}, {176, "1"}, {177, "1"}, {179, "1"}, {6, "1"},   {36, "1"},  {42, "3"},  {72, "1"},  {75, "5"},
      {14, "1"},  {17, "1"},  {19, "2"},  {21, "4"},  {24, "1"},  {26, "1"},  {28, "2"},  {30, "4"},  {113, "1"},
      {149, "1"}, {91, "1"},  {94, "1"},  {96, "2"},  {98, "4"},  {102, "1"}, {105, "1"}, {107, "2"}, {109, "4"}};
  for (const auto &[number, text] : choices) {
    EXPECT_EQ(w.i32(), number);
    EXPECT_EQ(w.text(), text);
  }
  EXPECT_EQ(w.i32(), 5733298);
  const int n = w.i32();
  ASSERT_EQ(n, 16);
  const auto items = walkItems(w, n);
  ASSERT_TRUE(w.ok());
  // After the closing value the position must equal the file size, so no bytes trail the items.
  EXPECT_EQ(w.i32(), 9132875);
  EXPECT_EQ(w.pos(), bytes.size());

  // Expected item numbers in file order. Item 901 carries the card's numbers as text, which --mm
  // and --adjust change in the other tests.
  const int order[16] = {901, 7, 1, 173, 15, 39, 36, 16, 45, 42, 18, 73, 72, 23, 76, 75};
  for (int i = 0; i < 16; ++i) {
    // SCOPED_TRACE adds the walked item number to any failure inside this iteration.
    SCOPED_TRACE(items[static_cast<std::size_t>(i)].number);
    const auto &it = items[static_cast<std::size_t>(i)];
    EXPECT_EQ(it.number, order[i]);
    EXPECT_FALSE(it.hasPicture);
    EXPECT_FALSE(it.hasBrush);
    EXPECT_TRUE(it.hasFont);
    EXPECT_EQ(it.face, "Arial");
  }
  // Only a few items carry texts; the ones listed in the last loop must be empty.
  EXPECT_EQ(items[0].text, "12,10,336,192");
  EXPECT_EQ(items[6].text, "Phone");
  EXPECT_TRUE(items[6].hidden);
  EXPECT_TRUE(items[5].tagShown);
  EXPECT_EQ(items[9].text, "Fax");
  EXPECT_EQ(items[12].text, "E-mail");
  EXPECT_EQ(items[15].text, "Web Site");
  for (int i : {1, 2, 3, 4, 5, 7, 8, 10, 11, 13, 14})
    EXPECT_EQ(items[static_cast<std::size_t>(i)].text, "");
}

TEST(DesignCommands, MillimetreCard) {
  TempDir dir;
  const std::string path = dir.file("mm.kc");
  ASSERT_EQ(runProgram(builtProgram("kelvo-cli"), {"design", "new", "--mm", "-o", path}).exitCode, 0);
  const auto r = runProgram(builtProgram("kelvo-cli"), {"design", "dump", path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // With --mm the card item's text differs from the inch default 12,10,336,192, and the dump is
  // searched for the exact field.
  EXPECT_NE(r.out.find("\"text\": \"12,10,321,208\""), std::string::npos);
}

TEST(DesignCommands, DumpShowsEveryItemField) {
  TempDir dir;
  const std::string path = dir.file("new.kc");
  ASSERT_EQ(runProgram(builtProgram("kelvo-cli"), {"design", "new", "-o", path}).exitCode, 0);
  const auto r = runProgram(builtProgram("kelvo-cli"), {"design", "dump", path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each fragment must appear somewhere in the dump, including the single space after each colon.
  for (const char *field : {"\"version\": 2000", "\"entries\"", "\"items\"", "\"number\": 901", "\"keyColor\"",
                            "\"tagShown\": true", "\"hidden\": true", "\"font\": {\"name\": \"Arial\"",
                            "\"brush\": null", "\"picture\": null", "\"pixelsPerInch\": 96"})
    EXPECT_NE(r.out.find(field), std::string::npos) << field;
  // A successful dump writes nothing to standard error.
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(DesignCommands, BadFilesAndUsage) {
  TempDir dir;
  // A web page saved under a card name must be refused because of its first bytes.
  kelvo::test::writeFile(dir.file("page.kc"), "<html>error</html>");
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } rows[] = {
      {{"design", "dump", dir.file("page.kc")}, 1},
      {{"design", "dump", dir.file("missing.kc")}, 1},
      {{"design", "template", dir.file("page.kc"), "-o", dir.file("t.kt")}, 1},
      {{"design"}, 2},
      {{"design", "frobnicate"}, 2},
      {{"design", "new"}, 2},
      {{"design", "new", "-o"}, 2},
      {{"design", "dump"}, 2},
      {{"design", "layout", dir.file("page.kc")}, 2},
      {{"design", "apply-template", dir.file("page.kc"), "-o", dir.file("x.kc")}, 2},
  };
  for (const auto &row : rows) {
    const auto r = runProgram(builtProgram("kelvo-cli"), row.args);
    // row.args.back() identifies the row in a failure message.
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args.back() << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  // The refusal names the bad magic in its message.
  const auto r = runProgram(builtProgram("kelvo-cli"), {"design", "dump", dir.file("page.kc")});
  EXPECT_NE(r.err.find("wrong file magic"), std::string::npos) << r.err;
}

TEST(DesignCommands, TemplateApplyAndLayout) {
  TempDir dir;
  const std::string card = dir.file("card.kc");
  ASSERT_EQ(runProgram(builtProgram("kelvo-cli"), {"design", "new", "-o", card}).exitCode, 0);
  const std::string tpl = dir.file("card.kt");
  auto r = runProgram(builtProgram("kelvo-cli"), {"design", "template", card, "-o", tpl});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string t = readFile(tpl);
  // A template keeps the card item's text but not tag texts such as Phone.
  EXPECT_EQ(t.find("Phone"), std::string::npos); // tag texts are not in a template
  EXPECT_NE(t.find("12,10,336,192"), std::string::npos);

  const std::string out = dir.file("out.kc");
  r = runProgram(builtProgram("kelvo-cli"), {"design", "apply-template", tpl, "--to", card, "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runProgram(builtProgram("kelvo-cli"), {"design", "dump", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // After apply-template the tag texts are back, taken from the target card.
  EXPECT_NE(r.out.find("\"text\": \"Phone\""), std::string::npos); // refilled from the card's choices
  // A choice text of 1 or 3 followed directly by a font field would mean a choice entry was copied
  // into an item's text.
  for (const char *digit : {"\"text\": \"1\",\n     \"font\"", "\"text\": \"3\",\n     \"font\""})
    EXPECT_EQ(r.out.find(digit), std::string::npos) << "a choice position became a card text";

  const std::string block = dir.file("block.bin");
  r = runProgram(builtProgram("kelvo-cli"), {"design", "layout", card, "-o", block});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readFile(block), readFile(card)); // a card without pictures: the same bytes
}

} // namespace
