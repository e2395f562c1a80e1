#pragma once
// A picture in memory that keeps its pixel format, palette and transparency
// through copies: 1, 4 or 8 bits per pixel with a palette, or 24 / 32 bits
// per pixel direct colour.

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo {

class Bitmap {
public:
  Bitmap() = default;
  // A bitmap of the given size and format, every pixel 0 (palette index 0,
  // or black). Indexed formats get a palette of 2^bpp black entries.
  // Width or height <= 0, or an unsupported format, gives an empty bitmap.
  Bitmap(int width, int height, int bitsPerPixel = 24);

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPerPixel() const { return bpp_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  bool indexed() const { return bpp_ <= 8; }

  // Bytes per row, padded to 4 bytes as in a BMP file.
  int stride() const { return stride_; }
  // Rows top-down, `stride()` bytes each. 24 bpp is B,G,R; 32 bpp is B,G,R,X.
  std::uint8_t *row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t *row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  std::vector<std::uint8_t> &pixels() { return pixels_; }
  const std::vector<std::uint8_t> &pixels() const { return pixels_; }

  // Palette entries as 0x00BBGGRR; empty for 24 / 32 bpp.
  std::vector<std::uint32_t> &palette() { return palette_; }
  const std::vector<std::uint32_t> &palette() const { return palette_; }

  // The colour of a pixel as 0x00BBGGRR (through the palette when indexed).
  // Coordinates outside the bitmap give 0.
  std::uint32_t pixel(int x, int y) const;
  // Sets a direct-colour pixel (24/32 bpp), or, for an indexed bitmap, the
  // palette index given in the low byte. Outside the bitmap: nothing.
  void setPixel(int x, int y, std::uint32_t value);
  // Palette index of an indexed pixel (0 outside or for direct formats).
  int index(int x, int y) const;

  bool transparent() const { return transparent_; }
  void setTransparent(bool on) { transparent_ = on; }
  // The transparent colour: the one set with setTransparentColor, kept with
  // all its 32 bits as given (design files store it so), or, until one is
  // set, the colour of the bottom-left pixel. Whoever compares it with
  // pixels takes its low 24 bits.
  std::uint32_t transparentColor() const;
  void setTransparentColor(std::uint32_t c) { transparentColor_ = c; }
  bool transparentColorFixed() const { return transparentColor_.has_value(); }
  // Takes the transparent flag and colour (set or not) of another bitmap.
  void copyTransparency(const Bitmap &from) {
    transparent_ = from.transparent_;
    transparentColor_ = from.transparentColor_;
  }

  // A copy converted to 24 bits per pixel (same size and transparency).
  Bitmap toDirect24() const;

  bool operator==(const Bitmap &) const = default;

private:
  int width_ = 0;
  int height_ = 0;
  int bpp_ = 24;
  int stride_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint32_t> palette_;
  bool transparent_ = false;
  std::optional<std::uint32_t> transparentColor_;
};

} // namespace kelvo
