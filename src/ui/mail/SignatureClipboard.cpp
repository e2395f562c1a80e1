/*
 * Puts signature HTML on the clipboard as rich HTML and as plain-text source, doing nothing
 * without a clipboard.
 */
#include "ui/mail/SignatureClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kelvo::ui {

void CopySignatureToClipboard(const QString &html) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  // The clipboard takes ownership of this QMimeData once it is set, so it is never deleted here.
  auto *data = new QMimeData;
  data->setHtml(html);
  data->setText(html);
  clipboard->setMimeData(data);
}

} // namespace kelvo::ui
