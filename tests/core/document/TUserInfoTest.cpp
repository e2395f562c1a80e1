/*
 * Exercises the card document's stores: numbered text entries and profile values, the binary
 * profile block loader, card items with their order, placement, fonts, brushes and selection, and
 * the special numbered items that carry card geometry, background, default style and options.
 * StoreTest cases start from a document emptied by ClearDocument(true). DocumentTest and
 * ApplyTemplateTest cases start from the fixture's ready card, which already holds 27 entries and
 * 16 items, as NewCardChoicesAndItems checks. Order matters inside each case: an item must first
 * be made with SetItemText, because position, font, brush and visibility calls do nothing on a
 * missing number.
 */
#include "DocumentFixture.h"
#include "core/document/EntryPageRules.h"

#include <cstring>

using namespace kelvo;
using kelvo::test::DocumentTest;

namespace {

// Fixture for the store rules, so that counts such as Entries().size() start from zero.
class StoreTest : public DocumentTest {
protected:
  // Without this the fixture's new-card entries and items would be counted by the size checks
  // below.
  void SetUp() override { doc.ClearDocument(true); }
};

// Entries 5, 7 and 9 are stored in that order, so 7 sits at index 1. Writing 7 again replaces its
// text in place rather than appending. Trailing spaces are trimmed, so "Acme   " and "Acme" give a
// single entry.
TEST_F(StoreTest, ReplacingKeepsFirstPositionAndTrims) {
  doc.SetEntry(5, "x");
  doc.SetEntry(7, "Acme   ");
  doc.SetEntry(9, "y");
  doc.SetEntry(7, "Acme");
  ASSERT_EQ(doc.Entries().size(), 3u);
  EXPECT_EQ(doc.Entries()[1].Number, 7);
  EXPECT_EQ(doc.Entries()[1].Text, "Acme");
  doc.SetEntry(7, "Other");
  EXPECT_EQ(doc.Entries()[1].Text, "Other");
  // A number never written reads as an empty string, not as an error.
  EXPECT_EQ(doc.GetEntry(8), "");
}

// Both entry texts and item texts are cut at 4096 characters. With 5000 ASCII letters that is also
// 4096 bytes.
TEST_F(StoreTest, LongTextsAreCut) {
  doc.SetEntry(1, std::string(5000, 'a'));
  EXPECT_EQ(doc.GetEntry(1).size(), 4096u);
  doc.SetItemText(7, std::string(5000, 'b'));
  EXPECT_EQ(doc.FindItem(7)->Text.size(), 4096u);
  // The limit is in characters: 4096 three-byte letters stay whole.
  std::string wang;
  // 5000 copies of a three-byte sequence make 15000 bytes. The expected result keeps 3 * 4096 =
  // 12288 bytes, so the cut counts whole characters, not bytes.
  for (int i = 0; i < 5000; ++i)
    wang += "\xE7\x8E\x8B";
  doc.SetEntry(1, wang);
  EXPECT_EQ(doc.GetEntry(1), wang.substr(0, 3 * 4096));
  doc.SetItemText(7, wang);
  EXPECT_EQ(doc.FindItem(7)->Text, wang.substr(0, 3 * 4096));
}

TEST_F(StoreTest, EntryIntegers) {
  // Leading spaces are accepted (" 7" gives 7). Any trailing non-digit makes the whole text read
  // as 0 ("4x" gives 0, not 4). Empty and non-numeric texts also give 0.
  const std::pair<const char *, int> rows[] = {{"12", 12}, {"-3", -3}, {"abc", 0}, {"", 0}, {"4x", 0}, {" 7", 7}};
  for (auto [text, value] : rows) {
    doc.SetEntry(42, text);
    EXPECT_EQ(doc.GetEntryInt(42), value) << text;
  }
  // A missing entry reads as 0.
  EXPECT_EQ(doc.GetEntryInt(43), 0);
  doc.SetProfile(1, "99");
  EXPECT_EQ(doc.GetProfileInt(1), 99);
  // Profiles are kept apart from entries: after SetProfile the entry store still holds only number
  // 42.
  EXPECT_TRUE(doc.Entries().size() == 1u);
}

// ---------------------------------------------------------------- profile block

std::vector<std::uint8_t> profileBlock(std::int32_t count, std::initializer_list<std::pair<int, std::string>> records,
                                       std::size_t cut = SIZE_MAX) {
  // Builds a profile block in the layout the loader reads. It starts with a 32-bit record count,
  // and each record is a 32-bit number, a 32-bit byte length and then the raw text bytes.
  std::vector<std::uint8_t> out;
  // Writes the low byte first, so every 32-bit field is little-endian.
  auto put = [&](std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  };
  put(count);
  for (const auto &[n, text] : records) {
    put(n);
    put(static_cast<std::int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
  }
  // The default cut of SIZE_MAX never truncates. Smaller values drop trailing bytes to test short
  // input: profileBlock(1, {{1488, ""}}) is 12 bytes, and a cut of 7 leaves the count and three
  // bytes of the first number.
  if (cut < out.size())
    out.resize(cut);
  return out;
}

// One loader case: whether LoadProfileBlock should accept the block, and how many records the
// profile store should hold afterwards.
struct ProfileCase {
  const char *name;
  std::vector<std::uint8_t> block;
  bool accepted;
  std::size_t stored;
};

TEST_F(StoreTest, ProfileBlocks) {
  // The cases show the rules. A block is accepted only when a record numbered 1488 ends it within
  // the stated count, and records after it are ignored. Records read before a failure stay stored.
  // In "record runs past the end" the full block is 4 + 11 + 12 = 27 bytes, so a cut of 26 loses
  // the last text byte: the first record is stored and the second is not.
  const ProfileCase cases[] = {
      {"two records ending in 1488", profileBlock(2, {{1702, "jsmith"}, {1488, ""}}), true, 2},
      {"count says 3", profileBlock(3, {{1702, "a"}, {1488, ""}}), false, 2},
      {"no 1488", profileBlock(1, {{1702, "a"}}), false, 1},
      {"stops after 1488", profileBlock(1, {{1488, "x"}, {5, "later"}}), true, 1},
      {"seven bytes", profileBlock(1, {{1488, ""}}, 7), false, 0},
      {"record runs past the end", profileBlock(2, {{1, "abc"}, {1488, "defg"}}, 26), false, 1},
      {"bad length", [] {
         // Byte 8 is the low byte of the first record's length field (bytes 0-3 hold the count,
         // 4-7 the number). Setting it to 0xFF turns the length 3 into 255, far past the 27 bytes
         // of the block, so nothing is stored.
         auto b = profileBlock(2, {{1, "abc"}, {1488, ""}});
         b[8] = 0xFF; // length of the first record becomes huge
         return b;
       }(), false, 0},
  };
  // Numbers the file name given to saveSeed for each block.
  int seed = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    kelvo::test::saveSeed("profile-" + std::to_string(seed++) + ".bin", c.block);
    // Profile 77 is set before each load. The check below then shows the loader empties the store
    // first, even when it rejects the block.
    doc.SetProfile(77, "old");
    std::string error;
    // The loader's error text is printed when the acceptance does not match.
    EXPECT_EQ(doc.LoadProfileBlock(c.block, &error), c.accepted) << error;
    EXPECT_EQ(doc.Profiles().size(), c.stored);
    EXPECT_EQ(doc.GetProfile(77), ""); // emptied before any check
  }
  // An accepted block makes its values readable by record number.
  doc.LoadProfileBlock(profileBlock(2, {{1702, "jsmith"}, {1488, ""}}));
  EXPECT_EQ(doc.GetProfile(1702), "jsmith");
}

// ---------------------------------------------------------------- items

TEST_F(StoreTest, ReplacingAnItemKeepsPlaceGeometryAndFlags) {
  // Replacing an item's text keeps its place in the list, its position, hidden flag, placed flag
  // and font. The replacement at 123 passes no picture, so the picture set at 122 is dropped.
  // Trailing spaces are trimmed here too.
  doc.SetItemText(1, "a");
  doc.SetItemText(2, "b");
  doc.SetItemText(3, "c");
  doc.SetItemPos(2, 50, 60);
  doc.SetItemHidden(2, true);
  doc.SetItemFont(2, MakeCardFont("Tahoma", 12, 0xFF0000), true);
  Bitmap first(2, 2);
  doc.SetItemText(2, "first", &first);
  doc.SetItemText(2, "second   ");
  EXPECT_EQ(itemNumbers(), (std::vector<int>{1, 2, 3}));
  const TCardItem *item = doc.FindItem(2);
  EXPECT_EQ(item->Text, "second");
  EXPECT_EQ(item->Left, 50);
  EXPECT_TRUE(item->Hidden);
  EXPECT_TRUE(item->Placed);
  EXPECT_EQ(item->Font->Name, "Tahoma");
  EXPECT_FALSE(item->Picture.has_value());
}

// A new unplaced item is put at 10 + 10 * (number of unplaced content items already there), on
// both axes. 901 is not counted. Trace: 7 gets 10. Once 7 is placed, 9 also gets 10. 11 counts 9
// and gets 20. 13 counts 9 and 11 and gets 30.
TEST_F(StoreTest, CascadePositionCountsUnplacedContentItems) {
  doc.SetItemText(901, "12,10,336,192"); // special: not counted
  doc.SetItemText(7, "x");
  EXPECT_EQ(doc.FindItem(7)->Left, 10);
  doc.SetItemPos(7, 0, 0);
  doc.SetItemText(9, "y");
  EXPECT_EQ(doc.FindItem(9)->Left, 10); // all content items placed
  doc.SetItemText(11, "z");
  doc.SetItemText(13, "w");
  EXPECT_EQ(doc.FindItem(13)->Left, 30);
  EXPECT_EQ(doc.FindItem(13)->Top, 30);
}

// The font and brush given to item 903 are copied onto a new text item. A picture-numbered item
// (10000) instead gets the plain Arial 8 default and no brush.
TEST_F(StoreTest, DefaultStyleGoesToTextItemsOnly) {
  doc.SetItemText(903, "default");
  doc.SetItemFont(903, MakeCardFont("Tahoma", 12, 0xFF0000, true), true);
  doc.SetItemBrush(903, CardBrush{0x123456, BrushStyle::Clear}, true);
  doc.SetItemText(39, "555 1234");
  const TCardItem *text = doc.FindItem(39);
  EXPECT_EQ(text->Font->Name, "Tahoma");
  EXPECT_EQ(text->Font->Size, 12);
  EXPECT_EQ(text->Font->Color, 0xFF0000u);
  EXPECT_TRUE(text->Font->Bold);
  ASSERT_TRUE(text->Brush.has_value());
  EXPECT_EQ(text->Brush->Style, BrushStyle::Clear);
  doc.SetItemText(10000, "pic.bmp");
  const TCardItem *pic = doc.FindItem(10000);
  EXPECT_EQ(pic->Font->Name, "Arial");
  EXPECT_EQ(pic->Font->Size, 8);
  EXPECT_FALSE(pic->Brush.has_value());
}

// On an empty document the first picture number is 10000. After that it is one past the highest
// number in use from 10000 up: 10000 and 10005 give 10006. The 20005 item is not counted.
TEST_F(StoreTest, NextPictureNumber) {
  EXPECT_EQ(doc.NextPictureNumber(), 10000);
  doc.SetItemText(10000, "a");
  doc.SetItemText(10005, "b");
  doc.SetItemText(20005, "unscaled");
  EXPECT_EQ(doc.NextPictureNumber(), 10006);
}

TEST_F(StoreTest, ItemAtPoint) {
  doc.SetItemText(7, "Acme");
  doc.SetItemPos(7, 10, 10);
  doc.FindItem(7)->Width = 20;
  doc.FindItem(7)->Height = 10;
  doc.SetItemText(9, "   ");
  doc.SetItemPos(9, 10, 10);
  doc.FindItem(9)->Width = 100;
  doc.FindItem(9)->Height = 100;
  EXPECT_EQ(doc.ItemAtPoint(30, 20), 7); // right and bottom edges hit
  EXPECT_EQ(doc.ItemAtPoint(31, 20), 0); // blank text misses
  doc.SetItemText(11, "Over");
  doc.SetItemPos(11, 15, 15);
  doc.FindItem(11)->Width = 10;
  doc.FindItem(11)->Height = 10;
  EXPECT_EQ(doc.ItemAtPoint(20, 20), 11); // later wins
  doc.SetItemHidden(11, true);
  EXPECT_EQ(doc.ItemAtPoint(20, 20), 7);
  doc.SetItemText(900, "x");
  doc.SetItemPos(900, 0, 0);
  doc.FindItem(900)->Width = 500;
  doc.FindItem(900)->Height = 500;
  EXPECT_EQ(doc.ItemAtPoint(200, 200), 0); // special items are never hit
}

// BringToFront moves an item to the end of the list and SendToBack moves it to the start. With a
// single item neither changes anything. Unknown numbers are ignored by both moves and by
// RemoveItem.
TEST_F(StoreTest, ZOrder) {
  doc.SetItemText(1, "a");
  doc.BringToFront(1);
  doc.SendToBack(1);
  EXPECT_EQ(itemNumbers(), (std::vector<int>{1}));
  doc.SetItemText(2, "b");
  doc.SetItemText(3, "c");
  doc.BringToFront(1);
  EXPECT_EQ(itemNumbers(), (std::vector<int>{2, 3, 1}));
  doc.SendToBack(3);
  EXPECT_EQ(itemNumbers(), (std::vector<int>{3, 2, 1}));
  doc.SendToBack(99);
  doc.RemoveItem(2);
  doc.RemoveItem(99);
  EXPECT_EQ(itemNumbers(), (std::vector<int>{3, 1}));
}

// None of these setters creates an item for an unknown number.
TEST_F(StoreTest, OperationsOnMissingNumbersDoNothing) {
  doc.SetItemPos(5, 1, 1);
  doc.SetItemFont(5, CardFont{}, true);
  doc.SetItemBrush(5, CardBrush{}, true);
  doc.SetItemHidden(5, true);
  doc.SetItemTagShown(5, true);
  EXPECT_TRUE(doc.Items().empty());
  EXPECT_EQ(doc.SelectedItem(), nullptr);
}

// With force false a font or brush is set only when the item has none. A new text item already has
// the Arial default, so Courier New is refused. It has no brush, so the first brush (Cross) is
// taken and the second is refused.
TEST_F(StoreTest, FontAndBrushWithoutForceOnlyWhenMissing) {
  doc.SetItemText(7, "x");
  doc.SetItemFont(7, MakeCardFont("Courier New", 20, 0), false);
  EXPECT_EQ(doc.FindItem(7)->Font->Name, "Arial");
  doc.SetItemBrush(7, CardBrush{1, BrushStyle::Cross}, false);
  doc.SetItemBrush(7, CardBrush{2, BrushStyle::Clear}, false);
  EXPECT_EQ(doc.FindItem(7)->Brush->Style, BrushStyle::Cross);
}

// Selecting one item clears every other item's selection, so SelectedItem returns the last one
// selected.
TEST_F(StoreTest, SelectingClearsOtherSelections) {
  doc.SetItemText(1, "a");
  doc.SetItemText(2, "b");
  doc.SetItemSelected(1, true);
  doc.SetItemSelected(2, true);
  EXPECT_EQ(doc.SelectedItem()->Number, 2);
  EXPECT_FALSE(doc.FindItem(1)->Selected);
}

// White is reported when there is no item 900 and also when it exists without a colour.
// SetBackgroundColor stores the colour as a Solid brush on item 900.
TEST_F(StoreTest, BackgroundColour) {
  EXPECT_EQ(doc.BackgroundColor(), kWhite);
  doc.SetItemText(900, "");
  EXPECT_EQ(doc.BackgroundColor(), kWhite);
  doc.SetBackgroundColor(0x00FF00);
  EXPECT_EQ(doc.BackgroundColor(), 0x00FF00u);
  EXPECT_EQ(doc.FindItem(900)->Brush->Style, BrushStyle::Solid);
}

// units is copied into doc.units. The four ints are the CardGeometry expected from Geometry().
struct GeometryCase {
  const char *text; // nullptr: no geometry item
  int units;
  int left, top, width, height;
};

TEST_F(StoreTest, CardGeometryFields) {
  // With no usable field the unit default applies: 12,10,336,192 for units 0 and 1, and width 321
  // and height 208 for units 2. A missing fourth field takes the width ("12,10,400" gives 400 x
  // 400). A non-numeric field falls back to that field's default only. Spaces around a field are
  // accepted.
  const GeometryCase cases[] = {
      {"12,10,336,192", 0, 12, 10, 336, 192}, {"12,10,400", 0, 12, 10, 400, 400}, {"abc", 0, 12, 10, 336, 192},
      {"abc", 2, 12, 10, 321, 208},           {"5,6,x,7", 0, 5, 6, 336, 7},       {"5,6,x,7", 2, 5, 6, 321, 7},
      {nullptr, 1, 12, 10, 336, 192},         {" 1, 2 ,3,4", 0, 1, 2, 3, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    // Removes the previous case's 901, so the nullptr case really has no geometry item.
    doc.ClearItems();
    doc.units = c.units;
    if (c.text)
      doc.SetItemText(901, c.text);
    EXPECT_EQ(doc.Geometry(), (CardGeometry{c.left, c.top, c.width, c.height}));
  }
}

TEST_F(StoreTest, MeasureItemUsesArialOfTheGivenStyle) {
  doc.SetItemText(7, "Acme");
  // MeasureItem gives the item an Arial font with the colour, style flags and size passed in, sets
  // its width to the text width, and returns the height of "M" in that font. For a missing item it
  // returns 0 and creates nothing.
  const int h = doc.MeasureItem(7, kTeal, kStyleBold | kStyleItalic, 16);
  const TCardItem *item = doc.FindItem(7);
  EXPECT_EQ(item->Font->Name, "Arial");
  EXPECT_EQ(item->Font->Size, 16);
  EXPECT_EQ(item->Font->Color, kTeal);
  EXPECT_TRUE(item->Font->Bold && item->Font->Italic && !item->Font->Underline);
  EXPECT_EQ(h, metrics.TextHeight(*item->Font, "M"));
  EXPECT_EQ(item->Width, metrics.TextWidth(*item->Font, "Acme"));
  EXPECT_EQ(doc.MeasureItem(8, 0, 0, 8), 0);
}

// The headless measure counts characters, so a name in another script is as
// wide as a Latin one of as many letters.
TEST_F(DocumentTest, FixedMeasureCountsCharactersNotBytes) {
  const CardFont font = MakeCardFont("Arial", 12, 0);
  // The first letter of the first name is a two-byte sequence, yet both six-letter names measure
  // the same.
  EXPECT_EQ(metrics.TextWidth(font, "\xC5\x81ukasz"), metrics.TextWidth(font, "Lukasz"));
  EXPECT_EQ(metrics.TextWidth(font, "\xE7\x8E\x8B"), metrics.TextWidth(font, "W"));
}

// ---------------------------------------------------------------- new card and tags

TEST_F(DocumentTest, NewCardChoicesAndItems) {
  // Choice values the new card writes, in stored order, as entry number and choice text.
  const std::pair<int, int> choices[] = {
      {175, 1}, {176, 1}, {177, 1}, {179, 1}, {6, 1},   {36, 1},  {42, 3},  {72, 1},  {75, 5},
      {14, 1},  {17, 1},  {19, 2},  {21, 4},  {24, 1},  {26, 1},  {28, 2},  {30, 4},  {113, 1},
      {149, 1}, {91, 1},  {94, 1},  {96, 2},  {98, 4},  {102, 1}, {105, 1}, {107, 2}, {109, 4}};
  ASSERT_EQ(doc.Entries().size(), 27u);
  for (std::size_t i = 0; i < 27; ++i) {
    EXPECT_EQ(doc.Entries()[i].Number, choices[i].first);
    EXPECT_EQ(doc.Entries()[i].Text, std::to_string(choices[i].second));
  }
  // Item order of a new card. The geometry item 901 comes first.
  EXPECT_EQ(itemNumbers(), (std::vector<int>{901, 7, 1, 173, 15, 39, 36, 16, 45, 42, 18, 73, 72, 23, 76, 75}));
  EXPECT_EQ(doc.FindItem(901)->Text, "12,10,336,192");
  EXPECT_EQ(doc.FindItem(36)->Text, "Phone");
  EXPECT_EQ(doc.FindItem(42)->Text, "Fax");
  EXPECT_EQ(doc.FindItem(72)->Text, "E-mail");
  EXPECT_EQ(doc.FindItem(75)->Text, "Web Site");
  const TCardItem *tag = doc.FindItem(36);
  EXPECT_TRUE(tag->Hidden);
  EXPECT_EQ(tag->Font->Color, kSilver);
  // Tag 36 is aligned on the right: its right edge sits one tag height to the left of x 240.
  EXPECT_EQ(tag->Left, 240 - tag->Height - tag->Width);
  EXPECT_TRUE(doc.FindItem(39)->TagShown);
  EXPECT_EQ(doc.FindItem(7)->Font->Color, kTeal);
  EXPECT_EQ(doc.FindItem(1)->Font->Color, kRed);
  // The first name line sits 16 below the company line, which itself starts at 16.
  EXPECT_EQ(doc.FindItem(1)->Top, 16 + doc.FindItem(7)->Height + 16);
  EXPECT_EQ(doc.FindItem(15)->Top, doc.FindItem(39)->Top);
  // Item 16 sits one tag height below item 15, whose top matches the phone value 39.
  EXPECT_EQ(doc.FindItem(16)->Top, doc.FindItem(15)->Top + tag->Height);
  for (const auto &item : doc.Items()) {
    if (item->Number != 901) {
      EXPECT_TRUE(item->Placed) << item->Number;
    }
  }
  // NewCard writes the geometry text for the current units, here the units 2 size.
  doc.units = 2;
  doc.NewCard();
  EXPECT_EQ(doc.FindItem(901)->Text, "12,10,321,208");
}

TEST_F(DocumentTest, TagTextsOfChoices) {
  doc.SetEntry(36, "8");
  // The choice "8" gives "Customize..." because there is no custom label under -36. A negative
  // entry number holds the custom label of its box.
  EXPECT_EQ(doc.TagText(36), "Customize..."); // no custom label: only "n/a" is refused
  doc.SetEntry(-36, "Direct");
  EXPECT_EQ(doc.TagText(36), "Direct");
  doc.SetEntry(36, "3");
  EXPECT_EQ(doc.TagText(36), "Fax");
  doc.SetEntry(36, "10");
  // Choice 10 is "n/a". It and any non-numeric choice give no tag text.
  EXPECT_EQ(doc.TagText(36), ""); // "n/a" never becomes a tag
  doc.SetEntry(36, "x");
  EXPECT_EQ(doc.TagText(36), "");
  EXPECT_EQ(doc.TagText(17), "City, State, Zip Code");
  doc.SetEntry(174, "2");
  // The title box 174 maps 2 to "Mrs." and its "n/a" (5) to an empty text.
  EXPECT_EQ(doc.TagText(174), "Mrs.");
  doc.SetEntry(174, "5");
  EXPECT_EQ(doc.TagText(174), "");
}

TEST_F(DocumentTest, ChoiceListsOfBoxes) {
  std::vector<std::string> list;
  doc.SetEntry(-36, "Direct");
  // ChoiceList replaces the contents of list. A custom label from the negative entry is inserted
  // just before "Customize...".
  doc.ChoiceList(1, PageKind::Section, kSectionPhoneFax, kPageVivazova, list);
  EXPECT_EQ(list, (std::vector<std::string>{"Phone", "Main Phone", "Fax", "Cell Phone", "Pager", "Emergency",
                                            "Other Phone", "Direct", "Customize...", "n/a"}));
  doc.ChoiceList(1, PageKind::Name, 1, kPageMyName, list);
  EXPECT_EQ(list, (std::vector<std::string>{"Mr.", "Mrs.", "Ms.", "Other...", "n/a"}));
  doc.ChoiceList(2, PageKind::Name, 1, kPageMyName, list);
  EXPECT_EQ(list, (std::vector<std::string>{"First Name", "n/a"}));
  doc.ChoiceList(5, PageKind::Section, kSectionAddress1, kPagePersonal, list);
  EXPECT_EQ(list, (std::vector<std::string>{"Country", "Customize...", "n/a"}));
  doc.SetEntry(-100, "Atlantis");
  // The country list has 241 built-in names with "United States" at index 225. A custom name under
  // -100 is appended as the 242nd entry.
  doc.ChoiceList(6, PageKind::Section, kSectionAddress1, kPagePersonal, list);
  ASSERT_EQ(list.size(), 242u);
  EXPECT_EQ(list[225], "United States");
  EXPECT_EQ(list.back(), "Atlantis");
  doc.ChoiceList(1, PageKind::Company, 1, kPageVivazova, list);
  EXPECT_EQ(list.front(), "Company");
  doc.ChoiceList(2, PageKind::Company, 1, kPageVivazova, list);
  EXPECT_EQ(list.front(), "Division");
}

TEST_F(DocumentTest, ValueAndChoiceNumbersOfTheCurrentPage) {
  // Value and choice numbers depend on the page the navigation is on, so the step is set first.
  doc.Navigation().GoToStep(7); // Personal Address 2
  EXPECT_EQ(doc.ValueNumber(1, PageKind::Section), 103);
  EXPECT_EQ(doc.ValueNumber(2, PageKind::Section), 104);
  EXPECT_EQ(doc.ValueNumber(5, PageKind::Section), 110);
  EXPECT_EQ(doc.ValueNumber(6, PageKind::Section), 111);
  // Positions 6 and 7 map to the same value number 111 on this page.
  EXPECT_EQ(doc.ValueNumber(7, PageKind::Section), 111);
  EXPECT_EQ(doc.ValueNumber(7, PageKind::Name), 173);
  EXPECT_EQ(doc.ValueNumber(3, PageKind::Company), 11);
  EXPECT_EQ(doc.ChoiceNumber(2, PageKind::Section, kSectionAddress2, kPagePersonal), 105);
  EXPECT_EQ(doc.ChoiceNumber(5, PageKind::Section, kSectionAddress2, kPagePersonal), 191);
  EXPECT_EQ(doc.ChoiceNumber(6, PageKind::Section, kSectionAddress2, kPagePersonal), 111);
  EXPECT_EQ(doc.ChoiceNumber(7, PageKind::Section, kSectionPhoneFax, kPageVivazova), 180);
  EXPECT_EQ(doc.ChoiceNumber(1, PageKind::Section, kSectionEmailWeb, kPagePersonal), 149);
  // 0 means the position has no choice box.
  EXPECT_EQ(doc.ChoiceNumber(6, PageKind::Name, 1, 1), 0);
}

TEST_F(DocumentTest, AddressLabelsStoreTheCombinedTag) {
  // Any one of the three address labels is stored on item 17 as the joined label. Setting 19
  // changes 17 and creates no item 19. An empty 21 drops the last part.
  doc.SetItemText(17, "City");
  EXPECT_EQ(doc.FindItem(17)->Text, "City, State, Zip Code");
  doc.SetItemText(19, "Province");
  EXPECT_EQ(doc.FindItem(19), nullptr);
  EXPECT_EQ(doc.FindItem(17)->Text, "City, Province, Zip Code");
  doc.SetItemText(21, "");
  EXPECT_EQ(doc.FindItem(17)->Text, "City, State");
}

TEST_F(DocumentTest, RetitleKeepsTheRightEdge) {
  TCardItem *tag = doc.FindItem(36);
  // Gives the tag its measured width first, so its right edge is well defined before the retitle.
  tag->Width = doc.ItemTextWidth(*tag);
  const int right = tag->Left + tag->Width;
  doc.SetEntry(36, "4");
  EXPECT_TRUE(doc.RetitleTag(36, "Cell Phone"));
  tag = doc.FindItem(36);
  EXPECT_EQ(tag->Text, "Cell Phone");
  EXPECT_EQ(tag->Left + tag->Width, right);
  // RetitleTag returns false when the number has no tag item.
  EXPECT_FALSE(doc.RetitleTag(48, "Fax"));
}

TEST_F(DocumentTest, FollowTagRule) {
  // FollowTag returns true only when it changed the tag's hidden flag. A blank value hides the tag
  // and a non-blank one shows it.
  EXPECT_FALSE(doc.FollowTag(39)); // empty value, tag hidden already
  doc.SetItemText(39, "555 1234");
  EXPECT_TRUE(doc.FollowTag(39));
  EXPECT_FALSE(doc.FindItem(36)->Hidden);
  EXPECT_FALSE(doc.FollowTag(39));
  doc.SetItemText(39, "  ");
  EXPECT_TRUE(doc.FollowTag(39));
  EXPECT_TRUE(doc.FindItem(36)->Hidden);
  doc.SetItemText(15, "1 Main St"); // its tag 14 does not exist
  // Without a tag item there is nothing to follow.
  EXPECT_FALSE(doc.FollowTag(15));
  doc.SetItemText(39, "555");
  doc.SetItemTagShown(39, false);
  // With TagShown off the tag stays hidden whatever the value.
  EXPECT_FALSE(doc.FollowTag(39));
  EXPECT_TRUE(doc.FindItem(36)->Hidden);
}

TEST_F(DocumentTest, TemplateKeepsOnlyNonPersonalNumbers) {
  for (int n : {1, 5, 7, 15, 22, 39, 173, 187, 90, 104})
    EXPECT_FALSE(TUserInfo::TemplateKeeps(n)) << n;
  for (int n : {6, 14, 23, 36, -36, 174, 192, 291, 900, 907})
    EXPECT_TRUE(TUserInfo::TemplateKeeps(n)) << n;
}

TEST_F(DocumentTest, CountryText) {
  EXPECT_EQ(doc.CountryText(23), ""); // label box has no selection
  // With choice 1 in box 188 the country comes from the code in entry 23, here 910. With choice 2
  // it comes from the custom text under -23. A code the list lacks (7) gives an empty text.
  doc.SetEntry(188, "1");
  doc.SetEntry(23, "910");
  EXPECT_EQ(doc.CountryText(23), "United States");
  doc.SetEntry(-23, "Elbonia");
  doc.SetEntry(188, "2");
  EXPECT_EQ(doc.CountryText(23), "Elbonia");
  doc.SetEntry(188, "1");
  doc.SetEntry(23, "7");
  EXPECT_EQ(doc.CountryText(23), "");
}

// ---------------------------------------------------------------- ApplyTemplate

class ApplyTemplateTest : public DocumentTest {};

TEST_F(ApplyTemplateTest, NewCardAddsNoChoicePositionsAsTexts) {
  // After ApplyTemplate no item below 899 holds a bare decimal, so choice positions never appear
  // as card text. The title choice numbers 174-178 get no items.
  doc.ApplyTemplate();
  for (const auto &item : doc.Items()) {
    if (item->Number < 899) {
      int dummy = 0;
      EXPECT_FALSE(ParseDecimal(item->Text, dummy)) << item->Number << " reads " << item->Text;
    }
  }
  for (int n = 174; n <= 178; ++n)
    EXPECT_EQ(doc.FindItem(n), nullptr) << n;
}

// ApplyTemplate rebuilds item texts from entries. Name parts are joined with spaces, and city,
// state and zip are joined as "Boston, MA 02101". A tag is shown only when its value is non-empty.
TEST_F(ApplyTemplateTest, RefillsTextsFromTheUserEntries) {
  doc.SetEntry(1, "Mr.");
  doc.SetEntry(2, "John");
  doc.SetEntry(4, "Smith");
  doc.SetEntry(18, "Boston");
  doc.SetEntry(20, "MA");
  doc.SetEntry(22, "02101");
  doc.SetEntry(39, "555 1234");
  doc.SetEntry(7, "Acme");
  doc.SetEntry(195, "Best widgets");
  doc.FindItem(39)->Text = "old";
  doc.ApplyTemplate();
  EXPECT_EQ(doc.FindItem(1)->Text, "Mr. John Smith");
  EXPECT_EQ(doc.FindItem(18)->Text, "Boston, MA 02101");
  EXPECT_EQ(doc.FindItem(39)->Text, "555 1234");
  EXPECT_EQ(doc.FindItem(7)->Text, "Acme");
  EXPECT_EQ(doc.FindItem(36)->Text, "Phone");
  EXPECT_FALSE(doc.FindItem(36)->Hidden);
  EXPECT_TRUE(doc.FindItem(42)->Hidden); // fax value empty
  EXPECT_EQ(doc.FindItem(195)->Text, "Best widgets");
}

// Each address family's tag holds its three labels once, however it is
// (re)made: applying a template, or typing the first city line.
TEST_F(ApplyTemplateTest, CombinedAddressTagsAreJoinedOnce) {
  // Each address family as its tag number and its first city line number.
  const struct {
    int tag, city;
  } families[] = {{17, 18}, {26, 27}, {94, 95}, {105, 106}};
  for (const auto &f : families) {
    SCOPED_TRACE(f.tag);
    doc.SetEntry(f.city, "Boston");
    doc.SetItemText(f.city, "Boston");
    doc.SetItemTagShown(f.city, true);
    doc.SetItemText(f.tag, "City");
    ASSERT_EQ(doc.FindItem(f.tag)->Text, "City, State, Zip Code");
    doc.ApplyTemplate();
    EXPECT_EQ(doc.FindItem(f.tag)->Text, "City, State, Zip Code");
    doc.StoreTagText(f.tag);
    EXPECT_EQ(doc.FindItem(f.tag)->Text, "City, State, Zip Code");
  }
  doc.RemoveItem(17);
  doc.RemoveItem(18);
  // Typing into a city line whose tag was removed makes the tag again with the joined label.
  TypeLine(doc, 18, "Boston", true);
  ASSERT_TRUE(doc.FindItem(17));
  EXPECT_EQ(doc.FindItem(17)->Text, "City, State, Zip Code");
}

TEST_F(ApplyTemplateTest, CountryItemShowsTheCountryNotItsCode) {
  // Box 188 is left blank and its tag shown, so the template decides its text and visibility.
  doc.SetItemText(188, "");
  doc.SetItemTagShown(23, true);
  doc.SetEntry(188, "1");
  doc.SetEntry(23, "910");
  doc.ApplyTemplate();
  EXPECT_EQ(doc.FindItem(23)->Text, "United States");
  EXPECT_EQ(doc.FindItem(188)->Text, "Country");
  EXPECT_FALSE(doc.FindItem(188)->Hidden);

  // With the "n/a" choice the country item takes the empty free text, and tag 188 is hidden.
  doc.SetEntry(188, "3"); // "n/a": the country is the (empty) free text
  doc.ApplyTemplate();
  EXPECT_EQ(doc.FindItem(23)->Text, "");
  EXPECT_TRUE(doc.FindItem(188)->Hidden);
}

TEST_F(ApplyTemplateTest, SizeModes) {
  doc.ClearItems();
  // Geometry comes from the size mode in item 902. With no 902 the unit default applies, ignoring
  // both the 901 text and the geometry passed in. 1603 (spaces allowed) keeps the 901 text. 1601
  // takes the passed geometry. 1602 gives the unit default.
  doc.SetItemText(901, "0,0,500,300");
  doc.ApplyTemplate(CardGeometry{1, 2, 3, 4}); // no size mode item: unit default
  EXPECT_EQ(doc.Geometry(), (CardGeometry{12, 10, 336, 192}));
  doc.SetItemText(901, "0,0,500,300");
  doc.SetItemText(902, " 1603 ");
  doc.ApplyTemplate(CardGeometry{1, 2, 3, 4});
  EXPECT_EQ(doc.Geometry(), (CardGeometry{0, 0, 500, 300}));
  doc.SetItemText(902, "1601");
  doc.ApplyTemplate(CardGeometry{1, 2, 3, 4});
  EXPECT_EQ(doc.Geometry(), (CardGeometry{1, 2, 3, 4}));
  doc.units = 2;
  doc.SetItemText(902, "1602");
  doc.ApplyTemplate();
  EXPECT_EQ(doc.Geometry(), (CardGeometry{12, 10, 321, 208}));
}

TEST_F(ApplyTemplateTest, CardOptions) {
  // Without items 904 and 905 all four click permissions are on and links highlight in red.
  doc.ApplyCardOptions();
  EXPECT_EQ(doc.clickPermissions, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(doc.linkHighlightColor, kRed);
  doc.SetItemText(905, "clks");
  // The four geometry fields of item 905 are read as the four permissions in order. Here 1 turns a
  // permission off, while 0 and 2 leave it on.
  TCardItem *options = doc.FindItem(905);
  options->Left = 1;
  options->Top = 0;
  options->Width = 1;
  options->Height = 2;
  doc.SetItemText(904, "hclr");
  // The highlight colour is the KeyColor of item 904.
  doc.FindItem(904)->KeyColor = 0x00FF00;
  doc.ApplyCardOptions();
  EXPECT_EQ(doc.clickPermissions, (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(doc.linkHighlightColor, 0x00FF00u);
}

} // namespace
