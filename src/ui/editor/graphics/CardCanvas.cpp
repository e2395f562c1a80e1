/*
 * Shows a QImage at exactly its own size and passes mouse input to the onMouse callback.
 * Left-button presses and releases are forwarded, and so is every move, since mouse tracking is
 * on.
 */
#include "ui/editor/graphics/CardCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvo::ui {

CardCanvas::CardCanvas(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CardCanvas::setPicture(QImage picture) {
  picture_ = std::move(picture);
  setFixedSize(picture_.size());
  update();
}

void CardCanvas::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  // Copies only the exposed rectangle; widget and picture coordinates coincide because setPicture
  // fixes the widget to the picture's size.
  p.drawImage(event->rect(), picture_, event->rect());
}

void CardCanvas::mousePressEvent(QMouseEvent *event) {
  if (onMouse && event->button() == Qt::LeftButton)
    onMouse(MouseStep::Press, event->position().toPoint(), event->buttons());
}

void CardCanvas::mouseMoveEvent(QMouseEvent *event) {
  if (onMouse)
    onMouse(MouseStep::Move, event->position().toPoint(), event->buttons());
}

void CardCanvas::mouseReleaseEvent(QMouseEvent *event) {
  if (onMouse && event->button() == Qt::LeftButton)
    onMouse(MouseStep::Release, event->position().toPoint(), event->buttons());
}

} // namespace kelvo::ui
