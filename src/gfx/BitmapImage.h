#pragma once
// Conversions between the document's Bitmap (any of its pixel formats) and
// QImage, the picture QPainter draws with.

#include "core/document/Bitmap.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace kelvo::gfx {

// The bitmap's colours as an opaque 32-bit image (Format_RGB32), whatever
// its own format. Palette indexes beyond the palette read as black. An empty
// bitmap gives a null image.
QImage BitmapToQImage(const Bitmap &bitmap);

// A bitmap's rows as opaque QRgb values, one row at a time, as
// BitmapToQImage converts them: for drawing part of a picture straight into
// another image without making a whole QImage of it first.
class RgbRows {
public:
  explicit RgbRows(const Bitmap &bitmap);
  // Row y (0 <= y < height) into `to`, which holds width() values.
  void read(int y, QRgb *to) const;

private:
  const Bitmap &bitmap_;
  std::vector<QRgb> lut_; // every possible index of an indexed bitmap
};

// The image as a bitmap. An 8-bit indexed image keeps its format (8 bits
// per pixel with its colour table); every other format becomes 24 bits per
// pixel, with any alpha composed over white. The transparency of the result
// is off. A null image gives an empty bitmap.
Bitmap QImageToBitmap(const QImage &image);

// The same image drawn onto a 24-bit bitmap whose pixels start white, as a
// picture with transparent parts is drawn onto a fresh canvas.
Bitmap QImageToBitmap24(const QImage &image);

// 0x00BBGGRR to Qt's 0xAARRGGBB (opaque), and back (alpha dropped).
inline QRgb ColorToRgb(std::uint32_t color) {
  return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
              static_cast<int>((color >> 16) & 0xFF));
}
inline std::uint32_t RgbToColor(QRgb rgb) {
  return static_cast<std::uint32_t>(qRed(rgb)) | (static_cast<std::uint32_t>(qGreen(rgb)) << 8) |
         (static_cast<std::uint32_t>(qBlue(rgb)) << 16);
}

} // namespace kelvo::gfx
