#pragma once
// Colour files (".col"): one line per slot, name "=" signed decimal value,
// in slot order, CR LF line ends:
//   color1=16753669
//   ...
//   colorA=13553358
// Reading looks lines up by name (without regard to case; the first line of
// a name counts) in any order and ignores other lines; a value that is not a
// whole 32-bit decimal number leaves its slot unchanged, the others still load.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/settings/ColourScheme.h"

namespace kelvo {

inline constexpr std::size_t kMaxColourFileSize = 1u << 20;

struct ColourFileReadResult {
  bool ok = false;       // false: the file was not read at all (scheme unchanged)
  std::string error;     // why, when !ok
  std::size_t loaded = 0; // slots that took a value from the file
};

// Reads the file's bytes over `scheme`.
ColourFileReadResult readColourFile(std::string_view bytes, ColourScheme &scheme);

// The ten lines of the scheme, byte for byte as they are saved.
std::string writeColourFile(const ColourScheme &scheme);

} // namespace kelvo
