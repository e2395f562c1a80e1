#include "server/MarkCheck.h"

#include "server/GifCheck.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace kelvo::server {

namespace {

struct Source {
  std::string_view bytes;
  std::size_t pos = 0;
};

int readBytes(GifFileType *gif, GifByteType *out, int length) {
  auto *src = static_cast<Source *>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), src->bytes.size() - src->pos);
  std::memcpy(out, src->bytes.data() + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

// Encoders may round colours slightly; the two mark colours are far apart.
bool near(const GifColorType &c, int value) {
  return std::abs(c.Red - value) <= 3 && std::abs(c.Green - value) <= 3 && std::abs(c.Blue - value) <= 3;
}

// Decodes the rows of the first image of the file (deinterlaced) and its
// colour map; false when the file cannot be read that far.
bool firstImage(GifFileType *gif, GifImageDesc &desc, std::vector<GifPixelType> &pixels,
                const ColorMapObject *&map) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK)
      return false;
    if (type == TERMINATE_RECORD_TYPE)
      return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int extCode = 0;
      GifByteType *ext = nullptr;
      if (DGifGetExtension(gif, &extCode, &ext) != GIF_OK)
        return false;
      while (ext)
        if (DGifGetExtensionNext(gif, &ext) != GIF_OK)
          return false;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK)
      return false;
    desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxGifSide || desc.Height > kMaxGifSide)
      return false;
    map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    pixels.assign(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height), 0);
    auto row = [&](int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(desc.Width); };
    if (desc.Interlace) {
      const int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = offsets[pass]; y < desc.Height; y += steps[pass])
          if (DGifGetLine(gif, row(y), desc.Width) != GIF_OK)
            return false;
    } else {
      for (int y = 0; y < desc.Height; ++y)
        if (DGifGetLine(gif, row(y), desc.Width) != GIF_OK)
          return false;
    }
    return true;
  }
}

} // namespace

bool CheckMarkLine(std::string_view gifBytes, const std::string &user, std::string &error) {
  GifInfo info;
  if (!CheckGif(gifBytes, info, error))
    return false;
  Source src{gifBytes};
  int code = 0;
  GifFileType *gif = DGifOpen(&src, readBytes, &code);
  if (!gif) {
    error = "unreadable GIF";
    return false;
  }
  GifImageDesc d{};
  std::vector<GifPixelType> pixels;
  const ColorMapObject *map = nullptr;
  bool ok = firstImage(gif, d, pixels, map) && map;
  if (ok) {
    const int w = gif->SWidth, y = gif->SHeight - 1;
    const std::size_t cut = std::min<std::size_t>(user.size(), static_cast<std::size_t>(std::max(w - 1, 0)));
    std::string bits;
    const auto addByte = [&](unsigned v) {
      for (int k = 7; k >= 0; --k)
        bits.push_back(((v >> k) & 1) ? '1' : '0');
    };
    addByte(static_cast<unsigned>(std::min<std::size_t>(user.size(), 255)));
    for (std::size_t i = 0; i < cut; ++i)
      addByte(static_cast<unsigned char>(user[i]));
    bits.push_back('0'); // the pixel after the bit string
    if (y < d.Top || y >= d.Top + d.Height)
      ok = false;
    for (std::size_t x = 0; ok && x < bits.size() && static_cast<int>(x) < w; ++x) {
      const int fx = static_cast<int>(x) - d.Left;
      if (fx < 0 || fx >= d.Width) {
        ok = false;
        break;
      }
      const int index = pixels[static_cast<std::size_t>(y - d.Top) * static_cast<std::size_t>(d.Width) +
                               static_cast<std::size_t>(fx)];
      ok = index < map->ColorCount && near(map->Colors[index], bits[x] == '1' ? 0 : 10);
    }
    error = ok ? "" : "the image does not carry the account's mark line";
  } else {
    error = "unreadable GIF";
  }
  DGifCloseFile(gif, &code);
  return ok;
}

} // namespace kelvo::server
