/*
 * Converts between std::string and QString, treating the bytes as UTF-8 both ways.
 */
#include "ui/common/QtText.h"

namespace kelvo::ui {

QString toQString(const std::string &text) { return QString::fromStdString(text); }

std::string fromQString(const QString &text) { return text.toStdString(); }

} // namespace kelvo::ui
