#pragma once
// Replacing a file in one step: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary file is renamed over the
// target. Readers see the old file or the new one, never a part.

#include <cstdint>
#include <span>
#include <string>

namespace kelvo {

bool WriteFileAtomically(const std::string &path, std::span<const std::uint8_t> bytes, std::string *error = nullptr);

// Reads a whole file of at most maxBytes; false with a reason otherwise.
bool ReadWholeFile(const std::string &path, std::uint64_t maxBytes, std::string &bytes, std::string *error = nullptr);

} // namespace kelvo
