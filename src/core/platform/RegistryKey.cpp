/*
 * Wraps a Registry reference with a root and path so callers work on one key in a few calls.
 * openRead only checks that the key exists, while openWrite creates it and marks the handle dirty.
 * Each successful write or delete sets dirty_, and close() flushes the registry once when dirty_
 * is set, then drops the registry pointer so later calls return nothing. The destructor and move
 * assignment both call close(). A move takes the pointer and the flag from the source and leaves
 * the source closed, so only one handle ever flushes for the same changes.
 */
#include "core/platform/RegistryKey.h"

#include <utility>

namespace kelvo {

RegistryKey::RegistryKey(Registry &registry, RegistryRoot root, std::string path, bool writable)
    : registry_(&registry), root_(root), path_(std::move(path)), writable_(writable) {}

std::optional<RegistryKey> RegistryKey::openRead(Registry &registry, RegistryRoot root,
                                                 std::string_view path) {
  // Existence is checked only here; later reads go to the registry each time, so a key deleted
  // afterwards just makes them return nullopt.
  if (!registry.keyExists(root, path))
    return std::nullopt;
  return RegistryKey(registry, root, std::string(path), false);
}

std::optional<RegistryKey> RegistryKey::openWrite(Registry &registry, RegistryRoot root,
                                                  std::string_view path) {
  // createKey also makes the missing parents; a false result (for example an invalid path) leaves
  // no handle.
  if (!registry.createKey(root, path))
    return std::nullopt;
  RegistryKey key(registry, root, std::string(path), true);
  // A key created here is a change even when nothing is written into it.
  key.dirty_ = true;
  return key;
}

// std::exchange nulls the source's pointer and clears its flag, so the source's destructor finds
// registry_ null and returns without flushing.
RegistryKey::RegistryKey(RegistryKey &&other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)), root_(other.root_),
      path_(std::move(other.path_)), writable_(other.writable_),
      dirty_(std::exchange(other.dirty_, false)) {}

RegistryKey &RegistryKey::operator=(RegistryKey &&other) noexcept {
  // Without this guard a self-move would close the key and then take a null pointer from itself.
  if (this != &other) {
    // Closing first flushes this handle's own pending writes; otherwise its dirty_ flag would be
    // overwritten and those writes would trigger no flush.
    close();
    registry_ = std::exchange(other.registry_, nullptr);
    root_ = other.root_;
    path_ = std::move(other.path_);
    writable_ = other.writable_;
    dirty_ = std::exchange(other.dirty_, false);
  }
  return *this;
}

RegistryKey::~RegistryKey() { close(); }

bool RegistryKey::close() {
  // Both fields are taken before flushing, so a second close() finds a null pointer and returns
  // true without flushing again.
  Registry *registry = std::exchange(registry_, nullptr);
  const bool dirty = std::exchange(dirty_, false);
  if (registry == nullptr || !dirty)
    return true;
  return registry->flush();
}

// Any stored type counts; a closed handle always gives false.
bool RegistryKey::valueExists(std::string_view name) const { return valueType(name).has_value(); }

std::optional<RegistryValueType> RegistryKey::valueType(std::string_view name) const {
  if (registry_ == nullptr)
    return std::nullopt;
  return registry_->valueType(root_, path_, name);
}

std::optional<std::string> RegistryKey::readString(std::string_view name) const {
  if (registry_ == nullptr)
    return std::nullopt;
  return registry_->readString(root_, path_, name);
}

std::optional<std::int32_t> RegistryKey::readInt(std::string_view name) const {
  if (registry_ == nullptr)
    return std::nullopt;
  return registry_->readInt(root_, path_, name);
}

std::vector<std::string> RegistryKey::subkeyNames() const {
  if (registry_ == nullptr)
    return {};
  return registry_->subkeyNames(root_, path_);
}

std::vector<std::string> RegistryKey::valueNames() const {
  if (registry_ == nullptr)
    return {};
  return registry_->valueNames(root_, path_);
}

bool RegistryKey::writeString(std::string_view name, std::string_view value) {
  // A read-only or closed handle refuses without touching the registry, so nothing is marked
  // dirty.
  if (registry_ == nullptr || !writable_)
    return false;
  const bool ok = registry_->writeString(root_, path_, name, value);
  // Once set, dirty_ stays set: a failed write after a successful one still leaves a flush pending
  // for close().
  dirty_ = dirty_ || ok;
  return ok;
}

bool RegistryKey::writeInt(std::string_view name, std::int32_t value) {
  if (registry_ == nullptr || !writable_)
    return false;
  const bool ok = registry_->writeInt(root_, path_, name, value);
  dirty_ = dirty_ || ok;
  return ok;
}

bool RegistryKey::deleteValue(std::string_view name) {
  if (registry_ == nullptr || !writable_)
    return false;
  const bool ok = registry_->deleteValue(root_, path_, name);
  // Only a delete the registry reports as done makes the handle dirty.
  dirty_ = dirty_ || ok;
  return ok;
}

} // namespace kelvo
