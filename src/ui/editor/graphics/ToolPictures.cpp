/*
 * Draws each tool picture as an 18-by-18 pixmap on a transparent background, with antialiasing, in
 * a single function that switches on the picture kind. A disabled picture swaps the black ink for
 * grey and the red for light grey. Fixed fill colours such as the blue square, the green hill and
 * the four colour quadrants look the same either way. The arrowHead helper fills a triangle in the
 * pen's current colour, so a head always matches the strokes drawn before it.
 */
#include "ui/editor/graphics/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvo::ui {

namespace {
// Side of every picture in pixels; the coordinates below assume a 0..18 square with its centre at
// 9.
constexpr int kSide = 18;
}

QPixmap MakeToolPicture(ToolPicture picture, bool enabled) {
  QPixmap pm(kSide, kSide);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = enabled ? QColor(0, 0, 0) : QColor(128, 128, 128);
  const QColor red = enabled ? QColor(200, 0, 0) : QColor(160, 160, 160);
  p.setPen(QPen(ink, 1.5));
  // Fills with the pen's colour, not the brush, and draws no outline, so a head stays solid even
  // where the brush is unset.
  auto arrowHead = [&p](QPointF tip, QPointF a, QPointF b) {
    QPainterPath path(tip);
    path.lineTo(a);
    path.lineTo(b);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
  };
  switch (picture) {
  case ToolPicture::Move:
    // The tips at 1 and 17 reach one pixel past the line ends at 2 and 16, so the heads cover the
    // line caps.
    p.drawLine(QPointF(9, 2), QPointF(9, 16));
    p.drawLine(QPointF(2, 9), QPointF(16, 9));
    arrowHead({9, 1}, {6, 5}, {12, 5});
    arrowHead({9, 17}, {6, 13}, {12, 13});
    arrowHead({1, 9}, {5, 6}, {5, 12});
    arrowHead({17, 9}, {13, 6}, {13, 12});
    break;
  // The braces give the QFont declaration its own scope inside the switch.
  case ToolPicture::Font: {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("A"));
    break;
  }
  case ToolPicture::Repaint:
    // Qt measures arcs in sixteenths of a degree: the arc starts at 30° and runs 290°
    // counter-clockwise. That leaves a 70° gap on the right, and the head sits at the arc's upper
    // end.
    p.drawArc(QRectF(3, 3, 12, 12), 30 * 16, 290 * 16);
    arrowHead({15, 4}, {15, 9}, {10, 6});
    break;
  case ToolPicture::Solid:
    p.fillRect(QRectF(2, 2, 9, 9), ink);
    // The painter's default brush is empty, so this square is only an outline; it overlaps the
    // filled one by 4 pixels (7..11).
    p.drawRect(QRectF(7, 7, 9, 9));
    break;
  case ToolPicture::Front:
  case ToolPicture::Back: {
    // Whichever square is drawn later covers the overlap. For Back, the white square at (2,2) is
    // drawn again after the blue one so that it lies on top.
    const bool front = picture == ToolPicture::Front;
    p.setBrush(Qt::white);
    p.drawRect(QRectF(front ? 7 : 2, front ? 7 : 2, 9, 9));
    p.setBrush(QColor(80, 80, 200));
    p.drawRect(QRectF(front ? 2 : 7, front ? 2 : 7, 9, 9));
    if (!front) {
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2, 2, 9, 9));
    }
    break;
  }
  case ToolPicture::Erase:
    p.setBrush(QColor(255, 200, 200));
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(9, 4), QPointF(16, 9), QPointF(9, 16)}));
    p.setPen(QPen(red, 1.5));
    p.drawLine(QPointF(5, 9), QPointF(12, 14));
    break;
  case ToolPicture::Picture:
    p.drawRect(QRectF(2, 3, 14, 12));
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygonF({QPointF(3, 14), QPointF(8, 8), QPointF(11, 11), QPointF(13, 9), QPointF(15, 14)}));
    p.setBrush(QColor(230, 180, 0));
    p.drawEllipse(QPointF(12, 6), 1.5, 1.5);
    break;
  case ToolPicture::QrCode: {
    // Three finder squares and a few modules.
    p.setPen(Qt::NoPen);
    // Each finder is rings of ink, white and ink: a 5x5 ink square, a 3x3 white square at offset 1
    // and a 1x1 ink dot at offset 2.
    for (const QPointF corner : {QPointF(2, 2), QPointF(11, 2), QPointF(2, 11)}) {
      p.fillRect(QRectF(corner, QSizeF(5, 5)), ink);
      p.fillRect(QRectF(corner + QPointF(1, 1), QSizeF(3, 3)), Qt::white);
      p.fillRect(QRectF(corner + QPointF(2, 2), QSizeF(1, 1)), ink);
    }
    for (const QPointF module : {QPointF(8, 3), QPointF(8, 8), QPointF(11, 9), QPointF(13, 11), QPointF(9, 13),
                                 QPointF(14, 14), QPointF(11, 15), QPointF(3, 8)})
      p.fillRect(QRectF(module, QSizeF(2, 2)), ink);
    break;
  }
  case ToolPicture::Colour:
    p.fillRect(QRectF(2, 2, 7, 7), QColor(220, 0, 0));
    p.fillRect(QRectF(9, 2, 7, 7), QColor(0, 160, 0));
    p.fillRect(QRectF(2, 9, 7, 7), QColor(0, 0, 220));
    p.fillRect(QRectF(9, 9, 7, 7), QColor(240, 200, 0));
    // With no brush this only outlines the 14x14 square made of the four 7x7 quadrants.
    p.drawRect(QRectF(2, 2, 14, 14));
    break;
  case ToolPicture::Tag: {
    p.setBrush(QColor(255, 240, 160));
    p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(12, 5), QPointF(16, 9), QPointF(12, 13), QPointF(2, 13)}));
    // The brush set above stays active, so the hole is filled with the same yellow as the tag.
    p.drawEllipse(QPointF(12, 9), 1, 1);
    break;
  }
  case ToolPicture::Size:
    p.drawRect(QRectF(2, 2, 10, 8));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    arrowHead({17, 17}, {12, 16}, {16, 12});
    break;
  case ToolPicture::Position:
    p.drawRect(QRectF(4, 5, 10, 8));
    arrowHead({9, 1}, {7, 4}, {11, 4});
    arrowHead({9, 17}, {7, 14}, {11, 14});
    arrowHead({1, 9}, {4, 7}, {4, 11});
    arrowHead({17, 9}, {14, 7}, {14, 11});
    break;
  case ToolPicture::ArrowUp:
    arrowHead({9, 3}, {3, 13}, {15, 13});
    break;
  case ToolPicture::ArrowDown:
    arrowHead({9, 15}, {3, 5}, {15, 5});
    break;
  case ToolPicture::Accept:
    // A thicker pen than the default 1.5; the check is green only when enabled and grey otherwise.
    p.setPen(QPen(enabled ? QColor(0, 140, 0) : ink, 2.5));
    p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(7, 14), QPointF(15, 4)}));
    break;
  case ToolPicture::Cancel:
  // Cancel and Close share the same red cross.
  case ToolPicture::Close:
    p.setPen(QPen(red, 2.5));
    p.drawLine(QPointF(4, 4), QPointF(14, 14));
    p.drawLine(QPointF(14, 4), QPointF(4, 14));
    break;
  case ToolPicture::Invalid:
    p.setPen(QPen(red, 2));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.drawLine(QPointF(5, 13), QPointF(13, 5));
    break;
  }
  return pm;
}

} // namespace kelvo::ui
