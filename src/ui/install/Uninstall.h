#pragma once
// The "-uninstall" command line: removes what the installer made and tells
// the user. The main window calls it during its creation and then ends the
// program whatever the outcome.

#include <QWidget>

namespace kelvo {
class Registry;
class TLang;
} // namespace kelvo

namespace kelvo::ui {

// First asks whether to remove the software (nothing happens on No). Then
// shows "<product title> software has been uninstalled." when everything
// went; when something could not be removed it says so instead, with what
// was left, rather than claiming success. Both the question and the note
// name the files that stay (LeftBehindFiles). True when everything went.
bool UninstallWithMessage(Registry &registry, const TLang &lang, QWidget *parent);

} // namespace kelvo::ui
