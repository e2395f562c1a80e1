/*
 * Measures card text by turning a card font into a QFont at the font's own pixels per inch and
 * asking a CardTextLine for its width or height. Both measurements build their font through
 * MeasuringFont.
 */
#include "gfx/QtTextMetrics.h"

#include "gfx/CardTextLine.h"

#include <QString>

#include <cmath>

namespace kelvo::gfx {

namespace {
constexpr int kFallbackPixelsPerInch = 96;
constexpr int kMaxPixelSize = 2000;

QString toQString(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QFont QtTextMetrics::MeasuringFont(const CardFont &font) {
  const int ppi = font.PixelsPerInch > 0 ? font.PixelsPerInch : kFallbackPixelsPerInch;
  // Points to pixels: 12 pt at 96 ppi gives 12 x 96 / 72 = 16 px. The result is clamped to
  // 1..2000, so a zero or huge size still yields a usable font.
  long long px = std::llround(static_cast<double>(font.Size) * ppi / 72.0);
  if (px < 1)
    px = 1;
  if (px > kMaxPixelSize)
    px = kMaxPixelSize;
  QFont f(toQString(font.Name));
  f.setPixelSize(static_cast<int>(px));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  if (font.Pitch == FontPitch::Fixed)
    f.setFixedPitch(true);
  return f;
}

int QtTextMetrics::TextWidth(const CardFont &font, const std::string &text) const {
  return CardTextLineOf(MeasuringFont(font), toQString(text))->width();
}

int QtTextMetrics::TextHeight(const CardFont &font, const std::string &text) const {
  return CardTextLineOf(MeasuringFont(font), toQString(text))->height();
}

} // namespace kelvo::gfx
