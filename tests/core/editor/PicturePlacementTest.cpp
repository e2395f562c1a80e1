// Placing pictures: the page mode, clipping to the card or growing it, the
// numbering and order of picture items with their unscaled copies, the
// background pair 899/906, and the key colour a new picture takes.

#include "core/document/FixedTextMetrics.h"
#include "core/editor/PicturePlacement.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::editor;

namespace {

// Every pixel tells where it is: red = column (low byte), green = row,
// blue 0x40, so that no pixel is white and a copied column can be named.
Bitmap logo(int w, int h) {
  // 24-bit bitmap, so every pixel keeps its full colour value.
  Bitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, (x & 0xFF) | ((y & 0xFF) << 8) | (0x40u << 16));
  return b;
}

// A logo on a coloured box: the box colour everywhere but a black bar.
Bitmap boxedLogo(std::uint32_t box) {
  // The box colour frames a black bar that spans x 6..24 and y 6..14.
  Bitmap b(30, 20, 24);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      b.setPixel(x, y, x > 5 && x < 25 && y > 5 && y < 15 ? kBlack : box);
  return b;
}

// Both bitmaps start equal. Tests then overwrite scaled to mimic a zoomed picture.
WorkPicture work(Bitmap loaded, const std::string &path = "/pictures/logo.bmp") {
  WorkPicture w;
  // scaled is copied before loaded is moved from. In the other order scaled would copy a
  // moved-from bitmap.
  w.scaled = loaded;
  w.loaded = std::move(loaded);
  w.path = path;
  return w;
}

} // namespace

// The picture fits only when both sides are within the card. One pixel over on either side gives
// kInsertModeLarger.
TEST(PicturePlacement, PageModeFollowsWhetherThePictureFitsTheCard) {
  struct Case {
    int pw, ph, mode;
  } cases[] = {
      {100, 50, kInsertModeFits},   {336, 192, kInsertModeFits},   {400, 100, kInsertModeLarger},
      {337, 10, kInsertModeLarger}, {10, 193, kInsertModeLarger},
  };
  for (const Case &c : cases)
    EXPECT_EQ(InsertPageMode(336, 192, c.pw, c.ph), c.mode) << c.pw << " x " << c.ph;
}

// Each side is the smaller of the picture side and the card side less two, with a floor of one.
// 335 x 191 on 336 x 192 gives 334 x 190. A 2 x 1 card gives 0 and -1, raised to 1 x 1.
TEST(PicturePlacement, ClipCornerIsThePictureLimitedToTheCardLessTwo) {
  struct Case {
    int pw, ph, cw, ch;
    ClipCorner corner;
  } cases[] = {
      {400, 100, 336, 192, {334, 100}},
      {100, 50, 336, 192, {100, 50}},
      {334, 190, 336, 192, {334, 190}},
      {335, 191, 336, 192, {334, 190}},
      {400, 100, 402, 192, {400, 100}},
      {50, 50, 2, 1, {1, 1}}, // a card too small still gives one pixel
  };
  for (const Case &c : cases)
    EXPECT_EQ(PictureClip(c.pw, c.ph, c.cw, c.ch), c.corner) << c.pw << " x " << c.ph << " on " << c.cw;
}

class PlacementTest : public ::testing::Test {
protected:
  static const TLang &lang() {
    static const TLang l = [] {
      TLang t;
      t.LoadBuiltInTable();
      return t;
    }();
    return l;
  }
  FixedTextMetrics metrics;
  TUserInfo doc{lang(), metrics};

  // Units 1 set before NewCard give the 336 x 192 card the clipping tests rely on.
  void SetUp() override {
    doc.units = 1;
    doc.NewCard();
  }
};

TEST_F(PlacementTest, ALargeLogoIsClippedToTheCardWithABlankLastColumnAndRow) {
  ASSERT_EQ(doc.CardWidth(), 336);
  // With adjust false, the 400-wide picture is clipped to 334 x 100 and the card is left as it is.
  const PlacedPicture placed = PlacePictureItem(doc, work(logo(400, 100)), false, 0, 100);
  ASSERT_EQ(placed.number, kFirstPictureItem);
  EXPECT_FALSE(placed.cardResized);
  const TCardItem *item = doc.FindItem(placed.number);
  ASSERT_TRUE(item && item->Picture);
  // The item is the clipped picture plus one blank column and one blank row: 334 + 1 = 335 and 100
  // + 1 = 101. So the pixel at column 334 and the one at row 100 are white, while columns 0..333
  // copy the loaded logo.
  EXPECT_EQ(item->Width, 335);
  EXPECT_EQ(item->Height, 101);
  EXPECT_EQ(item->Picture->width(), 335);
  EXPECT_EQ(item->Picture->height(), 101);
  EXPECT_EQ(item->Left, 1);
  EXPECT_EQ(item->Top, 1);
  EXPECT_TRUE(item->Placed);
  EXPECT_EQ(item->Text, "/pictures/logo.bmp");
  const Bitmap expected = logo(400, 100);
  for (int x : {0, 1, 200, 333})
    EXPECT_EQ(item->Picture->pixel(x, 50), expected.pixel(x, 50)) << "column " << x;
  EXPECT_EQ(item->Picture->pixel(334, 50), kWhite);
  EXPECT_EQ(item->Picture->pixel(10, 100), kWhite);
  EXPECT_EQ(doc.CardWidth(), 336);
}

TEST_F(PlacementTest, AdjustGrowsTheCardWhereThePictureIsLarger) {
  // With adjust true the card widens to the picture width plus two (402). Height 192 is kept
  // because 100 fits. The new size is written back into the geometry item's text.
  const PlacedPicture placed = PlacePictureItem(doc, work(logo(400, 100)), true, 0, 100);
  EXPECT_TRUE(placed.cardResized);
  EXPECT_EQ(doc.CardWidth(), 402);
  EXPECT_EQ(doc.CardHeight(), 192);
  EXPECT_EQ(doc.FindItem(kCardGeometryItem)->Text, "12,10,402,192");
  const TCardItem *item = doc.FindItem(placed.number);
  EXPECT_EQ(item->Width, 401);
  EXPECT_EQ(item->Height, 101);
  EXPECT_EQ(item->Picture->pixel(399, 7), logo(400, 100).pixel(399, 7));
  // A picture that fits leaves the card as it is.
  const PlacedPicture small = PlacePictureItem(doc, work(logo(20, 20)), true, 0, 100);
  EXPECT_FALSE(small.cardResized);
  EXPECT_EQ(doc.CardWidth(), 402);
}

TEST_F(PlacementTest, PicturesAreNumberedOnAndSitBehindEveryTextTheNewestAtTheBottom) {
  WorkPicture first = work(logo(60, 40), "/p/first.bmp");
  // The shown picture is 120 x 80 while the loaded one stays 60 x 40.
  first.scaled = logo(120, 80); // shown at 200 %
  // The last two ints become the unscaled copy's top and left (5 and 200 here), as the rows below
  // check. The visible item itself is always placed at 1,1.
  const PlacedPicture a = PlacePictureItem(doc, first, false, 5, 200);
  const PlacedPicture b = PlacePictureItem(doc, work(logo(30, 30), "/p/second.bmp"), false, 0, 100);
  EXPECT_EQ(a.number, 10000);
  EXPECT_EQ(b.number, 10001);
  // Each new picture goes to the front of the list, so the newest is drawn beneath everything
  // else.
  EXPECT_EQ(doc.Items()[0]->Number, 10001);
  EXPECT_EQ(doc.Items()[1]->Number, 10000);
  for (const PlacedPicture &p : {a, b}) {
    const TCardItem *item = doc.FindItem(p.number);
    EXPECT_EQ(item->Left, 1);
    EXPECT_EQ(item->Top, 1);
  }
  struct Unscaled {
    int number, left, top, width, height;
    const char *text;
  } rows[] = {{20000, 200, 5, 60, 40, "/p/first.bmp"}, {20001, 100, 0, 30, 30, "/p/second.bmp"}};
  for (const Unscaled &r : rows) {
    const TCardItem *u = doc.FindItem(r.number);
    ASSERT_TRUE(u && u->Picture) << r.number;
    EXPECT_EQ(u->Left, r.left) << r.number;
    EXPECT_EQ(u->Top, r.top) << r.number;
    EXPECT_EQ(u->Width, r.width) << r.number;
    EXPECT_EQ(u->Height, r.height) << r.number;
    EXPECT_EQ(u->Picture->width(), r.width) << r.number;
    EXPECT_EQ(u->Text, r.text) << r.number;
  }
  // 120 scaled pixels plus the blank column give 121.
  EXPECT_EQ(doc.FindItem(10000)->Width, 121); // from the scaled picture
}

TEST_F(PlacementTest, BackgroundTwiceReplacesBothItems) {
  WorkPicture first = work(logo(40, 40), "/p/tile1.bmp");
  first.scaled = logo(20, 20);
  // A background is placed as one pair of items. Placing it again replaces both rather than adding
  // a second pair.
  PlaceBackground(doc, first, 5, 50);
  PlaceBackground(doc, work(logo(64, 32), "/p/tile2.bmp"), 2, 100);
  int backgrounds = 0, unscaled = 0;
  for (const auto &item : doc.Items()) {
    backgrounds += item->Number == kBackgroundPictureItem;
    unscaled += item->Number == kUnscaledBackgroundItem;
  }
  EXPECT_EQ(backgrounds, 1);
  EXPECT_EQ(unscaled, 1);
  const TCardItem *bg = doc.FindItem(kBackgroundPictureItem);
  EXPECT_EQ(bg->Picture->width(), 64);
  EXPECT_EQ(bg->Text, "/p/tile2.bmp");
  const TCardItem *u = doc.FindItem(kUnscaledBackgroundItem);
  EXPECT_EQ(u->Left, 100);
  EXPECT_EQ(u->Top, 2);
  EXPECT_EQ(u->Width, 64);
  EXPECT_EQ(u->Height, 32);
  EXPECT_EQ(u->Text, "/p/tile2.bmp");

  PlaceBackground(doc, first, 5, 50);
  EXPECT_EQ(doc.FindItem(kBackgroundPictureItem)->Picture->width(), 20);
  EXPECT_EQ(doc.FindItem(kUnscaledBackgroundItem)->Picture->width(), 40);
  EXPECT_EQ(doc.FindItem(kUnscaledBackgroundItem)->Left, 50);
  EXPECT_EQ(doc.FindItem(kUnscaledBackgroundItem)->Top, 5);

  // ClearBackground returns true only when it removed something.
  EXPECT_TRUE(ClearBackground(doc));
  EXPECT_FALSE(doc.FindItem(kBackgroundPictureItem));
  EXPECT_FALSE(doc.FindItem(kUnscaledBackgroundItem));
  EXPECT_FALSE(ClearBackground(doc));
}

// The key colour decides what Solid/Transparent knocks out: the logo's
// background, never its black lettering or the blank border.
TEST_F(PlacementTest, ANewPictureTakesItsBackgroundAsKeyColour) {
  struct Case {
    const char *what;
    Bitmap picture;
    bool transparent;
    std::uint32_t key;
  } cases[] = {
      {"red box", boxedLogo(kRed), false, kRed},
      {"white box", boxedLogo(kWhite), false, kWhite},
      {"black box", boxedLogo(kBlack), false, kBlack},
      {"transparent as loaded", [] {
         Bitmap b = boxedLogo(0x00FF00);
         b.setTransparent(true);
         b.setTransparentColor(0x00FF00);
         return b;
       }(), true, 0x00FF00},
  };
  for (const Case &c : cases) {
    // The key colour is taken from the picture's box colour, including white and black. A picture
    // loaded as transparent keeps its flag and colour.
    const int n = PlacePictureItem(doc, work(c.picture), false, 0, 100).number;
    const TCardItem *item = doc.FindItem(n);
    ASSERT_TRUE(item && item->Picture) << c.what;
    EXPECT_EQ(item->Picture->transparent(), c.transparent) << c.what;
    EXPECT_EQ(item->Picture->transparentColor() & 0xFFFFFF, c.key) << c.what;
    EXPECT_EQ(static_cast<std::uint32_t>(item->KeyColor) & 0xFFFFFF, c.key) << c.what;
    // A transparent picture's blank border is knocked out with the rest.
    EXPECT_EQ(item->Picture->pixel(30, 20), c.transparent ? c.key : kWhite) << c.what;
  }
}

TEST_F(PlacementTest, RescalingKeepsTransparencyAndRecordsScaleAndMethod) {
  // Position and transparency are set on the placed item so the checks below can show that
  // ReplacePictureItem keeps them.
  const int n = PlacePictureItem(doc, work(boxedLogo(kRed)), false, 0, 100).number;
  doc.SetItemPos(n, 40, 30);
  doc.FindItem(n)->Picture->setTransparent(true);
  WorkPicture rescaled = work(boxedLogo(kRed));
  rescaled.scaled = logo(60, 40);
  // The new size comes from the 60 x 40 scaled bitmap plus the blank column and row. The unscaled
  // copy moves to the given left 200 and top 6.
  ASSERT_TRUE(ReplacePictureItem(doc, n, rescaled, 6, 200));
  const TCardItem *item = doc.FindItem(n);
  EXPECT_EQ(item->Width, 61);
  EXPECT_EQ(item->Height, 41);
  EXPECT_EQ(item->Left, 40);
  EXPECT_EQ(item->Top, 30);
  EXPECT_TRUE(item->Picture->transparent());
  EXPECT_EQ(item->Picture->transparentColor() & 0xFFFFFF, kRed);
  EXPECT_EQ(doc.FindItem(n + kUnscaledPictureOffset)->Left, 200);
  EXPECT_EQ(doc.FindItem(n + kUnscaledPictureOffset)->Top, 6);
  // The unscaled copy is made when it went missing.
  doc.RemoveItem(n + kUnscaledPictureOffset);
  ASSERT_TRUE(ReplacePictureItem(doc, n, rescaled, 1, 150));
  const TCardItem *u = doc.FindItem(n + kUnscaledPictureOffset);
  ASSERT_TRUE(u && u->Picture);
  EXPECT_EQ(u->Width, 30);
  EXPECT_EQ(u->Left, 150);
  EXPECT_EQ(u->Top, 1);
  // Returns false for a number that is not a placed picture item.
  EXPECT_FALSE(ReplacePictureItem(doc, 1, rescaled, 0, 100));
}
