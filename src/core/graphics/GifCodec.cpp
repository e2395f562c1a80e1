/*
 * Writes and reads GIF files. EncodeGif writes one uncompressed-header, single-frame GIF by hand,
 * with a global colour table padded to a power of two and a graphic control extension only when a
 * transparent index is valid. ReadGif uses giflib, feeding it from an in-memory span through
 * Source and readFromSpan. It walks the records up to the first image, keeps the transparent index
 * from the graphic control extension seen before it, and draws that image onto an 8-bit bitmap the
 * size of the logical screen. Palette entries on both sides hold red in the low byte.
 */
#include "core/graphics/GifCodec.h"

#include "core/graphics/GifLzw.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace kelvo {

namespace {

constexpr int kGifMaxSide = 65535; // the format's 16-bit fields

// The bytes giflib reads from and how far it has read.
struct Source {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

int readFromSpan(GifFileType *gif, GifByteType *data, int length) {
  auto *s = static_cast<Source *>(gif->UserData);
  if (length <= 0)
    return 0;
  // Near the end fewer bytes are copied than asked for, and none once pos reaches the end.
  const std::size_t n = std::min(static_cast<std::size_t>(length), s->bytes.size() - s->pos);
  std::memcpy(data, s->bytes.data() + s->pos, n);
  s->pos += n;
  return static_cast<int>(n);
}

std::optional<Bitmap> fail(std::string *error, const char *text) {
  if (error)
    *error = text;
  return std::nullopt;
}

// Closes a giflib reader however the function is left.
struct Closer {
  GifFileType *gif;
  // Runs on every return after a successful open, so no early failure path leaks the reader.
  ~Closer() {
    int err = 0;
    if (gif)
      DGifCloseFile(gif, &err);
  }
};

} // namespace

std::vector<std::uint8_t> EncodeGif(const IndexedImage &image) {
  std::vector<std::uint8_t> out;
  const int w = image.width;
  const int h = image.height;
  if (w <= 0 || h <= 0 || w > kGifMaxSide || h > kGifMaxSide || image.palette.empty() ||
      image.palette.size() > 256 || image.indices.size() != static_cast<std::size_t>(w) * h)
    return out;
  // The smallest bits with 2^bits at least the palette size, and never below 1. Example: 5 entries
  // give bits = 3, an 8-entry table with 3 black fill entries.
  int bits = 1;
  while ((std::size_t{1} << bits) < image.palette.size())
    ++bits;
  // Indices past the palette would be undefined in the file.
  // (With 256 entries every index has one.)
  if (image.palette.size() < 256 &&
      *std::max_element(image.indices.begin(), image.indices.end()) > image.palette.size() - 1)
    return out;

  // An out-of-range transparentIndex is ignored, and then no extension is written.
  const bool transparent =
      image.transparentIndex >= 0 && static_cast<std::size_t>(image.transparentIndex) < image.palette.size();
  out.reserve(static_cast<std::size_t>(w) * h / 4 + 1024);
  auto put16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Header and logical screen: a global colour table of 2^bits entries,
  // colour resolution 8 bits, background 0, no aspect ratio.
  const char *version = transparent ? "GIF89a" : "GIF87a";
  out.insert(out.end(), version, version + 6);
  put16(w);
  put16(h);
  // Sets the global table flag, a colour resolution field of 7 (8 bits), and a table size of
  // 2^(bits-1+1) entries.
  out.push_back(static_cast<std::uint8_t>(0x80 | (7 << 4) | (bits - 1)));
  out.push_back(0);
  out.push_back(0);
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    const std::uint32_t c = i < image.palette.size() ? image.palette[i] : 0;
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c >> 16));
  }
  if (transparent) {
    // Graphic control extension: no disposal, no delay, transparent index.
    const std::uint8_t gce[] = {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<std::uint8_t>(image.transparentIndex), 0};
    out.insert(out.end(), std::begin(gce), std::end(gce));
  }
  // Image descriptor: the whole screen, no local table, not interlaced.
  out.push_back(0x2C);
  put16(0);
  put16(0);
  put16(w);
  put16(h);
  out.push_back(0);
  // The pixel data is written with the same bit width as the colour table.
  AppendGifImageData(image.indices, bits, out);
  // The GIF trailer byte.
  out.push_back(0x3B);
  return out;
}

std::optional<Bitmap> ReadGif(std::span<const std::uint8_t> bytes, std::string *error) {
  // 13 bytes is the 6-byte header plus the 7-byte logical screen descriptor.
  if (bytes.size() < 13)
    return fail(error, "too short for a GIF file");
  Source source{bytes, 0};
  int err = 0;
  GifFileType *gif = DGifOpen(&source, readFromSpan, &err);
  if (!gif)
    return fail(error, "not a GIF file");
  Closer closer{gif};
  const int sw = gif->SWidth;
  const int sh = gif->SHeight;
  if (sw <= 0 || sh <= 0)
    return fail(error, "GIF picture has no pixels");
  // The screen is checked before any bitmap is made from its size. The image is checked again
  // below, because its own size may differ from the screen.
  if (sw > kGifMaxDimension || sh > kGifMaxDimension ||
      static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh) > kGifMaxPixels)
    return fail(error, "GIF picture too large");

  int transparentIndex = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK)
      return fail(error, "GIF data truncated or damaged");
    if (type == TERMINATE_RECORD_TYPE)
      return fail(error, "GIF file has no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType *ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK)
        return fail(error, "GIF extension damaged");
      // Only a block of at least 4 bytes can hold a control block. A later control extension
      // overrides an earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
          transparentIndex = gcb.TransparentColor;
      }
      // Sub-blocks are drained until ext is null, so that the next record can be read.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) != GIF_OK)
          return fail(error, "GIF extension damaged");
      }
      continue;
    }
    // Other record types are skipped without reading.
    if (type != IMAGE_DESC_RECORD_TYPE)
      continue;

    if (DGifGetImageDesc(gif) != GIF_OK)
      return fail(error, "GIF image header damaged");
    const GifImageDesc &desc = gif->Image;
    const int iw = desc.Width;
    const int ih = desc.Height;
    if (iw <= 0 || ih <= 0)
      return fail(error, "GIF image has no pixels");
    if (iw > kGifMaxDimension || ih > kGifMaxDimension ||
        static_cast<std::uint64_t>(iw) * static_cast<std::uint64_t>(ih) > kGifMaxPixels)
      return fail(error, "GIF picture too large");
    // A local colour table takes precedence over the global one.
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || !map->Colors)
      return fail(error, "GIF image has no colour table");

    Bitmap out(sw, sh, 8);
    if (out.empty())
      return fail(error, "GIF picture too large");
    out.palette().resize(static_cast<std::size_t>(map->ColorCount));
    for (int i = 0; i < map->ColorCount; ++i) {
      const GifColorType &c = map->Colors[i];
      out.palette()[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.Red) |
                                                    (static_cast<std::uint32_t>(c.Green) << 8) |
                                                    (static_cast<std::uint32_t>(c.Blue) << 16);
    }
    const bool transparent = transparentIndex >= 0 && transparentIndex < map->ColorCount;
    // Screen pixels the image does not cover take the transparent index, otherwise the background
    // index when it is in range, otherwise 0.
    const int fill = transparent ? transparentIndex : (gif->SBackGroundColor < map->ColorCount ? gif->SBackGroundColor : 0);
    // For a fill of 0 the memset is skipped, which leaves the pixels as the Bitmap constructor
    // made them.
    if (fill != 0)
      for (int y = 0; y < sh; ++y)
        std::memset(out.row(y), fill, static_cast<std::size_t>(sw));

    // Rows in file order; interlaced images come in four passes.
    std::vector<GifPixelType> line(static_cast<std::size_t>(iw));
    auto readRow = [&](int y) {
      if (DGifGetLine(gif, line.data(), iw) != GIF_OK)
        return false;
      const int ty = desc.Top + y;
      // Rows that lie outside the screen are still read from the file, so the decoder stays in
      // step, but they are dropped.
      if (ty < 0 || ty >= sh)
        return true;
      std::uint8_t *d = out.row(ty);
      for (int x = 0; x < iw; ++x) {
        const int tx = desc.Left + x;
        // Columns past the right edge of the screen are cut off.
        if (tx >= sw)
          break;
        d[tx] = line[static_cast<std::size_t>(x)];
      }
      return true;
    };
    if (desc.Interlace) {
      // The four interlace passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. Example: 5
      // rows are read in the order 0, 4, 2, 1, 3.
      const int start[] = {0, 4, 2, 1};
      const int step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < ih; y += step[pass])
          if (!readRow(y))
            return fail(error, "GIF data truncated or damaged");
    } else {
      for (int y = 0; y < ih; ++y)
        if (!readRow(y))
          return fail(error, "GIF data truncated or damaged");
    }
    if (transparent) {
      out.setTransparent(true);
      // The transparent colour is the palette entry at that index, so transparentIndexOf in
      // CardImage can find it again.
      out.setTransparentColor(out.palette()[static_cast<std::size_t>(transparentIndex)]);
    }
    // Returns after the first image, so any later frames are never read.
    return out;
  }
}

} // namespace kelvo
