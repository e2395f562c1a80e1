/*
 * Draws a QFrame as a bevelled button with a centred caption and turns mouse presses, releases,
 * moves and entries into looks and a clicked() signal. Look changes go through setLook(), which a
 * fixed look blocks, while setChosen() writes the look directly. A button in a PanelButtonGroup
 * hands releases and moves to the group, which sets hover and rest looks across the page and shows
 * help. A button without a group returns to rest itself.
 */
#include "ui/common/PanelButton.h"

#include "ui/common/PanelButtonGroup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kelvo::ui {

PanelButton::PanelButton(const QString &caption, QWidget *parent) : QFrame(parent) {
  setMouseTracking(true);
  setAutoFillBackground(true);
  label_ = new QLabel(caption, this);
  label_->setAlignment(Qt::AlignCenter);
  // The caption forwards the mouse to the panel.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont f = label_->font();
  f.setBold(true);
  label_->setFont(f);
}

void PanelButton::setCaption(const QString &caption) { label_->setText(caption); }

QString PanelButton::caption() const { return label_->text(); }

void PanelButton::setButtonEnabled(bool on) {
  enabled_ = on;
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, on ? Qt::black : Qt::gray);
  label_->setPalette(p);
  // Disabling also drops any hover or pressed look, unless the look is fixed.
  if (!on)
    setLook(Look::Rest);
  update();
}

void PanelButton::setLook(Look look) {
  if (look_ == look || fixedLook_)
    return;
  look_ = look;
  update();
}

void PanelButton::setChosen(bool chosen, const QColor &background) {
  QFont f = label_->font();
  f.setBold(chosen);
  label_->setFont(f);
  // The look is assigned directly rather than through setLook(), so the chosen state applies even
  // to a button with a fixed look.
  look_ = chosen ? Look::Pressed : Look::Rest;
  update();
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  setPalette(p);
}

QSize PanelButton::sizeForCaption(const QString &caption, const QFont &font) {
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics m(bold);
  // For a bold caption 60 pixels wide and 15 high, this gives 92 by 24.
  return {m.horizontalAdvance(caption) + 32, m.height() + 9};
}

void PanelButton::fitToCaption(const QFont &font) {
  QFont bold = font;
  bold.setBold(true);
  // The label takes the bold font too, so the caption drawn matches the size measured.
  label_->setFont(bold);
  setFixedSize(sizeForCaption(caption(), font));
}

void PanelButton::click() {
  if (!enabled_)
    return;
  setLook(Look::Pressed);
  if (group_)
    group_->mouseReleasedOn(this);
  else
    setLook(Look::Rest);
  // Unlike a mouse release, click() emits without checking any position.
  emit clicked();
}

void PanelButton::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  // The 2-pixel inset keeps the caption clear of both bevel rectangles.
  label_->setGeometry(rect().adjusted(2, 2, -2, -2));
}

void PanelButton::paintEvent(QPaintEvent *event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  auto bevel = [&](QRect r, bool raised) {
    p.setPen(raised ? light : dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? dark : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  };
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  // Rest: outer lowered, inner raised. Hover: no outer, inner raised.
  // Pressed: outer lowered, no inner.
  if (look_ != Look::Hover)
    bevel(outer, false);
  if (look_ != Look::Pressed)
    bevel(inner, true);
}

void PanelButton::mousePressEvent(QMouseEvent *event) {
  if (!enabled_ || event->button() != Qt::LeftButton)
    return;
  setLook(Look::Pressed);
}

void PanelButton::mouseReleaseEvent(QMouseEvent *event) {
  if (!enabled_ || event->button() != Qt::LeftButton)
    return;
  if (group_)
    group_->mouseReleasedOn(this);
  else
    setLook(Look::Rest);
  // The group or rest look is applied first. The signal fires only when the release lands inside
  // the button, so dragging off before releasing cancels the click.
  if (rect().contains(event->position().toPoint()))
    emit clicked();
}

void PanelButton::mouseMoveEvent(QMouseEvent *event) {
  // A disabled button ignores the mouse: the move goes on to the page
  // behind it. An enabled one keeps it, or the page would take the move for
  // one over its background and put the button straight back to rest.
  if (!enabled_) {
    QFrame::mouseMoveEvent(event);
    return;
  }
  event->accept();
  // Moves made while the left button is held keep the pressed look instead of switching to hover.
  if (group_ && !(event->buttons() & Qt::LeftButton))
    group_->mouseMovedOver(this);
}

void PanelButton::enterEvent(QEnterEvent *event) {
  QFrame::enterEvent(event);
  if (enabled_ && group_)
    group_->mouseMovedOver(this);
}

} // namespace kelvo::ui
