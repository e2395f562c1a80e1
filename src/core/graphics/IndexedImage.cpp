/*
 * Converts between Bitmap and IndexedImage. An indexed picture keeps its indices, and its palette
 * is cut to 256 entries with the top byte cleared. A direct-colour picture first tries an exact
 * palette built in one pass and falls back to QuantizeColors when it finds a 257th colour.
 * markTransparent then folds every palette entry of the transparent colour into one index.
 * ToBitmap goes the other way and restores transparency from the palette entry.
 */
#include "core/graphics/IndexedImage.h"

#include "core/graphics/ColorQuantizer.h"
#include "core/graphics/DirectPixels.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kelvo {

namespace {

constexpr std::size_t kMaxPalette = 256;

// Exact palette of a direct-colour picture, in order of first appearance;
// nullopt when it has more than 256 colours. A small open-addressing table
// keyed by colour holds the indices; a pixel like the one before needs no
// look-up.
template <int Step> std::optional<IndexedImage> exactPaletteOf(const Bitmap &p) {
  constexpr std::uint32_t kSlots = 1024; // > 4 x 256: short probe chains
  constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  // The keys are filled with kEmpty just below, and kEmpty also starts `last` as "no previous
  // pixel".
  std::array<std::uint32_t, kSlots> key;
  std::array<std::uint8_t, kSlots> slotIndex{};
  key.fill(kEmpty);
  IndexedImage out;
  out.width = p.width();
  out.height = p.height();
  out.indices.resize(static_cast<std::size_t>(out.width) * out.height);
  std::uint32_t last = kEmpty;
  std::uint8_t lastIndex = 0;
  std::uint8_t *d = out.indices.data();
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t *s = p.row(y);
    for (int x = 0; x < out.width; ++x, s += Step) {
      const std::uint32_t c = RgbAt<Step>(s);
      // A run of equal colours reuses lastIndex, so only a change of colour costs a probe.
      if (c != last) {
        // The top 10 bits of the 32-bit product pick one of the 1024 slots.
        std::uint32_t slot = (c * 2654435761u) >> 22; // 10 bits
        // Linear probing always ends: at most 257 keys are ever probed for in 1024 slots.
        while (key[slot] != kEmpty && key[slot] != c)
          slot = (slot + 1) & (kSlots - 1);
        if (key[slot] == kEmpty) {
          // The 257th distinct colour abandons the whole image, and the caller then quantizes
          // instead.
          if (out.palette.size() == kMaxPalette)
            return std::nullopt;
          key[slot] = c;
          slotIndex[slot] = static_cast<std::uint8_t>(out.palette.size());
          // SwapRedBlue turns the colour as read into the palette's 0x00BBGGRR order.
          out.palette.push_back(SwapRedBlue(c));
        }
        last = c;
        lastIndex = slotIndex[slot];
      }
      *d++ = lastIndex;
    }
  }
  return out;
}

std::optional<IndexedImage> exactPalette(const Bitmap &p) {
  // A 32-bit picture is read with a 4-byte step and any other with 3. Indexed pictures never get
  // here.
  return p.bitsPerPixel() == 32 ? exactPaletteOf<4>(p) : exactPaletteOf<3>(p);
}

// Makes every pixel of colour `tc` use one index and marks it transparent;
// adds the colour when the palette lacks it and has room.
void markTransparent(IndexedImage &img, std::uint32_t tc) {
  // The first entry whose low 24 bits equal tc becomes the transparent index.
  int t = -1;
  for (std::size_t i = 0; i < img.palette.size(); ++i)
    if ((img.palette[i] & 0xFFFFFFu) == tc) {
      t = static_cast<int>(i);
      break;
    }
  if (t < 0) {
    // With a full palette that lacks the colour, nothing changes and the image keeps its
    // transparentIndex.
    if (img.palette.size() >= kMaxPalette)
      return;
    t = static_cast<int>(img.palette.size());
    img.palette.push_back(tc);
  }
  // 256 entries cover every byte value, so indices past the palette map to themselves.
  std::array<std::uint8_t, 256> remap;
  bool any = false;
  for (std::size_t i = 0; i < remap.size(); ++i) {
    // Duplicates fold into t: a palette {red, tc, blue, tc} gives t = 1 and remap[3] = 1.
    const bool same = i < img.palette.size() && (img.palette[i] & 0xFFFFFFu) == tc;
    remap[i] = same ? static_cast<std::uint8_t>(t) : static_cast<std::uint8_t>(i);
    any = any || (same && static_cast<int>(i) != t);
  }
  // When only entry t has the colour, no index changes and the pass over the pixels is skipped.
  if (any)
    for (auto &v : img.indices)
      v = remap[v];
  img.transparentIndex = t;
}

} // namespace

IndexedImage ToIndexedImage(const Bitmap &picture) {
  if (picture.empty())
    return {};
  // The top byte is masked off so tc compares against palette entries, which are masked the same
  // way.
  const std::uint32_t tc = picture.transparentColor() & 0xFFFFFFu;
  if (picture.indexed()) {
    IndexedImage out;
    out.width = picture.width();
    out.height = picture.height();
    out.indices.resize(static_cast<std::size_t>(out.width) * out.height);
    int highest = 0;
    std::uint8_t *d = out.indices.data();
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const int i = picture.index(x, y);
        highest = std::max(highest, i);
        *d++ = static_cast<std::uint8_t>(i);
      }
    out.palette = picture.palette();
    if (out.palette.size() > kMaxPalette)
      out.palette.resize(kMaxPalette);
    for (auto &c : out.palette)
      c &= 0xFFFFFFu;
    // Indices past the palette read as black; give them black entries.
    if (out.palette.size() < static_cast<std::size_t>(highest) + 1)
      out.palette.resize(static_cast<std::size_t>(highest) + 1, 0);
    if (picture.transparent())
      markTransparent(out, tc);
    return out;
  }
  if (auto exact = exactPalette(picture)) {
    if (picture.transparent())
      markTransparent(*exact, tc);
    return std::move(*exact);
  }
  // The transparent colour is passed only for a transparent picture.
  return QuantizeColors(picture, kMaxPalette,
                        picture.transparent() ? std::optional<std::uint32_t>(tc) : std::nullopt);
}

Bitmap ToBitmap(const IndexedImage &image) {
  Bitmap b(image.width, image.height, 8);
  // A zero-size image, or indices that are not width x height, gives an empty Bitmap.
  if (b.empty() || image.indices.size() != static_cast<std::size_t>(image.width) * image.height)
    return Bitmap();
  b.palette() = image.palette;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.indices.data() + static_cast<std::size_t>(y) * image.width, image.width, b.row(y));
  // An out-of-range transparent index is ignored and the bitmap stays opaque.
  if (image.transparentIndex >= 0 && static_cast<std::size_t>(image.transparentIndex) < image.palette.size()) {
    b.setTransparent(true);
    b.setTransparentColor(image.palette[static_cast<std::size_t>(image.transparentIndex)]);
  }
  return b;
}

} // namespace kelvo
