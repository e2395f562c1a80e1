/*
 * Checks the reopen list in slots 1 to 8 of a ReopenSlots array. Reopening a path moves it to slot
 * 1 and removes its older copy, even when the two differ only in letter case. Past slot 8 the
 * oldest entry drops out, an empty path is ignored and slot 0 is never touched.
 */
#include "core/shell/ReopenList.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(ReopenList, SameFileTwiceKeepsOneEntry) {
  ReopenSlots s{};
  AddToReopenList(s, "/c/a.kc");
  AddToReopenList(s, "/c/b.kc");
  AddToReopenList(s, "/c/a.kc");
  EXPECT_EQ(s[1], "/c/a.kc");
  EXPECT_EQ(s[2], "/c/b.kc");
  EXPECT_EQ(s[3], "");
}

TEST(ReopenList, NinthFileDropsSlot8) {
  ReopenSlots s{};
  for (int i = 1; i <= 9; ++i)
    AddToReopenList(s, "/c/f" + std::to_string(i) + ".kc");
  EXPECT_EQ(s[1], "/c/f9.kc");
  EXPECT_EQ(s[8], "/c/f2.kc"); // f1 was in slot 8 and is gone
}

TEST(ReopenList, CaseOnlyDifferenceKeepsTheNewerSpelling) {
  ReopenSlots s{};
  AddToReopenList(s, "/c/Card.kc");
  AddToReopenList(s, "/c/x.kc");
  AddToReopenList(s, "/C/CARD.KC");
  EXPECT_EQ(s[1], "/C/CARD.KC");
  EXPECT_EQ(s[2], "/c/x.kc");
  EXPECT_EQ(s[3], "");
}

TEST(ReopenList, EmptyPathChangesNothingAndScratchSlotIsKept) {
  ReopenSlots s{};
  s[0] = "scratch";
  AddToReopenList(s, "");
  EXPECT_EQ(s[1], "");
  AddToReopenList(s, "/c/a.kc");
  EXPECT_EQ(s[0], "scratch");
}

TEST(ReopenList, CaptionsStopAtTheFirstEmptySlot) {
  ReopenSlots s{};
  // Captions trim the stored path in place, as s[1] shows afterwards, and keep only the file name
  // without folder or extension, for either kind of separator.
  s[1] = "  C:\\Docs\\letter.kc ";
  s[2] = "/home/j/cards/banner.ad";
  s[4] = "/after/gap.kc";
  const auto captions = ReopenCaptions(s);
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0], "letter");
  EXPECT_EQ(captions[1], "banner");
  EXPECT_EQ(s[1], "C:\\Docs\\letter.kc");
}

} // namespace
} // namespace kelvo
