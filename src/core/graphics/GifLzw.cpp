#include "core/graphics/GifLzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace kelvo {

namespace {

constexpr unsigned kMaxCodes = 4095; // the table is cleared when the next code would be this
constexpr std::size_t kMaxBlock = 255;

// The code table. The strings of one index (and any code below 256) find
// their extensions in a direct map (128 KB): they have the most. Other
// strings are mostly extended by one index only, so every code keeps its
// first extension in a small array (16 KB, in the first-level cache);
// further extensions go to an open-addressing hash
// from the string (prefix code << 8 | next index, 20 bits) to its code
// (12 bits), both in one 32-bit entry. 0 marks an empty entry in both, as
// no code below the end code is ever added.
class CodeTable {
public:
  // The code of the string `prefix` + `pixel`, or 0 when the table lacks it.
  unsigned find(unsigned prefix, unsigned pixel) const {
    if (prefix < 256)
      return roots_[(prefix << 8) | pixel];
    const std::uint32_t first = first_[prefix];
    if ((first >> 16) == pixel + 1)
      return first & 0xFFFF;
    if (first == 0)
      return 0;
    const std::uint32_t key = (prefix << 8) | pixel;
    for (std::uint32_t slot = hash(key);; slot = (slot + 1) & (kSlots - 1)) {
      const std::uint32_t e = more_[slot];
      if (e == 0)
        return 0;
      if ((e >> 12) == key)
        return e & 0xFFF;
    }
  }
  void add(unsigned prefix, unsigned pixel, unsigned code) {
    if (prefix < 256) {
      roots_[(prefix << 8) | pixel] = static_cast<std::uint16_t>(code);
      return;
    }
    if (first_[prefix] == 0) {
      first_[prefix] = ((pixel + 1) << 16) | code;
      return;
    }
    const std::uint32_t key = (prefix << 8) | pixel;
    std::uint32_t slot = hash(key);
    while (more_[slot] != 0)
      slot = (slot + 1) & (kSlots - 1);
    more_[slot] = (key << 12) | code;
  }
  void clear() {
    first_.fill(0);
    more_.fill(0);
    roots_.fill(0);
  }

private:
  static constexpr std::uint32_t kSlots = 8192; // at most half full
  static std::uint32_t hash(std::uint32_t key) { return (key * 2654435761u) >> 19; }
  std::array<std::uint32_t, 4096> first_{};
  std::array<std::uint32_t, kSlots> more_{};
  std::array<std::uint16_t, 65536> roots_{};
};

// Codes packed least significant bit first into a buffer sized for the
// worst case beforehand, with the code width growing as the table does.
class CodeWriter {
public:
  CodeWriter(std::uint8_t *to, unsigned codeSize) : at_(to), codeSize_(codeSize) { reset(); }

  // Eight bytes are stored every time and the position moves by the whole
  // bytes among them: no branch on how many bytes a code completes.
  [[gnu::always_inline]] void put(unsigned code) {
    acc_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += bits_;
    if constexpr (std::endian::native == std::endian::little)
      std::memcpy(at_, &acc_, 8);
    else
      for (int i = 0; i < 8; ++i)
        at_[i] = static_cast<std::uint8_t>(acc_ >> (8 * i));
    const unsigned whole = count_ >> 3;
    at_ += whole;
    acc_ >>= 8 * whole;
    count_ &= 7;
    // The width grows after the code that reaches it, as decoders expect.
    if (nextCode >= limit_ && code <= kMaxCodes)
      limit_ = 1u << ++bits_;
  }
  void reset() {
    bits_ = codeSize_ + 1;
    limit_ = 1u << bits_;
    nextCode = (1u << codeSize_) + 2;
  }
  std::uint8_t *finish() {
    if (count_ > 0)
      *at_++ = static_cast<std::uint8_t>(acc_);
    return at_;
  }

  unsigned nextCode = 0; // the code the next new string gets

private:
  std::uint8_t *at_;
  std::uint64_t acc_ = 0;
  unsigned count_ = 0;
  unsigned codeSize_;
  unsigned bits_ = 0;
  unsigned limit_ = 0;
};

} // namespace

void AppendGifImageData(std::span<const std::uint8_t> indices, int colourBits, std::vector<std::uint8_t> &out) {
  const unsigned codeSize = static_cast<unsigned>(std::clamp(colourBits, 2, 8));
  out.push_back(static_cast<std::uint8_t>(codeSize));
  const unsigned clearCode = 1u << codeSize;
  const unsigned eofCode = clearCode + 1;

  // At most one code a pixel, a clear code every 4000 or so, the first
  // clear and the last two codes: 12 bits each at most, and the eight bytes
  // the writer stores past its position.
  thread_local std::vector<std::uint8_t> packed;
  const std::size_t codes = indices.size() + indices.size() / 1024 + 4;
  if (packed.size() < codes * 12 / 8 + 8)
    packed.resize(codes * 12 / 8 + 8);
  CodeWriter writer(packed.data(), codeSize);
  CodeTable table;

  writer.put(clearCode);
  if (!indices.empty()) {
    unsigned current = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
      const unsigned pixel = indices[i];
      if (const unsigned longer = table.find(current, pixel)) {
        current = longer;
        continue;
      }
      writer.put(current);
      if (writer.nextCode >= kMaxCodes) {
        writer.put(clearCode);
        writer.reset();
        table.clear();
      } else {
        table.add(current, pixel, writer.nextCode++);
      }
      current = pixel;
    }
    writer.put(current);
  }
  writer.put(eofCode);
  const std::size_t size = static_cast<std::size_t>(writer.finish() - packed.data());

  // Sub-blocks: a length byte, then up to 255 bytes; a zero length ends them.
  out.reserve(out.size() + size + size / kMaxBlock + 2);
  for (std::size_t at = 0; at < size; at += kMaxBlock) {
    const std::size_t n = std::min(kMaxBlock, size - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
}

} // namespace kelvo
