#pragma once
// One key of the in-memory registry tree: its name as first spelled, its
// values in the order they were first written, and its subkeys ordered by
// case-folded name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Registry.h"

namespace kelvo {

struct RegistryValue {
  std::string name; // "" is the default value
  RegistryValueType type = RegistryValueType::String;
  std::string text;         // when type is String
  std::int32_t number = 0;  // when type is Integer
};

class RegistryNode {
public:
  std::string name;
  std::vector<RegistryValue> values;
  std::map<std::string, std::unique_ptr<RegistryNode>> children; // by folded name

  const RegistryValue *findValue(std::string_view valueName) const;
  // Replaces the value of that name (keeping the first spelling) or adds it.
  void setValue(RegistryValue value);
  bool removeValue(std::string_view valueName);

  const RegistryNode *child(std::string_view childName) const;
  RegistryNode *child(std::string_view childName);
  // The child of that name, created (with this spelling) when missing.
  RegistryNode &childOrCreate(std::string_view childName);
  bool removeChild(std::string_view childName);
};

} // namespace kelvo
