/*
 * Tests the separable resampler at three levels: the filter kernels and their table, the integer
 * contributor weights built for each output column or row, and Resample on whole bitmaps. noise
 * gives repeatable random pictures. referencePass reapplies the same contributor weights in
 * doubles, so the resampler's output can be checked pass by pass in either order. Further tests
 * pin known outputs, constant and same-size pictures, monotone edges, format conversion and
 * refused sizes.
 */
#include "core/graphics/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace kelvo {
namespace {

// A fixed seed makes the same arguments always give the same bytes, so a failure repeats exactly.
Bitmap noise(int w, int h, int bpp, unsigned seed) {
  Bitmap b(w, h, bpp);
  std::mt19937 rng(seed);
  for (auto &v : b.pixels())
    v = static_cast<std::uint8_t>(rng());
  // Bytes from w * 3 up to stride() belong to no pixel, and the fill above has just randomised
  // them.
  if (bpp == 24) // keep row padding zero
    for (int y = 0; y < h; ++y)
      for (int x = w * 3; x < b.stride(); ++x)
        b.row(y)[x] = 0;
  return b;
}

// Points sit at peaks and edges. Box gives 1 at +0.5 but 0 at -0.5, so its interval is half-open;
// Mitchell goes negative at 1.5.
TEST(ResampleFilter, KernelValues) {
  struct Case {
    const char *filter;
    double x, value;
  } cases[] = {
      {"Box", 0.0, 1.0},        {"Box", 0.5, 1.0},          {"Box", -0.5, 0.0},        {"Box", 0.6, 0.0},
      {"Triangle", 0.25, 0.75}, {"Triangle", -1.0, 0.0},    {"Hermite", 0.5, 0.5},     {"Hermite", 0.0, 1.0},
      {"Bell", 0.0, 0.75},      {"Bell", 1.0, 0.125},       {"Bell", 1.5, 0.0},        {"Spline", 0.0, 2.0 / 3},
      {"Spline", 1.0, 1.0 / 6}, {"Spline", -1.5, 1.0 / 48}, {"Lanczos", 0.0, 1.0},     {"Lanczos", 1.0, 0.0},
      {"Lanczos", 0.5, 0.6079271}, {"Lanczos", 2.5, 0.0243171}, {"Mitchell", 0.0, 8.0 / 9}, {"Mitchell", 1.0, 1.0 / 18},
      {"Mitchell", 1.5, -0.0347222}, {"Mitchell", 2.0, 0.0},
  };
  for (const auto &c : cases) {
    // Filters are looked up by name and then fetched by index, so the name lookup is exercised
    // too.
    const auto index = ResampleMethodIndex(c.filter);
    ASSERT_TRUE(index) << c.filter;
    EXPECT_NEAR(ResampleFilterAt(*index).function(c.x), c.value, 1e-6) << c.filter << " at " << c.x;
  }
}

// The table order is fixed: index 0 is Box, and ResampleFilterAt returns it for the out-of-range
// indices 7 and -1.
TEST(ResampleFilter, TableOrderSupportsAndNames) {
  const char *names[] = {"Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos", "Mitchell"};
  const double supports[] = {0.5, 1, 1, 1.5, 2, 3, 2};
  for (int i = 0; i < kResampleFilterCount; ++i) {
    EXPECT_STREQ(ResampleFilters()[static_cast<std::size_t>(i)].name, names[i]);
    EXPECT_EQ(ResampleFilters()[static_cast<std::size_t>(i)].support, supports[i]);
    // Zero at and beyond the support radius.
    EXPECT_EQ(ResampleFilterAt(i).function(supports[i] + 1e-9), 0.0) << names[i];
    EXPECT_EQ(ResampleFilterAt(i).function(-supports[i] - 0.25), 0.0) << names[i];
  }
  EXPECT_STREQ(ResampleFilterAt(7).name, "Box");
  EXPECT_STREQ(ResampleFilterAt(-1).name, "Box");
  // The aliases lanczos3 and B-Spline map to Lanczos and Spline, and an unknown name gives no
  // index.
  EXPECT_EQ(ResampleMethodIndex("lanczos3"), 5);
  EXPECT_EQ(ResampleMethodIndex("B-Spline"), 4);
  EXPECT_FALSE(ResampleMethodIndex("cubic"));
}

// Output index i uses count[i] taps from first[i], with weights stored at i * taps. The integer
// weights must sum to exactly 1 << kResampleWeightBits, so a flat input maps to itself without
// drift.
TEST(Resampler, ContributorWeightsSumToOneAndStayInside) {
  for (const auto &f : ResampleFilters())
    for (auto [src, dst] : {std::pair{1, 7}, {7, 1}, {10, 33}, {33, 10}, {4000, 1000}, {400, 1600}, {3, 2}}) {
      const ResampleContributors k = BuildContributors(src, dst, f);
      for (int i = 0; i < dst; ++i) {
        const int first = k.first[static_cast<std::size_t>(i)];
        const int n = k.count[static_cast<std::size_t>(i)];
        ASSERT_GE(first, 0);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, k.taps);
        // Taps never pass the source ends; edge pixels stand in for positions beyond them, as the
        // Triangle case in KnownResults shows.
        ASSERT_LE(first + n, src) << f.name << " " << src << "->" << dst;
        int sum = 0;
        for (int t = 0; t < n; ++t)
          sum += k.weights[static_cast<std::size_t>(i * k.taps + t)];
        ASSERT_EQ(sum, 1 << kResampleWeightBits) << f.name << " " << src << "->" << dst << " at " << i;
      }
    }
}

TEST(Resampler, SameSizeIsIdentity) {
  for (int bpp : {24, 32}) {
    const Bitmap b = noise(17, 11, bpp, 5);
    for (const auto &f : ResampleFilters()) {
      const Bitmap r = Resample(b, 17, 11, f);
      ASSERT_EQ(r.width(), 17);
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17 * bpp / 8; ++x)
          ASSERT_LE(std::abs(r.row(y)[x] - b.row(y)[x]), 1) << f.name;
    }
  }
}

// Because the weights sum to one, 0x336699 must come back exactly, even through the negative lobes
// of Lanczos and Mitchell and when shrinking to 1 x 1.
TEST(Resampler, ConstantPictureStaysConstant) {
  for (const auto &f : ResampleFilters())
    for (auto [w, h] : {std::pair{100, 7}, {13, 50}, {1, 1}, {250, 3}, {2, 90}}) {
      Bitmap b(37, 23, 24);
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
          b.setPixel(x, y, 0x336699);
      const Bitmap r = Resample(b, w, h, f);
      ASSERT_EQ(r.width(), w);
      ASSERT_EQ(r.height(), h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(r.pixel(x, y), 0x336699u) << f.name << " " << w << "x" << h << " at " << x << "," << y;
    }
}

std::vector<int> resampleRow(std::vector<int> values, int target, const char *filter) {
  Bitmap b(static_cast<int>(values.size()), 1, 24);
  for (std::size_t x = 0; x < values.size(); ++x)
    b.setPixel(static_cast<int>(x), 0, static_cast<std::uint32_t>(values[x]) * 0x010101u);
  const Bitmap r = Resample(b, target, 1, ResampleFilterAt(*ResampleMethodIndex(filter)));
  std::vector<int> out;
  for (int x = 0; x < target; ++x)
    out.push_back(static_cast<int>(r.pixel(x, 0) & 0xFF));
  return out;
}

// Box 4 -> 2 averages pairs: (0 + 100) / 2 = 50 and (200 + 250) / 2 = 225. Triangle 0, 255 -> 4
// gives 64 and 191 between the unchanged ends.
TEST(Resampler, KnownResults) {
  struct Case {
    const char *filter;
    std::vector<int> in;
    int target;
    std::vector<int> out;
  } cases[] = {
      {"Triangle", {0, 255}, 4, {0, 64, 191, 255}},
      {"Box", {0, 100, 200, 250}, 2, {50, 225}},
      {"Box", {10, 20}, 4, {10, 10, 20, 20}},
      {"Triangle", {0, 100, 200, 250}, 2, {63, 213}}, // edge pixels repeat beyond the ends
  };
  for (const auto &c : cases)
    EXPECT_EQ(resampleRow(c.in, c.target, c.filter), c.out) << c.filter;
}

// One pass in doubles over an array of rows x n values with `ch` channels,
// along the rows (horizontal) or across them, rounded and clamped to 8 bits
// as the picture between the passes is.
std::vector<double> referencePass(const std::vector<double> &in, int w, int h, int ch, const ResampleContributors &k,
                                  int target, bool horizontal) {
  // A horizontal pass changes the width to target and keeps h; a vertical pass keeps w and changes
  // the height.
  const int ow = horizontal ? target : w;
  const int oh = horizontal ? h : target;
  std::vector<double> out(static_cast<std::size_t>(ow * oh * ch));
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      for (int c = 0; c < ch; ++c) {
        const int i = horizontal ? x : y;
        double v = 0;
        for (int t = 0; t < k.count[static_cast<std::size_t>(i)]; ++t) {
          const int s = k.first[static_cast<std::size_t>(i)] + t;
          // Dividing by 16384 turns the integer weights back into the fractions they stand for.
          const double wt = k.weights[static_cast<std::size_t>(i * k.taps + t)] / 16384.0;
          // s replaces x in a horizontal pass and y in a vertical one; in is row-major, with w
          // values of ch channels each per row.
          v += wt * in[static_cast<std::size_t>(((horizontal ? y : s) * w + (horizontal ? s : x)) * ch + c)];
        }
        // Clamping matters for Lanczos and Mitchell, whose negative weights can push a sum below 0
        // or above 255.
        out[static_cast<std::size_t>((y * ow + x) * ch + c)] = std::clamp(std::round(v), 0.0, 255.0);
      }
  return out;
}

// Both passes against the same weights applied in doubles in either order:
// the result is within one step of one of them.
TEST(Resampler, MatchesTheWeightsAppliedExactly) {
  struct Case {
    int bpp, sw, sh, dw, dh;
  } cases[] = {{24, 64, 48, 16, 12}, {24, 20, 9, 61, 30}, {32, 33, 17, 90, 5}, {24, 101, 7, 13, 29}, {32, 40, 40, 3, 3}};
  for (const auto &c : cases)
    for (const auto &f : ResampleFilters()) {
      const Bitmap src = noise(c.sw, c.sh, c.bpp, 17);
      const Bitmap r = Resample(src, c.dw, c.dh, f);
      const ResampleContributors kx = BuildContributors(c.sw, c.dw, f);
      const ResampleContributors ky = BuildContributors(c.sh, c.dh, f);
      const int ch = c.bpp / 8;
      std::vector<double> in;
      for (int y = 0; y < c.sh; ++y)
        for (int x = 0; x < c.sw * ch; ++x)
          in.push_back(src.row(y)[x]);
      // hv runs columns then rows, and vh rows then columns. Intermediate rounding makes the two
      // differ, so the test accepts a match to either order.
      const auto hv = referencePass(referencePass(in, c.sw, c.sh, ch, kx, c.dw, true), c.dw, c.sh, ch, ky, c.dh, false);
      const auto vh = referencePass(referencePass(in, c.sw, c.sh, ch, ky, c.dh, false), c.sw, c.dh, ch, kx, c.dw, true);
      int offH = 0, offV = 0;
      for (int y = 0; y < c.dh; ++y)
        for (int x = 0; x < c.dw * ch; ++x) {
          const double got = r.row(y)[x];
          const std::size_t i = static_cast<std::size_t>(y * c.dw * ch + x);
          // A byte more than one step away counts as off; the check passes when one whole order
          // has no off bytes.
          offH += std::abs(got - hv[i]) > 1;
          offV += std::abs(got - vh[i]) > 1;
        }
      EXPECT_TRUE(offH == 0 || offV == 0) << f.name << " " << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh;
    }
}

TEST(Resampler, BoxAndTriangleKeepEdgesMonotone) {
  // Black on the left half, white on the right.
  Bitmap edge(40, 3, 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 20; x < 40; ++x)
      edge.setPixel(x, y, 0xFFFFFF);
  // Box and Triangle have no negative weights, so no width may step down along a row, and the ends
  // stay pure black and pure white.
  for (const char *name : {"Box", "Triangle"})
    for (int w : {7, 13, 25, 57, 160}) {
      const Bitmap r = Resample(edge, w, 5, ResampleFilterAt(*ResampleMethodIndex(name)));
      for (int y = 0; y < 5; ++y)
        for (int x = 1; x < w; ++x)
          ASSERT_GE(r.pixel(x, y) & 0xFF, r.pixel(x - 1, y) & 0xFF) << name << " " << w << " at " << x;
      EXPECT_EQ(r.pixel(0, 0), 0u);
      EXPECT_EQ(r.pixel(w - 1, 4), 0xFFFFFFu);
    }
}

TEST(Resampler, FormatsAndTransparency) {
  Bitmap indexed(4, 4, 8);
  indexed.palette()[1] = 0x0000FF;
  indexed.setPixel(0, 0, 1);
  indexed.setTransparent(true);
  indexed.setTransparentColor(0x0000FF);
  // An 8-bit indexed source comes out as 24-bit, with palette entry 1 looked up and the
  // transparency flag and colour carried over.
  const Bitmap r = Resample(indexed, 8, 8, ResampleFilterAt(0));
  EXPECT_EQ(r.bitsPerPixel(), 24);
  EXPECT_EQ(r.pixel(0, 0), 0x0000FFu);
  EXPECT_TRUE(r.transparent());
  EXPECT_EQ(r.transparentColor(), 0x0000FFu);
  // A 32-bit source stays 32-bit.
  EXPECT_EQ(Resample(noise(5, 5, 32, 1), 3, 9, ResampleFilterAt(5)).bitsPerPixel(), 32);
}

TEST(Resampler, RefusesEmptyAndTooLarge) {
  const Bitmap b = noise(4, 4, 24, 2);
  EXPECT_TRUE(Resample(Bitmap(), 4, 4, ResampleFilterAt(0)).empty());
  EXPECT_TRUE(Resample(b, 0, 4, ResampleFilterAt(0)).empty());
  EXPECT_TRUE(Resample(b, 4, -1, ResampleFilterAt(0)).empty());
  EXPECT_TRUE(Resample(b, kResampleMaxDimension + 1, 4, ResampleFilterAt(0)).empty());
  // Each side is within the limit here, yet the result is still empty, so this combined size is
  // refused too.
  EXPECT_TRUE(Resample(b, kResampleMaxDimension, kResampleMaxDimension, ResampleFilterAt(0)).empty());
}

} // namespace
} // namespace kelvo
