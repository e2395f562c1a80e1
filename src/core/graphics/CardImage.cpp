/*
 * Turns pictures into GIF bytes and edits existing GIF bytes. The edits mark card images and crop
 * banner frames. Both edits read the first image into an 8-bit bitmap whose palette covers every
 * index in use, change pixels in place, and re-encode through CardImageBytes. An empty encoding is
 * treated as failure. Marking needs two palette indices for exact colours. When the palette is
 * full it frees one by reusing an unused entry or by merging two close ones, and it never touches
 * the transparent entry or an index already taken.
 */
#include "core/graphics/CardImage.h"

#include "core/graphics/GifCodec.h"
#include "core/graphics/IndexedImage.h"
#include "core/graphics/MarkLine.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kelvo {

namespace {

constexpr std::size_t kMaxPalette = 256;

// Reads the first image and gives every index a pixel uses a palette entry
// (missing ones read as black), so entries can be added safely.
std::optional<Bitmap> readIndexed(std::span<const std::uint8_t> gif, std::string *error) {
  // Any failure text is written into *error by ReadGif itself.
  auto b = ReadGif(gif, error);
  if (!b)
    return std::nullopt;
  int highest = 0;
  for (int y = 0; y < b->height(); ++y) {
    const std::uint8_t *r = b->row(y);
    highest = std::max(highest, static_cast<int>(*std::max_element(r, r + b->width())));
  }
  // The palette is padded with black up to the highest index a pixel uses. Example: 4 entries with
  // a pixel at index 6 become 7 entries. Without this, indexOfColour could append an entry that
  // existing pixels already point to.
  if (b->palette().size() < static_cast<std::size_t>(highest) + 1)
    b->palette().resize(static_cast<std::size_t>(highest) + 1, 0);
  return b;
}

// Gives the first palette index whose low 24 bits match the transparent colour, or -1 when the
// bitmap is not transparent or no entry matches.
int transparentIndexOf(const Bitmap &b) {
  if (!b.transparent())
    return -1;
  for (std::size_t i = 0; i < b.palette().size(); ++i)
    if ((b.palette()[i] & 0xFFFFFFu) == (b.transparentColor() & 0xFFFFFFu))
      return static_cast<int>(i);
  return -1;
}

// The index of an exact colour in an 8-bit bitmap, making room for it when
// the palette lacks it: append, else reuse an entry no pixel uses, else
// merge the two closest entries that are not `reserved`.
int indexOfColour(Bitmap &b, std::uint32_t colour, const std::vector<int> &reserved) {
  auto &pal = b.palette();
  // An exact match compares all 32 bits of the entry.
  for (std::size_t i = 0; i < pal.size(); ++i)
    if (pal[i] == colour)
      return static_cast<int>(i);
  if (pal.size() < kMaxPalette) {
    pal.push_back(colour);
    return static_cast<int>(pal.size() - 1);
  }
  auto isReserved = [&](std::size_t i) {
    return std::find(reserved.begin(), reserved.end(), static_cast<int>(i)) != reserved.end();
  };
  // Counts pixels per index. The padding done in readIndexed keeps every pixel index inside the
  // palette.
  std::array<std::size_t, kMaxPalette> used{};
  for (int y = 0; y < b.height(); ++y) {
    const std::uint8_t *r = b.row(y);
    for (int x = 0; x < b.width(); ++x)
      ++used[r[x]];
  }
  // A reserved index stays untouched even when no pixel uses it.
  for (std::size_t i = 0; i < pal.size(); ++i)
    if (used[i] == 0 && !isReserved(i)) {
      pal[i] = colour;
      return static_cast<int>(i);
    }
  // Gives the squared distance over the three byte channels of two palette entries.
  auto dist = [&](std::size_t i, std::size_t j) {
    const int dr = static_cast<int>(pal[i] & 0xFF) - static_cast<int>(pal[j] & 0xFF);
    const int dg = static_cast<int>((pal[i] >> 8) & 0xFF) - static_cast<int>((pal[j] >> 8) & 0xFF);
    const int db = static_cast<int>((pal[i] >> 16) & 0xFF) - static_cast<int>((pal[j] >> 16) & 0xFF);
    return dr * dr + dg * dg + db * db;
  };
  std::size_t keep = 0, drop = 0;
  int best = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < pal.size(); ++i) {
    if (isReserved(i))
      continue;
    for (std::size_t j = i + 1; j < pal.size(); ++j) {
      if (isReserved(j))
        continue;
      const int d = dist(i, j);
      if (d < best) {
        best = d;
        // The less used entry gives way.
        keep = used[i] >= used[j] ? i : j;
        drop = used[i] >= used[j] ? j : i;
      }
    }
  }
  // Pixels of the dropped entry move to the kept one, which frees the dropped slot for the new
  // colour.
  for (int y = 0; y < b.height(); ++y) {
    std::uint8_t *r = b.row(y);
    for (int x = 0; x < b.width(); ++x)
      if (r[x] == drop)
        r[x] = static_cast<std::uint8_t>(keep);
  }
  pal[drop] = colour;
  return static_cast<int>(drop);
}

void drawRow(Bitmap &b, int y, const std::vector<std::uint32_t> &line, int one, int zero) {
  std::uint8_t *r = b.row(y);
  for (int x = 0; x < b.width(); ++x)
    r[x] = static_cast<std::uint8_t>(line[static_cast<std::size_t>(x)] == kMarkOne ? one : zero);
}

} // namespace

std::vector<std::uint8_t> CardImageBytes(const Bitmap &picture) {
  if (picture.empty())
    return {};
  return EncodeGif(ToIndexedImage(picture));
}

std::optional<std::vector<std::uint8_t>> MarkCardImage(std::span<const std::uint8_t> gif,
                                                       const std::string &userNormalised,
                                                       const std::string &host, std::mt19937 &rng,
                                                       std::string *error) {
  // Empty input is not an error: it returns empty bytes, not nullopt.
  if (gif.empty())
    return std::vector<std::uint8_t>();
  auto b = readIndexed(gif, error);
  if (!b)
    return std::nullopt;
  const int w = b->width();
  const int h = b->height();
  std::vector<int> reserved;
  if (const int t = transparentIndexOf(*b); t >= 0)
    reserved.push_back(t);
  // The transparent index is reserved here so that making room for the mark colour cannot merge it
  // away.
  const int one = indexOfColour(*b, kMarkOne, reserved);
  // The zero colour is found with the one colour reserved, so the second call cannot overwrite the
  // first.
  reserved.push_back(one);
  const int zero = indexOfColour(*b, kMarkZero, reserved);

  // All four edges are set to the one colour first. The mark lines then replace the whole top and
  // bottom rows, so the outline remains in the left and right columns.
  for (int x = 0; x < w; ++x) {
    b->row(0)[x] = static_cast<std::uint8_t>(one);
    b->row(h - 1)[x] = static_cast<std::uint8_t>(one);
  }
  for (int y = 0; y < h; ++y) {
    b->row(y)[0] = static_cast<std::uint8_t>(one);
    b->row(y)[w - 1] = static_cast<std::uint8_t>(one);
  }
  // drawRow reads one line entry per column, so each mark line needs at least w entries. The user
  // line is drawn before the host line, which fixes the order in which rng is consumed.
  drawRow(*b, h - 1, MarkLine(userNormalised, w, rng), one, zero);
  drawRow(*b, 0, MarkLine(host, w, rng), one, zero);

  // An empty encoding is taken as failure, since the bitmap here is never empty.
  auto out = CardImageBytes(*b);
  if (out.empty()) {
    if (error)
      *error = "cannot encode the marked image";
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> CropBannerImage(std::span<const std::uint8_t> gif, std::string *error) {
  if (gif.empty())
    return std::vector<std::uint8_t>();
  auto b = readIndexed(gif, error);
  if (!b)
    return std::nullopt;
  // Below 3 pixels on either axis nothing would remain inside the frame.
  if (b->width() < 3 || b->height() < 3) {
    if (error)
      *error = "banner image too small to crop";
    return std::nullopt;
  }
  Bitmap inner(b->width() - 2, b->height() - 2, 8);
  inner.palette() = b->palette();
  // Copies the transparency, so the transparent colour still maps to the same palette index.
  inner.copyTransparency(*b);
  for (int y = 0; y < inner.height(); ++y)
    std::copy_n(b->row(y + 1) + 1, inner.width(), inner.row(y));
  auto out = CardImageBytes(inner);
  if (out.empty()) {
    if (error)
      *error = "cannot encode the cropped image";
    return std::nullopt;
  }
  return out;
}

} // namespace kelvo
