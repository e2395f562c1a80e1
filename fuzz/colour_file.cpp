// Fuzzes the colour file reader: any bytes read without a crash, and the
// scheme it gives writes out as a file that reads back to the same scheme.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/ColourFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  kelvo::ColourScheme scheme = kelvo::DefaultColours();
  kelvo::readColourFile(text, scheme);
  kelvo::ColourScheme again{};
  const auto result = kelvo::readColourFile(kelvo::writeColourFile(scheme), again);
  if (!result.ok || result.loaded != kelvo::kColourSlotCount || again != scheme)
    std::abort();
  return 0;
}
