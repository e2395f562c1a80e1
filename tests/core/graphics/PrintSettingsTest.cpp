// The print settings: start values per document unit, typing into a size
// box, and the inch sizes a print run reads.

#include "core/graphics/PrintSettings.h"

#include <gtest/gtest.h>

namespace {

using kelvo::PrintBox;
using kelvo::PrintSettings;

// Units 0 and 1 choose inches and 2 chooses millimetres. Reset also restores outlines off, text
// printing on and the default texts, whatever was set before.
TEST(PrintSettings, ResetFollowsTheDocumentUnits) {
  for (const auto &[units, inches] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
    PrintSettings s;
    s.outlines = true;
    s.printText = false;
    s.inchTexts[2] = "4";
    s.Reset(units);
    EXPECT_EQ(s.inches, inches) << units;
    EXPECT_FALSE(s.outlines);
    EXPECT_TRUE(s.printText);
    EXPECT_EQ(s.inchTexts[2], "3.5");
    EXPECT_EQ(s.Text(PrintBox::CardWidth), inches ? "3.5" : "85");
  }
}

TEST(PrintSettings, TypingStoresReadableSizesOnly) {
  PrintSettings s;
  const struct {
    const char *typed;
    const char *shown;
  } rows[] = {{"3,5", "3,5"}, {"0.05", "3,5"}, {"abc", "3,5"}, {"4", "4"}, {"", "4"}, {"10001", "4"}};
  for (const auto &r : rows)
    EXPECT_EQ(s.Type(PrintBox::CardWidth, r.typed), r.shown) << r.typed;
  EXPECT_DOUBLE_EQ(s.Sizes().cardWidth, 4);
  // The other unit's set is untouched.
  EXPECT_EQ(s.millimetreTexts[2], "85");
}

TEST(PrintSettings, SizesInInches) {
  PrintSettings s;
  // A stored text that cannot be read falls back to the inch default when Sizes reads it.
  s.inchTexts[static_cast<std::size_t>(PrintBox::LeftMargin)] = "bad"; // counts as 0.75
  s.Type(PrintBox::CardWidth, "3,25");
  const auto inch = s.Sizes();
  EXPECT_DOUBLE_EQ(inch.cardWidth, 3.25);
  EXPECT_DOUBLE_EQ(inch.cardHeight, 2);
  EXPECT_DOUBLE_EQ(inch.left, 0.75);
  EXPECT_DOUBLE_EQ(inch.top, 0.5);
  // With millimetres chosen, Sizes divides the millimetre texts by 25.4, so 85 mm gives about
  // 3.346 in.
  s.inches = false;
  const auto mm = s.Sizes();
  EXPECT_DOUBLE_EQ(mm.cardWidth, 85 / 25.4);
  EXPECT_DOUBLE_EQ(mm.cardHeight, 55 / 25.4);
  EXPECT_DOUBLE_EQ(mm.left, 20 / 25.4);
  EXPECT_DOUBLE_EQ(mm.top, 11 / 25.4);
}

} // namespace
