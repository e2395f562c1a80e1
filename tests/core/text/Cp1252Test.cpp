#include "core/text/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, Conversions) {
  const struct {
    std::string cp1252;
    std::string utf8;
  } cases[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80 5", "\xE2\x82\xAC 5"},   // euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x9F", "\xC5\xB8"},           // Y with diaeresis
      {"\x81", "\xC2\x81"},           // unassigned: the C1 control
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

// Nothing is ever replaced: a text that Windows-1252 cannot hold, or that is
// not UTF-8, has no Windows-1252 form at all.
TEST(Cp1252, TextsThatDoNotFitHaveNoWindows1252Form) {
  const struct {
    const char *name;
    std::string utf8;
    bool fits;
  } cases[] = {
      {"accented Latin", "M\xC3\xBCller & S\xC3\xB8n", true},
      {"euro and quotes", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", true},
      {"Polish", "\xC5\x81ukasz", false},
      {"Greek", "\xCE\x91", false},
      {"CJK", "\xE6\x97\xA5x", false},
      {"outside the BMP", "\xF0\x9F\x98\x80", false},
      {"cut short", "a\xC3", false},
      {"bad continuation", "\xC3\x28", false},
      {"no UTF-8 at all", "\xFF\xFE", false},
      {"overlong NUL", "\xC0\x80", false},
      {"overlong '/'", "\xE0\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(FitsCp1252(c.utf8), c.fits) << c.name;
    EXPECT_EQ(Utf8ToCp1252(c.utf8).has_value(), c.fits) << c.name;
  }
}

TEST(Cp1252, MarkedUtf8RoundTripsEveryText) {
  const struct {
    std::string text, bytes;
  } cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e"},               // fits: Windows-1252 as before
      {"\xC5\x81ukasz", "\xEF\xBB\xBF\xC5\x81ukasz"},            // does not fit: marked UTF-8
      {"\xC3\xAF\xC2\xBB\xC2\xBFx", "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBFx"}, // fits, but looks like the marker
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ToCp1252OrMarkedUtf8(c.text), c.bytes) << c.text;
    EXPECT_EQ(FromCp1252OrMarkedUtf8(c.bytes), c.text) << c.text;
  }
  // A marker followed by something that is not UTF-8 is read as Windows-1252.
  EXPECT_EQ(FromCp1252OrMarkedUtf8("\xEF\xBB\xBF\xFF"), "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBF");
}

} // namespace
} // namespace kelvo
