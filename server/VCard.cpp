/*
 * Builds a vCard 3.0 text from a card document's numbered entries. Fixed tables give, for each
 * address, phone and mail-or-web slot, the entry numbers that hold its label choice and its value.
 * BuildVCard writes the name, title and organisation first, then walks the tables in order. Every
 * value is trimmed and escaped on the way. Writer collects the lines, folds long ones, and gives
 * each labelled property its own item group numbered in writing order. Slots whose entries are
 * blank produce no line.
 */
#include "server/VCard.h"

#include "core/service/ServiceRequest.h"
#include "server/Html.h"

#include <array>

namespace kelvo::server {

namespace {

// One address slot. `work` picks the WORK or HOME type, and `streetChoice` is the entry whose
// label text becomes the address's X-ABLabel.
struct AddressRow {
  bool work;
  int streetChoice, street1, street2, city, state, zip, country;
};
// Two work slots, then two home slots; this order is the order of the ADR lines in the card.
constexpr std::array<AddressRow, 4> kAddresses = {{
    {true, 14, 15, 16, 18, 20, 22, 23},
    {true, 24, 25, 90, 27, 29, 31, 32},
    {false, 91, 92, 93, 95, 97, 99, 100},
    {false, 102, 103, 104, 106, 108, 110, 111},
}};

// `choice` is passed to LabelText for the label; `value` is the entry holding the number, address
// or link.
struct LineRow {
  bool work;
  int choice, value;
};
// Fourteen phone slots: seven work, then seven home.
constexpr std::array<LineRow, 14> kPhones = {{
    {true, 36, 39},   {true, 42, 45},   {true, 48, 51},   {true, 54, 57},   {true, 60, 63},
    {true, 66, 69},   {true, 180, 181}, {false, 113, 116}, {false, 119, 122}, {false, 125, 128},
    {false, 131, 134}, {false, 137, 140}, {false, 143, 146}, {false, 184, 185},
}};
// Fourteen mail-or-web slots, split seven work and seven home like the phones.
constexpr std::array<LineRow, 14> kMailWeb = {{
    {true, 72, 73},   {true, 75, 76},   {true, 78, 79},   {true, 81, 82},   {true, 84, 85},
    {true, 87, 88},   {true, 182, 183}, {false, 149, 150}, {false, 152, 153}, {false, 155, 156},
    {false, 158, 159}, {false, 161, 162}, {false, 164, 165}, {false, 186, 187},
}};

// Strips every byte up to and including space (ASCII controls and blank) from both ends. Bytes at
// 0x80 and above are kept, so UTF-8 sequences are never cut. For example, " \tAnn\r\n" gives
// "Ann", and an all-blank text gives "".
std::string trim(const std::string &text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
    --e;
  return text.substr(b, e - b);
}

// Escapes a value (UTF-8, as every layout text) as vCard 3.0 wants it.
std::string value(const std::string &text) {
  std::string out;
  // The value is trimmed first, so line breaks at the ends never become "\n" escapes.
  for (char c : trim(text)) {
    switch (c) {
    case '\\': out += "\\\\"; break;
    case ',': out += "\\,"; break;
    case ';': out += "\\;"; break;
    case '\n': out += "\\n"; break;
    // CR is dropped so that a CRLF inside a value gives a single escape: "a\r\nb" becomes "a\\nb".
    case '\r': break;
    default:
      // Any other control byte below 0x20, tab included, is dropped; bytes from 0x80 up pass,
      // keeping UTF-8 intact.
      if (static_cast<unsigned char>(c) >= 0x20)
        out.push_back(c);
    }
  }
  return out;
}

// Only ASCII A–Z is lowered and `word` is searched as given, so `word` must be lower case; "Work
// FAX" matches "fax".
bool contains(const std::string &text, const char *word) {
  std::string low = text;
  for (auto &c : low)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return low.find(word) != std::string::npos;
}

class Writer {
public:
  // Folds lines longer than 75 octets (continuation lines start with a blank),
  // never inside a UTF-8 sequence.
  void line(const std::string &text) {
    std::size_t start = 0, width = 75;
    // The first physical line takes 75 octets; each continuation takes 74 plus its leading blank.
    // A 200-octet line therefore splits into 75, 74 and 51.
    while (text.size() - start > width) {
      std::size_t cut = start + width;
      // Steps back over UTF-8 continuation bytes (10xxxxxx), so the break falls before the lead
      // byte of a sequence.
      while (cut > start && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
      out_ += text.substr(start, cut - start) + "\r\n ";
      start = cut;
      width = 74;
    }
    out_ += text.substr(start) + "\r\n";
  }
  // A property with a label of its own, grouped so that address books show it.
  void labelled(const std::string &property, const std::string &label) {
    // group_ counts per Writer, so one card's groups run item1, item2 and so on. The label line
    // shares the prefix, which ties it to its property.
    ++group_;
    const std::string g = "item" + std::to_string(group_) + ".";
    line(g + property);
    // A blank label writes no X-ABLabel line; the group number is used anyway.
    if (!trim(label).empty())
      line(g + "X-ABLabel:" + value(label));
  }
  // Moves the text out, so call it once, after END:VCARD.
  std::string take() { return std::move(out_); }

private:
  std::string out_;
  int group_ = 0;
};

} // namespace

std::string BuildVCard(const TUserInfo &doc, const std::string &fallbackName) {
  Writer w;
  w.line("BEGIN:VCARD");
  w.line("VERSION:3.0");
  // The five N components come from entries 4, 2, 3, 1 and 5 in that order. Empty entries leave
  // empty components, but all four semicolons stay.
  w.line("N:" + value(doc.GetEntry(4)) + ";" + value(doc.GetEntry(2)) + ";" + value(doc.GetEntry(3)) +
         ";" + value(doc.GetEntry(1)) + ";" + value(doc.GetEntry(5)));
  // vCard 3.0 requires FN, so fallbackName fills in when the composed text is blank.
  std::string fullName = trim(doc.ComposedCardText(1));
  w.line("FN:" + value(fullName.empty() ? fallbackName : fullName));
  if (const auto title = trim(doc.GetEntry(173)); !title.empty())
    w.line("TITLE:" + value(title));
  std::string org;
  // Blank parts are skipped rather than left as empty components: with only entries 7 and 11
  // filled, ORG is "A;B".
  for (int n : {7, 9, 11, 13})
    if (const auto part = trim(doc.GetEntry(n)); !part.empty())
      org += (org.empty() ? "" : ";") + value(part);
  if (!org.empty())
    w.line("ORG:" + org);

  for (const auto &a : kAddresses) {
    const std::string s1 = trim(doc.GetEntry(a.street1)), s2 = trim(doc.GetEntry(a.street2));
    const std::string city = doc.GetEntry(a.city), state = doc.GetEntry(a.state),
                      zip = doc.GetEntry(a.zip);
    // An address with no street, city, state or zip is skipped, even when a country is set.
    if (s1.empty() && s2.empty() && trim(city).empty() && trim(state).empty() && trim(zip).empty())
      continue;
    // Two street lines are joined by a newline, which value() escapes as "\n".
    const std::string street = s1.empty() ? s2 : (s2.empty() ? s1 : s1 + "\n" + s2);
    // The country counts when either entry a.country or entry -a.country has text; the text
    // written comes from CountryText.
    const bool hasCountry = !trim(doc.GetEntry(a.country)).empty() || !trim(doc.GetEntry(-a.country)).empty();
    const std::string country = hasCountry ? doc.CountryText(a.country) : std::string();
    // The ADR components are an empty PO box and extended address, then street, city, state, zip
    // and country.
    w.labelled(std::string("ADR;TYPE=") + (a.work ? "WORK" : "HOME") + ":;;" + value(street) + ";" +
                   value(city) + ";" + value(state) + ";" + value(zip) + ";" + value(country),
               doc.LabelText(a.streetChoice));
  }

  for (const auto &p : kPhones) {
    const std::string number = trim(doc.GetEntry(p.value));
    if (number.empty())
      continue;
    const std::string label = doc.LabelText(p.choice);
    std::string type = p.work ? "WORK" : "HOME";
    // The checks run in order fax, cell, pager, and the first match wins: "Cell / fax" gives FAX.
    // Any other label gives VOICE.
    if (contains(label, "fax"))
      type += ",FAX";
    else if (contains(label, "cell"))
      type += ",CELL";
    else if (contains(label, "pager"))
      type += ",PAGER";
    else
      type += ",VOICE";
    w.labelled("TEL;TYPE=" + type + ":" + value(number), label);
  }

  for (const auto &m : kMailWeb) {
    const std::string text = trim(doc.GetEntry(m.value));
    if (text.empty())
      continue;
    // Text for which CardLineLink gives no link is left out of the card.
    const auto link = CardLineLink(text);
    if (!link)
      continue;
    const std::string label = doc.LabelText(m.choice);
    // A "mailto:" link becomes EMAIL with its 7-character prefix stripped; any other link becomes
    // a URL.
    if (link->rfind("mailto:", 0) == 0)
      w.labelled(std::string("EMAIL;TYPE=INTERNET,") + (m.work ? "WORK" : "HOME") + ":" +
                     value(link->substr(7)),
                 label);
    else
      w.labelled(std::string("URL;TYPE=") + (m.work ? "WORK" : "HOME") + ":" + value(*link), label);
  }
  w.line("END:VCARD");
  return w.take();
}

} // namespace kelvo::server
