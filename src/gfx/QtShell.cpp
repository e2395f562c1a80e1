/*
 * Passes addresses and file paths to the desktop's default handler through QDesktopServices,
 * refusing an unparsable or empty address and an empty path before asking.
 */
#include "gfx/QtShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace kelvo::gfx {

namespace {
QString toQString(const std::string &text) { return QString::fromStdString(text); }
} // namespace

bool QtShell::openUrl(const std::string &url) {
  const QUrl target(toQString(url), QUrl::TolerantMode);
  if (!target.isValid() || target.isEmpty())
    return false;
  return QDesktopServices::openUrl(target);
}

bool QtShell::openFile(const std::string &path) {
  if (path.empty())
    return false;
  // A relative path is resolved against the current folder, because the path must be absolute
  // before it becomes a file URL.
  const QString absolute = QFileInfo(toQString(path)).absoluteFilePath();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

} // namespace kelvo::gfx
