#pragma once
// The rules the entry pages apply to the document: what a choice box's
// position means, the pick lines of the name page, the typing path that
// stores a line and builds its card item (and, on line-list pages, its tag),
// the country row of an address, and restoring an erased item.

#include "core/document/EntryNumbering.h"

#include <string>
#include <vector>

namespace kelvo {

class TUserInfo;

// Pixels between a new tag's right edge and its value, and the left edge a
// tag is pushed to when it would leave the card.
inline constexpr int kTagGap = 6;
inline constexpr int kTagMinLeft = 4;

// True for the lists that end in the custom label, "Customize..." and "n/a".
bool OffersCustomize(ChoiceListKind kind);
// The title and suffix lines of the name page.
bool IsPickLine(ChoiceListKind kind);

// Positions within a choice list of `count` entries (-1 = none).
int CustomizePosition(ChoiceListKind kind, int count);
int NotApplicablePosition(ChoiceListKind kind, int count);
// The custom label's position when the list shows one (count - 3), else -1.
int CustomLabelPosition(const TUserInfo &doc, const EntryLine &line, int count);
// The position a box shows for its stored choice: stored - 1 when that lies
// in the list, else -1 (no selection).
int StoredPosition(const TUserInfo &doc, int choiceNumber, int count);

// What a pick line does for a chosen position (-1 = none).
struct PickOutcome {
  bool setsText = false; // false: the line keeps its text (stored text on a reopened page)
  std::string text;
  bool visible = false;
};
// `userAction` false: the page is being built; the line then keeps its
// stored text and only its visibility follows the stored choice.
PickOutcome PickLineRule(const std::vector<std::string> &list, int position, bool userAction);

// The result of storing a typed line.
struct TypedLine {
  int cardItem = 0;
  int tagItem = 0;       // 0: the line has no tag
  bool tagCreated = false; // the tag item was created or retitled and shown
  bool tagFollowed = false; // the follow-tag rule changed the tag
};
// Stores `text` under `entryNumber` (negative for a free-text country),
// composes the card text and stores it into the line's card item. A card item
// that did not exist is created; with `createsTags` (line-list pages) its tag
// is then created or retitled, shown, and placed in front of the value when
// new. Last the follow-tag rule runs.
TypedLine TypeLine(TUserInfo &doc, int entryNumber, const std::string &text, bool createsTags);
// Places a tag just created for a value item that was created with it: the
// tag's right edge 6 pixels left of the value; when that would leave the card
// on the left, the tag goes to 4 and the value moves right to keep the gap.
void PlaceNewTag(TUserInfo &doc, int valueItem, int tagItem);

// The country row of an address (countryValue 23, 32, 100 or 111).
// The list position to show: the stored code's row, the free-text entry for
// its code, the default country when nothing (or 0) is stored and
// `applyDefault` is set; -1 for none.
int CountryListPosition(const TUserInfo &doc, int countryValue, bool applyDefault);
// The user chose list position `index`: stores its code (or the free-text
// marker) and gives the country card item the chosen text.
void ChooseCountry(TUserInfo &doc, int countryValue, int index);

// The lock button: shows an erased item again and lets its tag follow.
// False when the item does not exist or is not hidden.
bool RestoreItem(TUserInfo &doc, int cardItem);

} // namespace kelvo
