#pragma once
// Small file helpers of the mail integration. None of them throws; paths are
// this platform's, with "/" between folders.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr char kPathSeparator = '/';
// Signature and template texts longer than this are not loaded.
inline constexpr std::size_t kMaxSignatureTextSize = 1024 * 1024;

bool IsExistingFile(const std::string &path);
bool IsExistingFolder(const std::string &path);

// The whole file, or nullopt when it cannot be read or is longer than limit.
std::optional<std::string> ReadTextFile(const std::string &path,
                                        std::size_t limit = kMaxSignatureTextSize);

// The same as UTF-8 text: a file that is not valid UTF-8 was written in
// Windows-1252 (as signatures of earlier programs were) and is converted.
std::optional<std::string> ReadTextFileAsUtf8(const std::string &path,
                                              std::size_t limit = kMaxSignatureTextSize);

// Replaces the file's atomically (temp file and rename), creating missing
// folders; on failure sets error and leaves the old file as it was.
bool SaveTextFile(const std::string &path, std::string_view bytes, std::string &error);

// The folder part with its trailing "/" ("" when the path has no folder).
std::string FolderOf(const std::string &path);
// The file name without folder and without extension ("Card_3").
std::string BaseNameOf(const std::string &path);
// The path with its extension (from the last "." of the file name on)
// replaced by `extension`, or with it added when there is none.
std::string WithExtension(const std::string &path, std::string_view extension);
// The folder with a trailing "/" added when it has none.
std::string WithTrailingSeparator(std::string folder);

// A folder read from the registry, where the mail programs write "\"
// between folders, with "/" instead.
std::string PlatformPath(std::string_view registryPath);

// Trims blanks and control bytes at both ends.
std::string TrimText(std::string_view text);
// True when the text holds nothing but blanks and control bytes.
bool IsBlank(std::string_view text);

} // namespace kelvo
