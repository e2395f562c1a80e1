// Fuzzes the "[Section]" / "Key=Value" reader, with and without the desktop
// escapes: any bytes give sections or a refusal with a reason, without a
// crash; every key is non-empty and no value is longer than the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/platform/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  for (const bool escapes : {false, true}) {
    std::string error;
    const auto sections = kelvo::parseIniText(text, escapes, &error);
    if (!sections) {
      if (error.empty())
        std::abort();
      continue;
    }
    for (const auto &section : *sections)
      for (const auto &[key, value] : section.entries)
        if (key.empty() || value.size() > size || section.value(key) == std::nullopt)
          std::abort();
  }
  return 0;
}
