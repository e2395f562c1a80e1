#pragma once
// The editor's canvas: shows the card bitmap 1:1 and hands mouse presses,
// moves and releases (in canvas pixels) to its owner.

#include <QImage>
#include <QWidget>
#include <functional>

namespace kelvo::ui {

class CardCanvas : public QWidget {
  Q_OBJECT
public:
  explicit CardCanvas(QWidget *parent = nullptr);

  // The picture shown; the canvas keeps its own size.
  QImage &picture() { return picture_; }
  const QImage &picture() const { return picture_; }
  // Shows a new picture and takes its size.
  void setPicture(QImage picture);
  // Repaints the part of the widget showing that area of the picture.
  void showArea(const QRect &area) { update(area); }

  enum class MouseStep { Press, Move, Release };
  std::function<void(MouseStep, QPoint, Qt::MouseButtons)> onMouse;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  QImage picture_;
};

} // namespace kelvo::ui
