#pragma once
// The list of recently used design files: eight slots, slot 1 the most
// recent, compared without regard to case, the newest spelling kept.

#include <array>
#include <string>
#include <vector>

namespace kelvo {

// Index 0 is a scratch slot that the list never touches; 1..8 are the list.
using ReopenSlots = std::array<std::string, 9>;

// Puts `path` in slot 1, removing an equal entry (case-insensitive) and
// dropping slot 8 when the list is full. An empty path changes nothing.
void AddToReopenList(ReopenSlots &slots, const std::string &path);

// Trims blanks from every slot up to the first empty one and returns the
// menu captions: the file name without folder and extension, one per slot
// until the first empty slot.
std::vector<std::string> ReopenCaptions(ReopenSlots &slots);

} // namespace kelvo
