// Thunderbird: its profiles.ini (normal, Flatpak and Snap installs) names the
// profile folders; each profile's prefs.js names the accounts, their
// identities and each identity's name and address.

#include "core/mail/MailDiscovery.h"

#include "core/mail/PrefsJs.h"
#include "core/platform/Environment.h"
#include "core/platform/IniText.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

namespace kelvo {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> splitList(std::string_view list) {
  std::vector<std::string> items;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ')
      item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ')
      item.remove_suffix(1);
    if (!item.empty())
      items.emplace_back(item);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return items;
}

std::string pref(const PrefsJs &prefs, const std::string &name) {
  const auto it = prefs.find(name);
  return it == prefs.end() ? std::string() : it->second;
}

// The identities in the order the accounts list them, then any other
// identity with an address (by key), each once.
std::vector<MailIdentity> identitiesOf(const PrefsJs &prefs) {
  std::vector<std::string> keys;
  for (const auto &account : splitList(pref(prefs, "mail.accountmanager.accounts")))
    for (const auto &id : splitList(pref(prefs, "mail.account." + account + ".identities")))
      if (std::find(keys.begin(), keys.end(), id) == keys.end())
        keys.push_back(id);
  const std::string prefix = "mail.identity.";
  const std::string suffix = ".useremail";
  for (auto it = prefs.lower_bound(prefix); it != prefs.end(); ++it) {
    const std::string &name = it->first;
    if (name.compare(0, prefix.size(), prefix) != 0)
      break;
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string id = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (id.find('.') == std::string::npos && std::find(keys.begin(), keys.end(), id) == keys.end())
      keys.push_back(id);
  }
  std::vector<MailIdentity> identities;
  for (const auto &id : keys) {
    const std::string address = pref(prefs, prefix + id + suffix);
    if (!address.empty())
      identities.push_back({pref(prefs, prefix + id + ".fullName"), address});
  }
  return identities;
}

// A profile path of profiles.ini: relative to the folder of profiles.ini
// unless it is absolute. Empty for a path that cannot be a folder name.
std::string profileFolder(const fs::path &root, const std::string &path, bool relative) {
  if (path.empty())
    return {};
  fs::path folder = (relative && path.front() != '/') ? root / path : fs::path(path);
  if (!folder.is_absolute())
    return {};
  return folder.lexically_normal().string();
}

void readProfile(const std::string &folder, MailDiscovery &found) {
  FoundMailProgram program{"Thunderbird", folder, {}};
  const std::string prefsFile = folder + "/prefs.js";
  std::string bytes;
  if (readMailSettingsFile(prefsFile, kMaxPrefsJsSize, bytes, found)) {
    std::string error;
    if (const auto prefs = parsePrefsJs(bytes, &error))
      program.identities = identitiesOf(*prefs);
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
    if (seen.insert(folder).second)
      folders.push_back(folder);
  }
  for (const auto &folder : folders)
    readProfile(folder, found);
}

} // namespace

void discoverThunderbird(const Environment &environment, MailDiscovery &found) {
  const fs::path home = environment.homeFolder();
  std::set<std::string> seen;
  for (const char *root : {".thunderbird", ".var/app/org.mozilla.Thunderbird/.thunderbird",
                           "snap/thunderbird/common/.thunderbird"})
    readProfilesIni(home / root, found, seen);
}

} // namespace kelvo
