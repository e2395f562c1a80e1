// A picture with see-through parts placed as the card's background: the
// tiles are drawn opaque, so those parts show white rather than the key
// colour they carry, while the unscaled copy keeps them for a resize.

#include "core/document/FixedTextMetrics.h"
#include "core/editor/PicturePlacement.h"
#include "core/graphics/KeyColour.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::editor;

namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kBlue = 0xC85A1E;

// 4 x 2: a blue left half, a see-through right half keyed magenta.
Bitmap keyedLogo() {
  Bitmap b(4, 2, 24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      b.setPixel(x, y, x < 2 ? kBlue : kMagenta);
  b.setTransparent(true);
  b.setTransparentColor(kMagenta);
  return b;
}

// The same as a 2-colour indexed picture (a GIF with a transparent index).
Bitmap indexedKeyedLogo() {
  Bitmap b(4, 2, 8);
  b.palette()[0] = kBlue;
  b.palette()[1] = kMagenta;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      b.setPixel(x, y, x < 2 ? 0 : 1);
  b.setTransparent(true);
  b.setTransparentColor(kMagenta);
  return b;
}

TEST(SeeThroughOnWhite, KeyedPixelsTurnWhite) {
  struct Case {
    const char *what;
    Bitmap picture;
    std::uint32_t right; // what the see-through half shows
  } cases[] = {
      {"24-bit transparent", keyedLogo(), kWhite},
      {"indexed transparent", indexedKeyedLogo(), kWhite},
      {"opaque: left alone", [] {
         Bitmap b = keyedLogo();
         b.setTransparent(false);
         return b;
       }(), kMagenta},
  };
  for (const auto &c : cases) {
    const Bitmap shown = SeeThroughOnWhite(c.picture);
    EXPECT_FALSE(shown.transparent()) << c.what;
    EXPECT_EQ(shown.width(), 4) << c.what;
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(shown.pixel(1, y), kBlue) << c.what;
      EXPECT_EQ(shown.pixel(2, y), c.right) << c.what;
    }
  }
}

TEST(SeeThroughBackground, TilesShowWhiteAndTheUnscaledCopyKeepsTheKey) {
  TLang lang;
  lang.LoadBuiltInTable();
  FixedTextMetrics metrics;
  TUserInfo doc(lang, metrics);
  doc.NewCard();
  WorkPicture picture;
  picture.loaded = keyedLogo();
  picture.scaled = picture.loaded;
  picture.path = "/pictures/logo.png";
  PlaceBackground(doc, picture, 0, 100);
  const TCardItem *tile = doc.FindItem(kBackgroundPictureItem);
  ASSERT_TRUE(tile && tile->Picture);
  EXPECT_FALSE(tile->Picture->transparent());
  EXPECT_EQ(tile->Picture->pixel(0, 0), kBlue);
  EXPECT_EQ(tile->Picture->pixel(3, 1), kWhite);
  const TCardItem *unscaled = doc.FindItem(kUnscaledBackgroundItem);
  ASSERT_TRUE(unscaled && unscaled->Picture);
  EXPECT_TRUE(unscaled->Picture->transparent());
  EXPECT_EQ(unscaled->Picture->pixel(3, 1), kMagenta);
}

} // namespace
