#pragma once
// The navigation bar's arrow pictures (18 x 14): a coloured one for an
// enabled button and a grey one for a disabled button, pointing left or
// right.

#include <QPixmap>

namespace kelvo::ui {

QPixmap ArrowPicture(bool pointsRight, bool enabled);

} // namespace kelvo::ui
