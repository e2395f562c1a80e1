// Placement of printed cards in device pixels, rounding halves to even, and
// the size texts of the print settings.

#include "core/graphics/PrintLayout.h"

#include <gtest/gtest.h>

namespace {

using kelvo::MakePrintLayout;
using kelvo::NearestEven;
using kelvo::PrintDevice;
using kelvo::PrintSizes;

// Exact halves go to the even neighbour for both signs, so -2.5 gives -2; values just off a half
// round normally.
TEST(PrintLayout, NearestRoundsHalvesToEven) {
  const struct {
    double v;
    int want;
  } rows[] = {{12.5, 12}, {13.5, 14}, {37.5, 38}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {0.0, 0}};
  for (const auto &r : rows)
    EXPECT_EQ(NearestEven(r.v), r.want) << r.v;
}

TEST(PrintLayout, CardOriginAndExtent) {
  const struct {
    const char *what;
    PrintSizes sizes;
    PrintDevice device;
    int x0, y0, w, h;
  } rows[] = {
      {"inches at 600 dpi", kelvo::DefaultInchSizes(), {600, 600, 0, 0, 5100, 6600}, 450, 300, 2100, 1200},
      {"millimetres at 600 dpi", kelvo::DefaultMillimetreSizes(), {600, 600, 0, 0, 4961, 7016}, 472, 260, 2008, 1299},
      // The physical offset moves the origin, not the extent.
      {"offset printer", kelvo::DefaultInchSizes(), {600, 300, 25, 40, 5000, 3200}, 425, 110, 2100, 600},
      // 100 x 0.125 = 12.5 goes to 12, 100 x 0.375 = 37.5 to 38.
      {"halves", {3.5, 2, 0.125, 0.375}, {100, 100, 0, 0, 850, 1100}, 12, 38, 350, 200},
  };
  for (const auto &r : rows) {
    // 336 x 192 is the card size passed in, and sx, sy are the device extent over it. At 600 dpi,
    // 3.5 in gives W = 2100 and sx = 6.25. In the offset row, x0 = 0.75 x 600 - 25 = 425 and y0 =
    // 0.5 x 300 - 40 = 110, while H = 2 x 300 = 600 uses the vertical dpi.
    const auto l = MakePrintLayout(r.sizes, r.device, 336, 192);
    EXPECT_EQ(l.x0, r.x0) << r.what;
    EXPECT_EQ(l.y0, r.y0) << r.what;
    EXPECT_EQ(l.W, r.w) << r.what;
    EXPECT_EQ(l.H, r.h) << r.what;
    EXPECT_DOUBLE_EQ(l.sx, r.w / 336.0) << r.what;
    EXPECT_DOUBLE_EQ(l.sy, r.h / 192.0) << r.what;
  }
}

TEST(PrintLayout, SizeTexts) {
  EXPECT_EQ(kelvo::ReadPrintSize("3,5"), 3.5);
  EXPECT_EQ(kelvo::ReadPrintSize("0.1"), 0.1);
  // A comma or a point is accepted as the decimal mark. 0.1 and 10000 pass while 0.05 and 10000.5
  // fail, so both ends of the range are inclusive.
  EXPECT_EQ(kelvo::ReadPrintSize("10000"), 10000.0);
  for (const char *bad : {"0.05", "abc", "", "10000.5", "3,5,1", "3.5x", "-1", "nan", "inf"})
    EXPECT_FALSE(kelvo::ReadPrintSize(bad)) << bad;
}

TEST(PrintLayout, TagItems) {
  // Only the listed numbers are accepted; neighbours such as 173, 181 and 187 are refused, so the
  // accepted numbers are not a simple range.
  for (int n : {6, 17, 91, 164, 174, 180, 182, 188, 191})
    EXPECT_TRUE(kelvo::IsPrintedTagItem(n)) << n;
  for (int n : {0, 1, 7, 39, 73, 173, 181, 187, 192, 10000})
    EXPECT_FALSE(kelvo::IsPrintedTagItem(n)) << n;
}

} // namespace
