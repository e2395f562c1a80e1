#pragma once
// Writes the four root nodes of a registry tree as REGEDIT4 .reg text with
// CR LF line ends: every key as a section (also keys without values, so they
// survive), depth first in case-insensitive order, values in their order.

#include <string>

#include "core/platform/RegistryNode.h"

namespace kelvo {

std::string writeRegFile(const RegistryNode (&roots)[4]);

// The quoted form of a name or string value: "..." with \\ \" \r \n and \xHH
// for the other control bytes.
std::string quoteRegString(std::string_view text);

} // namespace kelvo
