// Feeds arbitrary pixels to the card image encoder: the colour reduction and
// the GIF writer. The first bytes choose the size (1..64 x 1..64), 24 or 32
// bits a pixel and whether the picture is transparent; the rest are the
// pixels, repeated when too few. The GIF must read back at the same size;
// with 256 colours or fewer it must keep every pixel, and pixels of the
// transparent colour must all take the transparent index.
#include "core/document/Bitmap.h"
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"

#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 4)
    return 0;
  const int w = data[0] % 64 + 1;
  const int h = data[1] % 64 + 1;
  const int bpp = (data[2] & 1) ? 32 : 24;
  const bool transparent = (data[2] & 2) != 0;
  const std::uint8_t *pixels = data + 3;
  const std::size_t count = size - 3;
  kelvo::Bitmap picture(w, h, bpp);
  std::size_t at = 0;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < h; ++y) {
    std::uint8_t *row = picture.row(y);
    for (int x = 0; x < w * bpp / 8; ++x)
      row[x] = pixels[at++ % count];
    for (int x = 0; x < w; ++x)
      colours.insert(picture.pixel(x, y) & 0xFFFFFFu);
  }
  const std::uint32_t key = picture.pixel(0, 0) & 0xFFFFFFu;
  if (transparent) {
    picture.setTransparent(true);
    picture.setTransparentColor(key);
  }
  const auto back = kelvo::ReadGif(kelvo::CardImageBytes(picture));
  if (!back || back->width() != w || back->height() != h)
    std::abort();
  const int keyIndex = back->index(0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = picture.pixel(x, y) & 0xFFFFFFu;
      if (colours.size() <= 256 && back->pixel(x, y) != c)
        std::abort();
      if (transparent && (c == key) != (back->index(x, y) == keyIndex))
        std::abort();
    }
  return 0;
}
