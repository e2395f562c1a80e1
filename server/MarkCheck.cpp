#include "server/MarkCheck.h"

#include "core/graphics/GifCodec.h"
#include "core/graphics/MarkLine.h"
#include "server/GifCheck.h"

#include <cstdlib>

namespace kelvo::server {

namespace {

// Encoders may round colours slightly; the two mark colours are far apart.
bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3)
      return false;
  return true;
}

} // namespace

bool CheckMarkLine(std::string_view gifBytes, const std::string &user, std::string &error) {
  GifInfo info;
  if (!CheckGif(gifBytes, info, error))
    return false;
  const auto bitmap =
      ReadGif({reinterpret_cast<const std::uint8_t *>(gifBytes.data()), gifBytes.size()}, &error);
  if (!bitmap || bitmap->empty()) {
    if (error.empty())
      error = "unreadable GIF";
    return false;
  }
  const int w = bitmap->width(), y = bitmap->height() - 1;
  // Only the pixels that carry the bits (and the one after them) are fixed;
  // the rest of the row is random.
  std::mt19937 rng(0);
  const std::vector<std::uint32_t> expected = MarkLine(user, w, rng);
  const std::size_t cut = std::min<std::size_t>(user.size(), static_cast<std::size_t>(w - 1));
  const std::size_t fixed = std::min<std::size_t>(8 * (cut + 1) + 1, expected.size());
  for (std::size_t x = 0; x < fixed; ++x)
    if (!near(bitmap->pixel(static_cast<int>(x), y), expected[x])) {
      error = "the image does not carry the account's mark line";
      return false;
    }
  return true;
}

} // namespace kelvo::server
