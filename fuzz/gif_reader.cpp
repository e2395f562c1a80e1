// Feeds arbitrary bytes to the GIF reader and the card image changes built
// on it. A picture the reader accepts must encode and read back to the same
// colours; marking and cropping must either fail cleanly or give a GIF.
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"

#include <cstdint>
#include <cstdlib>
#include <random>

namespace {
constexpr long kMaxCheckedPixels = 1 << 20; // keep each run quick
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  const auto bitmap = kelvo::ReadGif(bytes, &error);
  if (!bitmap) {
    if (error.empty())
      std::abort();
    return 0;
  }
  if (static_cast<long>(bitmap->width()) * bitmap->height() > kMaxCheckedPixels)
    return 0;
  const auto again = kelvo::ReadGif(kelvo::CardImageBytes(*bitmap));
  if (!again || again->width() != bitmap->width() || again->height() != bitmap->height())
    std::abort();
  for (int y = 0; y < bitmap->height(); ++y)
    for (int x = 0; x < bitmap->width(); ++x)
      if (again->pixel(x, y) != bitmap->pixel(x, y))
        std::abort();
  std::mt19937 rng(1);
  const auto marked = kelvo::MarkCardImage(bytes, "FUZZ", "host", rng);
  if (!marked || !kelvo::ReadGif(*marked))
    std::abort();
  const auto cropped = kelvo::CropBannerImage(bytes);
  if (cropped && !kelvo::ReadGif(*cropped))
    std::abort();
  return 0;
}
