/*
 * Writes widget grabs as image files into a screenshots folder under the build folder.
 * saveMessageScreenshot builds the recorded box afresh with no parent, then shows and sizes it so
 * the grab has real geometry, saves it and hides it again.
 */
#include "support/ui/Screenshots.h"

#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace kelvo::test {

bool saveScreenshot(QWidget &widget, const char *name) {
  const QString folder = QStringLiteral(KELVO_BINARY_DIR "/screenshots");
  if (!QDir().mkpath(folder))
    return false;
  const QPixmap shot = widget.grab();
  return !shot.isNull() && shot.save(folder + QLatin1Char('/') + QLatin1String(name));
}

bool saveMessageScreenshot(const ui::MessageBoxes::Shown &shown, const char *name,
                           QMessageBox::StandardButtons buttons) {
  const auto box = ui::MessageBoxes::build(nullptr, shown, buttons);
  box->show();
  box->adjustSize();
  const bool saved = saveScreenshot(*box, name);
  box->hide();
  return saved;
}

} // namespace kelvo::test
