#pragma once
// A panel button of a window's bottom bar with a small picture before its
// caption. It is as wide as the bold caption plus the picture plus 32 and
// as high as the caption plus 9, like the other bar buttons.

#include "ui/common/PanelButton.h"

namespace kelvo::ui {

class PictureButton : public PanelButton {
  Q_OBJECT
public:
  PictureButton(const QString &caption, const QPixmap &picture, QWidget *parent = nullptr);

  // Sizes the button to its caption in `font` and its picture.
  void fitToCaptionAndPicture(const QFont &font);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QPixmap picture_;
};

} // namespace kelvo::ui
