#pragma once
// The small pictures of the editor's tool buttons, arrows and the close
// picture of the help pane, drawn at run time.

#include <QPixmap>

namespace kelvo::ui {

enum class ToolPicture {
  Move, Font, Repaint, Solid, Front, Back, Erase, Picture, QrCode, Colour, Tag, Size, Position,
  ArrowUp, ArrowDown, Accept, Cancel, Invalid, Close
};

QPixmap MakeToolPicture(ToolPicture picture, bool enabled = true);

} // namespace kelvo::ui
