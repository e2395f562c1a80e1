#include "core/graphics/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvo {

namespace {

constexpr int kOne = 1 << kResampleWeightBits;
constexpr int kHalf = kOne / 2;

inline std::uint8_t clampChannel(int v) {
  v >>= kResampleWeightBits;
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Horizontal pass of `rows` rows with C channels per pixel.
template <int C>
void horizontalPass(const Bitmap &src, const ResampleContributors &k, int targetWidth, std::uint8_t *out,
                    std::size_t outStride) {
  for (int y = 0; y < src.height(); ++y) {
    const std::uint8_t *s = src.row(y);
    std::uint8_t *d = out + static_cast<std::size_t>(y) * outStride;
    for (int i = 0; i < targetWidth; ++i) {
      const std::int16_t *w = k.weights.data() + static_cast<std::size_t>(i) * k.taps;
      const std::uint8_t *p = s + static_cast<std::size_t>(k.first[i]) * C;
      int acc[C];
      for (int c = 0; c < C; ++c)
        acc[c] = kHalf;
      const int n = k.count[i];
      for (int t = 0; t < n; ++t, p += C)
        for (int c = 0; c < C; ++c)
          acc[c] += w[t] * p[c];
      for (int c = 0; c < C; ++c)
        d[c] = clampChannel(acc[c]);
      d += C;
    }
  }
}

} // namespace

ResampleContributors BuildContributors(int source, int target, const ResampleFilter &filter) {
  ResampleContributors k;
  const double scale = static_cast<double>(target) / source;
  const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
  const double radius = filter.support * stretch;
  k.taps = static_cast<int>(std::ceil(2.0 * radius)) + 2;
  k.first.resize(static_cast<std::size_t>(target));
  k.count.resize(static_cast<std::size_t>(target));
  k.weights.assign(static_cast<std::size_t>(target) * k.taps, 0);
  std::vector<double> w(static_cast<std::size_t>(k.taps));

  for (int i = 0; i < target; ++i) {
    // Continuous source position of the target pixel's centre.
    const double centre = (i + 0.5) / scale;
    const int left = static_cast<int>(std::floor(centre - radius));
    const int right = static_cast<int>(std::ceil(centre + radius));
    // Indices are clamped to the picture, so contributions beyond an edge
    // add to the edge pixel; the clamped range is contiguous.
    const int lo = std::clamp(left, 0, source - 1);
    const int hi = std::clamp(right, 0, source - 1);
    std::fill(w.begin(), w.end(), 0.0);
    double total = 0.0;
    for (int j = left; j <= right; ++j) {
      const double v = filter.function((j + 0.5 - centre) / stretch);
      if (v == 0.0)
        continue;
      w[static_cast<std::size_t>(std::clamp(j, 0, source - 1) - lo)] += v;
      total += v;
    }
    int first = lo;
    int count = hi - lo + 1;
    if (total == 0.0) {
      // Nothing in reach (cannot happen with the standard kernels): nearest.
      first = std::clamp(static_cast<int>(std::floor(centre)), 0, source - 1);
      count = 1;
      std::fill(w.begin(), w.end(), 0.0);
      w[0] = total = 1.0;
    }
    // Drop zero weights at both ends.
    int skip = 0;
    while (count > 1 && w[static_cast<std::size_t>(skip)] == 0.0) {
      ++skip;
      --count;
    }
    while (count > 1 && w[static_cast<std::size_t>(skip + count - 1)] == 0.0)
      --count;
    first += skip;
    std::int16_t *out = k.weights.data() + static_cast<std::size_t>(i) * k.taps;
    int sum = 0;
    int largest = 0;
    for (int t = 0; t < count; ++t) {
      const int q = static_cast<int>(
          std::clamp(std::lround(w[static_cast<std::size_t>(skip + t)] / total * kOne), -16384L, 32767L));
      out[t] = static_cast<std::int16_t>(q);
      sum += q;
      if (std::abs(q) > std::abs(out[largest]))
        largest = t;
    }
    out[largest] = static_cast<std::int16_t>(out[largest] + (kOne - sum));
    k.first[static_cast<std::size_t>(i)] = first;
    k.count[static_cast<std::size_t>(i)] = count;
  }
  return k;
}

Bitmap Resample(const Bitmap &source, int width, int height, const ResampleFilter &filter) {
  if (source.empty() || width <= 0 || height <= 0 || width > kResampleMaxDimension ||
      height > kResampleMaxDimension)
    return Bitmap();
  const Bitmap converted = source.indexed() ? source.toDirect24() : Bitmap();
  const Bitmap &src = source.indexed() ? converted : source;
  const int bpp = src.bitsPerPixel();
  const int channels = bpp / 8;
  const std::uint64_t outStride = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
  if (outStride * static_cast<std::uint64_t>(height) > kResampleMaxBytes)
    return Bitmap();

  Bitmap out(width, height, bpp);
  out.setTransparent(src.transparent());
  out.setTransparentColor(src.transparentColor());

  // Horizontal pass into a temporary picture of width x source height (the
  // source itself when the width stays).
  const Bitmap *rows = &src;
  Bitmap temp;
  if (width != src.width()) {
    temp = Bitmap(width, src.height(), bpp);
    if (temp.empty())
      return Bitmap();
    const ResampleContributors k = BuildContributors(src.width(), width, filter);
    if (channels == 3)
      horizontalPass<3>(src, k, width, temp.pixels().data(), static_cast<std::size_t>(temp.stride()));
    else
      horizontalPass<4>(src, k, width, temp.pixels().data(), static_cast<std::size_t>(temp.stride()));
    rows = &temp;
  }

  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  if (height == src.height()) {
    for (int y = 0; y < height; ++y)
      std::memcpy(out.row(y), rows->row(y), rowBytes);
    return out;
  }

  // Vertical pass: one accumulator row, each contributing source row added
  // whole (a straight loop the compiler vectorises).
  const ResampleContributors k = BuildContributors(src.height(), height, filter);
  std::vector<int> acc(rowBytes);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), kHalf);
    const std::int16_t *w = k.weights.data() + static_cast<std::size_t>(y) * k.taps;
    const int first = k.first[static_cast<std::size_t>(y)];
    const int n = k.count[static_cast<std::size_t>(y)];
    int *a = acc.data();
    for (int t = 0; t < n; ++t) {
      const std::uint8_t *s = rows->row(first + t);
      const int wt = w[t];
      for (std::size_t x = 0; x < rowBytes; ++x)
        a[x] += wt * s[x];
    }
    std::uint8_t *d = out.row(y);
    for (std::size_t x = 0; x < rowBytes; ++x)
      d[x] = clampChannel(a[x]);
  }
  return out;
}

} // namespace kelvo
