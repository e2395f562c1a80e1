#include "TestImages.h"

#include <gif_lib.h>

#include <array>
#include <random>
#include <vector>

namespace kelvo::test {

namespace {
int appendBytes(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(data),
                                                    static_cast<std::size_t>(length));
  return length;
}
} // namespace

std::string CardGif(int width, int height, const std::string &markUser, int variant) {
  // palette: 0 white, 1 black, 2 mark grey 0x0A0A0A, 3 red
  std::vector<GifPixelType> px(static_cast<std::size_t>(width * height), 0);
  auto at = [&](int x, int y) -> GifPixelType & { return px[static_cast<std::size_t>(y * width + x)]; };
  for (int x = 0; x < width; ++x)
    at(x, 0) = at(x, height - 1) = 1;
  for (int y = 0; y < height; ++y)
    at(0, y) = at(width - 1, y) = 1;
  at(1 + variant % (width - 2), height / 2) = 3;
  if (!markUser.empty()) {
    std::string bits;
    auto add = [&](unsigned v) {
      for (int k = 7; k >= 0; --k)
        bits.push_back(((v >> k) & 1) ? '1' : '0');
    };
    add(static_cast<unsigned>(std::min<std::size_t>(markUser.size(), 255)));
    for (std::size_t i = 0; i < markUser.size() && i + 1 < static_cast<std::size_t>(width); ++i)
      add(static_cast<unsigned char>(markUser[i]));
    std::mt19937 rng(static_cast<unsigned>(variant));
    for (int x = 0; x < width; ++x)
      at(x, height - 1) = x < static_cast<int>(bits.size()) ? (bits[static_cast<std::size_t>(x)] == '1' ? 1 : 2)
                          : x == static_cast<int>(bits.size()) ? 2
                                                                : (rng() & 1 ? 1 : 2);
  }
  std::string out;
  int error = 0;
  GifFileType *gif = EGifOpen(&out, appendBytes, &error);
  const std::array<GifColorType, 4> colors = {{{255, 255, 255}, {0, 0, 0}, {10, 10, 10}, {255, 0, 0}}};
  ColorMapObject *map = GifMakeMapObject(4, colors.data());
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  for (int y = 0; y < height; ++y)
    EGifPutLine(gif, px.data() + y * width, width);
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return out;
}

} // namespace kelvo::test
