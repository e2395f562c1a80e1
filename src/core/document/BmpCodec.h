#pragma once
// Reading and writing complete BMP file images (file header, info header,
// colour table, rows), as pictures are kept inside design files.

#include "core/document/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

// Limits on what the reader accepts (a bigger picture is refused, not read).
inline constexpr int kBmpMaxDimension = 32768;
inline constexpr std::uint64_t kBmpMaxPixelBytes = 512ull * 1024 * 1024;

// Writes a BMP file image: BITMAPFILEHEADER, BITMAPINFOHEADER, colour table
// for indexed formats, bottom-up rows padded to 4 bytes.
std::vector<std::uint8_t> WriteBmp(const Bitmap &bitmap);

// Reads a BMP file image (core and info headers, V4/V5 headers, bottom-up and
// top-down rows, RLE4/RLE8, BI_BITFIELDS). The transparency of the result is
// off; callers set it. nullopt with a short reason in *error on failure.
std::optional<Bitmap> ReadBmp(std::span<const std::uint8_t> bytes, std::string *error = nullptr);

} // namespace kelvo
