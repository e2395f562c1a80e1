#pragma once
// The scale arithmetic of the picture scale controls: the up arrow
// (twice), the down arrow (half) and a typed percentage. Pure functions of
// the current scale and the size of the picture as loaded.

#include <optional>
#include <string_view>

namespace kelvo {

inline constexpr int kScaleMinPercent = 1;
inline constexpr int kScaleMaxPercent = 100000;

struct PictureScale {
  int percent = 100;
  int width = 0;  // target size the next resampling produces
  int height = 0;
  bool operator==(const PictureScale &) const = default;
};

// Up arrow: at 100 % or more, or when doubling gives exactly 100 % or less
// than 99 %, percent and target size double; from 51 to 99 % the scale
// becomes 100 % and the target the loaded size. A doubling past
// kScaleMaxPercent leaves the scale as it is.
PictureScale ScaleTwice(const PictureScale &current, int loadedWidth, int loadedHeight);

// Down arrow: only above 1 %. At 2..100 % or above 199 % percent and target
// size are halved (a size never below 1 pixel); from 101 to 199 % the scale
// becomes 100 % and the target the loaded size.
PictureScale ScaleHalf(const PictureScale &current, int loadedWidth, int loadedHeight);

// A typed scale: the text with every "%" removed (and surrounding blanks)
// must be a whole number from 1 to 100000; nullopt otherwise.
std::optional<int> ParseScaleText(std::string_view text);

// The target size at a percentage of the loaded size (integer division,
// never below 1 pixel).
PictureScale ScaleToPercent(int percent, int loadedWidth, int loadedHeight);

} // namespace kelvo
