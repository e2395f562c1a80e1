// Feeds arbitrary bytes to the BMP reader; a picture it accepts must write
// back and read again to the same pixels.
#include "core/document/BmpCodec.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr long kMaxColourCheckedPixels = 1 << 20; // keep each run quick

// The rows must come back byte for byte; small pictures are also compared
// colour by colour (the palette may come back padded).
bool samePixels(const kelvo::Bitmap &a, const kelvo::Bitmap &b) {
  if (a.width() != b.width() || a.height() != b.height() || a.bitsPerPixel() != b.bitsPerPixel() ||
      a.pixels() != b.pixels())
    return false;
  if (static_cast<long>(a.width()) * a.height() > kMaxColourCheckedPixels)
    return true;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) || a.index(x, y) != b.index(x, y))
        return false;
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string error;
  const auto bitmap = kelvo::ReadBmp(std::span(data, size), &error);
  if (!bitmap) {
    if (error.empty())
      std::abort();
    return 0;
  }
  const auto again = kelvo::ReadBmp(kelvo::WriteBmp(*bitmap));
  if (!again || !samePixels(*again, *bitmap))
    std::abort();
  return 0;
}
