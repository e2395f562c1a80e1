#include "core/graphics/QrCode.h"
#include "core/graphics/ResampleFilter.h"
#include "core/graphics/Resampler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvo {
namespace {

constexpr const char *kUrl = "http://127.0.0.1:8642/?info=jsmith";

// A finder pattern: a dark 7 x 7 ring, a light ring inside, a dark 3 x 3 core.
bool finderAt(const QrCode &code, int left, int top) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
      const bool dark = ring != 2;
      if (code.isDark(left + x, top + y) != dark)
        return false;
    }
  return true;
}

TEST(QrCode, EncodesWithFinderPatternsInThreeCorners) {
  std::string error;
  const auto code = EncodeQrCode(kUrl, &error);
  ASSERT_TRUE(code) << error;
  // Versions give 21, 25, 29 ... modules a side.
  EXPECT_GE(code->modules, 21);
  EXPECT_EQ((code->modules - 21) % 4, 0);
  EXPECT_TRUE(finderAt(*code, 0, 0));
  EXPECT_TRUE(finderAt(*code, code->modules - 7, 0));
  EXPECT_TRUE(finderAt(*code, 0, code->modules - 7));
  EXPECT_FALSE(finderAt(*code, code->modules - 7, code->modules - 7));
}

TEST(QrCode, RefusesWhatNoCodeHolds) {
  struct Case {
    const char *what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"longer than version 40 holds", std::string(kQrMaxBytes + 1, 'a')},
  };
  for (const auto &c : cases) {
    std::string error;
    EXPECT_FALSE(EncodeQrCode(c.text, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_TRUE(EncodeQrCode(std::string(kQrMaxBytes, 'a'))) << "the longest text a code holds";
}

// The picture: white quiet zone of four modules, then the modules, each a
// whole number of pixels square.
TEST(QrCode, PictureHasQuietZoneAndWholePixelModules) {
  const auto code = EncodeQrCode(kUrl);
  ASSERT_TRUE(code);
  for (int k : {1, 2, 3, 5}) {
    const Bitmap picture = QrCodePicture(*code, k);
    ASSERT_EQ(picture.width(), code->side() * k) << k;
    ASSERT_EQ(picture.height(), code->side() * k) << k;
    EXPECT_EQ(picture.bitsPerPixel(), 24);
    EXPECT_FALSE(picture.transparent());
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const bool dark = code->isDark(x / k - kQrQuietZone, y / k - kQrQuietZone);
        ASSERT_EQ(picture.pixel(x, y), dark ? 0x000000u : 0xFFFFFFu) << k << " at " << x << "," << y;
      }
  }
  EXPECT_TRUE(QrCodePicture(*code, 0).empty());
  EXPECT_TRUE(QrCodePicture(*code, 16384).empty());
}

// Scaling the one-pixel code up by a whole multiple with Box, as the
// editor's picture state does, gives exactly the code drawn at that size.
TEST(QrCode, BoxScalingByWholeMultiplesKeepsTheModulesSharp) {
  const auto code = EncodeQrCode(kUrl);
  ASSERT_TRUE(code);
  const Bitmap one = QrCodePicture(*code, 1);
  for (int k : {2, 3, 4, 7}) {
    const Bitmap scaled = Resample(one, one.width() * k, one.height() * k, ResampleFilterAt(0));
    EXPECT_TRUE(scaled == QrCodePicture(*code, k)) << k;
  }
}

TEST(QrCode, PixelsPerModuleFitTheCard) {
  QrCode code;
  code.modules = 25; // 33 modules with the quiet zone
  code.dark.assign(25 * 25, 0);
  struct Case {
    int cardWidth, cardHeight, preferred, expected;
  } cases[] = {
      {336, 192, 3, 3},   // the default card has room
      {336, 80, 3, 2},    // 78 pixels inside the frame hold 2 per module
      {35, 400, 3, 1},    // 33 inside: one pixel per module
      {34, 400, 3, 0},    // 32 inside: not even one
      {336, 192, 10, 5},  // 190 / 33
      {0, 0, 3, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(QrPixelsPerModule(code, c.cardWidth, c.cardHeight, c.preferred), c.expected)
        << c.cardWidth << "x" << c.cardHeight << " preferring " << c.preferred;
}

TEST(QrCode, CardPictureRecordsItsWholeMultiple) {
  struct Case {
    int cardWidth, cardHeight;
    std::optional<int> percent;
  } cases[] = {
      {336, 192, 300}, // the default card: three pixels per module
      {336, 80, 200},
      {20, 20, std::nullopt}, // too small for any code
  };
  for (const auto &c : cases) {
    std::string error;
    const auto picture = MakeQrCardPicture(kUrl, c.cardWidth, c.cardHeight, &error);
    ASSERT_EQ(picture.has_value(), c.percent.has_value()) << c.cardWidth << "x" << c.cardHeight;
    if (!picture) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(picture->percent, *c.percent);
    const int k = *c.percent / 100;
    EXPECT_LE(picture->scaled.width(), c.cardWidth - 2);
    EXPECT_LE(picture->scaled.height(), c.cardHeight - 2);
    EXPECT_TRUE(picture->scaled ==
                Resample(picture->loaded, picture->loaded.width() * k, picture->loaded.height() * k, ResampleFilterAt(0)));
  }
}

} // namespace
} // namespace kelvo
