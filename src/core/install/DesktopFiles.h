#pragma once
// The contents of the files the installer gives the desktop: shortcuts and
// file-type entries (freedesktop .desktop files) and the shared-mime-info
// package that names the design file types. Texts come in as the program's
// UTF-8 strings and paths as this platform's bytes; the files are UTF-8 as
// their formats require.

#include <string>

namespace kelvo::install {

struct InstallNames;

// One argument of an Exec line: quoted when it holds a reserved character,
// with the quoting and the file format's escapes applied, and "%" doubled.
std::string QuoteExecArgument(const std::string &argument);

// A desktop or start-menu shortcut: starts the installed program with no
// arguments, in the Program Files folder as read (the working folder a
// shortcut gets), with the program's icon.
std::string ShortcutEntry(const InstallNames &names, const std::string &workingFolder);

// The handler of one file type: hidden from menus, claims the MIME type and
// starts the installed program with the option and the file ("-open %f" for
// design files, "-template %f" for templates).
std::string FileTypeEntry(const InstallNames &names, const std::string &mimeType,
                          const std::string &option, bool isTemplate);

// The shared-mime-info package: application/x-kelvo with *.kc and *.ad,
// application/x-kelvo-template with *.kt.
std::string MimePackage(const InstallNames &names);

} // namespace kelvo::install
