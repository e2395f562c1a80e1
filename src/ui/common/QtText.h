#pragma once
// The UI's edge between the program's UTF-8 texts and QString.

#include <QString>
#include <string>

namespace kelvo::ui {

QString toQString(const std::string &text);
std::string fromQString(const QString &text);

} // namespace kelvo::ui
