#pragma once
// What the help windows, the tutorials and the about box share: their
// grounds in the scheme's colours, and the bar of buttons along their
// bottom.

#include <QColor>

class QBoxLayout;
class QFont;
class QHBoxLayout;
class QWidget;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TForm1;

// Fills the widget's background with `colour`.
void PaintGround(QWidget &w, const QColor &colour);

// Adds the button bar to the bottom of `outer`: a frame in scheme colour 9
// holding a row that starts with a stretch. Buttons are placed in the row.
QHBoxLayout *AddButtonBar(QWidget &window, QBoxLayout &outer, TForm1 &main);

// Gives a bar button its ground (scheme colour 10) and a size that fits its
// caption (and picture) in `font`, and makes it one of `group`.
void SetUpBarButton(PanelButton &button, TForm1 &main, const QFont &font, PanelButtonGroup &group);

} // namespace kelvo::ui
