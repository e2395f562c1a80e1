#pragma once
// The four roots of the registry and their names as they appear in .reg files.

#include <optional>
#include <string_view>

namespace kelvo {

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot, Users };

inline constexpr RegistryRoot kAllRegistryRoots[] = {
    RegistryRoot::CurrentUser, RegistryRoot::LocalMachine, RegistryRoot::ClassesRoot,
    RegistryRoot::Users};

// "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_USERS".
std::string_view registryRootName(RegistryRoot root);

// The root named by its full name or its short form (HKCU, HKLM, HKCR, HKU),
// compared without regard to case; nullopt for anything else.
std::optional<RegistryRoot> registryRootFromName(std::string_view name);

} // namespace kelvo
