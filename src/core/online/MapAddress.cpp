/*
 * Builds the map-site address for one of the card's street addresses. MapAddressPartsOf reads the
 * parts from the document through an AddressRow. ComposeMapAddress trims them and picks one of two
 * URL forms from the site address, using the two escapers for those forms. AddressRowOfLink maps a
 * link number to its row in kAddressRows, and AddressHighlightItems gives the card items to
 * highlight for that row.
 */
#include "core/online/MapAddress.h"

#include "core/document/TUserInfo.h"
#include "core/text/Trim.h"

namespace kelvo {

namespace {
std::string trimmed(std::string_view s) { return std::string(TrimControls(s)); }
} // namespace

// A linear search over the fixed rows; link 1002, for example, gives the row whose city entry is
// 27.
const AddressRow *AddressRowOfLink(int link) {
  for (const AddressRow &row : kAddressRows)
    if (row.link == link)
      return &row;
  return nullptr;
}

std::array<int, 4> AddressHighlightItems(const AddressRow &row) {
  return {row.street1, row.street2, row.city, row.country};
}

// Field values: bytes up to the blank become "+", the five reserved characters and bytes from 0x7F
// up become %XX with upper-case hex digits, and everything else stays, so "A&B C" gives "A%26B+C".
std::string EscapeMapValue(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (char ch : value) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ') {
      out += '+';
    } else if (c == '%' || c == '&' || c == '+' || c == '#' || c == '=' || c >= 0x7F) {
      out += '%';
      // The high nibble then the low nibble, so byte 0xC3 gives "%C3".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string EscapeMapQuery(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (char ch : value) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> ComposeMapAddress(std::string_view mapSite, const MapAddressParts &parts) {
  // Both are required before anything else is built; a value of only blanks or control characters
  // counts as empty once trimmed.
  const std::string city = trimmed(parts.city), state = trimmed(parts.state);
  if (city.empty() || state.empty())
    return std::nullopt;
  const std::string s1 = trimmed(parts.street1), s2 = trimmed(parts.street2);
  // The blank goes in only between two non-empty lines, so one empty street line leaves no stray
  // blank.
  const std::string street = !s1.empty() && !s2.empty() ? s1 + " " + s2 : s1 + s2;
  const std::string zip = trimmed(parts.zip), country = trimmed(parts.country);

  std::string url(mapSite);
  const std::size_t placeholder = url.find(kMapQueryPlaceholder);
  // The placeholder wins over a trailing "="; a site ending in "?q=" with no placeholder gets the
  // escaped line appended.
  if (placeholder != std::string::npos || (!url.empty() && url.back() == '=')) {
    // Street "1 Main St", city "Springfield", state "IL", zip "62701" and an empty country give "1
    // Main St, Springfield, IL 62701".
    std::string line = street.empty() ? city : street + ", " + city;
    line += ", " + state;
    if (!zip.empty())
      line += " " + zip;
    if (!country.empty())
      line += ", " + country;
    // Only the first occurrence of the placeholder is replaced.
    if (placeholder != std::string::npos)
      url.replace(placeholder, kMapQueryPlaceholder.size(), EscapeMapQuery(line));
    else
      url += EscapeMapQuery(line);
    return url;
  }

  // City and state are always present in this form, since empty ones returned nullopt above.
  url += "?city=" + EscapeMapValue(city) + "&state=" + EscapeMapValue(state);
  if (!street.empty())
    url += "&address=" + EscapeMapValue(street);
  if (!zip.empty())
    url += "&zip=" + EscapeMapValue(zip);
  if (!country.empty())
    url += "&country=" + EscapeMapValue(country);
  url += "&zoom=8";
  return url;
}

MapAddressParts MapAddressPartsOf(const TUserInfo &doc, const AddressRow &row) {
  MapAddressParts p;
  p.street1 = doc.GetEntry(row.street1);
  p.street2 = doc.GetEntry(row.street2);
  p.city = doc.GetEntry(row.city);
  p.state = doc.GetEntry(row.state);
  p.zip = doc.GetEntry(row.zip);
  // The country comes from the card item's text, not an entry; a missing or hidden item leaves it
  // empty, so the composed address drops it.
  if (const TCardItem *country = doc.FindItem(row.country); country && !country->Hidden)
    p.country = country->Text;
  return p;
}

} // namespace kelvo
