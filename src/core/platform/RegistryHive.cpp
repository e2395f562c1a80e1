/*
 * Keeps the whole registry as four in-memory trees, loaded from one .reg file and written back
 * whole. The file constructor loads at once and the destructor flushes. Lookups walk the split
 * path from a root with find, writes go through findOrCreate and writeValue, and each successful
 * change sets dirty_. flush writes toRegText atomically only when dirty_ is set, a file is named
 * and it is not marked unreadable_. A damaged file is loaded as far as it reads, copied aside
 * under a timestamped name, and marked dirty so the next flush replaces it with clean text.
 */
#include "core/platform/RegistryHive.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "core/platform/AtomicFile.h"
#include "core/platform/Environment.h"
#include "core/platform/FileBytes.h"
#include "core/platform/RegFileReader.h"
#include "core/platform/RegFileWriter.h"
#include "core/platform/RegistryPath.h"
#include "core/platform/RegistrySeed.h"

namespace kelvo {

namespace {

// The hive holds a scrambled password among the settings: keep it private.
constexpr unsigned kHiveFileMode = 0600;

// roots_ has four entries; any other enum value is rejected before it can index past them.
bool validRoot(RegistryRoot root) {
  const int i = static_cast<int>(root);
  return i >= 0 && i < 4;
}

bool validValueName(std::string_view name) { return name.size() <= Registry::kMaxValueNameLength; }

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  // Year, month, day, T, hour, minute, second and Z in UTC with no separators, so the names sort
  // by time and hold no colons.
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// "<file>.damaged-<stamp>", with "-2", "-3" ... when that name is taken.
std::filesystem::path damagedName(const std::filesystem::path &file) {
  const std::string base = file.string() + ".damaged-" + utcStamp();
  std::filesystem::path candidate = base;
  std::error_code ec;
  // Tries base, then base-2 up to base-999; if all are taken the last one is returned, and an
  // error from exists counts as free.
  for (int n = 2; std::filesystem::exists(candidate, ec) && n < 1000; ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

} // namespace

RegistryHive::RegistryHive() = default;

RegistryHive::RegistryHive(std::filesystem::path file) : file_(std::move(file)) { load(); }

RegistryHive::~RegistryHive() { flush(); }

std::filesystem::path RegistryHive::defaultPath(const Environment &environment) {
  // A non-empty KELVO_REGISTRY overrides the location; otherwise the file lives under the
  // configuration home.
  if (auto named = environment.variable("KELVO_REGISTRY"); named && !named->empty())
    return *named;
  return std::filesystem::path(environment.configHome()) / "kelvo" / "registry.reg";
}

std::unique_ptr<RegistryHive> RegistryHive::openDefault(const Environment &environment) {
  auto hive = std::make_unique<RegistryHive>(defaultPath(environment));
  // Seeding runs after the file is loaded, on the loaded contents.
  seedSystemValues(*hive, environment);
  return hive;
}

void RegistryHive::load() {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (!std::filesystem::exists(status))
    return; // first use: an empty hive
  // If the size cannot be got, this check is skipped, and the read below is given the same limit.
  const auto size = std::filesystem::file_size(file_, ec);
  if (!ec && size > kMaxRegFileSize) {
    // Too large to be ours: move it aside whole rather than copy it.
    damaged_ = true;
    loadError_ = "file too large";
    const auto aside = damagedName(file_);
    std::filesystem::rename(file_, aside, ec);
    if (!ec)
      damagedCopy_ = aside;
    else
      unreadable_ = true; // could not keep it: never overwrite it
    return;
  }
  std::string bytes;
  if (!readFileLimited(file_, kMaxRegFileSize, bytes)) {
    unreadable_ = true;
    loadError_ = "cannot read " + file_.string();
    return;
  }
  // What could be read stays in roots_ even when the text is damaged.
  const RegFileReadResult result = readRegFile(bytes, roots_);
  if (!result.damaged())
    return;
  damaged_ = true;
  loadError_ = result.error;
  const auto copy = damagedName(file_);
  std::string error;
  // The bytes are copied rather than the file renamed, so the original stays in place until a
  // flush replaces it.
  if (writeFileAtomically(copy, bytes, error, kHiveFileMode))
    damagedCopy_ = copy;
  else
    unreadable_ = true; // without a copy, keep the damaged file as it is
  // The next flush writes what was read as a clean file.
  dirty_ = true;
}

const RegistryNode *RegistryHive::find(RegistryRoot root, std::string_view path) const {
  if (!validRoot(root))
    return nullptr;
  // An invalid path gives nullopt, and an empty path gives no parts, so the root itself is found.
  const auto parts = splitRegistryPath(path);
  if (!parts)
    return nullptr;
  const RegistryNode *node = &roots_[static_cast<int>(root)];
  for (std::string_view part : *parts) {
    node = node->child(part);
    if (node == nullptr)
      return nullptr;
  }
  return node;
}

RegistryNode *RegistryHive::findOrCreate(RegistryRoot root, std::string_view path) {
  if (!validRoot(root))
    return nullptr;
  const auto parts = splitRegistryPath(path);
  if (!parts)
    return nullptr;
  RegistryNode *node = &roots_[static_cast<int>(root)];
  for (std::string_view part : *parts) {
    RegistryNode *next = node->child(part);
    // dirty_ is set only when a key is actually created, so createKey on an existing key causes no
    // write.
    if (next == nullptr) {
      next = &node->childOrCreate(part);
      dirty_ = true;
    }
    node = next;
  }
  return node;
}

bool RegistryHive::keyExists(RegistryRoot root, std::string_view path) const {
  return find(root, path) != nullptr;
}

bool RegistryHive::createKey(RegistryRoot root, std::string_view path) {
  return findOrCreate(root, path) != nullptr;
}

bool RegistryHive::deleteKey(RegistryRoot root, std::string_view path) {
  if (!validRoot(root))
    return false;
  const auto parts = splitRegistryPath(path);
  // An empty path would name the root, which cannot be deleted.
  if (!parts || parts->empty())
    return false;
  RegistryNode *parent = &roots_[static_cast<int>(root)];
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
    parent = parent->child((*parts)[i]);
    if (parent == nullptr)
      return false;
  }
  // For "Software\X" this walks to Software and removes its child X; a missing parent or child
  // returns false without marking the hive dirty.
  if (!parent->removeChild(parts->back()))
    return false;
  dirty_ = true;
  return true;
}

std::vector<std::string> RegistryHive::subkeyNames(RegistryRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (const RegistryNode *node = find(root, path)) {
    for (const auto &entry : node->children)
      names.push_back(entry.second->name);
  }
  return names;
}

std::vector<std::string> RegistryHive::valueNames(RegistryRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (const RegistryNode *node = find(root, path)) {
    for (const RegistryValue &v : node->values)
      names.push_back(v.name);
  }
  return names;
}

std::optional<RegistryValueType> RegistryHive::valueType(RegistryRoot root, std::string_view path,
                                                         std::string_view name) const {
  const RegistryNode *node = find(root, path);
  const RegistryValue *v = node ? node->findValue(name) : nullptr;
  if (v == nullptr)
    return std::nullopt;
  return v->type;
}

std::optional<std::string> RegistryHive::readString(RegistryRoot root, std::string_view path,
                                                    std::string_view name) const {
  const RegistryNode *node = find(root, path);
  const RegistryValue *v = node ? node->findValue(name) : nullptr;
  if (v == nullptr || v->type != RegistryValueType::String)
    return std::nullopt;
  return v->text;
}

std::optional<std::int32_t> RegistryHive::readInt(RegistryRoot root, std::string_view path,
                                                  std::string_view name) const {
  const RegistryNode *node = find(root, path);
  const RegistryValue *v = node ? node->findValue(name) : nullptr;
  if (v == nullptr || v->type != RegistryValueType::Integer)
    return std::nullopt;
  return v->number;
}

bool RegistryHive::writeValue(RegistryRoot root, std::string_view path, std::string_view name,
                              RegistryValue value) {
  // The name and length are checked before findOrCreate, so a rejected value creates no keys.
  if (!validValueName(name) || value.text.size() > kMaxStringValueLength)
    return false;
  RegistryNode *node = findOrCreate(root, path);
  if (node == nullptr)
    return false;
  value.name = std::string(name);
  node->setValue(std::move(value));
  // Set even when the stored value is unchanged.
  dirty_ = true;
  return true;
}

bool RegistryHive::writeString(RegistryRoot root, std::string_view path, std::string_view name,
                               std::string_view value) {
  // Checked here as well, so an oversized value is rejected before it is copied.
  if (value.size() > kMaxStringValueLength)
    return false;
  RegistryValue v;
  v.type = RegistryValueType::String;
  v.text = std::string(value);
  return writeValue(root, path, name, std::move(v));
}

bool RegistryHive::writeInt(RegistryRoot root, std::string_view path, std::string_view name,
                            std::int32_t value) {
  RegistryValue v;
  v.type = RegistryValueType::Integer;
  v.number = value;
  return writeValue(root, path, name, std::move(v));
}

bool RegistryHive::deleteValue(RegistryRoot root, std::string_view path, std::string_view name) {
  if (!validRoot(root))
    return false;
  const auto parts = splitRegistryPath(path);
  if (!parts)
    return false;
  RegistryNode *node = &roots_[static_cast<int>(root)];
  for (std::string_view part : *parts) {
    node = node->child(part);
    if (node == nullptr)
      return false;
  }
  if (!node->removeValue(name))
    return false;
  dirty_ = true;
  return true;
}

std::string RegistryHive::toRegText() const { return writeRegFile(roots_); }

bool RegistryHive::flush() {
  // A hive without a file, such as one from the default constructor, has nowhere to write and
  // reports success.
  if (!dirty_ || file_.empty()) {
    flushError_.clear();
    return true;
  }
  // Set by load when the file could neither be read nor kept aside; refusing here leaves the file
  // on disk untouched.
  if (unreadable_) {
    flushError_ = "not replacing " + file_.string() + ": it could not be read or kept";
    return false;
  }
  // On failure dirty_ stays set, so a later flush or the destructor tries again.
  if (!writeFileAtomically(file_, toRegText(), flushError_, kHiveFileMode))
    return false;
  dirty_ = false;
  return true;
}

} // namespace kelvo
