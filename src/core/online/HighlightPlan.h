#pragma once
// The rules of the clickable card lines that need no drawing: which line a
// link is, whether its click is allowed, which item the pointer is over,
// and how the upload chain walks the highlight image list.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvo {

class TUserInfo;
struct TCardItem;

// Entries 1..14 of the highlight image list are the e-mail/Web lines,
// 15..18 the street addresses; index 0 is unused.
inline constexpr int kHighlightEntries = 18;
inline constexpr int kLastEmailWebIndex = 14;
inline constexpr int kLastAddressIndex = 4;
using HighlightImages = std::array<std::vector<std::uint8_t>, kHighlightEntries + 1>;

// A line with "@" is governed by the e-mail permission, any other by the
// Web site permission.
bool LineClickAllowed(std::string_view text, const std::array<bool, 4> &permissions);

// The first content item in list order, without a picture, with a link
// number (key colour) not 0, not hidden, with a text, whose rectangle holds
// the point (edges included). nullptr when none.
const TCardItem *LinkItemAt(const TUserInfo &doc, int x, int y);

// One step of the upload chain over the list: the e-mail/Web index moves
// up one at a time until it reaches a filled entry or 14; when it stops on
// nothing, the address index does the same over entries 15..18. Returns
// the entry to send (1..18), or 0 when both are at their ends. The
// highlight number N of the request is HighlightNumberOfLink of the entry's
// link (address entries: link 1000 + index).
int NextHighlightEntry(int &emailWebIndex, int &addressIndex, const HighlightImages &images);
// The link of a list entry: 1..14 itself, 15..18 -> 1001..1004.
int LinkOfHighlightEntry(int entry);

} // namespace kelvo
