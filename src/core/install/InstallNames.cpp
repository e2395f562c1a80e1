/*
 * Derives every installer name from the product title and a few folders. ReadInstallFolders takes
 * three folders from the registry, ReadDesktopFolders takes the desktop's folders from the
 * environment, and MakeInstallNames joins them. A name is filled only when its folder is absolute,
 * so an empty or relative folder leaves its names empty. JoinPath and TrimTrailingSlashes keep
 * exactly one slash between a folder and a name.
 */
#include "core/install/InstallNames.h"

#include "core/platform/Environment.h"
#include "core/platform/Registry.h"
#include "core/platform/RegistrySeed.h"
#include "core/text/Trim.h"

namespace kelvo::install {

namespace {

constexpr const char *kCurrentVersionKeyNt = "Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char *kShellFoldersKeyNt =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Explorer\\Shell Folders";

std::string readFirstNonEmpty(const Registry &registry, RegistryRoot root, const char *key,
                              const char *keyNt, const char *name) {
  // A missing value reads as empty, which sends the read on to the fallback key. When both are
  // empty, the folder stays empty and so do the names built from it.
  std::string value = registry.readString(root, key, name).value_or("");
  if (value.empty())
    value = registry.readString(root, keyNt, name).value_or("");
  return value;
}

// Files are only ever made or removed under absolute folders: a folder the
// registry does not hold must not turn into a path under the current folder.
bool isAbsolute(const std::string &folder) { return !folder.empty() && folder.front() == '/'; }

} // namespace

std::string JoinPath(const std::string &folder, const std::string &name) {
  // "/opt" and "x" give "/opt/x", and "/" and "x" give "/x"; an empty folder gives the bare name.
  if (folder.empty() || folder.back() == '/')
    return folder + name;
  return folder + "/" + name;
}

std::string TrimTrailingSlashes(std::string folder) {
  // Requiring a size above 1 keeps the root: "/home/u//" gives "/home/u", and "//" gives "/".
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

InstallFolders ReadInstallFolders(const Registry &registry) {
  InstallFolders f;
  f.programFiles = readFirstNonEmpty(registry, RegistryRoot::LocalMachine, kCurrentVersionKey,
                                     kCurrentVersionKeyNt, "ProgramFilesDir");
  f.desktop = readFirstNonEmpty(registry, RegistryRoot::CurrentUser, kShellFoldersKey, kShellFoldersKeyNt,
                                "Desktop");
  f.startMenu = readFirstNonEmpty(registry, RegistryRoot::CurrentUser, kShellFoldersKey,
                                  kShellFoldersKeyNt, "Start Menu");
  return f;
}

DesktopFolders ReadDesktopFolders(const Environment &environment) {
  DesktopFolders d;
  d.applications = environment.applicationsFolder();
  // When dataHome is empty, this is the relative "mime", so mimePackage later stays empty.
  d.mimeRoot = JoinPath(environment.dataHome(), "mime");
  d.mimePackages = JoinPath(d.mimeRoot, "packages");
  return d;
}

InstallNames MakeInstallNames(const std::string &productTitle, const InstallFolders &folders,
                              const DesktopFolders &desktop) {
  InstallNames n;
  n.productTitle = productTitle;
  n.programIdentifier = productTitle;
  // "My Card" becomes "My.Card", and its template identifier becomes "My.Card.Template".
  for (char &c : n.programIdentifier)
    if (c == ' ')
      c = '.';
  n.templateIdentifier = n.programIdentifier + ".Template";
  n.uninstallKey = kUninstallKeyPrefix + productTitle;
  n.uninstallKeyNt = kUninstallKeyPrefixNt + productTitle;
  n.settingsKey = kSettingsKeyPrefix + productTitle;
  // Blanks are trimmed from the Program Files folder before the absolute check; the Desktop and
  // Start Menu folders only lose trailing slashes.
  const std::string programFiles(TrimBlanks(folders.programFiles));
  if (isAbsolute(programFiles)) {
    n.companyFolder = JoinPath(programFiles, kCompanyFolder);
    n.programFolder = JoinPath(n.companyFolder, productTitle);
    n.installedProgram = JoinPath(n.programFolder, kProgramFileName);
    // The icon name is built from the program file's full name, giving a path ending in kelvo.png.
    n.iconFile = n.installedProgram + kIconExtension;
  }
  const std::string shortcutName = productTitle + kShortcutExtension;
  if (isAbsolute(folders.desktop))
    n.desktopShortcut = JoinPath(TrimTrailingSlashes(folders.desktop), shortcutName);
  if (isAbsolute(folders.startMenu))
    n.startMenuShortcut = JoinPath(TrimTrailingSlashes(folders.startMenu), shortcutName);
  if (isAbsolute(desktop.applications)) {
    n.cardTypeEntry = JoinPath(desktop.applications, n.programIdentifier + kShortcutExtension);
    n.templateTypeEntry = JoinPath(desktop.applications, n.templateIdentifier + kShortcutExtension);
  }
  if (isAbsolute(desktop.mimePackages))
    n.mimePackage = JoinPath(desktop.mimePackages, n.programIdentifier + ".xml");
  return n;
}

} // namespace kelvo::install
