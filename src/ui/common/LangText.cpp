/*
 * Looks up a numbered text; an empty result counts as no row, so the UTF-8 fallback is used.
 */
#include "ui/common/LangText.h"

#include "core/text/TLang.h"
#include "ui/common/QtText.h"

namespace kelvo::ui {

QString textOr(const TLang &lang, int number, const char *fallback) {
  const std::string text = lang.GetText(number);
  return text.empty() ? QString::fromUtf8(fallback) : toQString(text);
}

} // namespace kelvo::ui
