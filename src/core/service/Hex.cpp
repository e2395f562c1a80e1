/*
 * Converts bytes to upper-case hex and back. Both readers use digit, which accepts either case and
 * returns -1 for anything else. HexPairsToBytes drops bad pairs and a lone trailing digit;
 * StrictHexToBytes rejects the whole input.
 */
#include "core/service/Hex.h"

namespace kelvo {

namespace {
int digit(char ch) {
  if (ch >= '0' && ch <= '9')
    return ch - '0';
  if (ch >= 'A' && ch <= 'F')
    return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f')
    return ch - 'a' + 10;
  return -1;
}
} // namespace

std::string ToUpperHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // High nibble first: byte 0xA7 gives "A7".
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

std::string HexPairsToBytes(std::string_view hex) {
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  // Examples: "ABC" gives the single byte 0xAB, and "zz41" skips the bad pair and gives the single
  // byte 0x41.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high >= 0 && low >= 0)
      bytes.push_back(static_cast<char>((high << 4) | low));
  }
  return bytes;
}

bool StrictHexToBytes(std::string_view hex, std::string &bytes) {
  // On a false result, bytes may still hold the bytes decoded before the bad pair.
  bytes.clear();
  if (hex.size() % 2 != 0)
    return false;
  bytes.reserve(hex.size() / 2);
  // The even size checked above makes hex[i + 1] always in range.
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0)
      return false;
    bytes.push_back(static_cast<char>((high << 4) | low));
  }
  return true;
}

} // namespace kelvo
