#pragma once
// The preview of the insert-picture page: a picture drawn 1:1 over white,
// or tiled as the card's background would be, with the card's outline on
// top in a white cross-hatch, at whatever size the preview has.

#include "core/document/Bitmap.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace kelvo::ui {

// The picture preview: white, the picture at the top-left corner (clipped
// to the preview), and, unless `adjustCard` or the card is at least as large
// as the picture both ways, the card's outline. True when the card is
// smaller than the picture in some direction.
bool DrawPicturePreview(QImage &target, const Bitmap &picture, int cardWidth, int cardHeight, bool adjustCard);

// The background preview: white, the picture tiled over the whole preview
// as the card tiles its background, and the card's outline.
void DrawBackgroundPreview(QImage &target, const Bitmap &picture, int cardWidth, int cardHeight);

// The card's area (0, 0, width, height) marked over a preview: a white
// frame filled with a white diagonal cross-hatch, the picture showing
// between the lines.
void DrawCardOutline(QImage &target, int cardWidth, int cardHeight);

// A widget that shows a preview image 1:1 and asks for a new one whenever
// its size changes.
class PreviewBox : public QWidget {
  Q_OBJECT
public:
  explicit PreviewBox(QWidget *parent = nullptr);
  void setImage(QImage image);
  const QImage &image() const { return image_; }
  // Called after every resize, with the new size.
  std::function<void(QSize)> onResized;
  QSize sizeHint() const override { return {350, 214}; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QImage image_;
};

} // namespace kelvo::ui
