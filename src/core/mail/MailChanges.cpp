/*
 * Wraps registry edits so each open, write and delete also appends one .reg-style line to a record
 * kept in call order; a step that fails is recorded as a line starting with "; " instead of being
 * dropped.
 */
#include "core/mail/MailChanges.h"

#include <cstdio>

#include "core/platform/RegFileWriter.h"

namespace kelvo {

namespace {

std::string sectionName(RegistryRoot root, std::string_view path) {
  // Every leading backslash is stripped so the section reads [ROOT\path] with a single separator.
  while (!path.empty() && path.front() == '\\')
    path.remove_prefix(1);
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on
  // a chain that starts with a literal.
  std::string name = "[";
  name += registryRootName(root);
  name += '\\';
  name += path;
  name += ']';
  return name;
}

} // namespace

// Example: "\A\B" is complete, while an empty path, "A\" and a path with a doubled backslash are
// not.
bool IsCompleteKeyPath(std::string_view path) {
  if (!path.empty() && path.front() == '\\')
    path.remove_prefix(1);
  if (path.empty() || path.back() == '\\')
    return false;
  return path.find("\\\\") == std::string_view::npos;
}

std::optional<RegistryKey> MailChanges::open(RegistryRoot root, const std::string &path) {
  std::optional<RegistryKey> key;
  if (IsCompleteKeyPath(path))
    key = RegistryKey::openWrite(registry_, root, path);
  // Skipped paths are still recorded, commented out, so the record shows every key asked for.
  record_.push_back(key ? sectionName(root, path) : "; skipped " + sectionName(root, path));
  return key;
}

void MailChanges::writeString(RegistryKey &key, std::string_view name, std::string_view value) {
  if (key.writeString(name, value))
    record_.push_back(quoteRegString(name) + "=" + quoteRegString(value));
  else
    record_.push_back("; not written " + quoteRegString(name));
}

void MailChanges::writeInt(RegistryKey &key, std::string_view name, std::int32_t value) {
  if (key.writeInt(name, value)) {
    char digits[9];
    // Nine bytes hold eight hex digits and the terminator; the cast makes -1 read as ffffffff.
    std::snprintf(digits, sizeof digits, "%08x", static_cast<std::uint32_t>(value));
    record_.push_back(quoteRegString(name) + "=dword:" + digits);
  } else {
    record_.push_back("; not written " + quoteRegString(name));
  }
}

void MailChanges::deleteValue(RegistryKey &key, std::string_view name) {
  // A value that was not there is as deleted as one that was.
  key.deleteValue(name);
  record_.push_back(quoteRegString(name) + "=-");
}

void MailChanges::noteFile(const std::string &path) { record_.push_back("; file " + path); }

void MailChanges::noteFiles(const std::vector<std::string> &paths) {
  for (const auto &path : paths)
    noteFile(path);
}

std::string MailChanges::recordText() const {
  std::string text;
  for (const auto &line : record_)
    text += line + "\n";
  return text;
}

} // namespace kelvo
