#include "core/document/EntryNumbering.h"

#include "core/document/EntryStore.h"

#include <array>

namespace kelvo {

namespace {

using G = LineGroup;
using L = ChoiceListKind;

// Every entry line. Address rows: lines 1-5 as typed, line 6 the free-text
// country (whose row also carries the country label box), line 7 the country
// list. Lines 3-5 of an address share the card item numbered like the city
// value; their tags are their own choice numbers, folded into the city
// label's item when stored.
constexpr EntryLine kLines[] = {
    // name page
    {G::Name, 1, 1, 174, 1, 1, 0, L::NameTitle},
    {G::Name, 2, 2, 175, 2, 1, 0, L::FirstName},
    {G::Name, 3, 3, 176, 3, 1, 0, L::MiddleName},
    {G::Name, 4, 4, 177, 4, 1, 0, L::LastName},
    {G::Name, 5, 5, 178, 5, 1, 0, L::NameSuffix},
    {G::Name, 7, 7, 179, 173, 173, 179, L::ProfessionalTitle},
    // company lines
    {G::Company, 1, 1, 6, 7, 7, 6, L::Company1},
    {G::Company, 2, 2, 8, 9, 9, 8, L::Company2to4},
    {G::Company, 3, 3, 10, 11, 11, 10, L::Company2to4},
    {G::Company, 4, 4, 12, 13, 13, 12, L::Company2to4},
    // Vivazova Address 1
    {G::BizAddress1, 1, 1, 14, 15, 15, 14, L::Street},
    {G::BizAddress1, 2, 0, 0, 16, 16, 0, L::None},
    {G::BizAddress1, 3, 2, 17, 18, 18, 17, L::CityStateZip},
    {G::BizAddress1, 4, 3, 19, 20, 18, 19, L::CityStateZip},
    {G::BizAddress1, 5, 4, 21, 22, 18, 21, L::CityStateZip},
    {G::BizAddress1, 6, 5, 188, 23, 23, 188, L::CountryLabel},
    {G::BizAddress1, 7, 6, 23, 23, 23, 188, L::CountryList},
    // Vivazova Address 2
    {G::BizAddress2, 1, 1, 24, 25, 25, 24, L::Street},
    {G::BizAddress2, 2, 0, 0, 90, 90, 0, L::None},
    {G::BizAddress2, 3, 2, 26, 27, 27, 26, L::CityStateZip},
    {G::BizAddress2, 4, 3, 28, 29, 27, 28, L::CityStateZip},
    {G::BizAddress2, 5, 4, 30, 31, 27, 30, L::CityStateZip},
    {G::BizAddress2, 6, 5, 189, 32, 32, 189, L::CountryLabel},
    {G::BizAddress2, 7, 6, 32, 32, 32, 189, L::CountryList},
    // Vivazova Phone/Fax
    {G::BizPhone, 1, 1, 36, 39, 39, 36, L::Phone},
    {G::BizPhone, 2, 2, 42, 45, 45, 42, L::Phone},
    {G::BizPhone, 3, 3, 48, 51, 51, 48, L::Phone},
    {G::BizPhone, 4, 4, 54, 57, 57, 54, L::Phone},
    {G::BizPhone, 5, 5, 60, 63, 63, 60, L::Phone},
    {G::BizPhone, 6, 6, 66, 69, 69, 66, L::Phone},
    {G::BizPhone, 7, 7, 180, 181, 181, 180, L::Phone},
    // Vivazova E-mail/Web
    {G::BizMail, 1, 1, 72, 73, 73, 72, L::Email},
    {G::BizMail, 2, 2, 75, 76, 76, 75, L::Email},
    {G::BizMail, 3, 3, 78, 79, 79, 78, L::Email},
    {G::BizMail, 4, 4, 81, 82, 82, 81, L::Email},
    {G::BizMail, 5, 5, 84, 85, 85, 84, L::Email},
    {G::BizMail, 6, 6, 87, 88, 88, 87, L::Email},
    {G::BizMail, 7, 7, 182, 183, 183, 182, L::Email},
    // Personal Address 1
    {G::PersAddress1, 1, 1, 91, 92, 92, 91, L::Street},
    {G::PersAddress1, 2, 0, 0, 93, 93, 0, L::None},
    {G::PersAddress1, 3, 2, 94, 95, 95, 94, L::CityStateZip},
    {G::PersAddress1, 4, 3, 96, 97, 95, 96, L::CityStateZip},
    {G::PersAddress1, 5, 4, 98, 99, 95, 98, L::CityStateZip},
    {G::PersAddress1, 6, 5, 190, 100, 100, 190, L::CountryLabel},
    {G::PersAddress1, 7, 6, 100, 100, 100, 190, L::CountryList},
    // Personal Address 2
    {G::PersAddress2, 1, 1, 102, 103, 103, 102, L::Street},
    {G::PersAddress2, 2, 0, 0, 104, 104, 0, L::None},
    {G::PersAddress2, 3, 2, 105, 106, 106, 105, L::CityStateZip},
    {G::PersAddress2, 4, 3, 107, 108, 106, 107, L::CityStateZip},
    {G::PersAddress2, 5, 4, 109, 110, 106, 109, L::CityStateZip},
    {G::PersAddress2, 6, 5, 191, 111, 111, 191, L::CountryLabel},
    {G::PersAddress2, 7, 6, 111, 111, 111, 191, L::CountryList},
    // Personal Phone/Fax
    {G::PersPhone, 1, 1, 113, 116, 116, 113, L::Phone},
    {G::PersPhone, 2, 2, 119, 122, 122, 119, L::Phone},
    {G::PersPhone, 3, 3, 125, 128, 128, 125, L::Phone},
    {G::PersPhone, 4, 4, 131, 134, 134, 131, L::Phone},
    {G::PersPhone, 5, 5, 137, 140, 140, 137, L::Phone},
    {G::PersPhone, 6, 6, 143, 146, 146, 143, L::Phone},
    {G::PersPhone, 7, 7, 184, 185, 185, 184, L::Phone},
    // Personal E-mail/Web
    {G::PersMail, 1, 1, 149, 150, 150, 149, L::Email},
    {G::PersMail, 2, 2, 152, 153, 153, 152, L::Email},
    {G::PersMail, 3, 3, 155, 156, 156, 155, L::Email},
    {G::PersMail, 4, 4, 158, 159, 159, 158, L::Email},
    {G::PersMail, 5, 5, 161, 162, 162, 161, L::Email},
    {G::PersMail, 6, 6, 164, 165, 165, 164, L::Email},
    {G::PersMail, 7, 7, 186, 187, 187, 186, L::Email},
};

// Navigation steps by card item: inclusive ranges, first match wins.
struct StepRange {
  int first;
  int last;
  // Never 0 in the table: StepOfItem returns 0 only when no range holds the item.
  int step;
};
// The ranges do not overlap, so order only costs scan time. Numbers outside all of them, such as
// 33-35, 112 and 167-172, get step 0. Example: item 45 falls in 36-71, so its step is 4.
constexpr StepRange kStepRanges[] = {
    {1, 5, 1},     {173, 173, 1}, {6, 23, 2},    {188, 188, 2}, {24, 32, 3},   {90, 90, 3},
    {189, 189, 3}, {36, 71, 4},   {180, 181, 4}, {72, 89, 5},   {182, 183, 5}, {91, 101, 6},
    {190, 190, 6}, {102, 111, 7}, {191, 191, 7}, {113, 148, 8}, {184, 185, 8}, {149, 166, 9},
    {186, 187, 9}, {192, 292, 10},
};

// The banner's value and tag pair, outside the entry lines.
constexpr int kBannerTag = 2124;
// ValueOfTag checks the banner tag before the table, so 2124 maps to 2125 though no row holds
// either number.
constexpr int kBannerValue = 2125;

// City label choice numbers. The state and postal labels of the same address are city+2 and city+4
// (17, 19, 21).
constexpr int kCombinedTags[] = {17, 26, 94, 105};
constexpr int kCountryValues[] = {23, 32, 100, 111};

} // namespace

std::span<const EntryLine> EntryLines() { return kLines; }

// Name and Company ignore section and page. For a section page, sections 1-4 index the arrays in
// the order Address 1, Address 2, Phone/Fax, E-mail/Web. Any other section or page returns false
// and leaves group untouched.
bool GroupOf(PageKind kind, int section, int page, LineGroup &group) {
  switch (kind) {
  case PageKind::Name:
    group = G::Name;
    return true;
  case PageKind::Company:
    group = G::Company;
    return true;
  case PageKind::Section:
    break;
  }
  static constexpr G kViv[] = {G::BizAddress1, G::BizAddress2, G::BizPhone, G::BizMail};
  static constexpr G kPers[] = {G::PersAddress1, G::PersAddress2, G::PersPhone, G::PersMail};
  if (section < 1 || section > 4)
    return false;
  if (page == kPageVivazova) {
    group = kViv[section - 1];
    return true;
  }
  if (page == kPagePersonal) {
    group = kPers[section - 1];
    return true;
  }
  return false;
}

const EntryLine *LineOf(LineGroup group, int line) {
  for (const auto &l : kLines)
    if (l.group == group && l.line == line)
      return &l;
  return nullptr;
}

const EntryLine *BoxOf(LineGroup group, int box) {
  if (box <= 0)
    return nullptr;
  for (const auto &l : kLines)
    if (l.group == group && l.box == box)
      return &l;
  return nullptr;
}

const EntryLine *LineOfChoice(int choiceNumber) {
  // Choice 0 marks rows without a choice; refusing it keeps IsChoiceNumber false for 0.
  if (choiceNumber <= 0)
    return nullptr;
  for (const auto &l : kLines)
    if (l.choice == choiceNumber)
      return &l;
  return nullptr;
}

bool IsChoiceNumber(int number) { return LineOfChoice(number) != nullptr; }

// Values not in the table come back unchanged. Example: 20 (state) and 22 (postal code) both give
// card item 18, the city's.
int CardItemOf(int valueNumber) {
  for (const auto &l : kLines)
    if (l.value == valueNumber)
      return l.cardItem;
  return valueNumber;
}

// A number may match as a value or as a card item, and the first such row answers. Examples: 20
// gives 19, 18 gives 17, and 23 hits the free-text country row first, giving 188.
int TagItemOf(int number) {
  if (number == 0)
    return 0;
  for (const auto &l : kLines)
    if (l.value == number || l.cardItem == number)
      return l.tagItem;
  return 0;
}

int ValueOfTag(int number) {
  if (number == kBannerTag)
    return kBannerValue;
  if (number == 0)
    return 0;
  for (const auto &l : kLines)
    if (l.tagItem == number)
      return l.value;
  return 0;
}

int StepOfItem(int cardItem) {
  for (const auto &r : kStepRanges)
    if (cardItem >= r.first && cardItem <= r.last)
      return r.step;
  return 0;
}

// Example: 19 and 21 give 17, and 30 gives 26. The four families do not overlap, and 18 gives 0.
int AddressTagFamily(int number) {
  for (int city : kCombinedTags)
    if (number == city || number == city + 2 || number == city + 4)
      return city;
  return 0;
}

int FoldItemNumber(int number) {
  const int city = AddressTagFamily(number);
  return city ? city : number;
}

bool IsCombinedAddressTag(int number) {
  for (int city : kCombinedTags)
    if (number == city)
      return true;
  return false;
}

bool IsCountryValue(int number) {
  for (int c : kCountryValues)
    if (number == c)
      return true;
  return false;
}

std::string ComposeFullName(const std::string &title, const std::string &first, const std::string &middle,
                            const std::string &last, const std::string &suffix) {
  std::string out;
  // Each of the first four parts is passed through TrimRight and followed by one space only when
  // non-empty, so empty parts leave no double spaces. The suffix is appended last with no
  // separator of its own. Example: Dr, empty, Ann, Lee, Jr gives "Dr Ann Lee Jr".
  for (const std::string *part : {&title, &first, &middle, &last}) {
    const std::string t = TrimRight(*part);
    out += t;
    if (!t.empty())
      out += ' ';
  }
  out += TrimRight(suffix);
  return out;
}

// The postal code is used as given. A comma goes between city and state only when both are
// present. Example: Austin, TX, 78701 gives "Austin, TX 78701", and Oslo, empty, 0150 gives "Oslo
// 0150".
std::string ComposeCityLine(const std::string &city, const std::string &state, const std::string &postalCode) {
  const std::string c = TrimRight(city);
  const std::string s = TrimRight(state);
  std::string out = c;
  if (!c.empty()) {
    if (!s.empty())
      out += ',';
    out += ' ';
  }
  out += s;
  if (!s.empty())
    out += ' ';
  out += postalCode;
  return out;
}

// Only the city label is trimmed. A comma follows the city only when a state label follows, and ",
// " goes before the postal label whenever any text precedes it. Example: City, State, Zip gives
// "City, State, Zip".
std::string ComposeAddressTag(const std::string &cityLabel, const std::string &stateLabel,
                              const std::string &postalLabel) {
  std::string out = TrimRight(cityLabel);
  if (!out.empty()) {
    if (!stateLabel.empty())
      out += ',';
    out += ' ';
  }
  out += stateLabel;
  if (!postalLabel.empty() && !out.empty())
    out += ", ";
  out += postalLabel;
  return out;
}

} // namespace kelvo
