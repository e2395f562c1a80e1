#pragma once
// Puts the signature on the clipboard the way webmail signature editors take
// it: as rich HTML (text/html), so pasting keeps the card's picture linked
// from the service, and as its HTML source (text/plain) for a box that takes
// source. A clipboard that cannot take it is not worth a message.

#include <QString>

namespace kelvo::ui {

void CopySignatureToClipboard(const QString &html);

} // namespace kelvo::ui
