/*
 * Maps the four roots to and from their .reg names. registryRootFromName checks each root's short
 * and full name in turn, so "hkcu" and "Hkey_Current_User" both give CurrentUser.
 */
#include "core/platform/RegistryRoot.h"

#include "core/platform/RegistryPath.h"

namespace kelvo {

std::string_view registryRootName(RegistryRoot root) {
  switch (root) {
  case RegistryRoot::CurrentUser:
    return "HKEY_CURRENT_USER";
  case RegistryRoot::LocalMachine:
    return "HKEY_LOCAL_MACHINE";
  case RegistryRoot::ClassesRoot:
    return "HKEY_CLASSES_ROOT";
  case RegistryRoot::Users:
    return "HKEY_USERS";
  }
  // Reached only for a value outside the four enumerators, which falls back to the current-user
  // name.
  return "HKEY_CURRENT_USER";
}

std::optional<RegistryRoot> registryRootFromName(std::string_view name) {
  struct Alias {
    std::string_view shortName;
    RegistryRoot root;
  };
  static constexpr Alias kShort[] = {{"HKCU", RegistryRoot::CurrentUser},
                                     {"HKLM", RegistryRoot::LocalMachine},
                                     {"HKCR", RegistryRoot::ClassesRoot},
                                     {"HKU", RegistryRoot::Users}};
  for (const Alias &a : kShort) {
    // The full name comes from registryRootName, so both directions use the same spelling.
    if (registryNamesEqual(name, a.shortName) || registryNamesEqual(name, registryRootName(a.root)))
      return a.root;
  }
  return std::nullopt;
}

} // namespace kelvo
