#pragma once
// The values the program reads from the system registry, written into a
// hive where they are missing, with this platform's folders (Environment):
//   HKLM Software\Microsoft\Windows\CurrentVersion
//        "ProgramFilesDir", "SystemRoot"
//   HKCU Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders
//        "Desktop", "Start Menu", "Programs", "Personal", "AppData"
// Values already present (also empty ones) are left as they are.

namespace kelvo {

class Environment;
class Registry;

inline constexpr const char *kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char *kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void seedSystemValues(Registry &registry, const Environment &environment);

} // namespace kelvo
