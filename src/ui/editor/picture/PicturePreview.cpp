/*
 * Builds preview images. Each drawing function fills the target white, draws the picture either
 * once at the top-left or tiled, and marks the card's area with a white hatched frame. PreviewBox
 * paints whatever image it holds 1:1 and reports each resize through onResized, so its owner can
 * draw a new preview at the new size.
 */
#include "ui/editor/picture/PicturePreview.h"

#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"

#include <QPainter>

namespace kelvo::ui {

bool DrawPicturePreview(QImage &target, const Bitmap &picture, int cardWidth, int cardHeight, bool adjustCard) {
  target.fill(Qt::white);
  if (!picture.empty()) {
    QPainter p(&target);
    p.drawImage(QPoint(0, 0), gfx::BitmapToQImage(picture));
  }
  const bool cardSmaller = cardWidth < picture.width() || cardHeight < picture.height();
  // The outline is drawn only when the card is not adjusted, but the result reports the size
  // comparison either way.
  if (!adjustCard && cardSmaller)
    DrawCardOutline(target, cardWidth, cardHeight);
  return cardSmaller;
}

void DrawBackgroundPreview(QImage &target, const Bitmap &picture, int cardWidth, int cardHeight) {
  target.fill(Qt::white);
  if (!picture.empty())
    gfx::TilePicture(gfx::BitmapToQImage(picture), target);
  DrawCardOutline(target, cardWidth, cardHeight);
}

void DrawCardOutline(QImage &target, int cardWidth, int cardHeight) {
  // A card with a zero or negative side draws no outline.
  if (cardWidth <= 0 || cardHeight <= 0)
    return;
  QPainter p(&target);
  p.setPen(Qt::white);
  p.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
  // drawRect with a pen covers width by height pixels when given width-1 and height-1.
  p.drawRect(0, 0, cardWidth - 1, cardHeight - 1);
}

PreviewBox::PreviewBox(QWidget *parent) : QWidget(parent) {
  setMinimumSize(64, 48);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewBox::setImage(QImage image) {
  image_ = std::move(image);
  update();
}

void PreviewBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(QPoint(0, 0), image_);
}

void PreviewBox::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // onResized is optional; with none set, a resize only repaints.
  if (onResized)
    onResized(size());
}

} // namespace kelvo::ui
