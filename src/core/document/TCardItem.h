#pragma once
// One record of the card item list: a text line, a tag, a picture or a
// special item holding a card setting.

#include "core/document/Bitmap.h"
#include "core/document/CardBrush.h"
#include "core/document/CardFont.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

struct TCardItem {
  std::int32_t Number = 0;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t KeyColor = 0;
  std::optional<CardFont> Font;
  std::optional<CardBrush> Brush;
  std::optional<Bitmap> Picture;
  bool Placed = false;
  bool TagShown = false;
  bool Selected = false;
  bool Hidden = false;
  std::string Text;
};

// Card item number ranges.
inline constexpr int kFirstNoteItem = 192;          // notepad line n is item 192 + n
inline constexpr int kLastNoteItem = 292;           // counted with the notes where ranges are tested
inline constexpr int kBackgroundPictureItem = 899;
inline constexpr int kBackgroundColorItem = 900;
inline constexpr int kCardGeometryItem = 901;
inline constexpr int kSizeModeItem = 902;
inline constexpr int kDefaultStyleItem = 903;
inline constexpr int kLinkHighlightItem = 904;
inline constexpr int kLinkOptionsItem = 905;
inline constexpr int kUnscaledBackgroundItem = 906;
inline constexpr int kFirstPictureItem = 10000;
inline constexpr int kLastPictureItem = 19999;
inline constexpr int kUnscaledPictureOffset = 10000; // picture n keeps its unscaled copy in n + 10000

// True for the items that hold settings or unscaled pictures: never drawn,
// hit or counted.
inline bool IsSpecialItem(std::int32_t number) {
  return (number >= 899 && number <= 999) || (number >= 20000 && number <= 100000);
}

} // namespace kelvo
