// Thunderbird: its profiles.ini (normal, Flatpak and Snap installs) names the
// profile folders; each profile's prefs.js names the accounts, their
// identities and each identity's name and address.

#include "core/mail/MailDiscovery.h"

#include "core/mail/PrefsJs.h"
#include "core/mail/ThunderbirdIdentities.h"
#include "core/platform/Environment.h"
#include "core/platform/IniText.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

namespace kelvo {

namespace {

namespace fs = std::filesystem;

// A profile path of profiles.ini: relative to the folder of profiles.ini
// unless it is absolute. Empty for a path that cannot be a folder name.
std::string profileFolder(const fs::path &root, const std::string &path, bool relative) {
  if (path.empty())
    return {};
  // A path starting with "/" is used as written even when marked relative; "Profiles/abc" under
  // the root /home/u/.thunderbird becomes /home/u/.thunderbird/Profiles/abc.
  fs::path folder = (relative && path.front() != '/') ? root / path : fs::path(path);
  // A path such as "abc" with IsRelative=0 stays relative, is rejected here and the section is
  // reported.
  if (!folder.is_absolute())
    return {};
  // lexically_normal folds "a/./b" and "a/x/../b" to one spelling, so the same folder named two
  // ways gives one string for the seen set.
  return folder.lexically_normal().string();
}

void readProfile(const std::string &folder, MailDiscovery &found) {
  FoundMailProgram program{"Thunderbird", folder, {}};
  const std::string prefsFile = folder + "/prefs.js";
  std::string bytes;
  // Whether or not the read succeeds, the profile is still listed below, then with no identities.
  if (readMailSettingsFile(prefsFile, kMaxPrefsJsSize, bytes, found)) {
    std::string error;
    // A prefs.js that does not parse is recorded in notUnderstood with the parser's message, and
    // the profile stays listed without identities.
    if (const auto prefs = parsePrefsJs(bytes, &error))
      for (auto &found : thunderbirdIdentities(*prefs))
        program.identities.push_back(std::move(found.identity));
    else
      found.notUnderstood.push_back({prefsFile, error});
  }
  found.programs.push_back(std::move(program));
}

void readProfilesIni(const fs::path &root, MailDiscovery &found, std::set<std::string> &seen) {
  const std::string file = (root / "profiles.ini").string();
  std::string bytes;
  if (!readMailSettingsFile(file, kMaxIniTextSize, bytes, found))
    return;
  std::string error;
  const auto sections = parseIniText(bytes, false, &error);
  if (!sections) {
    found.notUnderstood.push_back({file, error});
    return;
  }
  std::vector<std::string> folders;
  for (const auto &section : *sections) {
    std::string folder;
    // Profile sections give Path, relative unless IsRelative is "0"; Install sections give
    // Default, always taken as relative to the root; every other section is skipped.
    if (section.name.rfind("Profile", 0) == 0)
      folder = profileFolder(root, section.value("Path").value_or(""),
                             section.value("IsRelative").value_or("1") != "0");
    else if (section.name.rfind("Install", 0) == 0)
      folder = profileFolder(root, section.value("Default").value_or(""), true);
    else
      continue;
    if (folder.empty()) {
      found.notUnderstood.push_back({file, "[" + section.name + "] names no usable profile folder"});
      continue;
    }
    // seen is shared by all three install roots, so a folder named by both a Profile and an
    // Install section, or under two roots, is read once.
    if (seen.insert(folder).second)
      folders.push_back(folder);
  }
  // Folders are read only after the whole file is scanned, in the order they were first named.
  for (const auto &folder : folders)
    readProfile(folder, found);
}

} // namespace

void discoverThunderbird(const Environment &environment, MailDiscovery &found) {
  const fs::path home = environment.homeFolder();
  std::set<std::string> seen;
  // Each root is tried in turn, and each one feeds the same found and seen.
  for (const char *root : {".thunderbird", ".var/app/org.mozilla.Thunderbird/.thunderbird",
                           "snap/thunderbird/common/.thunderbird"})
    readProfilesIni(home / root, found, seen);
}

} // namespace kelvo
