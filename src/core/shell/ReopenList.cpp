/*
 * Edits the recent-files slots in place and derives the menu captions from them; slot 0 is never
 * read or written.
 */
#include "core/shell/ReopenList.h"

#include "core/shell/TitleRule.h"

#include <algorithm>
#include <cctype>

namespace kelvo {

namespace {
std::string upper(std::string s) {
  for (auto &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string &s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}
} // namespace

void AddToReopenList(ReopenSlots &slots, const std::string &path) {
  if (path.empty())
    return;
  const std::string key = upper(path);
  for (std::size_t k = 1; k <= 8; ++k) {
    // Only the first match is removed, and the entries after it close the gap. For example, slots
    // a, B, c with "b" added become b, a, c.
    if (upper(slots[k]) != key)
      continue;
    for (std::size_t j = k; j < 8; ++j)
      slots[j] = slots[j + 1];
    slots[8].clear();
    break;
  }
  // With no match and a full list, the old slot 8 is lost here.
  for (std::size_t j = 8; j > 1; --j)
    slots[j] = slots[j - 1];
  slots[1] = path;
}

std::vector<std::string> ReopenCaptions(ReopenSlots &slots) {
  std::vector<std::string> captions;
  for (std::size_t i = 1; i <= 8; ++i) {
    // Trimmed values are written back. Only spaces are trimmed, and slots after the first empty
    // one are left untouched.
    slots[i] = trimmed(slots[i]);
    if (slots[i].empty())
      break;
    captions.push_back(FileBaseName(slots[i]));
  }
  return captions;
}

} // namespace kelvo
