/*
 * Checks that ScrambleHex turns text and a key into upper-case hex and that UnhexUnscramble
 * reverses it with the same key. Fixed vectors pin the exact output, including key bytes 1 and 0.
 * Further tests probe the 1020/1021 boundary, random round trips, loose hex input, wrong keys and
 * keys under three bytes. Each output is four bytes longer than its text, so the hex has 2 *
 * (length + 4) digits.
 */
#include "core/service/Scrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kelvo {
namespace {

// hex is the expected ScrambleHex output, and each vector is also decoded back to its text.
struct Vector {
  const char *name;
  std::string text;
  std::string key;
  std::string hex;
};

// Vectors worked out by a separate implementation written from the wire
// description (blocks, key restart, column walk, bit table).
TEST(ScrambleHex, KnownVectors) {
  const Vector vectors[] = {
      {"empty text still has its prefix", "", "ANNLEE", "F7535372"},
      {"short password", "secret", "ANNLEE", "F7DBFB617AD5C024F15C"},
      {"other key rows", "Forest", "JSMITH", "76050A545B2E3E5BAF77"},
      {"block shorter than ten, key of three", "abc", "KEY", "A1A32E9DBE129D"},
      {"digits in the key", "Passw0rd", "A1B2C3", "BFB89967134008FFAF5055BB"},
      {"key bytes 1 and 0 give rows 1 and 10", std::string("\x00\xff\x80", 3),
       std::string("K\x01\x00", 3), "C9FF24E9FF40E9"},
  };
  for (const auto &v : vectors) {
    EXPECT_EQ(ScrambleHex(v.text, v.key), v.hex) << v.name;
    EXPECT_EQ(UnhexUnscramble(v.hex, v.key), v.text) << v.name;
  }
}

TEST(ScrambleHex, BlockBoundaries) {
  struct Case {
    std::size_t length;
    char last;
    std::size_t hexSize;
    const char *head;
    const char *tail;
  };
  // 1020 bytes frame to exactly one block; the 1021st byte is a block of its
  // own, scrambled with the first key byte and not moved.
  const Case cases[] = {
      {1020, 'x', 2048, "76154D5D14065C154D5D1406", "5C154D5D"},
      {1021, 'x', 2050, "76154D5D14065C154D5D1406", "154D5D5C"},
      {1021, 'Q', 2050, "76154D5D14065C154D5D1406", "154D5D51"},
  };
  // The first 12 output bytes are the same for 1020 and 1021 bytes, so a lone last block leaves
  // the start unchanged. Swapping the last character from 'x' to 'Q' changes only the final hex
  // pair.
  for (const auto &c : cases) {
    std::string text(c.length - 1, 'x');
    text.push_back(c.last);
    const std::string hex = ScrambleHex(text, "JSMITH");
    ASSERT_EQ(hex.size(), c.hexSize) << c.length;
    EXPECT_EQ(hex.substr(0, 24), c.head) << c.length;
    EXPECT_EQ(hex.substr(hex.size() - 8), c.tail) << c.length;
    EXPECT_EQ(UnhexUnscramble(hex, "JSMITH"), text) << c.length;
  }
}

TEST(ScrambleHex, RoundTripRandomTextsAndKeys) {
  std::mt19937 rng(12345);
  // The lengths sit on and around 10 and 1020, with larger sizes that span several blocks.
  const std::size_t lengths[] = {0, 1, 3, 9, 10, 11, 1019, 1020, 1021, 1024, 2044, 2045, 5000};
  for (std::size_t length : lengths) {
    for (int round = 0; round < 4; ++round) {
      std::string text(length, '\0');
      for (auto &c : text)
        c = static_cast<char>(rng() & 0xFF);
      // Keys run from 3 to 12 characters drawn from '0' (48) to 'Z' (48 + 42 = 90), so digits,
      // upper-case letters and a few punctuation marks all occur.
      std::string key(3 + rng() % 10, '\0');
      for (auto &c : key)
        c = static_cast<char>('0' + rng() % 43);
      const std::string hex = ScrambleHex(text, key);
      ASSERT_EQ(hex.size(), 2 * (length + 4));
      ASSERT_EQ(UnhexUnscramble(hex, key), text) << length << " key " << key;
    }
  }
}

// Non-hex pairs are dropped two characters at a time wherever they stand, and lower-case digits
// are accepted. Input under four bytes, or stating a length above the bytes present, decodes to an
// empty string.
TEST(UnhexUnscramble, HexReadingRules) {
  const std::string hex = ScrambleHex("secret", "ANNLEE"); // F75326D3B1A722225394
  std::string lower = hex;
  for (auto &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char *name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"lower-case digits", lower, "secret"},
      {"a pair that is not hex is skipped", "G1" + hex, "secret"},
      {"skipped pair in the middle", hex.substr(0, 8) + "zz" + hex.substr(8), "secret"},
      {"empty input", "", ""},
      {"fewer than four bytes", hex.substr(0, 6), ""},
      {"only junk pairs", "GGHHIIJJKK", ""},
      {"stated length above the byte count", hex.substr(0, 16), ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(UnhexUnscramble(c.input, "ANNLEE"), c.expected) << c.name;
}

TEST(UnhexUnscramble, TrailingSingleDigitIsOneByte) {
  // A lone last digit is read as a one-digit number: "A" is the byte 0x0A.
  const std::string text(1021, 'k');
  const std::string hex = ScrambleHex(text, "ANNLEE");
  // cut drops the two digits of the last byte, which for a 1021-byte text is a block of its own.
  const std::string cut = hex.substr(0, hex.size() - 2);
  for (const char *tail : {"A", "7", "f"}) {
    const std::string padded = std::string("0") + tail;
    EXPECT_EQ(UnhexUnscramble(cut + tail, "ANNLEE"), UnhexUnscramble(cut + padded, "ANNLEE")) << tail;
  }
  // "0k" is not a hex pair, so it is skipped and the input decodes as cut alone.
  EXPECT_EQ(UnhexUnscramble(cut + "0k", "ANNLEE"), UnhexUnscramble(cut, "ANNLEE"));
}

TEST(UnhexUnscramble, WrongKeyGivesOtherTextOrNothing) {
  const std::string hex = ScrambleHex("Forest42", "ANNLEE");
  // The lower-case variant shows the key is used exactly as given. The result may be other text or
  // empty, so only inequality is checked.
  for (const char *other : {"ANNLEF", "BOB", "ZZZZZZZZ", "annlee"}) {
    const std::string out = UnhexUnscramble(hex, other);
    EXPECT_NE(out, "Forest42") << other;
  }
}

// Keys of fewer than three bytes, including an empty one, give an empty string in both directions.
TEST(ScrambleHex, ShortKeysGiveNothing) {
  EXPECT_EQ(ScrambleHex("secret", "AB"), "");
  EXPECT_EQ(ScrambleHex("secret", ""), "");
  EXPECT_EQ(UnhexUnscramble("F7535372", "AB"), "");
}

} // namespace
} // namespace kelvo
