/*
 * Builds the default scheme from the slot table and finds a slot by its key, comparing names with
 * registryNamesEqual and taking the first match.
 */
#include "core/settings/ColourScheme.h"

#include "core/platform/RegistryPath.h"

namespace kelvo {

ColourScheme DefaultColours() {
  ColourScheme scheme{};
  for (std::size_t i = 0; i < kColourSlotCount; ++i)
    scheme[i] = kColourSlots[i].defaultColour;
  return scheme;
}

std::optional<std::size_t> colourSlotOfKey(std::string_view key) {
  for (std::size_t i = 0; i < kColourSlotCount; ++i) {
    if (registryNamesEqual(key, kColourSlots[i].key))
      return i;
  }
  return std::nullopt;
}

} // namespace kelvo
