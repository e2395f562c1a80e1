/*
 * Resolves the font a card text item is drawn in, falling back to one shared default, and turns
 * document text into Qt strings.
 */
#include "gfx/CardText.h"

#include "gfx/QtTextMetrics.h"

namespace kelvo::gfx {

const CardFont &DefaultItemFont() {
  // Built once, on first call; every caller shares this object.
  static const CardFont font = MakeCardFont("Arial", 8, 0);
  return font;
}

const CardFont &ItemCardFont(const TCardItem &item) { return item.Font ? *item.Font : DefaultItemFont(); }

QFont ItemQFont(const TCardItem &item) { return QtTextMetrics::MeasuringFont(ItemCardFont(item)); }

QString TextToQString(const std::string &text) { return QString::fromStdString(text); }

} // namespace kelvo::gfx
