/*
 * Rounds inch sizes to device pixels and reads the size boxes' texts.
 */
#include "core/graphics/PrintLayout.h"

#include <algorithm>
#include <iterator>
#include <cfenv>
#include <cmath>
#include <climits>
#include <cstdlib>

namespace kelvo {

int NearestEven(double v) {
  if (!std::isfinite(v))
    return 0;
  // nearbyint rounds in the current mode; the default mode is to nearest
  // with halves to even, which is the rounding wanted here.
  const int saved = std::fegetround();
  // The caller's rounding mode is restored afterwards, so this function leaves no side effect.
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(saved);
  if (r >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (r <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(r);
}

PrintSizes DefaultInchSizes() { return {3.5, 2, 0.75, 0.5}; }

PrintSizes DefaultMillimetreSizes() { return {85 / 25.4, 55 / 25.4, 20 / 25.4, 11 / 25.4}; }

std::optional<double> ReadPrintSize(const std::string &text) {
  std::string t = text;
  // Only the first comma is replaced, so "1,5,0" still fails the parse.
  if (const auto comma = t.find(','); comma != std::string::npos)
    t[comma] = '.';
  if (t.empty() || t.size() > 64)
    return std::nullopt;
  char *end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The end check refuses trailing text: "2in" fails, while "2" and "2.0" pass.
  if (end != t.c_str() + t.size() || !std::isfinite(v) || v < 0.1 || v > 10000)
    return std::nullopt;
  return v;
}

PrintLayout MakePrintLayout(const PrintSizes &inches, const PrintDevice &device, int cardPixelsWide,
                            int cardPixelsHigh) {
  PrintLayout l;
  l.device = device;
  l.sizes = inches;
  // At 600 dpi, a 0.75 in margin gives 450, less the device offset. A 3.5 in card gives W = 2100.
  l.x0 = NearestEven(device.dpiX * inches.left) - device.offsetX;
  l.y0 = NearestEven(device.dpiY * inches.top) - device.offsetY;
  l.W = NearestEven(device.dpiX * inches.cardWidth);
  l.H = NearestEven(device.dpiY * inches.cardHeight);
  // std::max(1, ...) keeps a zero or negative card size from dividing by zero.
  l.sx = static_cast<double>(l.W) / std::max(1, cardPixelsWide);
  l.sy = static_cast<double>(l.H) / std::max(1, cardPixelsHigh);
  return l;
}

bool IsPrintedTagItem(int number) {
  static constexpr int kTags[] = {
      6,   8,   10,  12,  14,  17,  19,  21,  24,  26,  28,  30,  36,  42,  48,  54,  60,
      66,  72,  75,  78,  81,  84,  87,  91,  94,  96,  98,  102, 105, 107, 109, 113, 119,
      125, 131, 137, 143, 149, 152, 155, 158, 161, 164, 182, 184, 186};
  // Two ranges are tested directly and the remaining numbers are looked up in kTags.
  if ((number >= 174 && number <= 180) || (number >= 188 && number <= 191))
    return true;
  return std::find(std::begin(kTags), std::end(kTags), number) != std::end(kTags);
}

} // namespace kelvo
