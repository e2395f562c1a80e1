/*
 * Computes the next PictureScale for the up arrow, the down arrow and a typed percentage. The
 * arrows double or halve the percent and the target size. Between 51 and 99 % upward, or 101 and
 * 199 % downward, they snap to 100 % and the loaded size. Every size goes through atLeastOne, so
 * it stays between 1 and INT_MAX.
 */
#include "core/graphics/ScaleSteps.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace kelvo {

namespace {
int atLeastOne(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 1, INT_MAX)); }
} // namespace

PictureScale ScaleTwice(const PictureScale &current, int loadedWidth, int loadedHeight) {
  const int p = current.percent;
  const std::int64_t doubled = 2 * static_cast<std::int64_t>(p);
  // Examples: 50 % doubles to exactly 100, and 49 % doubles to 98, below 99. But 60 % would give
  // 120, so it snaps to 100 % instead.
  if (p >= 100 || doubled == 100 || doubled < 99) {
    if (doubled > kScaleMaxPercent)
      return current;
    return {static_cast<int>(doubled), atLeastOne(2 * static_cast<std::int64_t>(current.width)),
            atLeastOne(2 * static_cast<std::int64_t>(current.height))};
  }
  return {100, loadedWidth, loadedHeight};
}

PictureScale ScaleHalf(const PictureScale &current, int loadedWidth, int loadedHeight) {
  const int p = current.percent;
  if (p <= 1)
    return current;
  // Examples: 200 % halves to 100 and 3 % halves to 1 by integer division, while 150 % snaps to
  // 100.
  if (p <= 100 || p > 199)
    return {p / 2, atLeastOne(current.width >> 1), atLeastOne(current.height >> 1)};
  return {100, loadedWidth, loadedHeight};
}

std::optional<int> ParseScaleText(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '%')
      digits.push_back(c);
  const auto b = digits.find_first_not_of(" \t");
  if (b == std::string::npos)
    return std::nullopt;
  digits = digits.substr(b, digits.find_last_not_of(" \t") - b + 1);
  // At most six digits are allowed, so v cannot overflow before the range check.
  if (digits.empty() || digits.size() > 6)
    return std::nullopt;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < kScaleMinPercent || v > kScaleMaxPercent)
    return std::nullopt;
  return v;
}

PictureScale ScaleToPercent(int percent, int loadedWidth, int loadedHeight) {
  // Example: 640 pixels at 33 % gives 21120 / 100 = 211.
  return {percent, atLeastOne(static_cast<std::int64_t>(loadedWidth) * percent / 100),
          atLeastOne(static_cast<std::int64_t>(loadedHeight) * percent / 100)};
}

} // namespace kelvo
