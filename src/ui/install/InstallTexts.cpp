/*
 * Returns the text for a table row number, supplying built-in English wording through textOr for
 * the five rows named in the header and taking every other row straight from the language table.
 */
#include "ui/install/InstallTexts.h"

#include "core/text/TLang.h"
#include "ui/common/QtText.h"

namespace kelvo::ui {

QString installText(const TLang &lang, int number) {
  switch (number) {
  case kTextCopyFailed:
    return textOr(lang, number, "The program file could not be copied into its folder, so the software was not "
                                "installed or updated there.");
  case kTextNotRecorded:
    return textOr(lang, number, "The installation could not be recorded. The next start may offer to install "
                                "the software again.");
  case kTextUninstallIncomplete:
    return textOr(lang, number, "The software could not be removed completely. Nothing that still points to the "
                                "program was left without it; run the uninstall again later.");
  case kTextUninstallQuestion:
    return textOr(lang, number, "Do you want to remove the software from this computer? Your design files stay "
                                "where you saved them.");
  case kTextLeftBehind:
    return textOr(lang, number, "These files stay; remove them yourself when you no longer need them:");
  default:
    // Other rows have no fallback: whatever GetText returns for the number is converted with
    // toQString.
    return toQString(lang.GetText(number));
  }
}

} // namespace kelvo::ui
