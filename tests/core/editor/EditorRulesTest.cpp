// Snap rounding, drag and drop clamping, the card size floor and the
// neighbour plan of a redraw.

#include "core/document/FixedTextMetrics.h"
#include "core/editor/EditorRules.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::editor;

TEST(EditorRules, SnapRoundsHalfDownAndStaysInsideTheCard) {
  struct Case {
    Point in;
    int step;
    Point out;
  } cases[] = {
      {{23, 40}, 10, {20, 40}},  {{25, 45}, 10, {20, 40}},  {{26, 46}, 10, {30, 50}},
      {{4, 4}, 10, {4, 4}},      // snapping to 0 is refused: stays strictly inside
      {{333, 188}, 10, {330, 190}},
      {{7, 7}, 1, {7, 7}},       // step 1 does not snap
      {{7, 7}, 0, {7, 7}},
      {{3, 3}, 2, {2, 2}},       // 2 / 2 >= 1: back
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SnapPosition(c.in, c.step, 336, 192), c.out) << c.in.x << "," << c.in.y << " step " << c.step;
  }
  // A top that would snap to the card height or more is not snapped.
  EXPECT_EQ(SnapPosition({20, 187}, 10, 336, 190), (Point{20, 187}));
  EXPECT_EQ(SnapValue(-3, 10), 0);
}

TEST(EditorRules, DragKeepsTheItemInsideTheFrameAndDropMayTouchTheEdge) {
  // 336 x 192 card, 40 x 12 item.
  EXPECT_EQ(ClampDragPosition({-5, -5}, 40, 12, 336, 192), (Point{1, 1}));
  EXPECT_EQ(ClampDragPosition({400, 400}, 40, 12, 336, 192), (Point{295, 179}));
  EXPECT_EQ(ClampDropPosition({-5, -5}, 40, 12, 336, 192), (Point{0, 0}));
  EXPECT_EQ(ClampDropPosition({400, 400}, 40, 12, 336, 192), (Point{296, 180}));
  // An item wider than the card keeps its left edge on the card.
  EXPECT_EQ(ClampDragPosition({30, 30}, 400, 12, 336, 192), (Point{1, 30}));
}

TEST(EditorRules, CardSizeCornerHasAFloorOf50AndStaysOffTheAreaEdge) {
  EXPECT_EQ(ClampSizeCorner(10, 500), 50);
  EXPECT_EQ(ClampSizeCorner(-40, 500), 50);
  EXPECT_EQ(ClampSizeCorner(300, 500), 300);
  EXPECT_EQ(ClampSizeCorner(498, 500), 497);
  EXPECT_EQ(ClampSizeCorner(900, 500), 497);
  EXPECT_EQ(ClampSizeCorner(60, 40), 50); // a tiny area never goes below the floor
  EXPECT_EQ(ClampCardPosition({-10, 600}, 100, 50, 400, 300), (Point{0, 250}));
}

TEST(EditorRules, StyleIndex) {
  EXPECT_EQ(StyleIndex(false, false), 0);
  EXPECT_EQ(StyleIndex(true, false), 1);
  EXPECT_EQ(StyleIndex(false, true), 2);
  EXPECT_EQ(StyleIndex(true, true), 3);
}

class RedrawPlanTest : public ::testing::Test {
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

  void item(int number, int left, int top, int width, int height) {
    TCardItem *it = doc.StoreItemText(number, "x", std::nullopt);
    it->Left = left;
    it->Top = top;
    it->Width = width;
    it->Height = height;
  }
};

TEST_F(RedrawPlanTest, RedrawTakesEveryItemTouchingTheGrowingArea) {
  doc.ClearItems();
  item(10, 0, 0, 20, 10);    // below, overlaps 30
  item(20, 100, 100, 5, 5);  // far away
  item(30, 15, 5, 20, 10);   // the item
  item(40, 0, 8, 10, 10);    // touches 30's area only through item 10
  item(50, 200, 0, 5, 5);    // far away
  item(60, 30, 30, 0, 0);    // blank text: no extent
  RedrawSet set = RedrawClosure(doc, TUserInfo::ItemRect(*doc.FindItem(30)));
  EXPECT_EQ(set.items, (std::vector<std::int32_t>{10, 30, 40}));
  EXPECT_EQ(set.area, (CardRect{0, 0, 35, 18}));
  // A dragged item is left out.
  EXPECT_EQ(RedrawClosure(doc, {15, 5, 35, 15}, {30}).items, (std::vector<std::int32_t>{10, 40}));
  doc.SetItemHidden(40, true);
  EXPECT_EQ(RedrawClosure(doc, {15, 5, 35, 15}).items, (std::vector<std::int32_t>{10, 30}));
  EXPECT_TRUE(RedrawClosure(doc, {0, 0, 0, 0}).items.empty());
  EXPECT_EQ(Union({0, 0, 0, 0}, {1, 2, 3, 4}), (CardRect{1, 2, 3, 4}));
}

TEST_F(RedrawPlanTest, CardWithOnlyEmptyTextsDrawsNothing) {
  doc.ClearItems();
  item(10, 0, 0, 20, 10);
  doc.FindItem(10)->Text.clear();
  EXPECT_FALSE(HasDrawableContent(doc));
  item(20, 0, 0, 5, 5);
  EXPECT_TRUE(HasDrawableContent(doc));
}

#include "core/editor/ColourListModel.h"

TEST(ColourList, StandardCustomizeCustomAndExtraEntries) {
  const std::vector<std::uint32_t> custom =
      SetCustomColours({"colorA=FFFFFFFF", "colorB=123456", "colorC=ffffffff", "junk", "colorQ=000001",
                        "colorD=0000000000", "colorE=00ff00"});
  EXPECT_EQ(custom, (std::vector<std::uint32_t>{0x123456, 0x00FF00}));
  const auto entries = ColourEntries(custom, 0x010203);
  ASSERT_EQ(entries.size(), 16u + 1 + 2 + 1);
  EXPECT_TRUE(entries[kCustomizeEntry].customize);
  EXPECT_EQ(entries[9].colour, 0x0000FFu); // Red
  EXPECT_EQ(entries[9].nameText, 1449);
  EXPECT_EQ(entries[19].colour, 0x010203u);
  EXPECT_EQ(entries[19].nameText, kCustomColourText);
  // A colour already listed gets no extra entry; the standard entry wins
  // over a custom one of the same colour.
  EXPECT_EQ(ColourEntries(custom, 0x00FF00).size(), 19u);
  EXPECT_EQ(ColourEntryIndex(entries, 0x00FF00), 10);
  EXPECT_EQ(ColourEntryIndex(entries, 0x123456), 17);
  EXPECT_EQ(ColourEntryIndex(entries, 0xABCDEF), -1);
}
