#pragma once
// Separable picture resampling: one contributor list per target column and
// row (source range plus fixed-point weights), then a horizontal pass into a
// temporary picture and a vertical pass into the result. Edge pixels are
// repeated beyond the picture; channels are rounded and clamped to 0..255.

#include "core/document/Bitmap.h"
#include "core/graphics/ResampleFilter.h"

#include <cstdint>
#include <vector>

namespace kelvo {

// Largest result Resample makes: the same limits the BMP reader accepts, so
// a resampled picture can always be stored in a design file and read back.
inline constexpr int kResampleMaxDimension = 32768;
inline constexpr std::uint64_t kResampleMaxBytes = 512ull * 1024 * 1024;

// Weights are fixed-point numbers with this many fraction bits.
inline constexpr int kResampleWeightBits = 14;

// Contributors of every target position along one axis.
struct ResampleContributors {
  int taps = 0;                      // weights stored per target position
  std::vector<int> first;            // first source index of each target
  std::vector<int> count;            // number of source pixels used
  std::vector<std::int16_t> weights; // `taps` per target; they sum to 1 << kResampleWeightBits
};

// Builds the contributor lists for resizing `source` pixels to `target`
// pixels with `filter`. Pixel centres map onto each other; when shrinking,
// the kernel is widened by the shrink factor. Sizes must be positive.
ResampleContributors BuildContributors(int source, int target, const ResampleFilter &filter);

// The picture resized to width x height. A 24-bit picture gives a 24-bit
// result, 32-bit gives 32-bit (all four bytes filtered), indexed pictures
// are converted to 24 bits first. An axis whose size does not change is
// copied, not filtered. Transparency flag and colour are kept. An empty
// source, a size <= 0 or a result over the limits gives an empty Bitmap.
Bitmap Resample(const Bitmap &source, int width, int height, const ResampleFilter &filter);

} // namespace kelvo
