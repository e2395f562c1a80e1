#pragma once
// The window colour scheme: ten colour slots (0x00BBGGRR) that every window
// paints its panels from, with their names, their keys in the settings and
// in colour files, and the built-in defaults.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t kColourSlotCount = 10;

using ColourScheme = std::array<std::uint32_t, kColourSlotCount>;

// Slot indexes (slot 1 is index 0).
enum ColourSlot : std::size_t {
  kWindowColour = 0,
  kTabBarColour = 1,
  kEntryPaneColour = 2,
  kChoiceBoxColour = 3,
  kEntryLineColour = 4,
  kTabColour = 5,
  kSelectedTabColour = 6,
  kStatusStripColour = 7,
  kButtonBarColour = 8,
  kButtonColour = 9,
};

struct ColourSlotInfo {
  const char *key;  // "color1" .. "color9", "colorA": settings value and file line name
  const char *name; // "window colour" ...
  std::uint32_t defaultColour;
};

inline constexpr std::array<ColourSlotInfo, kColourSlotCount> kColourSlots = {{
    {"color1", "window colour", 16753669},       // red 5, green 164, blue 255
    {"color2", "tab bar colour", 6480840},       // 200, 227, 98
    {"color3", "entry pane colour", 8442111},    // 255, 208, 128
    {"color4", "choice box colour", 13955581},   // 253, 241, 212
    {"color5", "entry line colour", 16777215},   // white
    {"color6", "tab colour", 12632256},          // 192, 192, 192
    {"color7", "selected tab colour", 13955581}, // 253, 241, 212
    {"color8", "status strip colour", 13553358}, // 206, 206, 206
    {"color9", "button bar colour", 12632256},   // 192, 192, 192
    {"colorA", "button colour", 13553358},       // 206, 206, 206
}};

// The graphics editor's selection frame: not part of the scheme.
inline constexpr std::uint32_t kSelectionFrameColour = 8421504;

// The built-in scheme (`DefaultColours`).
ColourScheme DefaultColours();

// The slot index of a key ("color1" .. "colorA", without regard to case).
std::optional<std::size_t> colourSlotOfKey(std::string_view key);

} // namespace kelvo
