/*
 * Resizes a bitmap in two separable passes driven by 14-bit fixed-point contributor lists.
 * BuildContributors gives each target column or row a contiguous source range and integer weights
 * that sum to exactly 1 << 14. horizontalPass and verticalPass apply those weights, using SSE2
 * when it is compiled in and byte loops otherwise. Resample checks the limits and converts indexed
 * pictures to 24 bits. It copies an unchanged axis and filters a changed one; when both change, it
 * runs the cheaper order by estimated cost through a packed temporary buffer. Because the
 * horizontal pass reads every pixel as four bytes, each buffer it reads keeps at least one spare
 * byte after its last pixel.
 */
#include "core/graphics/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvo {

namespace {

// kOne (16384) stands for a weight of 1.0. Every accumulator starts at kHalf, so the final shift
// rounds to nearest instead of truncating.
constexpr int kOne = 1 << kResampleWeightBits;
constexpr int kHalf = kOne / 2;

// Relative costs of one tap in each pass, used to pick the cheaper order:
// the horizontal pass works one pixel at a time, the vertical pass on 16
// bytes at once.
constexpr double kHorizontalTapCost = 3.5;
// These costs only steer the choice of pass order in Resample; they never change a pixel value.
constexpr double kVerticalTapCost = 0.5;

// Negative lobes (Lanczos, Mitchell) can push a sum below 0 or above 255 after the shift, hence
// the clamp.
inline std::uint8_t clampChannel(int v) {
  v >>= kResampleWeightBits;
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Rows of pixels with C bytes each (3: B,G,R; 4: B,G,R,X). Every buffer a
// pass reads holds at least one byte after its last pixel, so a pixel can
// be read as four bytes.
struct Rows {
  const std::uint8_t *data;
  // Bytes from one row start to the next; it may exceed width * channels when rows are padded.
  std::size_t stride;
  int width;
  int height;
  const std::uint8_t *row(int y) const { return data + static_cast<std::size_t>(y) * stride; }
};

#ifdef __SSE2__
// Four bytes are read whatever the channel count, so for a 3-byte pixel the fourth byte belongs to
// the next pixel or to padding. memcpy keeps the unaligned read well defined.
inline __m128i loadPixel(const std::uint8_t *p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}
// Puts two 16-bit weights in every 32-bit lane, so _mm_madd_epi16 computes a * wa + b * wb per
// channel lane.
inline __m128i weightPair(std::int16_t a, std::int16_t b) {
  return _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint16_t>(a) |
                                                  (static_cast<std::uint32_t>(static_cast<std::uint16_t>(b)) << 16)));
}
#endif

// Horizontal pass: each target pixel sums its contributors along the row.
// With SSE2 two taps go into one multiply-add of four channel pairs.
void horizontalPass(const Rows &src, int channels, const ResampleContributors &k, int targetWidth, std::uint8_t *out,
                    std::size_t outStride) {
  for (int y = 0; y < src.height; ++y) {
    const std::uint8_t *s = src.row(y);
    std::uint8_t *d = out + static_cast<std::size_t>(y) * outStride;
    for (int i = 0; i < targetWidth; ++i, d += channels) {
      const std::int16_t *w = k.weights.data() + static_cast<std::size_t>(i) * k.taps;
      const std::uint8_t *p = s + static_cast<std::size_t>(k.first[static_cast<std::size_t>(i)]) * channels;
      const int n = k.count[static_cast<std::size_t>(i)];
#ifdef __SSE2__
      const __m128i zero = _mm_setzero_si128();
      __m128i acc = _mm_set1_epi32(kHalf);
      int t = 0;
      for (; t + 1 < n; t += 2, p += 2 * channels) {
        // Interleaving the bytes of the two pixels and widening them to 16 bits gives a0 b0 a1 b1
        // ... pairs. Each 32-bit lane then adds one channel's two weighted taps. For 3 channels
        // the fourth lane is computed but never stored.
        const __m128i ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(loadPixel(p), loadPixel(p + channels)), zero);
        acc = _mm_add_epi32(acc, _mm_madd_epi16(ab, weightPair(w[t], w[t + 1])));
      }
      if (t < n) {
        // An odd last tap is paired with a weight of 0.
        const __m128i a0 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(loadPixel(p), zero), zero);
        acc = _mm_add_epi32(acc, _mm_madd_epi16(a0, weightPair(w[t], 0)));
      }
      acc = _mm_srai_epi32(acc, kResampleWeightBits);
      // The signed pack to 16 bits and the unsigned pack to bytes saturate, which clamps to 0..255
      // just like clampChannel. Only `channels` bytes are then written.
      const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(acc, acc), zero);
      const std::int32_t v = _mm_cvtsi128_si32(packed);
      std::memcpy(d, &v, static_cast<std::size_t>(channels));
#else
      // Four accumulators cover the largest pixel (4 bytes); only the first `channels` are used.
      int acc[4] = {kHalf, kHalf, kHalf, kHalf};
      for (int t = 0; t < n; ++t, p += channels)
        for (int c = 0; c < channels; ++c)
          acc[c] += w[t] * p[c];
      for (int c = 0; c < channels; ++c)
        d[c] = clampChannel(acc[c]);
#endif
    }
  }
}

// Vertical pass: each target row sums its contributing rows, 16 bytes at a
// time with SSE2 (two rows per multiply-add), the rest byte by byte.
void verticalPass(const Rows &src, std::size_t rowBytes, const ResampleContributors &k, int targetHeight,
                  std::uint8_t *out, std::size_t outStride) {
  for (int y = 0; y < targetHeight; ++y) {
    const std::int16_t *w = k.weights.data() + static_cast<std::size_t>(y) * k.taps;
    const int first = k.first[static_cast<std::size_t>(y)];
    const int n = k.count[static_cast<std::size_t>(y)];
    std::uint8_t *d = out + static_cast<std::size_t>(y) * outStride;
    std::size_t x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // The vertical pass weights every byte of a row the same way, so a row is handled as plain
    // bytes in 16-byte chunks whatever the pixel layout. Loads stay within rowBytes, so no
    // trailing bytes are needed.
    for (; x + 16 <= rowBytes; x += 16) {
      __m128i s0 = _mm_set1_epi32(kHalf), s1 = s0, s2 = s0, s3 = s0;
      // Rows are taken two at a time; an odd last row is paired with a zero vector and a weight of
      // 0.
      for (int t = 0; t < n; t += 2) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src.row(first + t) + x));
        const __m128i b = t + 1 < n ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(src.row(first + t + 1) + x))
                                    : zero;
        const __m128i wp = weightPair(w[t], t + 1 < n ? w[t + 1] : 0);
        // lo and hi interleave the bytes of both rows, and s0..s3 each accumulate four of the
        // sixteen byte positions.
        const __m128i lo = _mm_unpacklo_epi8(a, b);
        const __m128i hi = _mm_unpackhi_epi8(a, b);
        s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), wp));
        s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), wp));
        s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), wp));
        s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), wp));
      }
      s0 = _mm_srai_epi32(s0, kResampleWeightBits);
      s1 = _mm_srai_epi32(s1, kResampleWeightBits);
      s2 = _mm_srai_epi32(s2, kResampleWeightBits);
      s3 = _mm_srai_epi32(s3, kResampleWeightBits);
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(d + x), bytes);
    }
#endif
    // Finishes the bytes that do not fill a 16-byte chunk, or the whole row without SSE2.
    for (; x < rowBytes; ++x) {
      int acc = kHalf;
      for (int t = 0; t < n; ++t)
        acc += w[t] * src.row(first + t)[x];
      d[x] = clampChannel(acc);
    }
  }
}

} // namespace

ResampleContributors BuildContributors(int source, int target, const ResampleFilter &filter) {
  ResampleContributors k;
  // target / source is the scale; both sizes must be positive, since source is divided by here and
  // used as a clamp bound below.
  const double scale = static_cast<double>(target) / source;
  // When shrinking, the kernel is widened by the shrink factor so that every source pixel
  // contributes. Example: 400 to 100 gives scale 0.25 and stretch 4, so Triangle's radius of 1
  // becomes 4.
  const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
  const double radius = filter.support * stretch;
  // The indices floor(c - r)..ceil(c + r) number at most ceil(2r) + 2, so every target's weights
  // fit in `taps` slots. In the example above that is 10.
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
      // The distance from source pixel centre j + 0.5 is divided by stretch to return to kernel
      // units. Example: j = -2 with centre 2 and stretch 4 gives -0.875, so Triangle gives 0.125.
      const double v = filter.function((j + 0.5 - centre) / stretch);
      if (v == 0.0)
        continue;
      // An index past an edge is clamped, so its weight adds to the edge pixel; slots are relative
      // to lo.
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
      // Weights are normalised by their total before quantising, so they sum to 1 apart from
      // rounding. The clamp keeps each one within int16.
      const int q = static_cast<int>(
          std::clamp(std::lround(w[static_cast<std::size_t>(skip + t)] / total * kOne), -16384L, 32767L));
      out[t] = static_cast<std::int16_t>(q);
      sum += q;
      if (std::abs(q) > std::abs(out[largest]))
        largest = t;
    }
    // The rounding remainder goes to the largest weight, so each list sums to exactly kOne and
    // flat areas keep their value. Example: three weights of 1/3 round to 5461 each (16383 in
    // all), and one of them gets the missing 1.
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
  const int bpp = source.indexed() ? 24 : source.bitsPerPixel();
  // Rows are padded to a multiple of 4 bytes, as in BMP. Example: width 5 at 24 bits is 15 bytes,
  // padded to 16. The arithmetic is 64-bit so the size check below cannot overflow.
  const std::uint64_t outStride = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
  if (outStride * static_cast<std::uint64_t>(height) > kResampleMaxBytes)
    return Bitmap();
  // `converted` keeps the 24-bit copy alive while `src` refers to it.
  const Bitmap converted = source.indexed() ? source.toDirect24() : Bitmap();
  const Bitmap &src = source.indexed() ? converted : source;
  const int channels = bpp / 8;
  const int sw = src.width();
  const int sh = src.height();

  Bitmap out(width, height, bpp);
  if (out.empty())
    return Bitmap();
  out.copyTransparency(src);

  const bool horizontal = width != sw;
  const bool vertical = height != sh;
  const ResampleContributors kx = horizontal ? BuildContributors(sw, width, filter) : ResampleContributors();
  const ResampleContributors ky = vertical ? BuildContributors(sh, height, filter) : ResampleContributors();

  // The source as rows. A pixel is read as four bytes, so when the source
  // has no padding after its last pixel, its last row is read from a copy.
  Rows srcRows{src.pixels().data(), static_cast<std::size_t>(src.stride()), sw, sh};
  std::vector<std::uint8_t> lastRow;
  const std::size_t srcRowBytes = static_cast<std::size_t>(sw) * channels;
  auto horizontalFrom = [&](const Rows &rows, std::uint8_t *to, std::size_t toStride) {
    // When every row has padding after its last pixel, four-byte reads stay inside the buffer.
    // Otherwise all rows but the last are read in place, and the last is read from a copy with
    // four zero bytes appended.
    if (static_cast<std::size_t>(rows.stride) > srcRowBytes || rows.height == 0) {
      horizontalPass(rows, channels, kx, width, to, toStride);
      return;
    }
    Rows head = rows;
    head.height = rows.height - 1;
    horizontalPass(head, channels, kx, width, to, toStride);
    lastRow.assign(rows.row(rows.height - 1), rows.row(rows.height - 1) + srcRowBytes);
    lastRow.resize(srcRowBytes + 4, 0);
    horizontalPass(Rows{lastRow.data(), srcRowBytes + 4, sw, 1}, channels, kx, width,
                   to + static_cast<std::size_t>(rows.height - 1) * toStride, toStride);
  };
  const std::size_t outRowBytes = static_cast<std::size_t>(width) * channels;
  // Used only when the height is unchanged, so `height` equals the source's row count here.
  auto copyRows = [&](const Rows &rows, std::size_t bytes) {
    for (int y = 0; y < height; ++y)
      std::memcpy(out.row(y), rows.row(y), bytes);
  };

  if (!horizontal && !vertical) {
    // With neither size changed, outRowBytes equals srcRowBytes.
    copyRows(srcRows, outRowBytes);
    return out;
  }
  if (!vertical) {
    horizontalFrom(srcRows, out.pixels().data(), static_cast<std::size_t>(out.stride()));
    return out;
  }
  if (!horizontal) {
    // The width is unchanged, so outRowBytes is also the source's row length.
    verticalPass(srcRows, outRowBytes, ky, height, out.pixels().data(), static_cast<std::size_t>(out.stride()));
    return out;
  }

  // Both axes: the order with less work goes first; the results differ at
  // most by the rounding of the intermediate picture.
  const double horizontalFirst = static_cast<double>(sh) * width * kx.taps * kHorizontalTapCost +
                                 static_cast<double>(height) * ky.taps * outRowBytes * kVerticalTapCost;
  const double verticalFirst = static_cast<double>(height) * ky.taps * srcRowBytes * kVerticalTapCost +
                               static_cast<double>(height) * width * kx.taps * kHorizontalTapCost;
  std::vector<std::uint8_t> temp;
  if (horizontalFirst <= verticalFirst) {
    // The temporary rows are packed, with the stride equal to the row length. The four extra bytes
    // keep the last pixel's four-byte read inside the buffer.
    temp.resize(outRowBytes * static_cast<std::size_t>(sh) + 4);
    horizontalFrom(srcRows, temp.data(), outRowBytes);
    verticalPass(Rows{temp.data(), outRowBytes, width, sh}, outRowBytes, ky, height, out.pixels().data(),
                 static_cast<std::size_t>(out.stride()));
  } else {
    temp.resize(srcRowBytes * static_cast<std::size_t>(height) + 4);
    // The vertical pass writes packed full-width rows, which the horizontal pass then reads as its
    // source.
    verticalPass(srcRows, srcRowBytes, ky, height, temp.data(), srcRowBytes);
    horizontalPass(Rows{temp.data(), srcRowBytes, sw, height}, channels, kx, width, out.pixels().data(),
                   static_cast<std::size_t>(out.stride()));
  }
  return out;
}

} // namespace kelvo
