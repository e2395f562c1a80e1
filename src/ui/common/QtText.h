#pragma once
// The UI's edge between the program's Windows-1252 texts and QString.

#include <QString>
#include <string>

namespace kelvo::ui {

QString fromAnsi(const std::string &text);
std::string toAnsi(const QString &text);

} // namespace kelvo::ui
