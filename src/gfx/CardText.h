#pragma once
// Texts of card items as Qt draws them: the font an item is written in and
// its text as a QString.

#include "core/document/CardFont.h"
#include "core/document/TCardItem.h"

#include <QFont>
#include <QString>
#include <string>

namespace kelvo::gfx {

// The font a text item without a font of its own is written in: Arial,
// 8 points, black, no style.
const CardFont &DefaultItemFont();

// The item's card font, or the default one.
const CardFont &ItemCardFont(const TCardItem &item);

// The QFont an item is written in: the same font its text is measured with
// (QtTextMetrics), so drawn and measured widths agree.
QFont ItemQFont(const TCardItem &item);

// A UTF-8 text of the document as a QString.
QString TextToQString(const std::string &text);

} // namespace kelvo::gfx
