#pragma once
// The program icon (32 x 32): a small business card in the window colours.
// The installer shows it and saves it as the icon file.

#include <QByteArray>
#include <QImage>

namespace kelvo::ui {

QImage ProgramIcon();
// The icon as PNG bytes.
QByteArray ProgramIconPng();

} // namespace kelvo::ui
