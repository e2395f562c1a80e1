/*
 * Holds a copy of the environment variables and derives the program's folders from them.
 * fromProcess reads the process environment and adds the desktop's named folders from
 * user-dirs.dirs. Every folder getter then goes through xdgFolder, which accepts only absolute
 * values and otherwise falls back under homeFolder.
 */
#include "core/platform/Environment.h"

#include <unistd.h>

#include "core/platform/FileBytes.h"
#include "core/platform/UserDirs.h"

extern char **environ;

namespace kelvo {

Environment::Environment(Variables variables) : variables_(std::move(variables)) {}

Environment Environment::fromProcess() {
  Variables vars;
  // Entries without "=" or with an empty name are skipped; the value keeps any later "=".
  for (char **e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq == std::string::npos || eq == 0)
      continue;
    vars.emplace(entry.substr(0, eq), entry.substr(eq + 1));
  }
  // The desktop's named folders count as variables unless the environment
  // sets them itself.
  const Environment base(vars);
  std::string text;
  // A first Environment built from the raw variables locates the config folder and home folder
  // used to find and resolve the user-dirs file.
  if (readFileLimited(base.configHome() + "/user-dirs.dirs", kMaxUserDirsFileSize, text)) {
    for (auto &[name, folder] : parseUserDirs(text, base.homeFolder())) {
      // Only names shaped "XDG_..._DIR" with at least one character between the two parts (8 is
      // their combined length); emplace keeps a value the environment already set.
      if (name.rfind("XDG_", 0) == 0 && name.size() > 8 && name.ends_with("_DIR"))
        vars.emplace(name, folder);
    }
  }
  return Environment(std::move(vars));
}

std::optional<std::string> Environment::variable(const std::string &name) const {
  auto it = variables_.find(name);
  if (it == variables_.end())
    return std::nullopt;
  return it->second;
}

std::string Environment::homeFolder() const {
  auto home = variable("HOME");
  // An empty or relative HOME gives "/", so fallbacks such as "/.config" stay absolute.
  if (home && !home->empty() && home->front() == '/')
    return *home;
  return "/";
}

std::string Environment::xdgFolder(const char *name, const char *fallbackUnderHome) const {
  auto value = variable(name);
  if (value && !value->empty() && value->front() == '/')
    return *value;
  std::string home = homeFolder();
  // This avoids a doubled slash: home "/" gives "/.config", and home "/home/a" gives
  // "/home/a/.config".
  if (home.back() != '/')
    home.push_back('/');
  return home + fallbackUnderHome;
}

std::string Environment::configHome() const { return xdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string Environment::dataHome() const { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string Environment::desktopFolder() const { return xdgFolder("XDG_DESKTOP_DIR", "Desktop"); }
std::string Environment::documentsFolder() const {
  return xdgFolder("XDG_DOCUMENTS_DIR", "Documents");
}
std::string Environment::applicationsFolder() const { return dataHome() + "/applications"; }

std::string Environment::programFilesFolder() const { return dataHome(); }
std::string Environment::startMenuFolder() const { return applicationsFolder(); }
std::string Environment::programsFolder() const { return applicationsFolder(); }
std::string Environment::appDataFolder() const { return configHome(); }
std::string Environment::systemRoot() const { return "/usr"; }

} // namespace kelvo
