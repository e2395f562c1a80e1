/*
 * Answers pointer and upload questions for card links: LinkItemAt hit-tests the document's items,
 * NextHighlightEntry advances two cursors the caller keeps between calls, and LinkOfHighlightEntry
 * maps the entry it returns to its link number.
 */
#include "core/online/HighlightPlan.h"

#include "core/document/TUserInfo.h"

namespace kelvo {

bool LineClickAllowed(std::string_view text, const std::array<bool, 4> &permissions) {
  return text.find('@') != std::string_view::npos ? permissions[kClickEmail] : permissions[kClickWeb];
}

const TCardItem *LinkItemAt(const TUserInfo &doc, int x, int y) {
  for (const auto &item : doc.Items()) {
    if (item->Picture || item->KeyColor == 0 || item->Hidden || item->Text.empty())
      continue;
    const long long l = item->Left, t = item->Top;
    if (x >= l && x <= l + item->Width && y >= t && y <= t + item->Height)
      return item.get();
  }
  return nullptr;
}

int NextHighlightEntry(int &emailWebIndex, int &addressIndex, const HighlightImages &images) {
  // Negative cursors are clamped to 0, so the first call checks entry 1 first.
  if (emailWebIndex < 0)
    emailWebIndex = 0;
  if (addressIndex < 0)
    addressIndex = 0;
  // Each cursor moves before its entry is read, so a cursor at 3 checks 4 next; once it stands at
  // 14, this loop is skipped and calls move on to the addresses.
  while (emailWebIndex < kLastEmailWebIndex) {
    ++emailWebIndex;
    if (!images[static_cast<std::size_t>(emailWebIndex)].empty())
      return emailWebIndex;
  }
  while (addressIndex < kLastAddressIndex) {
    ++addressIndex;
    // Address index 1..4 maps to entries 15..18; index 2 is entry 16.
    const int entry = kLastEmailWebIndex + addressIndex;
    if (!images[static_cast<std::size_t>(entry)].empty())
      return entry;
  }
  // Both cursors are at their ends, so every later call also returns 0.
  return 0;
}

int LinkOfHighlightEntry(int entry) {
  if (entry >= 1 && entry <= kLastEmailWebIndex)
    return entry;
  // Entry 16 gives 1000 + 16 - 14 = 1002; entries outside 1..18 give 0.
  if (entry > kLastEmailWebIndex && entry <= kHighlightEntries)
    return 1000 + entry - kLastEmailWebIndex;
  return 0;
}

} // namespace kelvo
