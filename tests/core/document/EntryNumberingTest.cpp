/*
 * Tests the numbering tables that map entry numbers to card items, tag items and wizard steps, the
 * composers that join name and address parts, and NavigationState's movement through steps and
 * pages. Each test lists input rows with their expected results and checks them one by one with
 * the input in a trace.
 */
#include "core/document/EntryNumbering.h"
#include "core/document/NavigationState.h"

#include <gtest/gtest.h>

#include <set>

using namespace kelvo;

namespace {

// One expected row: the card item an entry number fills, its tag item (0 for none) and its wizard
// step (0 for none).
struct Mapping {
  int number;
  int cardItem;
  int tagItem;
  int step;
};

TEST(EntryNumbering, ItemTagAndStepOfNumbers) {
  // Several numbers share a card item: 1, 2 and 5 all map to item 1, and 20 and 22 map to item 18
  // with different tags.
  const Mapping rows[] = {
      {1, 1, 0, 1},       {2, 1, 0, 1},       {5, 1, 0, 1},      {173, 173, 179, 1}, {7, 7, 6, 2},
      {13, 13, 12, 2},    {15, 15, 14, 2},    {16, 16, 0, 2},    {18, 18, 17, 2},    {20, 18, 19, 2},
      {22, 18, 21, 2},    {23, 23, 188, 2},   {27, 27, 26, 3},   {29, 27, 28, 3},    {31, 27, 30, 3},
      {32, 32, 189, 3},   {90, 90, 0, 3},     {39, 39, 36, 4},   {69, 69, 66, 4},    {181, 181, 180, 4},
      {73, 73, 72, 5},    {88, 88, 87, 5},    {183, 183, 182, 5}, {95, 95, 94, 6},   {97, 95, 96, 6},
      {100, 100, 190, 6}, {106, 106, 105, 7}, {110, 106, 109, 7}, {111, 111, 191, 7}, {116, 116, 113, 8},
      {146, 146, 143, 8}, {185, 185, 184, 8}, {150, 150, 149, 9}, {187, 187, 186, 9}, {200, 200, 0, 10},
      {292, 292, 0, 10},  {293, 293, 0, 0},   {500, 500, 0, 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(CardItemOf(r.number), r.cardItem);
    EXPECT_EQ(TagItemOf(r.number), r.tagItem);
    EXPECT_EQ(StepOfItem(r.number), r.step);
  }
}

TEST(EntryNumbering, ValueOfTagInvertsTagItemOf) {
  std::set<int> tags;
  // Every tag found for numbers -5 to 300 must map back through ValueOfTag to a number with that
  // same tag.
  for (int n = -5; n <= 300; ++n) {
    const int t = TagItemOf(n);
    if (t == 0)
      continue;
    tags.insert(t);
    EXPECT_EQ(TagItemOf(ValueOfTag(t)), t) << "tag " << t;
  }
  EXPECT_EQ(ValueOfTag(36), 39);
  EXPECT_EQ(ValueOfTag(188), 23);
  EXPECT_EQ(ValueOfTag(179), 173);
  // Tag 2124 lies outside the scanned range and is checked separately. Numbers that are not tags,
  // such as 174 and 39, give 0.
  EXPECT_EQ(ValueOfTag(2124), 2125);
  EXPECT_EQ(ValueOfTag(174), 0);
  EXPECT_EQ(ValueOfTag(39), 0);
  EXPECT_EQ(tags.size(), 4u + 1u + 4u * 7u + 4u * 5u); // company, title, phone/mail lines, address labels
}

TEST(EntryNumbering, StepsOfTheEntryPages) {
  // Tag items (188 to 191) belong to the same steps as their values, and item numbers outside
  // every page give step 0.
  const std::pair<int, int> rows[] = {{6, 2},    {24, 3},  {36, 4},  {71, 4},   {72, 5},  {89, 5}, {91, 6},
                                      {101, 6},  {102, 7}, {113, 8}, {148, 8},  {149, 9}, {166, 9}, {167, 0},
                                      {188, 2},  {189, 3}, {190, 6}, {191, 7},  {33, 0},  {112, 0}, {0, 0}};
  for (auto [item, step] : rows)
    EXPECT_EQ(StepOfItem(item), step) << item;
}

TEST(EntryNumbering, AddressLabelFamilyFolds) {
  // Each address-label family folds to its first number, so 19 and 21 become 17. Numbers 18 and 23
  // fold to themselves.
  const std::pair<int, int> rows[] = {{17, 17}, {19, 17}, {21, 17}, {26, 26}, {28, 26}, {30, 26}, {94, 94},
                                      {96, 94}, {98, 94}, {105, 105}, {107, 105}, {109, 105}, {18, 18}, {23, 23}};
  for (auto [n, folded] : rows)
    EXPECT_EQ(FoldItemNumber(n), folded) << n;
}

TEST(EntryNumbering, FullNameComposition) {
  EXPECT_EQ(ComposeFullName("Mr.", "John", "", "Smith", ""), "Mr. John Smith "); // the item store trims
  // Trailing spaces in a part are dropped before joining, and empty parts add no separator.
  EXPECT_EQ(ComposeFullName("", "John  ", "Q", "Smith", "Jr."), "John Q Smith Jr.");
  EXPECT_EQ(ComposeFullName("", "", "", "", ""), "");
}

TEST(EntryNumbering, CityLineComposition) {
  EXPECT_EQ(ComposeCityLine("Boston", "MA", "02101"), "Boston, MA 02101");
  EXPECT_EQ(ComposeCityLine("Boston", "", "02101"), "Boston 02101");
  EXPECT_EQ(ComposeCityLine("", "MA", "02101"), "MA 02101");
  EXPECT_EQ(ComposeCityLine("Boston ", "MA ", ""), "Boston, MA ");
}

TEST(EntryNumbering, CombinedAddressTag) {
  EXPECT_EQ(ComposeAddressTag("City", "State", "Zip Code"), "City, State, Zip Code");
  EXPECT_EQ(ComposeAddressTag("", "State", "Zip Code"), "State, Zip Code");
  EXPECT_EQ(ComposeAddressTag("City", "", ""), "City ");
  EXPECT_EQ(ComposeAddressTag("", "", "Zip Code"), "Zip Code");
}

TEST(NavigationState, NextAndBackWalkTheSections) {
  // NextStep stops at 9 and PreviousStep stops at 1, so repeated calls past either end leave the
  // step unchanged.
  NavigationState nav;
  EXPECT_EQ(nav.Step(), 1);
  std::vector<int> steps;
  for (int i = 0; i < 10; ++i) {
    nav.NextStep();
    steps.push_back(nav.Step());
  }
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 9, 9}));
  steps.clear();
  for (int i = 0; i < 10; ++i) {
    nav.PreviousStep();
    steps.push_back(nav.Step());
  }
  EXPECT_EQ(steps, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 1, 1}));
}

// Going forward from step 5 enters section 1 of the personal page. Going back returns to section 4
// of the Vivazova page, step 5, rather than to the first section.
TEST(NavigationState, BackFromPersonalAddressReturnsToVivazovaEmail) {
  NavigationState nav;
  nav.GoToStep(5); // Vivazova E-mail/Web
  nav.NextStep();
  EXPECT_EQ(nav.TopPage(), kPagePersonal);
  EXPECT_EQ(nav.PersonalSection(), 1);
  nav.PreviousStep();
  EXPECT_EQ(nav.TopPage(), kPageVivazova);
  EXPECT_EQ(nav.VivazovaSection(), 4);
  EXPECT_EQ(nav.Step(), 5);
}

// Step 10 is on the Miscellaneous page, and both NextStep and PreviousStep leave it there.
TEST(NavigationState, MiscellaneousStaysAndKeepsItsStep) {
  NavigationState nav;
  nav.GoToStep(10);
  nav.NextStep();
  EXPECT_EQ(nav.Step(), 10);
  nav.PreviousStep();
  EXPECT_EQ(nav.Step(), 10);
  EXPECT_EQ(nav.TopPage(), kPageMiscellaneous);
}

} // namespace
