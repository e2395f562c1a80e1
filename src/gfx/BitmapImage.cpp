/*
 * Converts between the document's Bitmap and QImage. RgbRows decodes one bitmap row at a time into
 * QRgb values through a palette table built once, and BitmapToQImage fills an RGB32 image with it
 * row by row. The reverse direction keeps 8-bit indexed images indexed and flattens every other
 * format to 24 bits through QImageToBitmap24. RgbRows holds a reference, so the bitmap must
 * outlive it.
 */
#include "gfx/BitmapImage.h"

#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kelvo::gfx {

RgbRows::RgbRows(const Bitmap &bitmap) : bitmap_(bitmap) {
  // Every possible index gets a colour, so a damaged pixel cannot read past
  // the palette.
  if (bitmap.indexed()) {
    // The table has 2^bits entries, 256 for 8 bits, and stays black where the palette is shorter.
    lut_.assign(std::size_t{1} << bitmap.bitsPerPixel(), qRgb(0, 0, 0));
    const auto &pal = bitmap.palette();
    for (std::size_t i = 0; i < lut_.size() && i < pal.size(); ++i)
      lut_[i] = ColorToRgb(pal[i]);
  }
}

void RgbRows::read(int y, QRgb *to) const {
  const std::uint8_t *src = bitmap_.row(y);
  const int w = bitmap_.width();
  switch (bitmap_.bitsPerPixel()) {
  case 1:
    for (int x = 0; x < w; ++x)
      to[x] = lut_[(src[x >> 3] >> (7 - (x & 7))) & 1];
    break;
  case 4:
    for (int x = 0; x < w; ++x)
      to[x] = lut_[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
    break;
  case 8:
    for (int x = 0; x < w; ++x)
      to[x] = lut_[src[x]];
    break;
  default: {
    // 24- and 32-bit rows step 3 or 4 bytes per pixel, stored blue, green, red.
    const int step = bitmap_.bitsPerPixel() / 8;
    for (int x = 0; x < w; ++x, src += step)
      to[x] = qRgb(src[2], src[1], src[0]);
    break;
  }
  }
}

QImage BitmapToQImage(const Bitmap &bitmap) {
  if (bitmap.empty())
    return {};
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
  if (image.isNull())
    return {};
  const RgbRows rows(bitmap);
  for (int y = 0; y < bitmap.height(); ++y)
    rows.read(y, reinterpret_cast<QRgb *>(image.scanLine(y)));
  return image;
}

Bitmap QImageToBitmap(const QImage &image) {
  if (image.isNull())
    return {};
  if (image.format() == QImage::Format_Indexed8) {
    Bitmap bitmap(image.width(), image.height(), 8);
    if (bitmap.empty())
      return {};
    const QList<QRgb> table = image.colorTable();
    auto &pal = bitmap.palette();
    // Palette entries beyond the image's colour table become 0, which is black.
    for (std::size_t i = 0; i < pal.size(); ++i)
      pal[i] = i < static_cast<std::size_t>(table.size()) ? RgbToColor(table[static_cast<qsizetype>(i)]) : 0;
    for (int y = 0; y < image.height(); ++y) {
      const uchar *src = image.constScanLine(y);
      // Copies one index byte per pixel, width bytes per row.
      std::copy(src, src + image.width(), bitmap.row(y));
    }
    return bitmap;
  }
  return QImageToBitmap24(image);
}

Bitmap QImageToBitmap24(const QImage &image) {
  if (image.isNull())
    return {};
  Bitmap bitmap(image.width(), image.height(), 24);
  if (bitmap.empty())
    return {};
  QImage canvas;
  // Alpha images are drawn onto white so that partly see-through pixels blend with it; others only
  // change format, and an RGB32 image is used as it is.
  if (image.hasAlphaChannel()) {
    canvas = QImage(image.width(), image.height(), QImage::Format_RGB32);
    if (canvas.isNull())
      return {};
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.drawImage(0, 0, image);
  } else {
    canvas = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (canvas.isNull())
      return {};
  }
  const int w = canvas.width();
  const int h = canvas.height();
  for (int y = 0; y < h; ++y) {
    const auto *src = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
    std::uint8_t *dst = bitmap.row(y);
    for (int x = 0; x < w; ++x, dst += 3) {
      dst[0] = static_cast<std::uint8_t>(qBlue(src[x]));
      dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
      dst[2] = static_cast<std::uint8_t>(qRed(src[x]));
    }
  }
  return bitmap;
}

} // namespace kelvo::gfx
