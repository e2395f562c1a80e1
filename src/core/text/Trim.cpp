/*
 * Strips bytes from the ends of a view through one shared loop; each public function picks which
 * bytes count and whether the front is trimmed. Results are views into the caller's text, so that
 * text must outlive them.
 */
#include "core/text/Trim.h"

namespace kelvo {

namespace {

// The back is always trimmed and front only decides the start; a text made only of trimmed bytes
// ends empty.
template <class Trimmed> std::string_view trimEnds(std::string_view text, Trimmed trimmed, bool front) {
  while (front && !text.empty() && trimmed(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && trimmed(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

bool isControl(unsigned char c) { return c <= ' '; }
bool isBlank(unsigned char c) { return c == ' '; }
bool isSpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string_view TrimControls(std::string_view text) { return trimEnds(text, isControl, true); }
std::string_view TrimRightControls(std::string_view text) { return trimEnds(text, isControl, false); }
std::string_view TrimBlanks(std::string_view text) { return trimEnds(text, isBlank, true); }
std::string_view TrimSpacesAndTabs(std::string_view text) { return trimEnds(text, isSpaceOrTab, true); }
// For "  a\t\r" the first pass stops at the CR, and the second removes the CR and then the tab,
// leaving "a".
std::string_view TrimLineBlanks(std::string_view text) {
  return trimEnds(trimEnds(text, isSpaceOrTab, true), [](unsigned char c) { return isSpaceOrTab(c) || c == '\r'; },
                  false);
}

} // namespace kelvo
