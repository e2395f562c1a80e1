/*
 * Tests the card-image marks. MarkLine turns a text into one row of mark pixels: the first eight
 * pixels give the text's length, then eight pixels per character, then random fill drawn from the
 * generator it is given. MarkCardImage decodes a GIF, writes the user's line on the bottom row and
 * the host's on the top row, blacks the left and right columns and keeps the inside.
 * CropBannerImage strips a one-pixel frame. Expected lines are rebuilt from the same seed in the
 * same order, user before host, so both draws match.
 */
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"
#include "core/graphics/MarkLine.h"

#include <gtest/gtest.h>

#include <random>

namespace kelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MarkLine, JsmithOnACardRow) {
  std::mt19937 rng(1);
  const auto line = MarkLine("JSMITH", 336, rng);
  ASSERT_EQ(line.size(), 336u);
  // The first group of eight holds the length, 6, and each later group holds one character of
  // JSMITH, most significant bit first.
  const std::string bits = "00000110"
                           "01001010" // J
                           "01010011" // S
                           "01001101" // M
                           "01001001" // I
                           "01010100" // T
                           "01001000" // H
                           "0";       // pixel 56: past the bits
  for (std::size_t x = 0; x < bits.size(); ++x)
    EXPECT_EQ(line[x], bits[x] == '1' ? kMarkOne : kMarkZero) << x;
  int ones = 0, zeros = 0;
  // The 279 pixels after the fixed bits are fill, and more than 90 of each value shows that the
  // fill is neither all ones nor all zeros.
  for (std::size_t x = 57; x < line.size(); ++x) {
    ASSERT_TRUE(line[x] == kMarkOne || line[x] == kMarkZero) << x;
    (line[x] == kMarkOne ? ones : zeros)++;
  }
  EXPECT_GT(ones, 90);
  EXPECT_GT(zeros, 90);
}

TEST(MarkLine, CutToTheRow) {
  struct Case {
    std::string text;
    int width;
    std::string bits;
  } cases[] = {
      {"ABCDEFG", 5, "00000"},                 // length 7 = 00000111, cut to the row
      {"AB", 3, "000"},                        // s' = "AB" would need 24 pixels
      {std::string(300, 'A'), 9, "111111110"}, // length shown as 255, then 'A'
      {"", 12, "000000000"},                   // length 0, pixel 8 past the bits
  };
  for (const auto &c : cases) {
    std::mt19937 rng(2);
    const auto line = MarkLine(c.text, c.width, rng);
    ASSERT_EQ(line.size(), static_cast<std::size_t>(c.width));
    for (std::size_t x = 0; x < c.bits.size(); ++x)
      EXPECT_EQ(line[x], c.bits[x] == '1' ? kMarkOne : kMarkZero) << c.text.size() << " at " << x;
  }
  std::mt19937 rng(3);
  EXPECT_TRUE(MarkLine("X", 0, rng).empty());
}

Bitmap card(int w, int h, int colours) {
  Bitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, 0x204060u + static_cast<std::uint32_t>((x * 7 + y * 13) % colours) * 0x010103u);
  return b;
}

TEST(CardImage, MarkedImageCarriesBothMarksAndKeepsTheInside) {
  for (int colours : {40, 256}) { // 256: the palette has no room and must merge
    const Bitmap source = card(336, 192, colours);
    const Bytes gif = CardImageBytes(source);
    std::mt19937 rng(42);
    std::string err;
    const auto marked = MarkCardImage(gif, "JSMITH", "cards.example", rng, &err);
    ASSERT_TRUE(marked) << err;
    const auto b = ReadGif(*marked);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->width(), 336);
    ASSERT_EQ(b->height(), 192);

    // Replaying seed 42 with the user text first and the host text second reproduces the exact
    // lines MarkCardImage drew.
    std::mt19937 same(42);
    const auto user = MarkLine("JSMITH", 336, same);
    const auto host = MarkLine("cards.example", 336, same);
    for (int x = 0; x < 336; ++x) {
      ASSERT_EQ(b->pixel(x, 191), user[static_cast<std::size_t>(x)]) << x;
      ASSERT_EQ(b->pixel(x, 0), host[static_cast<std::size_t>(x)]) << x;
    }
    int changed = 0;
    for (int y = 1; y < 191; ++y) {
      ASSERT_EQ(b->pixel(0, y), 0u);
      ASSERT_EQ(b->pixel(335, y), 0u);
      for (int x = 1; x < 335; ++x)
        changed += b->pixel(x, y) != source.pixel(x, y);
    }
    // With 40 colours no inside pixel may change; with 256, merging may alter fewer than 645 of
    // the 64,512 pixels.
    if (colours == 40)
      EXPECT_EQ(changed, 0);
    else
      EXPECT_LT(changed, 336 * 192 / 100); // one merged pair of close colours at most

    // Round trip: read, encode, read again keeps every pixel.
    const auto again = ReadGif(CardImageBytes(*b));
    ASSERT_TRUE(again);
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 336; ++x)
        ASSERT_EQ(again->pixel(x, y), b->pixel(x, y));
  }
}

TEST(CardImage, EmptyAndBadBytes) {
  std::mt19937 rng(1);
  // Empty input is not an error: it yields an empty byte vector.
  const auto empty = MarkCardImage({}, "U", "H", rng);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // A valid signature followed by three stray bytes must fail both calls and fill the message.
  const Bytes junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
  std::string err;
  EXPECT_FALSE(MarkCardImage(junk, "U", "H", rng, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(CropBannerImage(junk, &err));
  const auto none = CropBannerImage({});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(CardImage, CropRemovesTheFrame) {
  Bitmap banner = card(200, 100, 30);
  for (int x = 0; x < 200; ++x)
    banner.setPixel(x, 0, 0), banner.setPixel(x, 99, 0);
  for (int y = 0; y < 100; ++y)
    banner.setPixel(0, y, 0), banner.setPixel(199, y, 0);
  std::string err;
  const auto cropped = CropBannerImage(CardImageBytes(banner), &err);
  ASSERT_TRUE(cropped) << err;
  const auto b = ReadGif(*cropped);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->width(), 198);
  ASSERT_EQ(b->height(), 98);
  for (int y = 0; y < 98; ++y)
    for (int x = 0; x < 198; ++x)
      ASSERT_EQ(b->pixel(x, y), banner.pixel(x + 1, y + 1));
  // A picture two pixels wide has no inside once its frame is cut, so cropping it fails.
  EXPECT_FALSE(CropBannerImage(CardImageBytes(card(2, 40, 3)), &err));
}

} // namespace
} // namespace kelvo
