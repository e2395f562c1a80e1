#pragma once
// The card image as GIF file bytes, and the two changes made to those bytes
// before an upload: the identification marks of a card or template image,
// and the removal of a banner image's frame.

#include "core/document/Bitmap.h"

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

// The picture encoded as a GIF file: exact palette when it has 256 colours
// or fewer (lossless), otherwise reduced by the colour quantizer; the
// transparent colour becomes the transparent index. Empty for an empty
// picture.
std::vector<std::uint8_t> CardImageBytes(const Bitmap &picture);

// Marks card image bytes: the first image on a w x h bitmap, a one-pixel
// black outline, the bottom row replaced by the mark line of the normalised
// user name and the top row by the mark line of the service's host name,
// then encoded again. The pixels keep their exact colours: when the palette
// has no room for black and 0x0A0A0A, the two closest other entries are
// merged to make room. Empty bytes give empty bytes (nothing to mark);
// bytes that are not a readable GIF give nullopt and a reason in *error.
std::optional<std::vector<std::uint8_t>> MarkCardImage(std::span<const std::uint8_t> gif,
                                                       const std::string &userNormalised,
                                                       const std::string &host, std::mt19937 &rng,
                                                       std::string *error = nullptr);

// Crops a banner image: the w x h GIF becomes (w - 2) x (h - 2), the
// rectangle (1, 1, w - 1, h - 1), without its one-pixel frame; palette and
// pixels are kept exactly. Empty bytes give empty bytes; an unreadable GIF,
// or one with no inside (w or h below 3), gives nullopt and a reason.
std::optional<std::vector<std::uint8_t>> CropBannerImage(std::span<const std::uint8_t> gif,
                                                         std::string *error = nullptr);

} // namespace kelvo
