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

TEST(Cp1252, WhatCannotBeHeldBecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5x"), "?x");         // a CJK character
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");        // outside the BMP
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");                  // cut short
  EXPECT_EQ(Utf8ToCp1252("\xC3\x28"), "?(");               // bad continuation
  EXPECT_EQ(Utf8ToCp1252("\xFF\xFE"), "??");
}

} // namespace
} // namespace kelvo

namespace kelvo {
namespace {

TEST(Cp1252, MalformedUtf8BecomesQuestionMarks) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\xC0\x80", "??"},          // overlong NUL
      {"\xE0\x80\xAF", "???"},     // overlong '/'
      {"\xED\xA0\x80", "???"},     // a surrogate
      {"\xC3\xA9", "\xE9"},        // e acute
      {"\xE2\x82\xAC", "\x80"},    // euro sign
      {"\xF0\x9F\x98\x80", "?"},   // outside the code page
      {"\xC3", "?"},               // cut short
  };
  for (const auto &c : cases)
    EXPECT_EQ(Utf8ToCp1252(c.in), c.out);
}

} // namespace
} // namespace kelvo
