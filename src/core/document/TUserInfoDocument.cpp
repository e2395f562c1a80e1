// Whole-document operations: a new card, clearing, templates and card options.
#include "core/document/TUserInfo.h"

#include <algorithm>

namespace kelvo {

namespace {

// The labels a new card starts with: choice number and the position chosen.
constexpr std::pair<int, int> kDefaultChoices[] = {
    {175, 1}, {176, 1}, {177, 1}, {179, 1}, {6, 1},   {36, 1},  {42, 3},  {72, 1},  {75, 5},
    {14, 1},  {17, 1},  {19, 2},  {21, 4},  {24, 1},  {26, 1},  {28, 2},  {30, 4},  {113, 1},
    {149, 1}, {91, 1},  {94, 1},  {96, 2},  {98, 4},  {102, 1}, {105, 1}, {107, 2}, {109, 4},
};

// The rows of a new card below the heading: left item, right item and the
// right item's tag.
struct NewCardRow {
  int left;
  int right;
  int tag;
};
constexpr NewCardRow kNewCardRows[] = {{15, 39, 36}, {16, 45, 42}, {18, 73, 72}, {23, 76, 75}};

// The value numbers a template leaves out: every personal datum.
constexpr int kTemplateDrops[] = {
    1,   2,   3,   4,   5,   7,   9,   11,  13,  15,  16,  18,  20,  22,  25,  27,  29,  31,  39,
    45,  51,  57,  63,  69,  73,  76,  79,  82,  85,  88,  90,  92,  93,  95,  97,  99,  103, 104,
    106, 108, 110, 116, 122, 128, 134, 140, 146, 150, 153, 156, 159, 162, 165, 173, 181, 183, 185, 187,
};

// Parts of composed lines: their text reaches the card through the line they belong to.
constexpr int kComposedParts[] = {2, 3, 4, 5, 20, 22, 29, 31, 97, 99, 108, 110};
constexpr int kCityItems[] = {18, 27, 95, 106};

constexpr int kSizeModeVariable = 1601;
constexpr int kSizeModeUserUnits = 1602;

template <std::size_t N> bool contains(const int (&table)[N], int n) {
  return std::find(std::begin(table), std::end(table), n) != std::end(table);
}

} // namespace

bool TUserInfo::TemplateKeeps(std::int32_t number) { return !contains(kTemplateDrops, number); }

void TUserInfo::ClearDocument(bool withProfile) {
  entries_.Clear();
  items_.clear();
  // What the editor showed belongs to the design that is gone.
  shownCard_.reset();
  if (withProfile)
    profile_.Clear();
}

void TUserInfo::ClearItems() { items_.clear(); }

void TUserInfo::NewCard() {
  ClearDocument(false);
  for (const auto &[choice, position] : kDefaultChoices)
    SetEntry(choice, std::to_string(position));
  SetGeometry(DefaultGeometry());

  auto place = [&](int number, const std::string &text, int left, int top) {
    SetItemText(number, text);
    SetItemPos(number, left, top);
  };
  place(7, "", 100, 16);
  int y = 16 + MeasureItem(7, kTeal, kStyleBold, 16) + 16;
  place(1, "", 100, y);
  y += MeasureItem(1, kRed, kStyleBold, 10);
  place(173, "", 100, y);
  y += MeasureItem(173, kBlack, 0, 10) + 16;

  for (const auto &row : kNewCardRows) {
    place(row.left, "", 10, y);
    MeasureItem(row.left, kBlack, 0, 8);
    place(row.right, "", 240, y);
    MeasureItem(row.right, kBlack, 0, 8);
    SetItemTagShown(row.right, true);
    StoreTagText(row.tag);
    const int tagHeight = MeasureItem(row.tag, kSilver, kStyleBold, 8);
    const TCardItem *tag = FindItem(row.tag);
    SetItemPos(row.tag, 240 - tagHeight - tag->Width, y);
    SetItemHidden(row.tag, true);
    y += tagHeight;
  }
}

void TUserInfo::ApplyTemplate(std::optional<CardGeometry> shownCard) {
  // 1. card size
  int sizeMode = kSizeModeUserUnits;
  if (const TCardItem *mode = FindItem(kSizeModeItem)) {
    int v = 0;
    if (ParseDecimal(mode->Text, v, true))
      sizeMode = v;
  }
  if (sizeMode == kSizeModeVariable) {
    if (!shownCard)
      shownCard = shownCard_;
    SetGeometry(shownCard ? *shownCard : Geometry());
  } else if (sizeMode == kSizeModeUserUnits) {
    SetGeometry(DefaultGeometry());
  }

  // 2. every text of the entry lines and notes is emptied (stored as is: an
  // emptied city label must not pick up the other two labels)
  for (auto &item : items_)
    if (item->Number >= 1 && item->Number <= 898 && !item->Text.empty())
      item->Text.clear();

  // 3. refill from the user's entries
  auto store = [&](int n, const std::string &text) {
    if (!text.empty())
      SetItemText(n, text);
  };
  for (int n = 1; n <= kLastNoteItem; ++n) {
    if (contains(kComposedParts, n))
      continue;
    if (n == 1 || contains(kCityItems, n) || IsCountryValue(n)) {
      store(n, ComposedCardText(n));
      continue;
    }
    if (const int v = ValueOfTag(n)) {
      const TCardItem *value = FindItem(v);
      if (value && value->TagShown) {
        if (!TagText(n).empty())
          StoreTagText(n);
        // The tag follows what its value item shows: the composed city line
        // or country, not the raw entry (a country entry holds a code).
        SetItemHidden(n, Trim(ComposedCardText(v)).empty());
      }
      continue;
    }
    // A choice without a tag (the name lines) holds a position, not a text.
    if (IsChoiceNumber(n))
      continue;
    store(n, GetEntry(n));
  }
}

void TUserInfo::ApplyCardOptions() {
  clickPermissions = {true, true, true, true};
  if (const TCardItem *options = FindItem(kLinkOptionsItem)) {
    const std::int32_t fields[4] = {options->Left, options->Top, options->Width, options->Height};
    for (int i = 0; i < 4; ++i)
      if (fields[i] == 1)
        clickPermissions[static_cast<std::size_t>(i)] = false;
  }
  const TCardItem *highlight = FindItem(kLinkHighlightItem);
  linkHighlightColor = highlight ? static_cast<std::uint32_t>(highlight->KeyColor) : kRed;
}

} // namespace kelvo
