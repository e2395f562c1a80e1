/*
 * A flat, clickable panel for the colours mock-up. It fills itself with its colour and draws a
 * bevel when it is a navigation button or has a caption. It then draws its picture and the caption
 * in the space the picture leaves. Setting the colour or caption schedules a repaint. A
 * left-button release inside the panel emits clicked, and both press and release are accepted so
 * that no ancestor element sees the click.
 */
#include "ui/appearance/MockElement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvo::ui {

MockElement::MockElement(const char *name, QWidget *parent, Picture picture)
    : QFrame(parent), picture_(picture) {
  setObjectName(QString::fromLatin1(name));
  setCursor(Qt::PointingHandCursor);
}

void MockElement::setColour(const QColor &colour) {
  colour_ = colour;
  update();
}

void MockElement::setCaption(const QString &caption) {
  caption_ = caption;
  update();
}

// Accepting the press makes this widget the mouse grabber, so the matching release is delivered
// here rather than to the parent.
void MockElement::mousePressEvent(QMouseEvent *event) { event->accept(); }

void MockElement::mouseReleaseEvent(QMouseEvent *event) {
  // The event stops here: a click on a tab is not also a click on the tab
  // bar under it.
  event->accept();
  // The release position is checked, so pressing and then dragging off the panel before letting go
  // does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

void MockElement::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(rect(), colour_);
  const bool raised = picture_ == Picture::Left || picture_ == Picture::Right;
  // Light top and left edges with dark bottom and right edges give a raised look.
  if (raised || !caption_.isEmpty()) {
    p.setPen(QColor(255, 255, 255, 180));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0, 0, 0, 120));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  QRect textArea = rect();
  p.setRenderHint(QPainter::Antialiasing);
  switch (picture_) {
  case Picture::DropDown: {
    // A drop-down button at the right end.
    const QRect button(width() - height(), 0, height(), height());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(button.topLeft(), button.bottomLeft());
    QPainterPath arrow;
    const QPointF c = QRectF(button).center();
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    p.fillPath(arrow, Qt::black);
    textArea.setRight(button.left() - 1);
    break;
  }
  case Picture::Left:
  case Picture::Right: {
    const bool left = picture_ == Picture::Left;
    const qreal cy = height() / 2.0;
    // The 18-pixel-wide arrow sits 6 px from the left edge or 24 px from the right edge. The
    // caption keeps 26 px clear on that side.
    const qreal x = left ? 6 : width() - 24;
    QPainterPath arrow;
    if (left) {
      arrow.moveTo(x, cy);
      arrow.lineTo(x + 9, cy - 7);
      arrow.lineTo(x + 9, cy - 3);
      arrow.lineTo(x + 18, cy - 3);
      arrow.lineTo(x + 18, cy + 3);
      arrow.lineTo(x + 9, cy + 3);
      arrow.lineTo(x + 9, cy + 7);
    } else {
      arrow.moveTo(x + 18, cy);
      arrow.lineTo(x + 9, cy - 7);
      arrow.lineTo(x + 9, cy - 3);
      arrow.lineTo(x, cy - 3);
      arrow.lineTo(x, cy + 3);
      arrow.lineTo(x + 9, cy + 3);
      arrow.lineTo(x + 9, cy + 7);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0, 128, 0));
    p.setPen(QColor(0, 64, 0));
    p.drawPath(arrow);
    if (left)
      textArea.setLeft(26);
    else
      textArea.setRight(width() - 26);
    break;
  }
  case Picture::None:
    break;
  }
  if (!caption_.isEmpty()) {
    p.setPen(Qt::black);
    p.drawText(textArea.adjusted(4, 0, -4, 0),
               (picture_ == Picture::DropDown ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, caption_);
  }
}

} // namespace kelvo::ui
