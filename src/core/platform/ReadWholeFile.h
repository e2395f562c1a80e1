#pragma once
// Reading a whole regular file of bounded size.

#include <cstdint>
#include <string>

namespace kelvo {

// Reads a whole file of at most maxBytes; false with a reason otherwise.
bool ReadWholeFile(const std::string &path, std::uint64_t maxBytes, std::string &bytes, std::string *error = nullptr);

} // namespace kelvo
