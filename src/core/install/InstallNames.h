#pragma once
// Every name the installer and the uninstaller use: registry keys, the
// program folder and its files, the shortcuts and the desktop's file-type
// entries. All of them follow from the product title and three folders the
// registry holds (Program Files, Desktop, Start Menu), so install and
// uninstall always agree on what they touch.
//
// This platform's mapping: the program file keeps its own name ("kelvo"),
// the icon is a PNG beside it, a shortcut is a freedesktop .desktop file,
// and the file types are registered with the desktop through one
// shared-mime-info package plus one .desktop entry per file type in the
// applications folder (the counterpart of the "shell\open\command" keys).

#include <string>

namespace kelvo {

class Environment;
class Registry;

namespace install {

inline constexpr const char *kCompanyFolder = "Tandrel Systems";
inline constexpr const char *kProgramFileName = "kelvo";
inline constexpr const char *kIconExtension = ".png";
inline constexpr const char *kShortcutExtension = ".desktop";
inline constexpr const char *kSoftwareId = "2384597";
inline constexpr const char *kSoftwareRelease = "2000";
inline constexpr int kVersionId = 530;
inline constexpr const char *kCardMimeType = "application/x-kelvo";
inline constexpr const char *kTemplateMimeType = "application/x-kelvo-template";

inline constexpr const char *kUninstallKeyPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr const char *kUninstallKeyPrefixNt = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Uninstall\\";
inline constexpr const char *kSettingsKeyPrefix = "Software\\Tandrel Systems\\";
inline constexpr const char *kCookieKeyPrefix =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\P3P\\History\\";

// The three folders, as the registry holds them (untrimmed).
struct InstallFolders {
  std::string programFiles;
  std::string desktop;
  std::string startMenu;
};

// "ProgramFilesDir" of the CurrentVersion key (or of the Windows NT key when
// that is empty), "Desktop" and "Start Menu" of the shell folders (likewise).
InstallFolders ReadInstallFolders(const Registry &registry);

// Where the desktop looks for file types and their handlers (from the XDG
// data folder).
struct DesktopFolders {
  std::string applications; // .desktop entries of the file types
  std::string mimeRoot;     // the shared-mime-info database folder
  std::string mimePackages; // mimeRoot + "/packages"
};
DesktopFolders ReadDesktopFolders(const Environment &environment);

struct InstallNames {
  std::string productTitle;       // text 0
  std::string programIdentifier;  // title with blanks replaced by "."
  std::string templateIdentifier; // programIdentifier + ".Template"
  std::string uninstallKey;       // CurrentVersion uninstall key
  std::string uninstallKeyNt;     // Windows NT uninstall key
  std::string settingsKey;        // the per-user settings key
  std::string companyFolder;      // Program Files + "/Tandrel Systems"
  std::string programFolder;      // companyFolder + "/" + title
  std::string installedProgram;   // programFolder + "/kelvo"
  std::string iconFile;           // installedProgram + ".png"
  std::string desktopShortcut;    // Desktop folder + "/" + title + ".desktop"
  std::string startMenuShortcut;  // Start Menu folder + "/" + title + ".desktop"
  std::string cardTypeEntry;      // applications + "/" + programIdentifier + ".desktop"
  std::string templateTypeEntry;  // applications + "/" + templateIdentifier + ".desktop"
  std::string mimePackage;        // mime/packages + "/" + programIdentifier + ".xml"
};

// A name whose folder is missing or not absolute stays empty, and the
// installer then neither makes nor removes that file.
InstallNames MakeInstallNames(const std::string &productTitle, const InstallFolders &folders,
                              const DesktopFolders &desktop);

// A folder path joined with a name: one "/" between them, added only when
// the folder does not end in one.
std::string JoinPath(const std::string &folder, const std::string &name);
// The folder without trailing slashes (the root "/" stays).
std::string TrimTrailingSlashes(std::string folder);

} // namespace install
} // namespace kelvo
