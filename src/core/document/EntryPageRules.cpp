/*
 * Translates choice-box positions into meanings for the entry pages and applies typed lines,
 * chosen countries and restored items to a TUserInfo document. The position helpers count back
 * from the end of a list of `count` entries: "n/a" is last, "Customize..." is second to last, and
 * a custom label is third to last. TypeLine stores the entry before it composes the card text. It
 * creates a tag only for a card item that did not exist before. TypeLine, ChooseCountry and
 * RestoreItem all finish with FollowTag, so tag visibility keeps up with the value.
 */
#include "core/document/EntryPageRules.h"

#include "core/document/EntryStore.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"

#include <cstdlib>

namespace kelvo {

bool OffersCustomize(ChoiceListKind kind) {
  switch (kind) {
  case ChoiceListKind::Company1:
  case ChoiceListKind::Company2to4:
  case ChoiceListKind::ProfessionalTitle:
  case ChoiceListKind::Street:
  case ChoiceListKind::CityStateZip:
  case ChoiceListKind::CountryLabel:
  case ChoiceListKind::Phone:
  case ChoiceListKind::Email:
    return true;
  default:
    return false;
  }
}

bool IsPickLine(ChoiceListKind kind) { return kind == ChoiceListKind::NameTitle || kind == ChoiceListKind::NameSuffix; }

// With count 5, "Customize..." sits at 3; kinds without it, or lists shorter than 2, give -1.
int CustomizePosition(ChoiceListKind kind, int count) {
  return OffersCustomize(kind) && count >= 2 ? count - 2 : -1;
}

// None and CountryList lists have no "n/a" entry; for the others it is the last entry, e.g. count
// 4 gives 3.
int NotApplicablePosition(ChoiceListKind kind, int count) {
  if (kind == ChoiceListKind::None || kind == ChoiceListKind::CountryList || count < 1)
    return -1;
  return count - 1;
}

// The custom label exists only while the free text stored under the negated choice number is
// non-empty; e.g. count 6 gives 3.
int CustomLabelPosition(const TUserInfo &doc, const EntryLine &line, int count) {
  if (!OffersCustomize(line.list) || count < 3 || doc.GetEntry(-line.choice).empty())
    return -1;
  return count - 3;
}

// Stored choices count from 1, so 0 or a non-numeric entry gives -1; doing the subtraction in long
// long keeps the lowest int from overflowing.
int StoredPosition(const TUserInfo &doc, int choiceNumber, int count) {
  const long long p = static_cast<long long>(doc.GetEntryInt(choiceNumber)) - 1;
  return p >= 0 && p < count ? static_cast<int>(p) : -1;
}

PickOutcome PickLineRule(const std::vector<std::string> &list, int position, bool userAction) {
  PickOutcome out;
  const int count = static_cast<int>(list.size());
  const int notApplicable = count - 1;
  const int other = count - 2; // "Other..." stands right before "n/a"
  // With 5 entries, positions 0..3 show the line, while 4 ("n/a") and -1 hide it.
  out.visible = position >= 0 && position < notApplicable;
  if (!userAction)
    return out; // a reopened page shows what is stored, whatever was typed after "Other..."
  out.setsText = true;
  // Only positions before "Other..." copy a list label; choosing "Other..." (count - 2) or "n/a"
  // sets an empty text.
  if (position >= 0 && position < other)
    out.text = list[static_cast<std::size_t>(position)];
  return out;
}

void PlaceNewTag(TUserInfo &doc, int valueItem, int tagItem) {
  TCardItem *value = doc.FindItem(valueItem);
  TCardItem *tag = doc.FindItem(tagItem);
  if (!value || !tag)
    return;
  // The width comes from the tag's current text and font, so it must be measured after
  // StoreTagText and the style copy.
  tag->Width = doc.ItemTextWidth(*tag);
  // Example: value Left 50, Height 12 and tag width 40 give 50 - 12 - 40 - 6 = -8.
  const int left = value->Left - value->Height - tag->Width - kTagGap;
  const int top = value->Top;
  // With left -8, the tag goes to 4 and the value moves to 50 + 8 + 4 = 62, which keeps the
  // 6-pixel gap to the tag's right edge at 44.
  if (left < 0) {
    doc.SetItemPos(tagItem, kTagMinLeft, top);
    doc.SetItemPos(valueItem, value->Left - left + kTagMinLeft, value->Top);
  } else {
    doc.SetItemPos(tagItem, left, top);
  }
}

TypedLine TypeLine(TUserInfo &doc, int entryNumber, const std::string &text, bool createsTags) {
  TypedLine out;
  // The entry is stored first because ComposedCardText reads the entries; abs maps a negative
  // free-text country number onto its card item.
  doc.SetEntry(entryNumber, text);
  const int value = std::abs(entryNumber);
  out.cardItem = CardItemOf(value);
  const std::string composed = doc.ComposedCardText(out.cardItem);
  // Existence is checked before SetItemText creates the item, so only a newly created card item
  // gets a tag.
  const bool existed = doc.FindItem(out.cardItem) != nullptr;
  doc.SetItemText(out.cardItem, composed);
  out.tagItem = TagItemOf(out.cardItem);
  if (!existed && createsTags && out.tagItem != 0) {
    doc.SetItemTagShown(out.cardItem, true);
    const bool tagExisted = doc.FindItem(out.tagItem) != nullptr;
    doc.StoreTagText(out.tagItem);
    doc.SetItemHidden(out.tagItem, false);
    // An existing tag is retitled and unhidden but keeps its own font, brush and position.
    if (!tagExisted) {
      const TCardItem *v = doc.FindItem(out.cardItem);
      if (v->Font)
        doc.SetItemFont(out.tagItem, *v->Font, true);
      if (v->Brush)
        doc.SetItemBrush(out.tagItem, *v->Brush, true);
      PlaceNewTag(doc, out.cardItem, out.tagItem);
    }
    out.tagCreated = true;
  }
  out.tagFollowed = doc.FollowTag(out.cardItem);
  return out;
}

namespace {
// True only when the stored code is the free-text marker and the free text under the negated
// number is non-empty.
bool listChoseFreeText(const TUserInfo &doc, int countryValue) {
  return doc.GetEntryInt(countryValue) == kFreeTextCountryCode && !doc.GetEntry(-countryValue).empty();
}
} // namespace

// The free-text row lies just past the last country, at CountryCount(); a stored code of 0 (absent
// or not a number) means no position unless applyDefault is set.
int CountryListPosition(const TUserInfo &doc, int countryValue, bool applyDefault) {
  const TLang &lang = doc.Lang();
  if (listChoseFreeText(doc, countryValue))
    return lang.CountryCount();
  const int code = doc.GetEntryInt(countryValue);
  if (code == 0)
    return applyDefault ? lang.DefaultCountryIndex() : -1;
  return lang.CountryIndex(code);
}

void ChooseCountry(TUserInfo &doc, int countryValue, int index) {
  const TLang &lang = doc.Lang();
  // An index equal to CountryCount() is accepted only while free text exists; any other
  // out-of-range index returns before anything changes.
  if (index >= 0 && index < lang.CountryCount())
    doc.SetEntry(countryValue, lang.CountryCode(index));
  else if (index == lang.CountryCount() && !doc.GetEntry(-countryValue).empty())
    doc.SetEntry(countryValue, std::to_string(kFreeTextCountryCode));
  else
    return;
  doc.SetItemText(countryValue, doc.CountryText(countryValue));
  doc.FollowTag(countryValue);
}

bool RestoreItem(TUserInfo &doc, int cardItem) {
  TCardItem *item = doc.FindItem(cardItem);
  // Only an existing hidden item is shown again; FollowTag then lets its tag reappear.
  if (!item || !item->Hidden)
    return false;
  doc.SetItemHidden(cardItem, false);
  doc.FollowTag(cardItem);
  return true;
}

} // namespace kelvo
