#pragma once
// The map-site address a street address on the card opens. Values are
// escaped with ordinary percent-encoding so that a URL parser gives back
// exactly what was typed: "%" -> %25, "&" -> %26, "+" -> %2B, "#" -> %23,
// "=" -> %3D, bytes from 0x7F up as %XX, and every character 0..32 (the
// blank included) as "+".

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

class TUserInfo;

// One street address of the card: entry numbers of its street lines, city,
// state and zip, and the card item holding its country name.
struct AddressRow {
  int link;
  int street1, street2, city, state, zip, country;
};
inline constexpr std::array<AddressRow, 4> kAddressRows = {{
    {1001, 15, 16, 18, 20, 22, 23},
    {1002, 25, 90, 27, 29, 31, 32},
    {1003, 92, 93, 95, 97, 99, 100},
    {1004, 103, 104, 106, 108, 110, 111},
}};
// The address of a link 1001..1004; nullptr for any other.
const AddressRow *AddressRowOfLink(int link);
// The card items highlighted for an address: first and second street
// line, city line, country line.
std::array<int, 4> AddressHighlightItems(const AddressRow &row);

struct MapAddressParts {
  std::string city, state, street1, street2, zip, country;
};

std::string EscapeMapValue(std::string_view value);
// Percent-encoding of everything but letters, digits and "-._~" (a blank is
// %20): for the one-line address of a search site.
std::string EscapeMapQuery(std::string_view value);

// Where a map site wants the address. A site address that holds
// kMapQueryPlaceholder, or ends in "=", takes the address as one line,
// "street, city, state zip, country" (each part only when not empty), in
// place of the placeholder or appended. Any other site address is followed
// by fields: "?city=" city "&state=" state, then "&address=" street (both
// lines joined by a blank), "&zip=", "&country=" each only when not empty,
// and "&zoom=8". nullopt when the trimmed city or state is empty. The
// program's preview and the service's personal page both use this, so a
// street address opens the same map page from either.
inline constexpr std::string_view kMapQueryPlaceholder = "{query}";
std::optional<std::string> ComposeMapAddress(std::string_view mapSite, const MapAddressParts &parts);

// The parts of an address from the document's entries and country item (a
// hidden country item is not on the card and gives no country).
MapAddressParts MapAddressPartsOf(const TUserInfo &doc, const AddressRow &row);

} // namespace kelvo
