/*
 * Case-insensitive name comparison and key-path splitting for the registry. Folding changes only
 * ASCII A-Z, so registryNamesEqual(a, b) holds exactly when foldRegistryName gives equal strings
 * for both. splitRegistryPath returns views into the caller's path, so that string must outlive
 * the result.
 */
#include "core/platform/RegistryPath.h"

#include "core/platform/Registry.h"

namespace kelvo {

namespace {
char foldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

std::string foldRegistryName(std::string_view name) {
  std::string folded(name);
  for (char &c : folded)
    c = foldChar(c);
  return folded;
}

bool registryNamesEqual(std::string_view a, std::string_view b) {
  // Folding never changes the length, so names of different sizes cannot be equal.
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldChar(a[i]) != foldChar(b[i]))
      return false;
  }
  return true;
}

std::optional<std::vector<std::string_view>> splitRegistryPath(std::string_view path) {
  return splitRegistryPath(path, Registry::kMaxKeyNameLength);
}

std::optional<std::vector<std::string_view>> splitRegistryPath(std::string_view path, std::size_t maxPartLength) {
  // Example: "\\Software\\Kelvo\\" gives {"Software", "Kelvo"}, while "A\\\\B" fails on its empty
  // middle part.
  while (!path.empty() && path.front() == '\\')
    path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\')
    path.remove_suffix(1);
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t cut = path.find('\\');
    const std::string_view part = path.substr(0, cut);
    if (part.empty() || part.size() > maxPartLength)
      return std::nullopt;
    // Control bytes would break the one-line section headers of the file.
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        return std::nullopt;
    }
    // The depth is checked before the push, so exactly kMaxKeyDepth parts are accepted and one
    // more fails.
    if (parts.size() >= Registry::kMaxKeyDepth)
      return std::nullopt;
    parts.push_back(part);
    // The last part has no backslash after it; substr with npos already took the rest of the path.
    if (cut == std::string_view::npos)
      break;
    path.remove_prefix(cut + 1);
  }
  return parts;
}

} // namespace kelvo
