/*
 * Shared helpers for the help windows' bottom bar: they paint grounds in scheme colours, add the
 * bar frame to a window's outer layout, and size and group each bar button.
 */
#include "ui/help/HelpButtonBar.h"

#include "ui/common/PanelButtonGroup.h"
#include "ui/help/PictureButton.h"
#include "ui/shell/TForm1.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPalette>

namespace kelvo::ui {

namespace {
constexpr int kButtonGap = 10;
} // namespace

void PaintGround(QWidget &w, const QColor &colour) {
  QPalette p = w.palette();
  p.setColor(QPalette::Window, colour);
  w.setPalette(p);
  w.setAutoFillBackground(true);
}

QHBoxLayout *AddButtonBar(QWidget &window, QBoxLayout &outer, TForm1 &main) {
  auto *frame = new QFrame(&window);
  frame->setObjectName(QStringLiteral("ButtonBar"));
  PaintGround(*frame, main.SchemeColor(9));
  // The leading stretch pushes every button added after it to the right end of the bar.
  auto *bar = new QHBoxLayout(frame);
  bar->setContentsMargins(8, 6, 8, 6);
  bar->setSpacing(kButtonGap);
  bar->addStretch(1);
  outer.addWidget(frame);
  return bar;
}

void SetUpBarButton(PanelButton &button, TForm1 &main, const QFont &font, PanelButtonGroup &group) {
  PaintGround(button, main.SchemeColor(10));
  // Buttons that carry a picture are sized for the caption plus the picture; plain ones only for
  // the caption.
  if (auto *pictured = qobject_cast<PictureButton *>(&button))
    pictured->fitToCaptionAndPicture(font);
  else
    button.fitToCaption(font);
  group.add(&button);
}

} // namespace kelvo::ui
