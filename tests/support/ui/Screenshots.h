#pragma once
// Pictures of windows for people to look at: written under screenshots/ in
// the build folder, by the names the tests give them.

class QWidget;

#include "ui/common/MessageBoxes.h"

namespace kelvo::test {

// Grabs the widget as it is drawn now and saves it as
// <build folder>/screenshots/<name> (the format follows the name's ending).
// False when the grab is empty or the file could not be written.
bool saveScreenshot(QWidget &widget, const char *name);

// A message box as MessageBoxes would have shown the recorded one (tests
// answer boxes without showing them), saved like saveScreenshot.
bool saveMessageScreenshot(const ui::MessageBoxes::Shown &shown, const char *name,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace kelvo::test
