// Feeds arbitrary text to UnhexUnscramble: the first byte picks the key
// length, the next bytes are the key, the rest is the hexadecimal input.
// Checks that a successful unscramble scrambles back to the same bytes.

#include "core/service/Hex.h"
#include "core/service/Scrambler.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::size_t keyLength = 3 + data[0] % 12;
  if (size < 1 + keyLength)
    return 0;
  const std::string key(reinterpret_cast<const char *>(data + 1), keyLength);
  const std::string hex(reinterpret_cast<const char *>(data + 1 + keyLength), size - 1 - keyLength);
  const std::string text = kelvo::UnhexUnscramble(hex, key);
  const std::string again = kelvo::ScrambleHex(text, key);
  if (kelvo::UnhexUnscramble(again, key) != text)
    std::abort();
  return 0;
}
