/*
 * Flattens an alpha image into a 24-bit bitmap. Each visible pixel is composed over white and
 * written as blue, green, red bytes, while see-through pixels are only marked in a row-major mask
 * that KeySeeThroughPixels receives together with the bitmap.
 */
#include "gfx/AlphaPicture.h"

#include "core/graphics/KeyColour.h"

#include <cstddef>
#include <vector>

namespace kelvo::gfx {

namespace {

// One channel of a pixel of opacity `alpha` composed over white.
std::uint8_t overWhite(int channel, int alpha) {
  // A rounded blend with white: channel 0 at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
  return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

} // namespace

Bitmap AlphaImageToBitmap(const QImage &image) {
  if (image.isNull())
    return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull())
    return {};
  Bitmap bitmap(argb.width(), argb.height(), 24);
  if (bitmap.empty())
    return {};
  const std::size_t w = static_cast<std::size_t>(argb.width());
  std::vector<std::uint8_t> seeThrough(w * static_cast<std::size_t>(argb.height()), 0);
  for (int y = 0; y < argb.height(); ++y) {
    const auto *src = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
    std::uint8_t *dst = bitmap.row(y);
    for (std::size_t x = 0; x < w; ++x, dst += 3) {
      const int a = qAlpha(src[x]);
      // Pixels below the threshold are marked in the mask and left unwritten.
      if (a < kVisibleAlpha) {
        seeThrough[static_cast<std::size_t>(y) * w + x] = 1;
        continue;
      }
      dst[0] = overWhite(qBlue(src[x]), a);
      dst[1] = overWhite(qGreen(src[x]), a);
      dst[2] = overWhite(qRed(src[x]), a);
    }
  }
  KeySeeThroughPixels(bitmap, seeThrough);
  return bitmap;
}

} // namespace kelvo::gfx
