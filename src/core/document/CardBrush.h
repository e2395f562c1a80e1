#pragma once
// The brush record of a card item. For text items only the style matters:
// solid paints the text box in the card background colour, clear leaves it
// transparent. The enumerator values are the codes of the design file.

#include <cstdint>

namespace kelvo {

enum class BrushStyle {
  Solid = 0,
  Clear = 1,
  BDiagonal = 2,
  FDiagonal = 3,
  Cross = 4,
  DiagCross = 5,
  Horizontal = 6,
  Vertical = 7,
};

// The style of a stored code; any unknown code reads as solid.
inline BrushStyle BrushStyleFromCode(std::int32_t code) {
  return code >= 0 && code <= 7 ? static_cast<BrushStyle>(code) : BrushStyle::Solid;
}

struct CardBrush {
  std::uint32_t Color = 0xFFFFFF;
  BrushStyle Style = BrushStyle::Solid;
  bool operator==(const CardBrush &) const = default;
};

} // namespace kelvo
