#pragma once
// The LZW-compressed image data of a GIF file: the minimum code size byte,
// the codes packed into sub-blocks of at most 255 bytes, the zero-length
// block that ends them.

#include <cstdint>
#include <span>
#include <vector>

namespace kelvo {

// Appends the image data of `indices` (every value below 1 << colourBits,
// colourBits 1..8) to `out`. A clear code starts the stream and follows
// every time the code table fills at 4095 entries; codes grow from
// max(colourBits, 2) + 1 bits to 12 as the table grows.
void AppendGifImageData(std::span<const std::uint8_t> indices, int colourBits, std::vector<std::uint8_t> &out);

} // namespace kelvo
