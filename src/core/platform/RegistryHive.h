#pragma once
// The file-backed registry: all four roots kept in memory and stored in one
// text file in the REGEDIT4 .reg format (Windows-1252 bytes, CR LF lines):
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Tandrel Systems\Velvora Vivazova Card]
//   "units"=dword:00000002
//   "reopen1"="C:\\cards\\a.kc"
//   @="default value"
//
// Strings escape \\ and \" (and \r, \n, \xHH for other control bytes, so a
// multi-line value survives a round trip). Names and texts are UTF-8 in
// memory; one that Windows-1252 cannot hold is written as its UTF-8 bytes
// behind the UTF-8 byte order mark (EF BB BF), so it reads back exactly and
// the file stays REGEDIT4. The reader also takes hex(1): string values.
//
// Loading: a missing file is an empty hive. A damaged file never stops the
// program: whatever can be read is loaded, the damaged file is kept as a copy
// beside it ("<file>.damaged-<UTC timestamp>") and the hive goes on; the next
// flush writes a clean file. A file that exists but cannot be read at all is
// never overwritten (flush fails) so nothing the user had is lost.
//
// Saving: changes stay in memory until flush() (RegistryKey::close does it
// after writes; the destructor flushes what is left). flush() writes a temp
// file in the same folder, syncs it and renames it over the file, so a failed
// write leaves the old file whole.
//
// A hive reads its file once, when it is made, and writes the whole file at
// each flush: keep one hive per file in a process (the program's, from
// openDefault) and hand it around as Registry&.

#include <filesystem>
#include <memory>
#include <string>

#include "core/platform/Registry.h"
#include "core/platform/RegistryNode.h"

namespace kelvo {

class Environment;

class RegistryHive : public Registry {
public:
  // A hive that lives in memory only; flush() succeeds and writes nothing.
  RegistryHive();
  // Loads the file (see above). The folder is created at the first flush.
  explicit RegistryHive(std::filesystem::path file);
  ~RegistryHive() override;
  RegistryHive(const RegistryHive &) = delete;
  RegistryHive &operator=(const RegistryHive &) = delete;

  // KELVO_REGISTRY when set and not empty, else
  // $XDG_CONFIG_HOME/kelvo/registry.reg (~/.config/kelvo/registry.reg).
  static std::filesystem::path defaultPath(const Environment &environment);
  // The program's hive: the file of defaultPath(), with the values the
  // program reads from the system seeded where they are missing.
  static std::unique_ptr<RegistryHive> openDefault(const Environment &environment);

  const std::filesystem::path &file() const { return file_; }
  // True when the file held lines that could not be read.
  bool wasDamaged() const { return damaged_; }
  // Short description of the first problem met while loading ("" when none).
  const std::string &loadError() const { return loadError_; }
  // Where the damaged file was copied ("" when it was not damaged or the copy failed).
  const std::filesystem::path &damagedCopy() const { return damagedCopy_; }
  // Short description of why the last flush failed ("" after a success).
  const std::string &flushError() const { return flushError_; }

  bool keyExists(RegistryRoot root, std::string_view path) const override;
  bool createKey(RegistryRoot root, std::string_view path) override;
  bool deleteKey(RegistryRoot root, std::string_view path) override;
  std::vector<std::string> subkeyNames(RegistryRoot root, std::string_view path) const override;
  std::vector<std::string> valueNames(RegistryRoot root, std::string_view path) const override;
  std::optional<RegistryValueType> valueType(RegistryRoot root, std::string_view path,
                                             std::string_view name) const override;
  std::optional<std::string> readString(RegistryRoot root, std::string_view path,
                                        std::string_view name) const override;
  std::optional<std::int32_t> readInt(RegistryRoot root, std::string_view path,
                                      std::string_view name) const override;
  bool writeString(RegistryRoot root, std::string_view path, std::string_view name,
                   std::string_view value) override;
  bool writeInt(RegistryRoot root, std::string_view path, std::string_view name,
                std::int32_t value) override;
  bool deleteValue(RegistryRoot root, std::string_view path, std::string_view name) override;
  bool flush() override;

  // The whole hive as .reg text, as flush() would write it.
  std::string toRegText() const;

private:
  void load();
  const RegistryNode *find(RegistryRoot root, std::string_view path) const;
  RegistryNode *findOrCreate(RegistryRoot root, std::string_view path);
  bool writeValue(RegistryRoot root, std::string_view path, std::string_view name,
                  RegistryValue value);

  std::filesystem::path file_;
  RegistryNode roots_[4];
  bool dirty_ = false;
  bool damaged_ = false;
  bool unreadable_ = false;
  std::string loadError_;
  std::filesystem::path damagedCopy_;
  std::string flushError_;
};

} // namespace kelvo
