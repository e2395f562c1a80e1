#pragma once
// A structural check of an uploaded GIF: signature, screen size, colour
// tables, every block and sub-block length, and the trailer. It decodes no
// pixels; it only makes sure the service stores and serves a well-formed
// GIF of a sensible size.

#include <string>
#include <string_view>

namespace kelvo::server {

inline constexpr std::size_t kMaxGifBytes = 2 * 1024 * 1024;
inline constexpr int kMaxGifSide = 4096;

struct GifInfo {
  int width = 0;
  int height = 0;
  int frames = 0;
};

bool CheckGif(std::string_view bytes, GifInfo &info, std::string &error);

} // namespace kelvo::server
