#pragma once
// The QFont of a card font: the stored pixel height is used as it is (the
// font's own pixels per inch made it), so drawing does not depend on the
// screen's resolution.

#include "core/document/CardFont.h"

#include <QFont>
#include <QString>
#include <string>

namespace kelvo::gfx {

// A negative Height is the character (em) height in pixels; a positive one
// is the cell height (ascent + descent), matched by scaling the em size; 0
// takes the size in points at the font's pixels per inch. Kerning is off so
// that widths add up character by character, as texts are measured.
QFont CardQFont(const CardFont &font);

// The font a text item without a font of its own is drawn in: Arial,
// 8 points, black, no style.
const CardFont &DefaultItemFont();

// A Windows-1252 text as a QString.
QString Cp1252ToQString(const std::string &text);

} // namespace kelvo::gfx
