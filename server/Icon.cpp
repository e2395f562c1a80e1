/*
 * Builds the two built-in GIF images and hands out references to them. The card icon is drawn as
 * palette indices into a pixel buffer and then encoded by giflib into an in-memory string through
 * an output callback. The transparent image is a fixed byte literal. Each image is kept in a
 * function-local static, so the first call does the work and later calls return the same string.
 */
#include "server/Icon.h"

#include "core/mail/SignatureOptions.h"

#include <gif_lib.h>

#include <array>
#include <vector>

namespace kelvo::server {

namespace {

// Signatures write this size on the icon's image.
constexpr int kIconWidth = kelvo::kSignatureIconWidth;
constexpr int kIconHeight = kelvo::kSignatureIconHeight;

// giflib output callback: UserData is the std::string given to EGifOpen, and returning the full
// length tells the encoder that every byte was taken.
int appendBytes(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(data),
                                                    static_cast<std::size_t>(length));
  return length;
}

// A little white card with a black frame, a red name bar and grey lines.
std::string makeIcon() {
  // Each value is an index into the four-colour map below; starting every pixel at 1 paints the
  // card white before the frame, bar and lines are drawn over it.
  std::vector<GifPixelType> pixels(kIconWidth * kIconHeight, 1);
  auto set = [&](int x, int y, GifPixelType c) { pixels[static_cast<std::size_t>(y * kIconWidth + x)] = c; };
  for (int x = 0; x < kIconWidth; ++x) {
    set(x, 0, 0);
    set(x, kIconHeight - 1, 0);
  }
  for (int y = 0; y < kIconHeight; ++y) {
    set(0, y, 0);
    set(kIconWidth - 1, y, 0);
  }
  for (int x = 4; x < 20; ++x)
    for (int y = 4; y < 7; ++y)
      set(x, y, 2);
  for (int row : {10, 13, 16})
    for (int x = 4; x < 27; ++x)
      set(x, row, 3);

  std::string out;
  int error = 0;
  GifFileType *gif = EGifOpen(&out, appendBytes, &error);
  if (!gif)
    return {};
  const std::array<GifColorType, 4> colors = {{{0, 0, 0}, {255, 255, 255}, {200, 0, 0}, {150, 150, 150}}};
  ColorMapObject *map = GifMakeMapObject(4, colors.data());
  // Colour resolution 2 and background index 1 (white) go with the global map; the image is not
  // interlaced, and its null local map means the global one is used.
  bool ok = map && EGifPutScreenDesc(gif, kIconWidth, kIconHeight, 2, 1, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, kIconWidth, kIconHeight, false, nullptr) == GIF_OK;
  // Rows stop being written at the first failure; ok then stays false.
  for (int y = 0; ok && y < kIconHeight; ++y)
    ok = EGifPutLine(gif, pixels.data() + y * kIconWidth, kIconWidth) == GIF_OK;
  GifFreeMapObject(map);
  // The file is closed even after a failure so the encoder is released; any failure gives an empty
  // string.
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
    return {};
  return out;
}

} // namespace

const std::string &CardIconGif() {
  // Built once on first use; an empty result from a failed encode would be kept for every later
  // call.
  static const std::string icon = makeIcon();
  return icon;
}

const std::string &TransparentGif() {
  // The explicit length is needed because the literal holds zero bytes, and without it the string
  // would end at the first one.
  static const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                               "!\xf9\x04\x01\x00\x00\x00\x00"
                               ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                               43);
  return gif;
}

} // namespace kelvo::server
