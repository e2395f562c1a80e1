/*
 * Tests the percentage steps of the picture scale against a 400 x 100 picture. A PictureScale
 * holds a percent and the width and height it gives. ScaleTwice and ScaleHalf step from one value
 * to the next for the up and down arrows, and ParseScaleText and ScaleToPercent turn typed text
 * into a scale.
 */
#include "core/graphics/ScaleSteps.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

constexpr int kW = 400;
constexpr int kH = 100;

// Doubling stops at 100 when it would cross it from below: 60, 99 and 51 go to 100, while 50 and
// 49 simply double.
TEST(ScaleSteps, UpArrow) {
  struct Case {
    PictureScale from, to;
  } cases[] = {
      {{60, 240, 60}, {100, kW, kH}},     {{100, kW, kH}, {200, 800, 200}}, {{50, 200, 50}, {100, 400, 100}},
      {{49, 196, 49}, {98, 392, 98}},     {{99, 396, 99}, {100, kW, kH}},   {{51, 204, 51}, {100, kW, kH}},
      {{1, 4, 1}, {2, 8, 2}},             {{250, 1000, 250}, {500, 2000, 500}},
      {{60000, 1, 1}, {60000, 1, 1}}, // past the typed limit: unchanged
  };
  for (const auto &c : cases)
    EXPECT_EQ(ScaleTwice(c.from, kW, kH), c.to) << c.from.percent;
}

// Halving likewise stops at 100 from above, as with 150, 199 and 101, and 1 stays at 1.
TEST(ScaleSteps, DownArrow) {
  struct Case {
    PictureScale from, to;
  } cases[] = {
      {{150, 600, 150}, {100, kW, kH}}, {{100, kW, kH}, {50, 200, 50}},   {{1, 4, 1}, {1, 4, 1}},
      {{2, 8, 2}, {1, 4, 1}},           {{200, 800, 200}, {100, 400, 100}}, {{199, 796, 199}, {100, kW, kH}},
      {{101, 404, 101}, {100, kW, kH}}, {{3, 1, 1}, {1, 1, 1}}, // a size never drops to 0
  };
  for (const auto &c : cases)
    EXPECT_EQ(ScaleHalf(c.from, kW, kH), c.to) << c.from.percent;
}

// Percent signs and spaces anywhere are ignored. Whole numbers from 1 to 100000 are accepted;
// zero, signs, decimals, exponents and empty text give no value.
TEST(ScaleSteps, TypedScale) {
  struct Case {
    const char *text;
    std::optional<int> value;
  } cases[] = {
      {"250%", 250}, {"250", 250}, {"%2%5%0", 250}, {" 75 %", 75}, {"1", 1}, {"100000", 100000},
      {"0", std::nullopt}, {"100001", std::nullopt}, {"", std::nullopt}, {"%", std::nullopt},
      {"-5", std::nullopt}, {"2.5", std::nullopt}, {"1e3", std::nullopt}, {"9999999", std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseScaleText(c.text), c.value) << c.text;
  EXPECT_EQ(ScaleToPercent(250, kW, kH), (PictureScale{250, 1000, 250}));
  // 33% of 10 is 3.3, giving 3; 1% of 10 would give 0.1 but becomes 1.
  EXPECT_EQ(ScaleToPercent(33, 10, 10), (PictureScale{33, 3, 3}));
  EXPECT_EQ(ScaleToPercent(1, 10, 10), (PictureScale{1, 1, 1}));
}

} // namespace
} // namespace kelvo
