#include "core/document/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV2HeaderSize = 52; // info + RGB masks
constexpr std::uint32_t kV3HeaderSize = 56; // info + RGBA masks
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kMaxPaletteEntries = 256;
constexpr std::int32_t kPixelsPerMetre = 3780; // 96 pixels per inch

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

std::uint16_t u16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t *p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<Bitmap> fail(std::string *error, const char *text) {
  if (error)
    *error = text;
  return std::nullopt;
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0)
      return;
    shift = std::countr_zero(m);
    const int bits = 32 - std::countl_zero(m) - shift;
    max = (std::uint64_t{1} << bits) - 1;
  }
  std::uint8_t operator()(std::uint32_t v) const {
    if (mask == 0)
      return 0;
    const std::uint64_t c = (v & mask) >> shift;
    return static_cast<std::uint8_t>((c * 255 + max / 2) / max);
  }
};

// Run-length decoding of 4- and 8-bit rows. Pixels that fall outside the
// picture are dropped; running out of data before the end-of-picture marker
// is an error.
bool decodeRle(std::span<const std::uint8_t> d, bool four, Bitmap &out) {
  const std::int64_t w = out.width();
  const std::int64_t h = out.height();
  std::int64_t x = 0;
  std::int64_t line = 0;
  auto put = [&](std::uint32_t v) {
    if (x < w && line < h)
      out.setPixel(static_cast<int>(x), static_cast<int>(h - 1 - line), v);
    ++x;
  };
  std::size_t p = 0;
  const std::size_t n = d.size();
  for (;;) {
    if (n - p < 2)
      return false;
    const std::uint8_t a = d[p];
    const std::uint8_t b = d[p + 1];
    p += 2;
    if (a > 0) {
      for (int i = 0; i < a; ++i)
        put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      continue;
    }
    switch (b) {
    case 0:
      x = 0;
      ++line;
      break;
    case 1:
      return true;
    case 2:
      if (n - p < 2)
        return false;
      x += d[p];
      line += d[p + 1];
      p += 2;
      break;
    default: {
      const std::size_t bytes = four ? (b + 1u) / 2 : b;
      const std::size_t padded = bytes + (bytes & 1);
      if (n - p < padded)
        return false;
      for (int i = 0; i < b; ++i) {
        if (four) {
          const std::uint8_t v = d[p + static_cast<std::size_t>(i / 2)];
          put((i & 1) ? (v & 0x0F) : (v >> 4));
        } else {
          put(d[p + static_cast<std::size_t>(i)]);
        }
      }
      p += padded;
      break;
    }
    }
  }
}

} // namespace

std::optional<Bitmap> ReadBmp(std::span<const std::uint8_t> bytes, std::string *error) {
  const std::size_t size = bytes.size();
  const std::uint8_t *b = bytes.data();
  if (size < kFileHeaderSize + 4)
    return fail(error, "too short for a BMP file");
  if (b[0] != 'B' || b[1] != 'M')
    return fail(error, "not a BMP file");
  const std::uint32_t offBits = u32(b + 10);
  const std::uint32_t headerSize = u32(b + 14);
  // The Windows headers only: OS/2 2.x headers (16 to 64 bytes, other
  // meanings of the compression codes) and unknown sizes are refused.
  if (headerSize != kCoreHeaderSize && headerSize != kInfoHeaderSize && headerSize != kV2HeaderSize &&
      headerSize != kV3HeaderSize && headerSize != kV4HeaderSize && headerSize != kV5HeaderSize)
    return fail(error, "unsupported BMP header");
  if (size - kFileHeaderSize < headerSize)
    return fail(error, "BMP header truncated");

  const std::uint8_t *h = b + kFileHeaderSize;
  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned planes = 0;
  unsigned bpp = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colorsUsed = 0;
  if (headerSize == kCoreHeaderSize) {
    width = u16(h + 4);
    height = u16(h + 6);
    planes = u16(h + 8);
    bpp = u16(h + 10);
  } else {
    width = static_cast<std::int32_t>(u32(h + 4));
    height = static_cast<std::int32_t>(u32(h + 8));
    planes = u16(h + 12);
    bpp = u16(h + 14);
    compression = u32(h + 16);
    colorsUsed = u32(h + 32);
  }
  const bool topDown = height < 0;
  height = topDown ? -height : height;
  if (planes != 1)
    return fail(error, "BMP plane count is not 1");
  if (width <= 0 || height <= 0)
    return fail(error, "BMP picture has no pixels");
  if (width > kBmpMaxDimension || height > kBmpMaxDimension)
    return fail(error, "BMP picture too large");

  // Colour masks: a V2..V5 header holds its own (three in V2, four from V3
  // on) and nothing follows it; a plain info header is followed by three
  // (BI_BITFIELDS) or four (BI_ALPHABITFIELDS). A mask the header does not
  // hold stays 0, so alpha bit fields in a V2 header give no alpha.
  std::size_t pos = kFileHeaderSize + headerSize;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (bitfields) {
    if (headerSize == kCoreHeaderSize)
      return fail(error, "unsupported BMP compression");
    if (bpp != 16 && bpp != 32)
      return fail(error, "BMP bit fields need 16 or 32 bits per pixel");
    const std::uint8_t *m = h + kInfoHeaderSize;
    std::size_t count = 0;
    if (headerSize == kInfoHeaderSize) {
      count = compression == kBiAlphaBitfields ? 4 : 3;
      if (size - pos < count * 4)
        return fail(error, "BMP colour masks truncated");
      pos += count * 4;
    } else {
      count = std::min<std::size_t>((headerSize - kInfoHeaderSize) / 4, 4);
    }
    for (std::size_t i = 0; i < count; ++i)
      masks[i] = u32(m + 4 * i);
  } else if (compression == kBiRle8) {
    if (bpp != 8 || topDown)
      return fail(error, "bad RLE8 BMP");
  } else if (compression == kBiRle4) {
    if (bpp != 4 || topDown)
      return fail(error, "bad RLE4 BMP");
  } else if (compression != kBiRgb) {
    return fail(error, "unsupported BMP compression");
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return fail(error, "unsupported BMP bits per pixel");
  if (headerSize == kCoreHeaderSize && (bpp == 16 || bpp == 32))
    return fail(error, "unsupported BMP bits per pixel");

  if (offBits > size)
    return fail(error, "BMP pixel offset past the end");
  if (offBits < pos)
    return fail(error, "BMP pixel offset inside the header");

  // Palette: explicit count or 2^bpp entries; a table cut short by the
  // pixel offset keeps the entries that are there.
  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    const std::size_t entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
    if (colorsUsed > kMaxPaletteEntries)
      return fail(error, "BMP colour table too large");
    std::size_t count = colorsUsed ? colorsUsed : (std::size_t{1} << bpp);
    count = std::min<std::size_t>(count, std::size_t{1} << bpp);
    count = std::min<std::size_t>(count, (offBits - pos) / entrySize);
    palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t *e = b + pos + i * entrySize;
      palette[i] = static_cast<std::uint32_t>(e[2]) | (static_cast<std::uint32_t>(e[1]) << 8) |
                   (static_cast<std::uint32_t>(e[0]) << 16);
    }
  }

  const int outBpp = bpp == 16 ? 24 : static_cast<int>(bpp);
  const std::uint64_t outStride = ((static_cast<std::uint64_t>(width) * outBpp + 31) / 32) * 4;
  if (outStride * static_cast<std::uint64_t>(height) > kBmpMaxPixelBytes)
    return fail(error, "BMP picture too large");
  Bitmap out(static_cast<int>(width), static_cast<int>(height), outBpp);
  if (out.empty())
    return fail(error, "BMP picture too large");
  if (bpp <= 8)
    out.palette() = std::move(palette);

  const std::span<const std::uint8_t> data = bytes.subspan(offBits);
  if (compression == kBiRle8 || compression == kBiRle4) {
    if (!decodeRle(data, compression == kBiRle4, out))
      return fail(error, "BMP run-length data truncated");
    return out;
  }

  const std::uint64_t inStride = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
  if (inStride * static_cast<std::uint64_t>(height) > data.size())
    return fail(error, "BMP pixel data truncated");
  const int w = static_cast<int>(width);
  const int hh = static_cast<int>(height);
  const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bpp;

  if (bpp == 16 && !bitfields) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  const bool fields = bitfields || bpp == 16;
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  for (int y = 0; y < hh; ++y) {
    const std::uint8_t *src = data.data() + static_cast<std::size_t>(inStride) * (topDown ? y : hh - 1 - y);
    std::uint8_t *dst = out.row(y);
    if (!fields) {
      // Copy whole bytes, then the used bits of a last partial byte, so the
      // padding of every row stays zero.
      const std::size_t full = static_cast<std::size_t>(rowBits / 8);
      std::memcpy(dst, src, full);
      if (const int rest = static_cast<int>(rowBits % 8))
        dst[full] = static_cast<std::uint8_t>(src[full] & (0xFF << (8 - rest)));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = bpp == 16 ? u16(src + 2 * x) : u32(src + 4 * x);
      std::uint8_t *p = dst + static_cast<std::size_t>(x) * (outBpp / 8);
      p[0] = blue(v);
      p[1] = green(v);
      p[2] = red(v);
      if (outBpp == 32)
        p[3] = alpha(v);
    }
  }
  return out;
}

std::vector<std::uint8_t> WriteBmp(const Bitmap &bitmap) {
  std::vector<std::uint8_t> out;
  if (bitmap.empty())
    return out;
  const int bpp = bitmap.bitsPerPixel();
  std::size_t colors = 0;
  if (bitmap.indexed()) {
    const std::size_t full = std::size_t{1} << bpp;
    colors = bitmap.palette().empty() || bitmap.palette().size() > full ? full : bitmap.palette().size();
  }
  const std::size_t imageSize = static_cast<std::size_t>(bitmap.stride()) * bitmap.height();
  const std::size_t offBits = kFileHeaderSize + kInfoHeaderSize + colors * 4;
  const std::size_t fileSize = offBits + imageSize;
  out.reserve(fileSize);
  auto put16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  put32(static_cast<std::uint32_t>(fileSize));
  put32(0);
  put32(static_cast<std::uint32_t>(offBits));
  put32(kInfoHeaderSize);
  put32(static_cast<std::uint32_t>(bitmap.width()));
  put32(static_cast<std::uint32_t>(bitmap.height()));
  put16(1);
  put16(static_cast<std::uint32_t>(bpp));
  put32(kBiRgb);
  put32(static_cast<std::uint32_t>(imageSize));
  put32(kPixelsPerMetre);
  put32(kPixelsPerMetre);
  put32(static_cast<std::uint32_t>(colors));
  put32(0);
  for (std::size_t i = 0; i < colors; ++i) {
    const std::uint32_t c = i < bitmap.palette().size() ? bitmap.palette()[i] : 0;
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
  }
  for (int y = bitmap.height() - 1; y >= 0; --y) {
    const std::uint8_t *r = bitmap.row(y);
    out.insert(out.end(), r, r + bitmap.stride());
  }
  return out;
}

} // namespace kelvo
