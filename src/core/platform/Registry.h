#pragma once
// The registry as the program sees it: keys under four roots, each key holding
// subkeys and named values (strings and 32-bit integers) plus the unnamed
// default value (name ""). RegistryHive is the file-backed implementation;
// callers normally go through RegistryKey handles.
//
// Paths are backslash-separated ("Software\Tandrel Systems\Title"); leading
// and trailing backslashes are ignored, so "\Software\X" and "Software\X" name
// the same key. An empty path names the root itself. A path with an empty
// component ("a\\b") or a component longer than kMaxKeyNameLength is invalid
// and every operation on it fails.
//
// Key and value names are compared without regard to ASCII case; the spelling
// used when a key or value was first created is kept and listed.
//
// Reads are strict about the type: readString of an integer value and readInt
// of a string value fail (nullopt), exactly as when the value is missing, so a
// caller's "keep the default on a failed read" covers both cases.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/RegistryRoot.h"

namespace kelvo {

enum class RegistryValueType { String, Integer };

class Registry {
public:
  static constexpr std::size_t kMaxKeyNameLength = 255;
  static constexpr std::size_t kMaxValueNameLength = 16383;
  static constexpr std::size_t kMaxStringValueLength = 1 << 20; // bytes
  static constexpr std::size_t kMaxKeyDepth = 64;

  virtual ~Registry() = default;

  virtual bool keyExists(RegistryRoot root, std::string_view path) const = 0;
  // Creates the key and every missing parent; true when it exists afterwards.
  virtual bool createKey(RegistryRoot root, std::string_view path) = 0;
  // Deletes the key with all its subkeys and values; false when it was missing.
  // A root itself cannot be deleted.
  virtual bool deleteKey(RegistryRoot root, std::string_view path) = 0;

  // Subkey names in case-insensitive alphabetical order, original spelling;
  // empty when the key is missing.
  virtual std::vector<std::string> subkeyNames(RegistryRoot root, std::string_view path) const = 0;
  // Value names in the order they were first written ("" is the default value).
  virtual std::vector<std::string> valueNames(RegistryRoot root, std::string_view path) const = 0;

  virtual std::optional<RegistryValueType> valueType(RegistryRoot root, std::string_view path,
                                                     std::string_view name) const = 0;
  virtual std::optional<std::string> readString(RegistryRoot root, std::string_view path,
                                                std::string_view name) const = 0;
  virtual std::optional<std::int32_t> readInt(RegistryRoot root, std::string_view path,
                                              std::string_view name) const = 0;

  // Writes create the key (with parents) when missing and replace a value of
  // either type. They fail on invalid paths or names and on strings longer than
  // kMaxStringValueLength.
  virtual bool writeString(RegistryRoot root, std::string_view path, std::string_view name,
                           std::string_view value) = 0;
  virtual bool writeInt(RegistryRoot root, std::string_view path, std::string_view name,
                        std::int32_t value) = 0;
  // False when the key or the value was missing.
  virtual bool deleteValue(RegistryRoot root, std::string_view path, std::string_view name) = 0;

  // Makes the changes so far durable (for a file-backed registry: writes the
  // file). True when there was nothing to write or the write succeeded.
  virtual bool flush() = 0;
};

} // namespace kelvo
