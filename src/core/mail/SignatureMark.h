#pragma once
// Recognising the .zorb companion of a signature made by this program: its
// name=value lines hold "SoftwareID" with the value 2384597.

#include <cstddef>
#include <string_view>

namespace kelvo {

// A mark file longer than this is not one of ours.
inline constexpr std::size_t kMaxMarkFileSize = 64 * 1024;

// Lines end in CR LF, LF or CR. The first line whose name (before the first
// "=") is "SoftwareID", ignoring ASCII case, decides: its value, with blanks
// and control bytes trimmed at both ends, must be 2384597.
bool HasSignatureMark(std::string_view fileBytes);

} // namespace kelvo
