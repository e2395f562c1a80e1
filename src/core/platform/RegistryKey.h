#pragma once
// An open key: the way the program reads and writes the registry in a few
// lines ("open key X read-only; read values; close").
//
//   if (auto key = RegistryKey::openRead(reg, RegistryRoot::LocalMachine, path)) {
//     if (auto id = key->readString("SoftwareID")) ...
//   }
//
//   if (auto key = RegistryKey::openWrite(reg, RegistryRoot::CurrentUser, path)) {
//     key->writeInt("units", 2);
//   } // closing a key that was written flushes the registry
//
// A read-only key refuses writes and deletes (they return false). The handle
// refers to the registry by reference; it must not outlive it. If the key is
// deleted while a handle is open, reads through the handle fail and writes
// recreate it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Registry.h"

namespace kelvo {

class RegistryKey {
public:
  // Fails (nullopt) when the key does not exist or the path is invalid.
  static std::optional<RegistryKey> openRead(Registry &registry, RegistryRoot root,
                                             std::string_view path);
  // Creates the key with its parents when missing; fails when it cannot.
  static std::optional<RegistryKey> openWrite(Registry &registry, RegistryRoot root,
                                              std::string_view path);

  RegistryKey(RegistryKey &&other) noexcept;
  RegistryKey &operator=(RegistryKey &&other) noexcept;
  RegistryKey(const RegistryKey &) = delete;
  RegistryKey &operator=(const RegistryKey &) = delete;
  ~RegistryKey();

  RegistryRoot root() const { return root_; }
  const std::string &path() const { return path_; }
  bool writable() const { return writable_; }

  bool valueExists(std::string_view name) const;
  std::optional<RegistryValueType> valueType(std::string_view name) const;
  std::optional<std::string> readString(std::string_view name) const;
  std::optional<std::int32_t> readInt(std::string_view name) const;
  std::vector<std::string> subkeyNames() const;
  std::vector<std::string> valueNames() const;

  bool writeString(std::string_view name, std::string_view value);
  bool writeInt(std::string_view name, std::int32_t value);
  bool deleteValue(std::string_view name);

  // Flushes the registry when something was written through this handle;
  // returns the flush result (true when nothing was written). The destructor
  // closes an open key. After close() the handle reads nothing.
  bool close();

private:
  RegistryKey(Registry &registry, RegistryRoot root, std::string path, bool writable);

  Registry *registry_ = nullptr;
  RegistryRoot root_ = RegistryRoot::CurrentUser;
  std::string path_;
  bool writable_ = false;
  bool dirty_ = false;
};

} // namespace kelvo
