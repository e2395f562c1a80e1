#include "core/document/CardFont.h"

#include <cstdint>
#include <cstdlib>

namespace kelvo {

namespace {
// a * b / c rounded to the nearest integer (halves away from zero), in 64 bits.
int mulDiv(int a, int b, int c) {
  if (c == 0)
    return 0;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = std::abs(static_cast<std::int64_t>(c)) / 2;
  std::int64_t q = p >= 0 ? (p + half) / c : (p - half) / c;
  if (q > INT32_MAX)
    q = INT32_MAX;
  if (q < -INT32_MAX)
    q = -INT32_MAX;
  return static_cast<int>(q);
}
} // namespace

void CardFont::SetSize(int points) {
  Size = points;
  Height = -mulDiv(points, PixelsPerInch, 72);
}

int CardFont::PixelSize() const {
  if (Height != 0 && Height != INT32_MIN)
    return std::abs(Height);
  return std::abs(mulDiv(Size, PixelsPerInch, 72));
}

CardFont MakeCardFont(const std::string &name, int points, std::uint32_t color, bool bold, bool italic,
                      bool underline, bool strikeOut) {
  CardFont f;
  f.Name = name;
  f.SetSize(points);
  f.Color = color;
  f.Bold = bold;
  f.Italic = italic;
  f.Underline = underline;
  f.StrikeOut = strikeOut;
  return f;
}

} // namespace kelvo
