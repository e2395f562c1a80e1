// The numbering side of the document: choice lists, tag texts and the card
// texts composed from the entries.
#include "core/document/TUserInfo.h"

#include "core/document/EntryNumbering.h"
#include "core/text/TLang.h"

#include <cstdint>

namespace kelvo {

namespace {

constexpr int kTextNotApplicable = 1;
constexpr int kTextCustomize = 111;

struct FixedList {
  ChoiceListKind kind;
  std::initializer_list<const char *> entries;
  bool custom; // offers the custom label and "Customize..." before "n/a"
};

// The fixed entries of every choice list. Pick lines and the name parts end
// in "n/a" themselves and offer no custom label.
const FixedList kFixedLists[] = {
    {ChoiceListKind::Company1, {"Company", "Organization", "Agency", "Vivazova", "Firm"}, true},
    {ChoiceListKind::Company2to4, {"Division", "Department", "Mail Stop", "Suite"}, true},
    {ChoiceListKind::NameTitle, {"Mr.", "Mrs.", "Ms.", "Other..."}, false},
    {ChoiceListKind::FirstName, {"First Name"}, false},
    {ChoiceListKind::MiddleName, {"Middle Name"}, false},
    {ChoiceListKind::LastName, {"Last Name"}, false},
    {ChoiceListKind::NameSuffix, {"Sr.", "Jr.", "II", "III", "Other..."}, false},
    {ChoiceListKind::ProfessionalTitle, {"Professional Title", "Corporate Title", "Job Title"}, true},
    {ChoiceListKind::Street, {"Street Address", "Mailing Address", "Billing Address"}, true},
    {ChoiceListKind::CityStateZip, {"City", "State", "Province", "Zip Code", "Postal Code"}, true},
    {ChoiceListKind::CountryLabel, {"Country"}, true},
    {ChoiceListKind::Phone, {"Phone", "Main Phone", "Fax", "Cell Phone", "Pager", "Emergency", "Other Phone"}, true},
    {ChoiceListKind::Email, {"E-mail", "General E-mail", "Other E-mail", "Emergency E-mail", "Web Site", "Web Page"},
     true},
};

} // namespace

// Loads the text from lang_ on first use and keeps it in the member the caller passes, which is
// written from a const method; an empty result counts as not yet loaded, so it is fetched again on
// the next call.
const std::string &TUserInfo::cachedText(int number, std::string &cache) const {
  if (cache.empty())
    cache = lang_.GetText(number);
  return cache;
}

// Country lists give every country name, then the free text stored under the negated value number
// if it is non-empty, with no "n/a". Other kinds copy the first matching row of kFixedLists. Lists
// that offer a custom label then add the custom label stored under the negated choice number and
// "Customize...". Every fixed list ends in "n/a". For example, Street with the custom label "Home"
// gives Street Address, Mailing Address, Billing Address, Home, Customize..., n/a.
std::vector<std::string> TUserInfo::ChoiceListOf(const EntryLine &line) const {
  std::vector<std::string> list;
  if (line.list == ChoiceListKind::None)
    return list;
  if (line.list == ChoiceListKind::CountryList) {
    for (int i = 0; i < lang_.CountryCount(); ++i)
      list.push_back(lang_.CountryName(i));
    const std::string freeText = GetEntry(-line.value);
    if (!freeText.empty())
      list.push_back(freeText);
    return list;
  }
  for (const auto &fixed : kFixedLists) {
    if (fixed.kind != line.list)
      continue;
    for (const char *e : fixed.entries)
      list.emplace_back(e);
    if (fixed.custom) {
      const std::string custom = GetEntry(-line.choice);
      if (!custom.empty())
        list.push_back(custom);
      list.push_back(cachedText(kTextCustomize, customizeText_));
    }
    list.push_back(cachedText(kTextNotApplicable, notApplicableText_));
    break;
  }
  return list;
}

// Looks the line up in the navigation's current section and top page; 0 means no group or no such
// line.
int TUserInfo::ValueNumber(int line, PageKind kind) const {
  LineGroup group;
  if (!GroupOf(kind, navigation_.CurrentSection(), navigation_.TopPage(), group))
    return 0;
  const EntryLine *row = LineOf(group, line);
  return row ? row->value : 0;
}

int TUserInfo::ChoiceNumber(int box, PageKind kind, int section, int page) const {
  LineGroup group;
  if (!GroupOf(kind, section, page, group))
    return 0;
  const EntryLine *row = BoxOf(group, box);
  return row ? row->choice : 0;
}

// Cleared first, so the caller gets an empty list whenever the group or box is not found.
void TUserInfo::ChoiceList(int box, PageKind kind, int section, int page, std::vector<std::string> &list) const {
  list.clear();
  LineGroup group;
  if (!GroupOf(kind, section, page, group))
    return;
  if (const EntryLine *row = BoxOf(group, box))
    list = ChoiceListOf(*row);
}

// The entry holds a 1-based position, and the last list entry never yields text. For example,
// Company1 without a custom label has 7 entries: entry 2 gives index 1, "Organization", while
// entry 7 gives index 6, which is not below 6, so the result is empty ("n/a"). A position of 0
// gives -1, which is also empty. Widening to long long before subtracting keeps the smallest int
// from overflowing.
std::string TUserInfo::LabelText(int choiceNumber) const {
  const EntryLine *row = LineOfChoice(choiceNumber);
  if (!row)
    return {};
  const std::vector<std::string> list = ChoiceListOf(*row);
  const long long index = static_cast<long long>(GetEntryInt(choiceNumber)) - 1;
  if (index >= 0 && index < static_cast<long long>(list.size()) - 1)
    return list[static_cast<std::size_t>(index)];
  return {};
}

// A combined address tag joins the labels of three choices two numbers apart: choiceNumber, +2 and
// +4.
std::string TUserInfo::TagText(int choiceNumber) const {
  if (IsCombinedAddressTag(choiceNumber))
    return ComposeAddressTag(LabelText(choiceNumber), LabelText(choiceNumber + 2), LabelText(choiceNumber + 4));
  return LabelText(choiceNumber);
}

TCardItem *TUserInfo::StoreTagText(int tagItem) { return SetItemText(tagItem, LabelText(tagItem)); }

// Replaces one of the family's three labels with `text`, at slot (number - city) / 2, so number =
// city + 4 fills slot 2. A number outside any family returns `text` unchanged.
std::string TUserInfo::CombinedTagText(int number, const std::string &text) const {
  const int city = AddressTagFamily(number);
  if (!city)
    return text;
  std::string labels[3] = {LabelText(city), LabelText(city + 2), LabelText(city + 4)};
  labels[(number - city) / 2] = text;
  return ComposeAddressTag(labels[0], labels[1], labels[2]);
}

// Unless the country label's choice is position 1, the raw free text is shown untrimmed. At
// position 1 the value holds a country code, which is either the free-text code or an index into
// lang_'s country names.
std::string TUserInfo::CountryText(int countryValue) const {
  const int label = TagItemOf(countryValue);
  if (GetEntryInt(label) != 1)
    return GetEntry(-countryValue);
  // The country list's own free-text entry shows the typed country.
  if (GetEntryInt(countryValue) == kFreeTextCountryCode)
    return TrimRight(GetEntry(-countryValue));
  return TrimRight(lang_.CountryName(lang_.CountryIndex(GetEntryInt(countryValue))));
}

// Item 1 joins entries 1..5 into the full name. A city item joins itself with the entries two and
// four numbers above it, for example 18, 20 and 22.
std::string TUserInfo::ComposedCardText(int cardItem) const {
  if (cardItem == 1)
    return ComposeFullName(GetEntry(1), GetEntry(2), GetEntry(3), GetEntry(4), GetEntry(5));
  if (cardItem == 18 || cardItem == 27 || cardItem == 95 || cardItem == 106)
    return ComposeCityLine(GetEntry(cardItem), GetEntry(cardItem + 2), GetEntry(cardItem + 4));
  if (IsCountryValue(cardItem))
    return CountryText(cardItem);
  return GetEntry(cardItem);
}

// Keeps the tag's right edge in place. The old width comes from the item at the folded number, the
// text is set and remeasured, and Left shifts by the width change. For example, Left 200, old
// width 40 and new width 60 give Left 180, clamped to the int32 range.
bool TUserInfo::RetitleTag(std::int32_t number, const std::string &text) {
  const int m = FoldItemNumber(number);
  TCardItem *item = FindItem(m);
  if (!item)
    return false;
  const int w0 = item->Width;
  item = SetItemText(number, text);
  item->Width = ItemTextWidth(*item);
  const long long left = static_cast<long long>(item->Left) + w0 - item->Width;
  item->Left = static_cast<std::int32_t>(left > INT32_MAX ? INT32_MAX : (left < INT32_MIN ? INT32_MIN : left));
  return true;
}

// Returns whether the tag's Hidden flag changed. A missing or blank value hides the tag. A tag is
// shown again only when its value shows its tag and is not hidden. A value with text never hides
// its tag.
bool TUserInfo::FollowTag(std::int32_t valueItem) {
  const int t = TagItemOf(valueItem);
  if (t == 0)
    return false;
  TCardItem *tag = FindItem(t);
  if (!tag)
    return false;
  const TCardItem *value = FindItem(valueItem);
  if (!value || Trim(value->Text).empty()) {
    const bool changed = !tag->Hidden;
    tag->Hidden = true;
    return changed;
  }
  if (value->TagShown && !value->Hidden && tag->Hidden) {
    tag->Hidden = false;
    return true;
  }
  return false;
}

} // namespace kelvo
