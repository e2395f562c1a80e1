#include "core/document/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace kelvo {

namespace {

bool supportedFormat(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

// Largest pixel buffer a Bitmap allocates; keeps stride and offsets in int
// range on every platform.
constexpr std::uint64_t kMaxBitmapBytes = std::numeric_limits<int>::max() / 2;

} // namespace

Bitmap::Bitmap(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || !supportedFormat(bitsPerPixel))
    return;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  if (stride * static_cast<std::uint64_t>(height) > kMaxBitmapBytes)
    return;
  width_ = width;
  height_ = height;
  bpp_ = bitsPerPixel;
  stride_ = static_cast<int>(stride);
  pixels_.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
  if (bitsPerPixel <= 8)
    palette_.assign(std::size_t{1} << bitsPerPixel, 0);
}

int Bitmap::index(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return 0;
  const std::uint8_t *r = row(y);
  switch (bpp_) {
  case 1:
    return (r[x >> 3] >> (7 - (x & 7))) & 1;
  case 4:
    return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
  case 8:
    return r[x];
  default:
    return 0;
  }
}

std::uint32_t Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return 0;
  if (indexed()) {
    const auto i = static_cast<std::size_t>(index(x, y));
    return i < palette_.size() ? palette_[i] & 0x00FFFFFFu : 0;
  }
  const std::uint8_t *p = row(y) + static_cast<std::size_t>(x) * (bpp_ / 8);
  return static_cast<std::uint32_t>(p[2]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[0]) << 16);
}

void Bitmap::setPixel(int x, int y, std::uint32_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  std::uint8_t *r = row(y);
  switch (bpp_) {
  case 1: {
    const int shift = 7 - (x & 7);
    r[x >> 3] = static_cast<std::uint8_t>((r[x >> 3] & ~(1 << shift)) | ((value & 1) << shift));
    return;
  }
  case 4: {
    std::uint8_t &b = r[x >> 1];
    b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (value & 0x0F))
                : static_cast<std::uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
    return;
  }
  case 8:
    r[x] = static_cast<std::uint8_t>(value);
    return;
  default: {
    std::uint8_t *p = r + static_cast<std::size_t>(x) * (bpp_ / 8);
    p[0] = static_cast<std::uint8_t>(value >> 16);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value);
    return;
  }
  }
}

std::uint32_t Bitmap::transparentColor() const {
  return transparentColor_ ? *transparentColor_ : pixel(0, height_ - 1);
}

Bitmap Bitmap::toDirect24() const {
  Bitmap out(width_, height_, 24);
  out.copyTransparency(*this);
  if (empty())
    return out;
  for (int y = 0; y < height_; ++y) {
    std::uint8_t *d = out.row(y);
    if (bpp_ == 24) {
      const std::uint8_t *s = row(y);
      std::copy(s, s + static_cast<std::size_t>(width_) * 3, d);
    } else if (bpp_ == 32) {
      const std::uint8_t *s = row(y);
      for (int x = 0; x < width_; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    } else {
      for (int x = 0; x < width_; ++x, d += 3) {
        const std::uint32_t c = pixel(x, y);
        d[0] = static_cast<std::uint8_t>(c >> 16);
        d[1] = static_cast<std::uint8_t>(c >> 8);
        d[2] = static_cast<std::uint8_t>(c);
      }
    }
  }
  return out;
}

} // namespace kelvo
