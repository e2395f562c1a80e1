/*
 * Switches a tab between its resting look and the current-tab look: setSelected sets the
 * background colour and bold caption, and paintEvent leaves out the panel button's bevels while
 * selected.
 */
#include "ui/editor/entries/TabButton.h"

#include <QLabel>

namespace kelvo::ui {

void TabButton::setSelected(bool on, const QColor &tab, const QColor &selectedTab) {
  selected_ = on;
  QPalette p = palette();
  p.setColor(QPalette::Window, on ? selectedTab : tab);
  setPalette(p);
  QFont f = captionLabel()->font();
  f.setBold(on);
  captionLabel()->setFont(f);
  update();
}

void TabButton::paintEvent(QPaintEvent *event) {
  if (selected_) {
    QFrame::paintEvent(event); // flat: no bevels
    return;
  }
  PanelButton::paintEvent(event);
}

} // namespace kelvo::ui
