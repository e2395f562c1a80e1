#pragma once
// The process environment and the folders the program asks the system for.
// Built from the real environment (fromProcess) or from a map (tests), so
// every folder the program uses can be redirected.
//
// XDG folders follow the base-directory rules: a variable that is unset,
// empty or not an absolute path falls back to its default under the home
// folder. The Windows-style folders map to this platform:
//   Program Files folder -> the per-user data folder ($XDG_DATA_HOME)
//   Desktop              -> XDG_DESKTOP_DIR (also from user-dirs.dirs), else ~/Desktop
//   Start Menu, Programs -> the applications folder ($XDG_DATA_HOME/applications)
//   My Documents         -> XDG_DOCUMENTS_DIR, else ~/Documents
//   AppData              -> $XDG_CONFIG_HOME
//   SystemRoot           -> /usr (the program only looks for a Windows tool
//                           there, which never exists on this platform)

#include <map>
#include <optional>
#include <string>

namespace kelvo {

class Environment {
public:
  using Variables = std::map<std::string, std::string>;

  explicit Environment(Variables variables);
  // The process environment, plus the XDG_*_DIR folders of
  // $XDG_CONFIG_HOME/user-dirs.dirs that the environment does not set.
  static Environment fromProcess();

  // nullopt when unset.
  std::optional<std::string> variable(const std::string &name) const;
  const Variables &variables() const { return variables_; }

  std::string homeFolder() const;          // $HOME, else "/"
  std::string configHome() const;          // $XDG_CONFIG_HOME or ~/.config
  std::string dataHome() const;            // $XDG_DATA_HOME or ~/.local/share
  std::string desktopFolder() const;       // $XDG_DESKTOP_DIR or ~/Desktop
  std::string documentsFolder() const;     // $XDG_DOCUMENTS_DIR or ~/Documents
  std::string applicationsFolder() const;  // dataHome()/applications

  std::string programFilesFolder() const;  // dataHome()
  std::string startMenuFolder() const;     // applicationsFolder()
  std::string programsFolder() const;      // applicationsFolder()
  std::string appDataFolder() const;       // configHome()
  std::string systemRoot() const;          // "/usr"

private:
  std::string xdgFolder(const char *variable, const char *fallbackUnderHome) const;

  Variables variables_;
};

} // namespace kelvo
