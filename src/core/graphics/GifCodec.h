#pragma once
// GIF files: writing an indexed image as a one-image GIF (our own writer,
// the same bytes giflib's encoder gives, in a fraction of its time), and
// reading the first image of a GIF into an 8-bit Bitmap through giflib.

#include "core/document/Bitmap.h"
#include "core/graphics/IndexedImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

// Limits on what the reader accepts (a bigger picture is refused, not read).
inline constexpr int kGifMaxDimension = 32768;
inline constexpr std::uint64_t kGifMaxPixels = 64ull * 1024 * 1024;

// A GIF file image of one picture: the palette (padded to a power of two)
// as global colour table, a graphic control block with the transparent
// index when there is one (GIF89a, else GIF87a). Empty on failure (an empty
// or inconsistent image, a side over 65535).
std::vector<std::uint8_t> EncodeGif(const IndexedImage &image);

// The first image of a GIF file on a bitmap of the logical screen's size:
// 8 bits per pixel with the image's colour table as palette; pixels the
// image does not cover hold the background (or transparent) index. When the
// image has a transparent index, the bitmap is transparent with that
// entry's colour. nullopt with a short reason in *error on failure.
std::optional<Bitmap> ReadGif(std::span<const std::uint8_t> bytes, std::string *error = nullptr);

} // namespace kelvo
