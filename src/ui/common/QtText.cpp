#include "ui/common/QtText.h"

#include "core/text/Cp1252.h"

namespace kelvo::ui {

QString fromAnsi(const std::string &text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string toAnsi(const QString &text) { return Utf8ToCp1252(text.toStdString()); }

} // namespace kelvo::ui
