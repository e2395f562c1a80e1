/*
 * Fills in the system values a hive lacks. Each ordinary seed is written only when no value of
 * that name exists. The mail folder seed is written only when the shell folders key was missing at
 * the start, and then without checking for an existing value.
 */
#include "core/platform/RegistrySeed.h"

#include <string>

#include "core/platform/Environment.h"
#include "core/platform/Registry.h"

namespace kelvo {

void seedSystemValues(Registry &registry, const Environment &environment) {
  // This must be read before the loop below, because writing the shell folder seeds creates the
  // key and would make every hive look old.
  const bool newHive = !registry.keyExists(RegistryRoot::CurrentUser, kShellFoldersKey);
  const std::string mailFolder = environment.dataHome() + "/kelvo";
  struct Seed {
    RegistryRoot root;
    const char *key;
    const char *name;
    std::string value;
  };
  const Seed seeds[] = {
      {RegistryRoot::LocalMachine, kCurrentVersionKey, "ProgramFilesDir",
       environment.programFilesFolder()},
      {RegistryRoot::LocalMachine, kCurrentVersionKey, "SystemRoot", environment.systemRoot()},
      {RegistryRoot::CurrentUser, kShellFoldersKey, "Desktop", environment.desktopFolder()},
      {RegistryRoot::CurrentUser, kShellFoldersKey, "Start Menu", environment.startMenuFolder()},
      {RegistryRoot::CurrentUser, kShellFoldersKey, "Programs", environment.programsFolder()},
      {RegistryRoot::CurrentUser, kShellFoldersKey, "Personal", environment.documentsFolder()},
      {RegistryRoot::CurrentUser, kShellFoldersKey, "AppData", environment.appDataFolder()},
  };
  const Seed mailSeeds[] = {
      {RegistryRoot::CurrentUser, kShellFoldersKey, kLocalAppDataValue, mailFolder},
  };
  for (const Seed &s : seeds) {
    // Any existing value counts as present, including an empty string or an integer, so user edits
    // are kept.
    if (!registry.valueType(s.root, s.key, s.name))
      registry.writeString(s.root, s.key, s.name, s.value);
  }
  if (newHive)
    for (const Seed &s : mailSeeds)
      registry.writeString(s.root, s.key, s.name, s.value);
}

} // namespace kelvo
