#pragma once
// Reading the pixels of a 24- or 32-bit bitmap (B, G, R[, X] in memory) in
// the tight loops of colour counting and mapping: a pixel as 0x00RRGGBB,
// one load for 32 bits, three byte loads for 24 (a wider load could run past
// the end of the last row).

#include <bit>
#include <cstdint>
#include <cstring>

namespace kelvo {

template <int Step> inline std::uint32_t RgbAt(const std::uint8_t *p) {
  static_assert(Step == 3 || Step == 4);
  if constexpr (Step == 4 && std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 0x00FFFFFFu;
  } else {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
  }
}

// 0x00RRGGBB to the document's 0x00BBGGRR, and back: the same swap.
inline std::uint32_t SwapRedBlue(std::uint32_t c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

} // namespace kelvo
