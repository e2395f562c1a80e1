#include "core/document/FixedTextMetrics.h"

namespace kelvo {

int FixedTextMetrics::TextWidth(const CardFont &font, const std::string &text) const {
  const long long perChar = font.PixelSize() / 2 + (font.Bold ? 1 : 0);
  const long long w = perChar * static_cast<long long>(text.size());
  return w > 1000000000 ? 1000000000 : static_cast<int>(w);
}

int FixedTextMetrics::TextHeight(const CardFont &font, const std::string &) const {
  const int px = font.PixelSize();
  return px + px / 4;
}

} // namespace kelvo
