#pragma once
// What the licence and installer pages need from the rest of the program,
// reached through hooks the main window sets once it holds these things
// (the card document's units, Tools > Units, the program's end). Each hook
// has a working default, so the pages also run on their own in tests:
// units kept here and stored as "units" in the settings key, the program
// ended by quitting the application, this process's program file and
// environment.

#include "core/platform/Environment.h"

#include <functional>
#include <string>

namespace kelvo::ui {

class TFormX;

struct InstallerHost {
  // The card document's units (1 inches, 2 millimetres).
  std::function<int(TFormX &)> units;
  // Applies a units choice at once, as Tools > Units does.
  std::function<void(TFormX &, int units)> setUnits;
  // Ends the program without asking anything more (mode 32).
  std::function<void(TFormX &)> endProgram;
  // Full path of the program file now running.
  std::function<std::string()> runningProgram;
  // The folders of this user.
  std::function<Environment()> environment;
  // The service's domain, whose cookies are always accepted.
  std::function<std::string()> cookieDomain;
  // Rebuilds the desktop's MIME and application databases after the file
  // types changed (by default runs update-mime-database and
  // update-desktop-database when they are installed).
  std::function<void(const std::string &mimeRoot, const std::string &applications)> refreshDesktop;
};

// The hooks in force; assign members to replace the defaults.
InstallerHost &installerHost();
// Puts every hook back to its default.
void resetInstallerHost();

} // namespace kelvo::ui
