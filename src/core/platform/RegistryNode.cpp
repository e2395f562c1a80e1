/*
 * Lookups and edits on one node of the in-memory tree, all without regard to ASCII case. Values
 * are searched linearly with registryNamesEqual. Children are keyed by foldRegistryName, so each
 * lookup folds the name the same way before searching the map. "Units" and "UNITS" therefore name
 * the same value, and "Software" and "SOFTWARE" the same child.
 */
#include "core/platform/RegistryNode.h"

#include <algorithm>

#include "core/platform/RegistryPath.h"

namespace kelvo {

const RegistryValue *RegistryNode::findValue(std::string_view valueName) const {
  for (const RegistryValue &v : values) {
    if (registryNamesEqual(v.name, valueName))
      return &v;
  }
  return nullptr;
}

void RegistryNode::setValue(RegistryValue value) {
  for (RegistryValue &v : values) {
    if (registryNamesEqual(v.name, value.name)) {
      // The stored spelling and position are kept: writing "UNITS" over "units" leaves the name
      // "units" in the same place in the file order.
      value.name = std::move(v.name);
      v = std::move(value);
      return;
    }
  }
  // New names are appended, which keeps values in the order they were first written.
  values.push_back(std::move(value));
}

bool RegistryNode::removeValue(std::string_view valueName) {
  auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue &v) {
    return registryNamesEqual(v.name, valueName);
  });
  if (it == values.end())
    return false;
  values.erase(it);
  return true;
}

const RegistryNode *RegistryNode::child(std::string_view childName) const {
  auto it = children.find(foldRegistryName(childName));
  return it == children.end() ? nullptr : it->second.get();
}

RegistryNode *RegistryNode::child(std::string_view childName) {
  auto it = children.find(foldRegistryName(childName));
  return it == children.end() ? nullptr : it->second.get();
}

RegistryNode &RegistryNode::childOrCreate(std::string_view childName) {
  // operator[] inserts an empty slot for a new folded name; only then is the node made. A later
  // call with other casing returns the existing node without renaming it.
  auto &slot = children[foldRegistryName(childName)];
  if (!slot) {
    slot = std::make_unique<RegistryNode>();
    slot->name = std::string(childName);
  }
  return *slot;
}

bool RegistryNode::removeChild(std::string_view childName) {
  // Erasing the owning pointer destroys the whole subtree under that child.
  return children.erase(foldRegistryName(childName)) > 0;
}

} // namespace kelvo
