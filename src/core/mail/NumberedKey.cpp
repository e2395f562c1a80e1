/*
 * Scans the subkeys of one registry key and keeps the name that reads as the largest number, for
 * example "5.0" over "4.0", passing over names that do not parse.
 */
#include "core/mail/NumberedKey.h"

#include "core/mail/MailNumbers.h"
#include "core/platform/RegistryKey.h"

namespace kelvo {

std::string LatestNumberedKey(Registry &registry, RegistryRoot root, std::string_view path) {
  auto key = RegistryKey::openRead(registry, root, path);
  if (!key)
    return {};
  std::string best;
  double bestValue = 0;
  for (const std::string &name : key->subkeyNames()) {
    const auto value = ParseKeyNumber(name);
    if (value && *value > bestValue) {
      bestValue = *value;
      best = name;
    }
  }
  return best;
}

} // namespace kelvo
