#pragma once
// The values the program reads from the system registry, written into a
// hive where they are missing, with this platform's folders (Environment):
//   HKLM Software\Microsoft\Windows\CurrentVersion
//        "ProgramFilesDir", "SystemRoot"
//   HKCU Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders
//        "Desktop", "Start Menu", "Programs", "Personal", "AppData"
// Values already present (also empty ones) are left as they are.
//
// A new hive (one without the shell folders yet) also gets the folder the
// mail setup writes into, under $XDG_DATA_HOME/kelvo/ instead of the home
// folder:
//   HKCU ...\Shell Folders "Local AppData" = $XDG_DATA_HOME/kelvo
// which the mail setup takes as the user profile (the Outlook signature
// folder lies below it) and as the Outlook Express template's folder when
// the store root is not set. A hive that already has its shell folders
// keeps the folders it stored, so the mail files of an existing user stay
// where they are.

namespace kelvo {

class Environment;
class Registry;

inline constexpr const char *kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char *kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const char *kLocalAppDataValue = "Local AppData";

void seedSystemValues(Registry &registry, const Environment &environment);

} // namespace kelvo
