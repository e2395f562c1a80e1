/*
 * Draws a bottom-bar button with a picture at the left of its caption. The constructor pushes the
 * caption right by the picture's width plus a 6-pixel gap, fitToCaptionAndPicture sets the final
 * fixed size, and paintEvent paints the picture over the panel that the base class draws.
 */
#include "ui/help/PictureButton.h"

#include <QLabel>
#include <QPainter>

namespace kelvo::ui {

namespace {
constexpr int kPictureGap = 6;
constexpr int kLeftInset = 8;
} // namespace

PictureButton::PictureButton(const QString &caption, const QPixmap &picture, QWidget *parent)
    : PanelButton(caption, parent), picture_(picture) {
  // The caption keeps clear of the picture at its left.
  captionLabel()->setContentsMargins(picture_.width() + kPictureGap, 0, 0, 0);
}

void PictureButton::fitToCaptionAndPicture(const QFont &font) {
  fitToCaption(font);
  const QSize text = sizeForCaption(caption(), font);
  // This size replaces any size fitToCaption set. For example, an 80x20 caption with a 16x16
  // picture gives 80 + 16 + 6 = 102 wide and max(20, 16 + 8) = 24 high.
  setFixedSize(text.width() + picture_.width() + kPictureGap, std::max(text.height(), picture_.height() + 8));
}

void PictureButton::paintEvent(QPaintEvent *event) {
  PanelButton::paintEvent(event);
  QPainter p(this);
  if (!buttonEnabled())
    p.setOpacity(0.4);
  const int shift = look() == Look::Pressed ? 1 : 0;
  p.drawPixmap(kLeftInset + shift, (height() - picture_.height()) / 2 + shift, picture_);
}

} // namespace kelvo::ui
