// Fuzzes the user-dirs.dirs reader: any bytes parse without a crash, and
// every folder it gives is an absolute path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/platform/UserDirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  for (const auto &[name, folder] : kelvo::parseUserDirs(text, "/home/u")) {
    if (name.empty() || folder.empty() || folder.front() != '/')
      std::abort();
  }
  return 0;
}
