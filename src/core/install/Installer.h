#pragma once
// Installing the running program for the current user and removing it
// again. Install copies the program file into its folder under Program
// Files, writes the icon and the shortcuts, registers the uninstall entry
// (which is also the installed marker), the design file types with their
// MIME types and the template's DDE command, the chosen units and the
// service's cookie entry; the file types are registered with the desktop as
// well. UninstallAll undoes all of it except the cookie entry.
//
// Every step goes on when an earlier one fails; failures are collected as
// short texts. Two of them matter to the user and are flagged: a program
// file that could not be copied and an uninstall entry that could not be
// written (the program would then ask to be installed again next time).
// When no program file is in place after the copy, nothing that would
// point at it (uninstall entry, file types, shortcuts, icon) is written.

#include "core/install/InstallNames.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo {

class Environment;
class Registry;

namespace install {

struct InstallOptions {
  std::string runningProgram;   // full path of the program file now running
  bool desktopShortcut = true;  // "Add an icon to the desktop"
  bool startMenuShortcut = true;// "Add to the start menu"
  int units = 1;                // the card document's units, stored as "units"
  std::string iconPng;          // the program icon as PNG bytes; empty = none written
  std::string cookieDomain;     // the service's domain; empty = no cookie entry
};

struct InstallResult {
  bool programCopyFailed = false;
  bool copySkipped = false;     // the running program already is the installed one
  bool uninstallKeysFailed = false;
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
};

struct UninstallResult {
  // Something that points at the program (a registry entry, shortcut or
  // file-type entry) could not be removed; the program file was then kept,
  // so nothing is left pointing at a missing program.
  bool keptProgram = false;
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
};

class Installer {
public:
  // productTitle is text 0, the name of every key and folder.
  Installer(Registry &registry, const Environment &environment, std::string productTitle);

  // The names for the folders the registry holds now.
  InstallNames Names() const;

  InstallResult Install(const InstallOptions &options);
  UninstallResult UninstallAll();

  // Called after the desktop's file-type files changed, so that the
  // desktop's databases (shared-mime-info, desktop entries) can be rebuilt.
  std::function<void(const DesktopFolders &)> refreshDesktop;

private:
  bool writeUninstallEntry(const InstallNames &names);
  void registerFileTypes(const InstallNames &names, std::vector<std::string> &problems);

  Registry &registry_;
  const Environment &environment_;
  std::string productTitle_;
};

} // namespace install
} // namespace kelvo
