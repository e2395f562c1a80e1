/*
 * Builds small GIF images in memory for the server tests. Both public makers fill a vector of
 * palette indexes, one per pixel row by row, and may overwrite the bottom row with the bit pattern
 * of a user name through markBottomRow. They then hand the pixels to encode, which streams a GIF
 * through giflib into a std::string by way of the appendBytes callback.
 */
#include "TestImages.h"

#include <gif_lib.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kelvo::test {

namespace {

// giflib's write callback: UserData is the std::string passed to EGifOpen, and returning `length`
// reports that every byte was taken.
int appendBytes(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(data),
                                                    static_cast<std::size_t>(length));
  return length;
}

// Colour indexes every palette here shares: 0 white, 1 black, 2 the mark
// grey 0x0A0A0A, 3 red.
constexpr GifPixelType kBlack = 1;
constexpr GifPixelType kMarkGrey = 2;

// Writes the mark line of `markUser` into the bottom row.
void markBottomRow(std::vector<GifPixelType> &px, int width, int height, const std::string &markUser,
                   int variant) {
  // The pattern is one '0'/'1' per bit, most significant bit first: first a length byte capped at
  // 255, then one byte per name character.
  std::string bits;
  auto add = [&](unsigned v) {
    for (int k = 7; k >= 0; --k)
      bits.push_back(((v >> k) & 1) ? '1' : '0');
  };
  add(static_cast<unsigned>(std::min<std::size_t>(markUser.size(), 255)));
  // Characters stop once i + 1 reaches the width, but each adds 8 bits, so the row loop below
  // keeps only the first `width` bits.
  for (std::size_t i = 0; i < markUser.size() && i + 1 < static_cast<std::size_t>(width); ++i)
    add(static_cast<unsigned char>(markUser[i]));
  // Seeding with `variant` makes the random tail the same on every call with the same variant.
  std::mt19937 rng(static_cast<unsigned>(variant));
  GifPixelType *row = px.data() + static_cast<std::size_t>((height - 1) * width);
  // Example for "ANNLEE" on a 336-wide card: 8 + 6 * 8 = 56 bits fill pixels 0 to 55, pixel 56 is
  // grey, and pixels 57 to 335 are random black or grey.
  for (int x = 0; x < width; ++x)
    row[x] = x < static_cast<int>(bits.size()) ? (bits[static_cast<std::size_t>(x)] == '1' ? kBlack : kMarkGrey)
             : x == static_cast<int>(bits.size()) ? kMarkGrey
                                                   : (rng() & 1 ? kBlack : kMarkGrey);
}

std::string encode(int width, int height, std::vector<GifPixelType> &px,
                   const std::vector<GifColorType> &colors, int bitsPerPixel) {
  std::string out;
  int error = 0;
  GifFileType *gif = EGifOpen(&out, appendBytes, &error);
  ColorMapObject *map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
  EGifPutScreenDesc(gif, width, height, bitsPerPixel, 0, map);
  // A single frame covering the whole screen, not interlaced and without a local colour map, so
  // the screen map above applies.
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  for (int y = 0; y < height; ++y)
    EGifPutLine(gif, px.data() + y * width, width);
  GifFreeMapObject(map);
  // Closing writes the rest of the file through appendBytes, so `out` is complete only after this
  // call.
  EGifCloseFile(gif, &error);
  return out;
}

} // namespace

std::string CardGif(int width, int height, const std::string &markUser, int variant) {
  // Index 0 is white, so the card starts all white.
  std::vector<GifPixelType> px(static_cast<std::size_t>(width * height), 0);
  auto at = [&](int x, int y) -> GifPixelType & { return px[static_cast<std::size_t>(y * width + x)]; };
  for (int x = 0; x < width; ++x)
    at(x, 0) = at(x, height - 1) = kBlack;
  for (int y = 0; y < height; ++y)
    at(0, y) = at(width - 1, y) = kBlack;
  // The red pixel sits on the middle row at a column from 1 to width - 2, inside the frame:
  // variant 0 gives x = 1, and variant 5 on width 336 gives x = 6.
  at(1 + variant % (width - 2), height / 2) = 3;
  // Marking overwrites the bottom edge of the black frame.
  if (!markUser.empty())
    markBottomRow(px, width, height, markUser, variant);
  // Two bits per pixel address the four palette entries.
  return encode(width, height, px, {{255, 255, 255}, {0, 0, 0}, {10, 10, 10}, {255, 0, 0}}, 2);
}

std::string NoisyCardGif(int width, int height, const std::string &markUser) {
  std::vector<GifColorType> colors = {{255, 255, 255}, {0, 0, 0}, {10, 10, 10}, {255, 0, 0}};
  // Entries 4 to 255 are computed from i; the byte casts wrap, so i * 7 for i = 40 gives 280 - 256
  // = 24.
  for (int i = 4; i < 256; ++i)
    colors.push_back({static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i * 7)});
  // The fixed seed gives the same noise for the same size on every run.
  std::mt19937 rng(7);
  std::vector<GifPixelType> px(static_cast<std::size_t>(width * height));
  for (auto &p : px)
    p = static_cast<GifPixelType>(rng() & 0xFF);
  if (!markUser.empty())
    markBottomRow(px, width, height, markUser, 0);
  return encode(width, height, px, colors, 8);
}

} // namespace kelvo::test
