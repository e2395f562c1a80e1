#pragma once
// Hand-made BMP files and a way to put them in place of a picture inside a
// design file or layout block, for tests of what the readers do with them.

#include <cstdint>
#include <span>
#include <vector>

namespace kelvo::test {

// A 1 x 1 BMP with a 52-byte (V2) header, 32 bits per pixel, alpha bit
// fields (compression 6) and the red, green and blue masks the header holds.
// Without a pixel it is 66 bytes long and its pixel offset is its end.
std::vector<std::uint8_t> alphaFieldsV2Bmp(bool withPixel);

// `design` with the stored picture `oldBmp` (the bytes the writer stored,
// preceded by their length) replaced by `newBmp` and the length mended. With
// `endAfterPicture` the result stops right after the new picture, so a
// reader that runs past the picture runs past the buffer (its capacity is
// exactly its size). Empty when `oldBmp` is not stored in `design`.
std::vector<std::uint8_t> replacePicture(std::span<const std::uint8_t> design, std::span<const std::uint8_t> oldBmp,
                                         std::span<const std::uint8_t> newBmp, bool endAfterPicture);

} // namespace kelvo::test
