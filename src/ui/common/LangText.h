#pragma once
// A text of the text table as a QString, with a wording to fall back on
// while the table has no row of that number.

#include <QString>

namespace kelvo {
class TLang;
}

namespace kelvo::ui {

QString textOr(const TLang &lang, int number, const char *fallback);

} // namespace kelvo::ui
