/*
 * Draws the 32 × 32 program icon, antialiased, on a transparent image; ProgramIconPng encodes that
 * same drawing as PNG in memory.
 */
#include "ui/install/ProgramIcon.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace kelvo::ui {

QImage ProgramIcon() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The card, tilted a little, with a shadow.
  p.translate(16, 16);
  p.rotate(-12);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawRoundedRect(QRectF(-13, -8, 28, 19), 2.5, 2.5);
  p.setBrush(QColor(255, 255, 255));
  p.setPen(QPen(QColor(5, 100, 200), 1.2));
  p.drawRoundedRect(QRectF(-14, -10, 28, 19), 2.5, 2.5);
  // A picture block and three text lines.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(5, 164, 255));
  p.drawRect(QRectF(-11, -7, 7, 7));
  p.setBrush(QColor(60, 60, 60));
  p.drawRect(QRectF(-2, -6, 13, 2));
  p.setBrush(QColor(140, 140, 140));
  p.drawRect(QRectF(-2, -2, 10, 1.5));
  p.drawRect(QRectF(-11, 3, 20, 1.5));
  p.setBrush(QColor(204, 0, 0));
  p.drawEllipse(QPointF(9, 5.5), 2, 2);
  // Ending the painter makes sure all drawing has reached the image before it is returned.
  p.end();
  return image;
}

QByteArray ProgramIconPng() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The PNG is written into the byte array through the buffer, with no file involved.
  buffer.open(QIODevice::WriteOnly);
  ProgramIcon().save(&buffer, "PNG");
  return bytes;
}

} // namespace kelvo::ui
