/*
 * Builds the colour list's entries. These are the sixteen standard colours, a "Customize..."
 * entry, the custom colours parsed from colorA..colorP lines, and one more colour when it matches
 * none of those. SetCustomColours produces the custom set that ColourEntries appends.
 * ColourEntryIndex finds the entry showing a colour, comparing only the low 24 bits and never
 * matching the "Customize..." entry.
 */
#include "core/editor/ColourListModel.h"

#include <array>
#include <cctype>

namespace kelvo::editor {

namespace {
constexpr std::array<std::uint32_t, kStandardColourCount> kStandard = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Eight hex digits fit in 32 bits, so std::stoul's result always fits std::uint32_t.
constexpr std::size_t kMaxHexDigits = 8;
} // namespace

std::uint32_t StandardColour(int index) {
  return index >= 0 && index < kStandardColourCount ? kStandard[static_cast<std::size_t>(index)] : 0;
}

std::vector<std::uint32_t> SetCustomColours(const std::vector<std::string> &lines) {
  std::vector<std::uint32_t> out;
  for (const std::string &line : lines) {
    // The layout is "color", a letter at index 5, '=' at index 6 and hex digits from index 7, so
    // fewer than 8 characters means no digit. The letter is matched case-insensitively.
    if (line.size() < 8 || line.compare(0, 5, "color") != 0 || line[6] != '=')
      continue;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[5])));
    if (letter < 'A' || letter > 'P')
      continue;
    std::string hex = line.substr(7);
    if (hex.empty() || hex.size() > kMaxHexDigits ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      continue;
    for (char &c : hex)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Compared after uppercasing, so the all-ones value is skipped in any letter case.
    if (hex == "FFFFFFFF")
      continue;
    out.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)) & 0xFFFFFFu);
  }
  return out;
}

std::vector<ColourEntry> ColourEntries(const std::vector<std::uint32_t> &custom,
                                       std::optional<std::uint32_t> extra) {
  std::vector<ColourEntry> out;
  for (int i = 0; i < kStandardColourCount; ++i)
    out.push_back({false, kStandard[static_cast<std::size_t>(i)], kFirstColourNameText + i});
  // This entry sits at index 16 (kCustomizeEntry); its colour 0 never matches because
  // ColourEntryIndex skips customize entries.
  out.push_back({true, 0, kCustomizeText});
  for (std::uint32_t c : custom)
    out.push_back({false, c, kCustomColourText});
  // The extra colour is added only when no standard or custom entry already shows it.
  if (extra && ColourEntryIndex(out, *extra) < 0)
    out.push_back({false, *extra & 0xFFFFFFu, kCustomColourText});
  return out;
}

int ColourEntryIndex(const std::vector<ColourEntry> &entries, std::uint32_t colour) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].customize && entries[i].colour == (colour & 0xFFFFFFu))
      return static_cast<int>(i);
  return -1;
}

} // namespace kelvo::editor
