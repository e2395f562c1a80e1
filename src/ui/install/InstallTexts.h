#pragma once
// Texts of the licence, installer and uninstall messages: the text table's
// row when it has one, otherwise the wording given here, so that the
// pages read right before every row is in the table.

#include "ui/common/LangText.h"

#include <QString>

namespace kelvo {
class TLang;
}

namespace kelvo::ui {

// Rows these pages use that the built-in table may not hold yet.
inline constexpr int kTextCopyFailed = 596;
inline constexpr int kTextNotRecorded = 597;
inline constexpr int kTextUninstallIncomplete = 599;
inline constexpr int kTextUninstallQuestion = 598;
inline constexpr int kTextLeftBehind = 589;

// The text of a number; the wording above for the rows named there.
QString installText(const TLang &lang, int number);

} // namespace kelvo::ui
