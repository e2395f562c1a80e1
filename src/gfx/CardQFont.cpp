#include "gfx/CardQFont.h"

#include "core/text/Cp1252.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvo::gfx {

namespace {
// Pixel sizes outside this range are clamped: a damaged design file must not
// ask the font engine for a glyph cache of absurd size.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 2000;
} // namespace

QFont CardQFont(const CardFont &font) {
  QFont f(Cp1252ToQString(font.Name));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  f.setKerning(false);
  if (font.Pitch == FontPitch::Fixed) {
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
  }
  f.setStyleStrategy(QFont::PreferAntialias);
  int pixels = std::clamp(font.PixelSize(), kMinPixelSize, kMaxPixelSize);
  f.setPixelSize(pixels);
  if (font.Height > 0) {
    // A cell height: shrink the em size until ascent + descent matches.
    const int cell = QFontMetrics(f).height();
    if (cell > 0 && cell != pixels) {
      pixels = std::clamp(static_cast<int>(std::lround(static_cast<double>(pixels) * pixels / cell)),
                          kMinPixelSize, kMaxPixelSize);
      f.setPixelSize(pixels);
    }
  }
  return f;
}

const CardFont &DefaultItemFont() {
  static const CardFont font = MakeCardFont("Arial", 8, 0);
  return font;
}

QString Cp1252ToQString(const std::string &text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

} // namespace kelvo::gfx
