#pragma once
// Finding the newest version key of a mail program or of Office: the subkey
// whose name reads as the largest number.

#include <string>
#include <string_view>

#include "core/platform/RegistryRoot.h"

namespace kelvo {

class Registry;

// The subkey of root\path whose name, read as a decimal number (fractions
// allowed, such as 5.0), is the largest above 0; the first in listing order
// wins a tie. Empty when there is none or the key cannot be opened.
std::string LatestNumberedKey(Registry &registry, RegistryRoot root, std::string_view path);

} // namespace kelvo
