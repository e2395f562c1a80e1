#include "gfx/BitmapImage.h"

#include "core/graphics/CardImage.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstring>
#include <cstddef>
#include <vector>

namespace kelvo::gfx {

RgbRows::RgbRows(const Bitmap &bitmap) : bitmap_(bitmap) {
  // Every possible index gets a colour, so a damaged pixel cannot read past
  // the palette.
  if (bitmap.indexed()) {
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
    for (std::size_t i = 0; i < pal.size(); ++i)
      pal[i] = i < static_cast<std::size_t>(table.size()) ? RgbToColor(table[static_cast<qsizetype>(i)]) : 0;
    for (int y = 0; y < image.height(); ++y) {
      const uchar *src = image.constScanLine(y);
      std::copy(src, src + image.width(), bitmap.row(y));
    }
    return bitmap;
  }
  return QImageToBitmap24(image);
}

namespace {

// The image's colours as Format_RGB32, any alpha composed over white; null
// when the image is null or memory runs out.
QImage opaqueRgb32(const QImage &image) {
  if (image.isNull())
    return {};
  if (!image.hasAlphaChannel())
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  QImage canvas(image.width(), image.height(), QImage::Format_RGB32);
  if (canvas.isNull())
    return {};
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  p.drawImage(0, 0, image);
  return canvas;
}

} // namespace

Bitmap QImageToBitmap24(const QImage &image) {
  const QImage canvas = opaqueRgb32(image);
  if (canvas.isNull())
    return {};
  Bitmap bitmap(canvas.width(), canvas.height(), 24);
  if (bitmap.empty())
    return {};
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

Bitmap QImageToBitmap32(const QImage &image) {
  const QImage canvas = opaqueRgb32(image);
  if (canvas.isNull())
    return {};
  Bitmap bitmap(canvas.width(), canvas.height(), 32);
  if (bitmap.empty())
    return {};
  // Format_RGB32 holds 0xFFRRGGBB words: B, G, R, X in memory on a little
  // endian machine, the bitmap's own order.
  const auto rowBytes = static_cast<std::size_t>(canvas.width()) * 4;
  for (int y = 0; y < canvas.height(); ++y) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bitmap.row(y), canvas.constScanLine(y), rowBytes);
    } else {
      const auto *src = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
      std::uint8_t *dst = bitmap.row(y);
      for (int x = 0; x < canvas.width(); ++x, dst += 4) {
        dst[0] = static_cast<std::uint8_t>(qBlue(src[x]));
        dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
        dst[2] = static_cast<std::uint8_t>(qRed(src[x]));
        dst[3] = 0xFF;
      }
    }
  }
  return bitmap;
}

std::vector<std::uint8_t> CardImageOf(const QImage &card) { return CardImageBytes(QImageToBitmap32(card)); }

} // namespace kelvo::gfx
