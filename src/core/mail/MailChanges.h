#pragma once
// The registry changes of a mail program setup, made one key at a time and
// written down as they happen so the caller can show what was changed.
//
// The record reads like a .reg file: "[ROOT\path]" when a key is opened for
// writing, then its values ("name"="text", "name"=dword:0000000a, "name"=-
// for a deleted value); "; skipped [ROOT\path]" for a key that could not be
// opened; "; file <path>" for a file written. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/RegistryKey.h"

namespace kelvo {

class MailChanges {
public:
  explicit MailChanges(Registry &registry) : registry_(registry) {}

  Registry &registry() { return registry_; }

  // Opens (creating) root\path for writing. A path with an empty part (a
  // missing identity or version in it) or a key that cannot be created is
  // skipped: nullopt, and the record says so.
  std::optional<RegistryKey> open(RegistryRoot root, const std::string &path);

  void writeString(RegistryKey &key, std::string_view name, std::string_view value);
  void writeInt(RegistryKey &key, std::string_view name, std::int32_t value);
  void deleteValue(RegistryKey &key, std::string_view name);
  void noteFile(const std::string &path);
  void noteFiles(const std::vector<std::string> &paths);

  const std::vector<std::string> &record() const { return record_; }
  // The record as text, one entry per line, each ending in "\n".
  std::string recordText() const;

private:
  Registry &registry_;
  std::vector<std::string> record_;
};

// True when every part of the key path is present: apart from one leading
// "\", no empty part and no trailing "\".
bool IsCompleteKeyPath(std::string_view path);

} // namespace kelvo
