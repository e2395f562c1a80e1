#pragma once
// The entries of the owner-drawn colour list: the sixteen standard colours,
// "Customize...", the custom colours of the colour dialog that are set, and
// one more entry for a colour found in neither.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor {

inline constexpr int kStandardColourCount = 16;
inline constexpr int kCustomizeEntry = 16;
// Text numbers of the entry names: the standard colours from 1440 on,
// "Custom", and "Customize...".
inline constexpr int kFirstColourNameText = 1440;
inline constexpr int kCustomColourText = 1456;
inline constexpr int kCustomizeText = 111;

// 0x00BBGGRR of the standard entries 0..15 (Black .. White).
std::uint32_t StandardColour(int index);

// The colours of "colorA=hex" .. "colorP=hex" lines that are set and not
// "FFFFFFFF", in line order. Lines that are not custom colours are skipped.
std::vector<std::uint32_t> SetCustomColours(const std::vector<std::string> &lines);

struct ColourEntry {
  bool customize = false;
  std::uint32_t colour = 0;
  int nameText = 0; // text number of its name
};

// All entries; `extra` adds the last entry when the colour is in neither set.
std::vector<ColourEntry> ColourEntries(const std::vector<std::uint32_t> &custom,
                                       std::optional<std::uint32_t> extra);

// The entry showing a colour: the first standard or custom entry of that
// colour; -1 when none.
int ColourEntryIndex(const std::vector<ColourEntry> &entries, std::uint32_t colour);

} // namespace kelvo::editor
