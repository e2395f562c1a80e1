/*
 * Frames the text with a little-endian 32-bit length, cuts it into 1024-byte blocks, runs each
 * block through a BlockCipher built from the key and emits upper-case hex. UnhexUnscramble parses
 * hex back to bytes and runs the inverse steps. key[1] picks the bit-permutation row and key[2]
 * the column-order row, so keys need at least three bytes. Within a block, scramble reorders the
 * bytes by columns first and then transforms each byte. Unscramble undoes the byte transform first
 * and restores the order last. The key position restarts at every block.
 */
#include "core/service/Scrambler.h"

#include "core/service/Hex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace kelvo {

namespace {

// Row r, entry k: which bit of the key-shifted byte lands at bit position k
// (positions 1..8, 1 = most significant).
constexpr std::array<std::array<std::uint8_t, 8>, 10> kBitTable = {{
    {4, 1, 8, 2, 3, 7, 5, 6},
    {3, 6, 5, 8, 4, 2, 1, 7},
    {2, 7, 1, 6, 5, 3, 4, 8},
    {1, 8, 2, 7, 6, 4, 5, 3},
    {8, 4, 3, 1, 7, 5, 6, 2},
    {7, 5, 4, 2, 8, 6, 1, 3},
    {6, 8, 5, 3, 1, 7, 2, 4},
    {5, 1, 6, 4, 2, 8, 3, 7},
    {4, 2, 7, 8, 3, 1, 5, 6},
    {3, 5, 8, 1, 4, 2, 6, 7},
}};

// Row n: the order in which the ten columns of a block are walked.
constexpr std::array<std::array<std::uint8_t, 10>, 10> kColumnTable = {{
    {7, 3, 9, 1, 5, 2, 8, 10, 4, 6},
    {8, 6, 1, 5, 3, 10, 2, 4, 9, 7},
    {9, 1, 4, 10, 7, 2, 3, 6, 5, 8},
    {10, 2, 3, 1, 8, 5, 4, 6, 7, 9},
    {1, 9, 2, 4, 3, 6, 8, 5, 7, 10},
    {2, 9, 3, 5, 8, 6, 10, 4, 7, 1},
    {3, 10, 8, 6, 9, 4, 1, 7, 5, 2},
    {4, 2, 5, 1, 7, 10, 6, 8, 3, 9},
    {5, 7, 1, 8, 10, 3, 2, 6, 9, 4},
    {6, 9, 3, 10, 1, 8, 2, 4, 7, 5},
}};

// A key byte reduced to a table row 0..9 (row 1..10 counted from 1): values
// above 10 lose tens until they are 1..10; a zero byte reads as row 10.
std::size_t tableRow(unsigned char v) { return static_cast<std::size_t>((v + 9) % 10); }

// Reads the bit at `position`, counted 1..8 from the most significant end: position 1 gives bit 7
// and position 8 gives bit 0.
unsigned bitAt(unsigned value, unsigned position) { return (value >> (8 - position)) & 1u; }

// Holds the state for one message: a view of the key, the two table rows picked from it and a
// block-sized scratch buffer. The key must hold at least three bytes and must outlive the object,
// because key_ only views it.
class BlockCipher {
public:
  // Row example: a key[1] of 'A' (65) gives (65 + 9) % 10 = 4, the fifth row of kBitTable.
  explicit BlockCipher(std::string_view key)
      : key_(key), bitRow_(kBitTable[tableRow(static_cast<unsigned char>(key[1]))]),
        columnRow_(kColumnTable[tableRow(static_cast<unsigned char>(key[2]))]) {}

  // Reorders the block's m bytes first. Then, for each byte, it subtracts the next key byte (mod
  // 256) and moves bit bitRow_[k-1] of the result to position k. c starts at 0 on every call, so
  // each block begins at key byte 1.
  void scramble(unsigned char *block, std::size_t m) {
    gather(block, m);
    std::size_t c = 0;
    for (std::size_t i = 0; i < m; ++i) {
      const unsigned a = static_cast<unsigned char>(block[i] - keyByte(c));
      unsigned out = 0;
      for (unsigned k = 1; k <= 8; ++k)
        out |= bitAt(a, bitRow_[k - 1]) << (8 - k);
      block[i] = static_cast<unsigned char>(out);
    }
  }

  // Runs the inverse of scramble in reverse order. Bit k of the scrambled byte goes back to
  // position bitRow_[k-1], the same key byte is added back, and scatter undoes gather last. Both
  // methods must draw key bytes in the same sequence, one per byte, starting from c = 0.
  void unscramble(unsigned char *block, std::size_t m) {
    std::size_t c = 0;
    for (std::size_t i = 0; i < m; ++i) {
      const unsigned s = block[i];
      unsigned y = 0;
      for (unsigned k = 1; k <= 8; ++k)
        y |= bitAt(s, k) << (8 - bitRow_[k - 1]);
      block[i] = static_cast<unsigned char>(y + keyByte(c));
    }
    scatter(block, m);
  }

private:
  // Advances the key position (1..L, restarting after L) and returns its byte.
  unsigned char keyByte(std::size_t &c) const {
    // Wraps from L back to 1: with a 3-byte key the positions run 1, 2, 3, 1, 2 and so on.
    c = c + 1 > key_.size() ? 1 : c + 1;
    return static_cast<unsigned char>(key_[c - 1]);
  }

  // Visits the bytes column by column in columnRow_ order. Column j holds the 1-based positions
  // columnRow_[j], +10, +20 and so on up to m, and q counts the visits. For m = 12 with row 0,
  // columns 1 and 2 yield two positions each (1 and 11, 2 and 12) and the others one each. When a
  // row lists each of 1..10 once, q ends at m.
  template <typename Visit> void walk(std::size_t m, Visit visit) const {
    std::size_t q = 0;
    for (std::size_t j = 0; j < 10; ++j)
      for (std::size_t i = columnRow_[j]; i <= m; i += 10)
        visit(q++, i - 1);
  }

  // gather puts the byte at walked position i into slot q, and scatter writes slot q back to
  // position i, so scatter undoes gather. Copying into buffer_ first keeps the moves from
  // overwriting bytes not yet read, which requires m to be at most kScrambleBlockSize.
  void gather(unsigned char *block, std::size_t m) {
    std::copy(block, block + m, buffer_.begin());
    walk(m, [&](std::size_t q, std::size_t i) { block[q] = buffer_[i]; });
  }

  void scatter(unsigned char *block, std::size_t m) {
    std::copy(block, block + m, buffer_.begin());
    walk(m, [&](std::size_t q, std::size_t i) { block[i] = buffer_[q]; });
  }

  std::string_view key_;
  const std::array<std::uint8_t, 8> &bitRow_;
  const std::array<std::uint8_t, 10> &columnRow_;
  std::array<unsigned char, kScrambleBlockSize> buffer_{};
};

// Passes fn consecutive 1024-byte spans of the string, with a shorter last span when the size is
// not a multiple: 1030 bytes give spans of 1024 and 6.
template <typename Fn> void forEachBlock(std::string &bytes, Fn fn) {
  auto *data = reinterpret_cast<unsigned char *>(bytes.data());
  for (std::size_t start = 0; start < bytes.size(); start += kScrambleBlockSize)
    fn(data + start, std::min(kScrambleBlockSize, bytes.size() - start));
}

std::optional<unsigned> hexDigit(char ch) {
  if (ch >= '0' && ch <= '9')
    return static_cast<unsigned>(ch - '0');
  if (ch >= 'A' && ch <= 'F')
    return static_cast<unsigned>(ch - 'A' + 10);
  if (ch >= 'a' && ch <= 'f')
    return static_cast<unsigned>(ch - 'a' + 10);
  return std::nullopt;
}

} // namespace

// The size limit keeps text.size() + 4 within int32 range, so the prefix reads back as a
// non-negative signed length. Example: "abc" frames as 03 00 00 00 'a' 'b' 'c', which is seven
// bytes and fourteen hex digits.
std::string ScrambleHex(std::string_view text, std::string_view key) {
  if (key.size() < kMinScrambleKeyLength ||
      text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 4)
    return {};
  std::string framed;
  framed.reserve(text.size() + 4);
  const auto length = static_cast<std::uint32_t>(text.size());
  for (int shift = 0; shift < 32; shift += 8)
    framed.push_back(static_cast<char>((length >> shift) & 0xFFu));
  framed.append(text);

  BlockCipher cipher(key);
  forEachBlock(framed, [&](unsigned char *block, std::size_t m) { cipher.scramble(block, m); });

  return ToUpperHex(framed);
}

std::string UnhexUnscramble(std::string_view hexText, std::string_view key) {
  if (hexText.empty() || key.size() < kMinScrambleKeyLength)
    return {};
  std::string bytes;
  bytes.reserve(hexText.size() / 2 + 1);
  // Reads two digits per step. A pair containing any non-hex digit adds nothing, and a final lone
  // digit becomes a byte of value 0..15; for example, "4G41" gives the single byte 0x41.
  for (std::size_t i = 0; i < hexText.size(); i += 2) {
    const auto high = hexDigit(hexText[i]);
    if (i + 1 == hexText.size()) {
      if (high)
        bytes.push_back(static_cast<char>(*high));
      break;
    }
    const auto low = hexDigit(hexText[i + 1]);
    if (high && low)
      bytes.push_back(static_cast<char>((*high << 4) | *low));
  }
  // Fewer than four bytes cannot hold the length prefix.
  if (bytes.size() < 4)
    return {};

  BlockCipher cipher(key);
  forEachBlock(bytes, [&](unsigned char *block, std::size_t m) { cipher.unscramble(block, m); });

  // Reassembles the little-endian prefix; read as an int32, a value with the top bit set is
  // negative, and the size check below then compares the whole decoded size, prefix included.
  std::uint32_t raw = 0;
  for (int k = 0; k < 4; ++k)
    raw |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]))
           << (8 * k);
  const auto stated = static_cast<std::int32_t>(raw);
  // The stated length only guards against a wrong key; the result is not
  // cut to it.
  if (static_cast<long long>(bytes.size()) < static_cast<long long>(stated))
    return {};
  return bytes.substr(4);
}

} // namespace kelvo
