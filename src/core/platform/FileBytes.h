#pragma once
// Reading a whole regular file with an upper bound on its size.

#include <cstddef>
#include <filesystem>
#include <string>

namespace kelvo {

// Fills `bytes` with the file's content. False when the file cannot be opened
// or read, is not a regular file, or is larger than maxSize.
bool readFileLimited(const std::filesystem::path &path, std::size_t maxSize, std::string &bytes);

} // namespace kelvo
