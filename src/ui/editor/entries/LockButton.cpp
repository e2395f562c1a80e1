/*
 * Draws a padlock over a panel button. The button starts hidden, so whoever places it decides when
 * it shows.
 */
#include "ui/editor/entries/LockButton.h"

#include <QPainter>

namespace kelvo::ui {

LockButton::LockButton(const QString &name, QWidget *parent) : PanelButton(QString(), parent) {
  setObjectName(name);
  setVisible(false);
}

void LockButton::paintEvent(QPaintEvent *event) {
  PanelButton::paintEvent(event);
  // A padlock: a shackle over a body; pressed, it drops by a pixel and the
  // shackle opens.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool pressed = look() == Look::Pressed;
  // The padlock takes the smaller side minus 8 pixels; below 6 only the plain button is drawn. For
  // example, a 28x22 button gives s = 14.
  const int s = std::min(width(), height()) - 8;
  if (s < 6)
    return;
  const int x = (width() - s) / 2 + (pressed ? 1 : 0);
  const int y = (height() - s) / 2 + (pressed ? 1 : 0);
  const QRectF body(x, y + s * 0.45, s, s * 0.55);
  QPen pen(QColor(90, 70, 20), std::max(1.5, s / 7.0));
  p.setPen(pen);
  const QRectF shackle(x + s * 0.2, y + (pressed ? -s * 0.12 : 0.0), s * 0.6, s * 0.8);
  // Qt arc angles are in sixteenths of a degree, so this draws the upper half of the shackle.
  p.drawArc(shackle, 0, 180 * 16);
  p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
  // Leaving out the right leg is what makes the shackle look open when pressed.
  if (!pressed)
    p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
  p.setPen(QPen(QColor(90, 70, 20), 1));
  p.setBrush(QColor(214, 170, 40));
  p.drawRoundedRect(body, 2, 2);
  p.setBrush(QColor(60, 40, 10));
  p.drawEllipse(body.center(), s * 0.08, s * 0.08);
}

} // namespace kelvo::ui
