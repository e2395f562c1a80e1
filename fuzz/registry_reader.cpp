// Fuzzes the .reg reader: any bytes load without a crash, and what was loaded
// writes out as text that reads back to the same tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/platform/RegFileReader.h"
#include "core/platform/RegFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  kelvo::RegistryNode roots[4];
  kelvo::readRegFile(text, roots);
  const std::string written = kelvo::writeRegFile(roots);
  kelvo::RegistryNode again[4];
  const kelvo::RegFileReadResult result = kelvo::readRegFile(written, again);
  if (result.damaged() || kelvo::writeRegFile(again) != written)
    std::abort();
  return 0;
}
