/*
 * Measures text from the font's pixel size and the character count alone, capping each result at
 * one billion.
 */
#include "core/document/FixedTextMetrics.h"

#include "core/text/Utf8.h"

namespace kelvo {

int FixedTextMetrics::TextWidth(const CardFont &font, const std::string &text) const {
  // Example: pixel size 16, bold, 5 characters gives (8 + 1) * 5 = 45; the 64-bit product lets the
  // cap apply before converting to int.
  const long long perChar = font.PixelSize() / 2 + (font.Bold ? 1 : 0);
  const long long w = perChar * static_cast<long long>(Utf8Length(text));
  return w > 1000000000 ? 1000000000 : static_cast<int>(w);
}

int FixedTextMetrics::TextHeight(const CardFont &font, const std::string &) const {
  const long long px = font.PixelSize();
  // Pixel size 16 gives 16 + 4 = 20; the text itself is ignored.
  const long long h = px + px / 4;
  return h > 1000000000 ? 1000000000 : static_cast<int>(h);
}

} // namespace kelvo
