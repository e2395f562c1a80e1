// The rules the entry pages apply: the typing path with tag creation and
// placement, pick lines, the country row and restoring erased items.

#include "core/document/EntryPageRules.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

const TLang &lang() {
  static const TLang l = [] {
    TLang t;
    t.LoadBuiltInTable();
    return t;
  }();
  return l;
}

class EntryPageRulesTest : public ::testing::Test {
protected:
  FixedTextMetrics metrics;
  TUserInfo doc{lang(), metrics};
  void SetUp() override { doc.NewCard(); }
};

TEST_F(EntryPageRulesTest, FirstValueOnAnEmptyCardCreatesItsTagFlushInFront) {
  doc.ClearItems();
  const TypedLine r = TypeLine(doc, 7, "Acme", true);
  EXPECT_EQ(r.cardItem, 7);
  EXPECT_EQ(r.tagItem, 6);
  EXPECT_TRUE(r.tagCreated);
  const TCardItem *value = doc.FindItem(7);
  const TCardItem *tag = doc.FindItem(6);
  ASSERT_TRUE(value && tag);
  EXPECT_EQ(value->Text, "Acme");
  EXPECT_EQ(tag->Text, "Company");
  EXPECT_TRUE(value->TagShown);
  EXPECT_FALSE(tag->Hidden);
  ASSERT_TRUE(tag->Font && value->Font);
  EXPECT_EQ(tag->Font->Name, value->Font->Name);
  // The tag would start left of the card: it goes to 4 and the value moves
  // right so that 6 pixels stay between them.
  EXPECT_EQ(tag->Left, kTagMinLeft);
  EXPECT_EQ(tag->Top, value->Top);
  EXPECT_EQ(tag->Left + doc.ItemTextWidth(*tag) + kTagGap, value->Left);
}

TEST_F(EntryPageRulesTest, TagFitsLeftOfAValueFarEnoughRight) {
  doc.ClearItems();
  doc.SetItemText(1, "x"); // unplaced content items push the cascade right
  for (int n = 200; n < 215; ++n)
    doc.SetItemText(n, "x");
  TypeLine(doc, 39, "555 1234", true);
  const TCardItem *value = doc.FindItem(39);
  const TCardItem *tag = doc.FindItem(36);
  ASSERT_TRUE(value && tag);
  EXPECT_EQ(value->Left, 10 + 10 * 16); // not moved
  EXPECT_EQ(tag->Left + doc.ItemTextWidth(*tag) + kTagGap, value->Left);
}

TEST_F(EntryPageRulesTest, ExistingValueItemKeepsPlaceAndItsHiddenTagFollows) {
  // A new card has item 39 with its tag 36 hidden and tag-shown set.
  const TCardItem before = *doc.FindItem(36);
  TypeLine(doc, 39, "555 1234", true);
  EXPECT_EQ(doc.FindItem(39)->Left, 240);
  EXPECT_FALSE(doc.FindItem(36)->Hidden);
  EXPECT_EQ(doc.FindItem(36)->Left, before.Left);
  // Clearing the value hides the tag again.
  const TypedLine r = TypeLine(doc, 39, "", true);
  EXPECT_TRUE(r.tagFollowed);
  EXPECT_TRUE(doc.FindItem(36)->Hidden);
  EXPECT_EQ(doc.FindItem(39)->Text, "");
}

TEST_F(EntryPageRulesTest, AddressLinesNeverCreateTags) {
  doc.ClearItems();
  TypeLine(doc, 18, "Boston", false);
  TypeLine(doc, 20, "MA", false);
  TypeLine(doc, 22, "02101", false);
  EXPECT_EQ(doc.FindItem(18)->Text, "Boston, MA 02101");
  EXPECT_EQ(doc.FindItem(17), nullptr);
  EXPECT_EQ(doc.FindItem(20), nullptr);
}

TEST_F(EntryPageRulesTest, NameLinesComposeTheFullName) {
  for (auto [value, text] : {std::pair{1, "Mr."}, {2, "John"}, {3, ""}, {4, "Smith"}, {5, ""}})
    TypeLine(doc, value, text, true);
  EXPECT_EQ(doc.FindItem(1)->Text, "Mr. John Smith");
  EXPECT_EQ(doc.FindItem(2), nullptr);
}

TEST_F(EntryPageRulesTest, PickLineRule) {
  const std::vector<std::string> titles = {"Mr.", "Mrs.", "Ms.", "Other...", "n/a"};
  struct Row {
    int position;
    bool user;
    bool setsText;
    const char *text;
    bool visible;
  };
  const Row rows[] = {
      {0, true, true, "Mr.", true},    {2, true, true, "Ms.", true}, {3, true, true, "", true},
      {4, true, true, "", false},      {-1, true, true, "", false},
      // A page being built keeps the stored text, even after "Other..."
      {3, false, false, "", true},     {0, false, false, "", true},  {-1, false, false, "", false},
  };
  for (const Row &r : rows) {
    const PickOutcome out = PickLineRule(titles, r.position, r.user);
    EXPECT_EQ(out.setsText, r.setsText) << r.position;
    EXPECT_EQ(out.text, r.text) << r.position;
    EXPECT_EQ(out.visible, r.visible) << r.position;
  }
}

TEST_F(EntryPageRulesTest, ChoicePositions) {
  EntryLine phone = *LineOf(LineGroup::BizPhone, 1);
  std::vector<std::string> list = doc.ChoiceListOf(phone);
  const int count = static_cast<int>(list.size());
  EXPECT_EQ(list[static_cast<std::size_t>(CustomizePosition(phone.list, count))], "Customize...");
  EXPECT_EQ(list[static_cast<std::size_t>(NotApplicablePosition(phone.list, count))], "n/a");
  EXPECT_EQ(CustomLabelPosition(doc, phone, count), -1);
  doc.SetEntry(-36, "Direct");
  list = doc.ChoiceListOf(phone);
  EXPECT_EQ(list[static_cast<std::size_t>(CustomLabelPosition(doc, phone, static_cast<int>(list.size())))], "Direct");
  EXPECT_EQ(StoredPosition(doc, 36, 10), 0);
  doc.SetEntry(36, "11");
  EXPECT_EQ(StoredPosition(doc, 36, 10), -1);
  doc.SetEntry(36, "x");
  EXPECT_EQ(StoredPosition(doc, 36, 10), -1);
  EXPECT_EQ(CustomizePosition(ChoiceListKind::NameTitle, 5), -1);
}

TEST_F(EntryPageRulesTest, CountryListDefaultsToTheUnitedStates) {
  doc.SetEntry(188, "1"); // "Country"
  EXPECT_EQ(CountryListPosition(doc, 23, false), -1);
  const int us = CountryListPosition(doc, 23, true);
  EXPECT_EQ(lang().CountryName(us), "United States");
  ChooseCountry(doc, 23, us);
  EXPECT_EQ(doc.GetEntryInt(23), 910);
  EXPECT_EQ(doc.FindItem(23)->Text, "United States");
}

TEST_F(EntryPageRulesTest, ChoosingTheFreeTextCountryKeepsItOnTheCard) {
  doc.SetEntry(188, "1");
  doc.SetEntry(-23, "Atlantis");
  const int freeText = lang().CountryCount();
  ChooseCountry(doc, 23, freeText);
  EXPECT_EQ(doc.FindItem(23)->Text, "Atlantis");
  EXPECT_EQ(doc.GetEntryInt(23), kFreeTextCountryCode);
  EXPECT_EQ(CountryListPosition(doc, 23, true), freeText);
  EXPECT_EQ(doc.CountryText(23), "Atlantis");
  // A template rebuilds the card from the entries: the typed country stays.
  doc.ApplyTemplate();
  ASSERT_NE(doc.FindItem(23), nullptr);
  EXPECT_EQ(doc.FindItem(23)->Text, "Atlantis");
  // Without a free text the extra entry does not exist: nothing changes.
  doc.SetEntry(-32, "");
  ChooseCountry(doc, 32, freeText);
  EXPECT_EQ(doc.GetEntry(32), "");
}

TEST_F(EntryPageRulesTest, RestoreItemShowsItAndItsTag) {
  TypeLine(doc, 39, "555 1234", true);
  doc.SetItemHidden(39, true);
  doc.SetItemHidden(36, true);
  EXPECT_TRUE(RestoreItem(doc, 39));
  EXPECT_FALSE(doc.FindItem(39)->Hidden);
  EXPECT_FALSE(doc.FindItem(36)->Hidden);
  EXPECT_FALSE(RestoreItem(doc, 39)); // not hidden any more
  EXPECT_FALSE(RestoreItem(doc, 555)); // no such item
}

} // namespace
