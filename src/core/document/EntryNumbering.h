#pragma once
// The numbering of the entry lines: for every line its value number (what was
// typed), its choice number (the chosen label, also its tag item), the card
// item that shows it and the choice list it offers. Kept as one data table;
// the mapping functions below read it.

#include <span>
#include <string>

namespace kelvo {

// How an entry frame is set up: the name page, the company lines at the top of
// the Vivazova page, or a section page.
enum class PageKind { Company = 2, Name = 4, Section = 5 };

// Top pages of the entry pane and the sections of the Vivazova and Personal pages.
inline constexpr int kPageMyName = 1;
inline constexpr int kPageVivazova = 2;
inline constexpr int kPagePersonal = 3;
inline constexpr int kPageMiscellaneous = 4;
inline constexpr int kSectionAddress1 = 1;
inline constexpr int kSectionAddress2 = 2;
inline constexpr int kSectionPhoneFax = 3;
inline constexpr int kSectionEmailWeb = 4;

enum class LineGroup {
  Name,
  Company,
  BizAddress1,
  BizAddress2,
  BizPhone,
  BizMail,
  PersAddress1,
  PersAddress2,
  PersPhone,
  PersMail,
};

// Which choice list a line's box offers.
enum class ChoiceListKind {
  None,
  Company1,
  Company2to4,
  NameTitle,   // pick line: fixed entries ending in "n/a"
  FirstName,
  MiddleName,
  LastName,
  NameSuffix,  // pick line
  ProfessionalTitle,
  Street,
  CityStateZip,
  CountryLabel,
  CountryList, // the country names, then the free-text country
  Phone,
  Email,
};

struct EntryLine {
  LineGroup group;
  int line;       // line of the frame (address frames: 1-5, 6 free-text country, 7 country list)
  int box;        // choice box of the frame (address frames: ComboBox1..6), 0 = none
  int choice;     // choice number, 0 = none
  int value;      // value number, 0 = none
  int cardItem;   // card item that shows the value
  int tagItem;    // tag item, 0 = none
  ChoiceListKind list;
};

// The whole numbering table.
std::span<const EntryLine> EntryLines();

// The group shown for a page kind, top page and section; nullopt-like false
// when the combination shows no entry lines.
bool GroupOf(PageKind kind, int section, int page, LineGroup &group);
// The row of a group by line or by box; nullptr when there is none.
const EntryLine *LineOf(LineGroup group, int line);
const EntryLine *BoxOf(LineGroup group, int box);
// The first row that owns a choice number; nullptr when none does.
const EntryLine *LineOfChoice(int choiceNumber);

// The card item that shows a value: the name parts share item 1, city, state
// and postal code share the item numbered like the city value.
int CardItemOf(int valueNumber);
// The tag item (the line's choice number) of a value or card item; 0 when the
// line has no tag.
int TagItemOf(int number);
// Inverse of TagItemOf; 0 for a number that is no tag.
int ValueOfTag(int number);
// The navigation step whose page shows a card item; 0 for none.
int StepOfItem(int cardItem);
// True for a choice number of any line.
bool IsChoiceNumber(int number);

// The address-label family: state and postal code labels fold into the city
// label's item (19, 21 -> 17; 28, 30 -> 26; 96, 98 -> 94; 107, 109 -> 105).
int FoldItemNumber(int number);
// True for the city labels 17, 26, 94, 105 (the combined address tag items).
bool IsCombinedAddressTag(int number);
// The city label number of an address-label family member, or 0.
int AddressTagFamily(int number);
// The country value numbers 23, 32, 100, 111.
bool IsCountryValue(int number);
// The code stored under a country value when the user chose the free-text
// country from the country list: it is a number (so the list does not fall
// back to the default country) that is in no country row.
inline constexpr int kFreeTextCountryCode = -1;

// Card text compositions.
std::string ComposeFullName(const std::string &title, const std::string &first, const std::string &middle,
                            const std::string &last, const std::string &suffix);
std::string ComposeCityLine(const std::string &city, const std::string &state, const std::string &postalCode);
std::string ComposeAddressTag(const std::string &cityLabel, const std::string &stateLabel,
                              const std::string &postalLabel);

} // namespace kelvo
