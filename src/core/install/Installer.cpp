#include "core/install/Installer.h"

#include "core/install/DesktopFiles.h"
#include "core/install/FileTypeKeys.h"
#include "core/install/ProgramCopy.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/Environment.h"
#include "core/platform/Registry.h"

#include <filesystem>

namespace kelvo::install {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kShortcutMode = 0755; // launchers on a desktop must be executable
constexpr unsigned kDataMode = 0644;
constexpr const char *kProgramLeftover = ".exb";
constexpr const char *kIconLeftover = ".icb";

bool exists(const std::string &path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Removes a file; true when it is gone afterwards (also when it never was).
bool removeFile(const std::string &path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !exists(path);
}

bool writeFile(const std::string &path, const std::string &bytes, unsigned mode,
               std::vector<std::string> &problems) {
  if (path.empty()) {
    problems.push_back("no folder for a file the desktop needs");
    return false;
  }
  std::string error;
  if (writeFileAtomically(path, bytes, error, mode))
    return true;
  problems.push_back(path + ": " + error);
  return false;
}

void makeShortcut(const std::string &folder, const std::string &shortcut, const InstallNames &names,
                  const std::string &workingFolder, std::vector<std::string> &problems) {
  if (shortcut.empty())
    return;
  std::error_code ec;
  fs::create_directories(TrimTrailingSlashes(folder), ec);
  if (!exists(names.installedProgram) || exists(shortcut))
    return;
  writeFile(shortcut, ShortcutEntry(names, workingFolder), kShortcutMode, problems);
}

// Removes the program or icon file; one that cannot be removed is moved
// aside to its leftover name, which the next uninstall removes.
void removeProgramFile(const std::string &path, const std::string &leftover,
                       std::vector<std::string> &problems) {
  if (path.empty())
    return;
  removeFile(leftover);
  if (removeFile(path))
    return;
  std::error_code ec;
  fs::rename(path, leftover, ec);
  if (exists(path))
    problems.push_back("cannot remove " + path);
}

} // namespace

Installer::Installer(Registry &registry, const Environment &environment, std::string productTitle)
    : registry_(registry), environment_(environment), productTitle_(std::move(productTitle)) {}

InstallNames Installer::Names() const {
  return MakeInstallNames(productTitle_, ReadInstallFolders(registry_), ReadDesktopFolders(environment_));
}

bool Installer::writeUninstallEntry(const InstallNames &names) {
  bool ok = true;
  for (const std::string &key : {names.uninstallKey, names.uninstallKeyNt}) {
    ok &= registry_.writeString(RegistryRoot::LocalMachine, key, "DisplayName", productTitle_);
    ok &= registry_.writeString(RegistryRoot::LocalMachine, key, "UninstallString",
                                names.installedProgram + " -uninstall");
    ok &= registry_.writeString(RegistryRoot::LocalMachine, key, "SoftwareRelease", kSoftwareRelease);
    ok &= registry_.writeString(RegistryRoot::LocalMachine, key, "SoftwareID", kSoftwareId);
    ok &= registry_.writeInt(RegistryRoot::LocalMachine, key, "VersionID", kVersionId);
  }
  return registry_.flush() && ok;
}

void Installer::registerFileTypes(const InstallNames &names, std::vector<std::string> &problems) {
  bool ok = true;
  for (const ClassKeyValue &kv : FileTypeKeys(names)) {
    if (kv.hasValue)
      ok &= registry_.writeString(RegistryRoot::ClassesRoot, kv.key, kv.name, kv.value);
    else
      ok &= registry_.createKey(RegistryRoot::ClassesRoot, kv.key);
  }
  if (!ok)
    problems.push_back("cannot register the file types");
  writeFile(names.mimePackage, MimePackage(names), kDataMode, problems);
  writeFile(names.cardTypeEntry, FileTypeEntry(names, kCardMimeType, "-open", false), kDataMode, problems);
  writeFile(names.templateTypeEntry, FileTypeEntry(names, kTemplateMimeType, "-template", true), kDataMode,
            problems);
}

InstallResult Installer::Install(const InstallOptions &options) {
  InstallResult result;
  auto &problems = result.problems;

  // 1. The folders as the registry holds them.
  const InstallFolders folders = ReadInstallFolders(registry_);
  const InstallNames names = MakeInstallNames(productTitle_, folders, ReadDesktopFolders(environment_));

  // 2. The company folder, then the program folder.
  std::error_code ec;
  if (!names.programFolder.empty())
    fs::create_directories(names.programFolder, ec);

  // 3. The program file, unless the installed copy is the one running.
  if (names.installedProgram.empty()) {
    result.programCopyFailed = true;
    problems.push_back("no Program Files folder");
  } else if (SameProgramPath(options.runningProgram, names.installedProgram)) {
    result.copySkipped = true;
  } else {
    std::string error;
    if (!CopyProgramFile(options.runningProgram, names.installedProgram, error)) {
      result.programCopyFailed = true;
      problems.push_back(error);
    }
  }

  // Without a program file in place (the copy failed on a machine where it
  // was never installed) nothing is registered that would point at it: the
  // copy stays uninstalled and the next start offers the installer again.
  const bool programPresent = exists(names.installedProgram);

  // 4. The icon beside it.
  if (programPresent && !options.iconPng.empty())
    writeFile(names.iconFile, options.iconPng, kDataMode, problems);

  // 5.-7. Old shortcuts go; new ones are made for the ticked boxes when the
  // program file is in place.
  for (const std::string &s : {names.desktopShortcut, names.startMenuShortcut})
    if (!removeFile(s))
      problems.push_back("cannot remove " + s);
  if (options.desktopShortcut)
    makeShortcut(folders.desktop, names.desktopShortcut, names, folders.programFiles, problems);
  if (options.startMenuShortcut)
    makeShortcut(folders.startMenu, names.startMenuShortcut, names, folders.programFiles, problems);

  // 8. The uninstall entry in both places; it is the installed marker, so a
  // failure to store it must be known.
  // 9. The file types, in the registry and with the desktop.
  if (programPresent) {
    if (!writeUninstallEntry(names)) {
      result.uninstallKeysFailed = true;
      problems.push_back("cannot write the uninstall entry " + names.uninstallKey);
    }
    registerFileTypes(names, problems);
  }

  // 10. The chosen units.
  if (!registry_.writeInt(RegistryRoot::CurrentUser, names.settingsKey, "units", options.units))
    problems.push_back("cannot store the units");

  // 11. The service's cookies are always accepted.
  if (!options.cookieDomain.empty() &&
      !registry_.writeInt(RegistryRoot::CurrentUser, kCookieKeyPrefix + options.cookieDomain, "", 1))
    problems.push_back("cannot write the cookie entry");

  if (!registry_.flush())
    problems.push_back("cannot save the registry");
  if (refreshDesktop)
    refreshDesktop(ReadDesktopFolders(environment_));
  return result;
}

UninstallResult Installer::UninstallAll() {
  UninstallResult result;
  auto &problems = result.problems;
  const InstallFolders folders = ReadInstallFolders(registry_);
  const InstallNames names = MakeInstallNames(productTitle_, folders, ReadDesktopFolders(environment_));

  // What points at the program goes first: the registry entries (stored in
  // one write, so they go all together or not at all), then the shortcuts
  // and the desktop's file-type files. Only when all of them are gone is the
  // program file removed; otherwise it stays, and nothing is left pointing
  // at a program that is no longer there.
  for (const std::string &key : {names.uninstallKey, names.uninstallKeyNt})
    registry_.deleteKey(RegistryRoot::LocalMachine, key);
  registry_.deleteKey(RegistryRoot::CurrentUser, names.settingsKey);
  for (const std::string &key : FileTypeRootKeys(names))
    registry_.deleteKey(RegistryRoot::ClassesRoot, key);
  if (!registry_.flush()) {
    problems.push_back("cannot save the registry");
    result.keptProgram = true;
    return result;
  }

  for (const std::string &f : {names.desktopShortcut, names.startMenuShortcut, names.cardTypeEntry,
                               names.templateTypeEntry, names.mimePackage})
    if (!removeFile(f))
      problems.push_back("cannot remove " + f);
  if (refreshDesktop)
    refreshDesktop(ReadDesktopFolders(environment_));
  if (!problems.empty()) {
    result.keptProgram = true;
    return result;
  }

  // The program and its icon; the folders stay.
  removeProgramFile(names.installedProgram, names.installedProgram + kProgramLeftover, problems);
  removeProgramFile(names.iconFile, names.installedProgram + kIconLeftover, problems);
  return result;
}

} // namespace kelvo::install
