/*
 * Small path and file helpers: reads are size-capped and return nullopt rather than throwing,
 * saving goes through an atomic write, and path pieces are split at the last "/" and the last ".".
 */
#include "core/mail/MailFiles.h"

#include "core/text/Cp1252.h"
#include "core/text/Trim.h"
#include "core/text/Utf8.h"

#include <filesystem>
#include <fstream>

#include "core/platform/AtomicFile.h"

namespace kelvo {

namespace fs = std::filesystem;

bool IsExistingFile(const std::string &path) {
  std::error_code ec;
  // The error_code overload keeps a failed check from throwing; an empty path is refused before
  // any filesystem call.
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool IsExistingFolder(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::optional<std::string> ReadTextFile(const std::string &path, std::size_t limit) {
  if (!IsExistingFile(path))
    return std::nullopt;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // The size is checked before any byte is read, so a file over the limit is never loaded.
  if (ec || size > limit)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Trims to what was read when the file shrank between the size check and the read.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::optional<std::string> ReadTextFileAsUtf8(const std::string &path, std::size_t limit) {
  auto bytes = ReadTextFile(path, limit);
  // Text that is not valid UTF-8 is taken as Windows-1252 and converted; valid text comes back as
  // read.
  if (bytes && !IsValidUtf8(*bytes))
    bytes = Cp1252ToUtf8(*bytes);
  return bytes;
}

bool SaveTextFile(const std::string &path, std::string_view bytes, std::string &error) {
  if (path.empty()) {
    error = "no file name";
    return false;
  }
  return writeFileAtomically(fs::path(path), bytes, error);
}

std::string FolderOf(const std::string &path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  // Example: "a/b/c.txt" gives "a/b/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string &path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The dot is searched in the name only, so "dir.x/file" gives "file", and ".profile" gives "".
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    name.resize(dot);
  return name;
}

std::string WithExtension(const std::string &path, std::string_view extension) {
  const std::size_t slash = path.rfind(kPathSeparator);
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder, so "a.b/c" gets the extension appended.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + std::string(extension);
}

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator)
    folder += kPathSeparator;
  return folder;
}

std::string PlatformPath(std::string_view registryPath) {
  std::string path(registryPath);
  for (char &c : path)
    if (c == '\\')
      c = kPathSeparator;
  return path;
}

std::string TrimText(std::string_view text) { return std::string(TrimControls(text)); }

bool IsBlank(std::string_view text) { return TrimText(text).empty(); }

} // namespace kelvo
