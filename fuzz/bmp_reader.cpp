// Feeds arbitrary bytes to the BMP reader; a picture it accepts must write
// back and read again to the same bitmap.
#include "core/document/BmpCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string error;
  const auto bitmap = kelvo::ReadBmp(std::span(data, size), &error);
  if (!bitmap) {
    if (error.empty())
      std::abort();
    return 0;
  }
  const auto again = kelvo::ReadBmp(kelvo::WriteBmp(*bitmap));
  if (!again || !(*again == *bitmap))
    std::abort();
  return 0;
}
