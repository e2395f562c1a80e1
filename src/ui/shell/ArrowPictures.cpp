/*
 * Draws the navigation bar's arrow pictures into a transparent 18 by 14 pixmap, using one outline
 * for both directions.
 */
#include "ui/shell/ArrowPictures.h"

#include <QPainter>
#include <QPolygonF>

namespace kelvo::ui {

QPixmap ArrowPicture(bool pointsRight, bool enabled) {
  QPixmap pm(18, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A shaft and a head; mirrored for the left-pointing arrow.
  QPolygonF arrow;
  arrow << QPointF(1, 5) << QPointF(10, 5) << QPointF(10, 1) << QPointF(17, 7) << QPointF(10, 13)
        << QPointF(10, 9) << QPointF(1, 9);
  // Mirroring maps x to 18 - x: the tip at (17, 7) becomes (1, 7), and the tail at x 1 moves to x
  // 17.
  if (!pointsRight)
    for (QPointF &pt : arrow)
      pt.setX(18 - pt.x());
  const QColor fill = enabled ? QColor(0x1E, 0x8C, 0x3C) : QColor(0xB4, 0xB4, 0xB4);
  const QColor edge = enabled ? QColor(0x0E, 0x50, 0x20) : QColor(0x8C, 0x8C, 0x8C);
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawPolygon(arrow);
  return pm;
}

} // namespace kelvo::ui
