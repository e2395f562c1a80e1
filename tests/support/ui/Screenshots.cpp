#include "support/ui/Screenshots.h"

#include <QDir>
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

} // namespace kelvo::test
