#include "core/graphics/GifLzw.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr unsigned kMaxCodes = 4095; // the table is cleared when the next code would be this
constexpr std::size_t kMaxBlock = 255;

// The code table as a direct map from (prefix code, next index) to the code
// of the longer string: 0 means absent (no string has code 0 as an extension).
// It is kept for the thread (2 MB that would otherwise be faulted in for every
// picture); only the entries a picture set are cleared.
struct CodeTable {
  std::vector<std::uint16_t> next = std::vector<std::uint16_t>(std::size_t{4096} * 256, 0);
  std::vector<std::uint32_t> set;

  void clear() {
    for (const std::uint32_t slot : set)
      next[slot] = 0;
    set.clear();
  }
};

class BitPacker {
public:
  explicit BitPacker(std::vector<std::uint8_t> &bytes) : bytes_(bytes) {}
  void put(unsigned code, unsigned bits) {
    acc_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(acc_));
      acc_ >>= 8;
      count_ -= 8;
    }
  }
  void flush() {
    if (count_ > 0)
      bytes_.push_back(static_cast<std::uint8_t>(acc_));
    acc_ = 0;
    count_ = 0;
  }

private:
  std::vector<std::uint8_t> &bytes_;
  std::uint64_t acc_ = 0;
  unsigned count_ = 0;
};

} // namespace

void AppendGifImageData(std::span<const std::uint8_t> indices, int colourBits, std::vector<std::uint8_t> &out) {
  const unsigned codeSize = static_cast<unsigned>(std::clamp(colourBits, 2, 8));
  out.push_back(static_cast<std::uint8_t>(codeSize));
  const unsigned clearCode = 1u << codeSize;
  const unsigned eofCode = clearCode + 1;

  thread_local std::vector<std::uint8_t> packed;
  packed.clear();
  packed.reserve(indices.size() / 2 + 16);
  BitPacker pack(packed);
  thread_local CodeTable table;
  table.clear();

  unsigned bits = codeSize + 1;
  unsigned limit = 1u << bits; // the code width grows once the next code reaches this
  unsigned nextCode = eofCode + 1;
  auto emit = [&](unsigned code) {
    pack.put(code, bits);
    if (nextCode >= limit && code <= kMaxCodes)
      limit = 1u << ++bits;
  };

  emit(clearCode);
  if (!indices.empty()) {
    unsigned current = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
      const unsigned pixel = indices[i];
      const std::uint32_t slot = (current << 8) | pixel;
      if (const unsigned longer = table.next[slot]) {
        current = longer;
        continue;
      }
      emit(current);
      current = pixel;
      if (nextCode >= kMaxCodes) {
        emit(clearCode);
        nextCode = eofCode + 1;
        bits = codeSize + 1;
        limit = 1u << bits;
        table.clear();
      } else {
        table.next[slot] = static_cast<std::uint16_t>(nextCode++);
        table.set.push_back(slot);
      }
    }
    emit(current);
  }
  emit(eofCode);
  pack.flush();

  // Sub-blocks: a length byte, then up to 255 bytes; a zero length ends them.
  out.reserve(out.size() + packed.size() + packed.size() / kMaxBlock + 2);
  for (std::size_t at = 0; at < packed.size(); at += kMaxBlock) {
    const std::size_t n = std::min(kMaxBlock, packed.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
}

} // namespace kelvo
