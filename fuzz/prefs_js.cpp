// Fuzzes the prefs.js reader: any bytes give a map or a refusal with a
// reason, without a crash; no name or value is longer than the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/mail/PrefsJs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  std::string error;
  const auto prefs = kelvo::parsePrefsJs(text, &error);
  if (!prefs) {
    if (error.empty())
      std::abort();
    return 0;
  }
  for (const auto &[name, value] : *prefs) {
    if (name.size() > size || value.size() > size)
      std::abort();
  }
  return 0;
}
