/*
 * Spells out the file-type registration as data, for the installer to apply in order and the
 * uninstaller to delete. The extension keys name the program or template identifier, and that
 * identifier's key carries the title, icon and open command; %1 in a command stands for the opened
 * file. FileTypeRootKeys lists the seven keys under which every key of FileTypeKeys lies, so
 * deleting them with their subkeys removes it all.
 */
#include "core/install/FileTypeKeys.h"

#include "core/install/InstallNames.h"

namespace kelvo::install {

namespace {
constexpr const char *kMimeDatabase = "MIME\\Database\\Content Type\\";
} // namespace

std::vector<ClassKeyValue> FileTypeKeys(const InstallNames &n) {
  const std::string prog = n.programIdentifier;
  const std::string tpl = n.templateIdentifier;
  const std::string open = n.installedProgram + " -open %1";
  const std::string openTemplate = n.installedProgram + " -template %1";
  // Creates the key without writing a value, so shell and shell\open exist before the command
  // below them.
  auto keyOnly = [](std::string key) { return ClassKeyValue{std::move(key), {}, {}, false}; };
  return {
      {".kc", "", prog},
      {".kc", "Content Type", kCardMimeType},
      {".ad", "", prog},
      {".ad", "Content Type", kCardMimeType},
      {prog, "", n.productTitle},
      {prog + "\\DefaultIcon", "", n.iconFile},
      keyOnly(prog + "\\shell"),
      keyOnly(prog + "\\shell\\open"),
      {prog + "\\shell\\open\\command", "", open},
      {std::string(kMimeDatabase) + kCardMimeType, "Extension", ".kc"},
      {".kt", "", tpl},
      {".kt", "Content Type", kTemplateMimeType},
      {tpl, "", n.productTitle},
      {tpl + "\\DefaultIcon", "", n.iconFile},
      keyOnly(tpl + "\\shell"),
      keyOnly(tpl + "\\shell\\open"),
      {tpl + "\\shell\\open\\command", "", openTemplate},
      {tpl + "\\shell\\open\\ddeexec", "", "[open(\"%1\")]"},
      {tpl + "\\shell\\open\\ddeexec\\Application", "", "KELVO"},
      {tpl + "\\shell\\open\\ddeexec\\Topic", "", "ZorbTemplate"},
      {std::string(kMimeDatabase) + kTemplateMimeType, "Extension", ".kt"},
  };
}

std::vector<std::string> FileTypeRootKeys(const InstallNames &n) {
  return {".kc",
          ".ad",
          n.programIdentifier,
          std::string(kMimeDatabase) + kCardMimeType,
          ".kt",
          n.templateIdentifier,
          std::string(kMimeDatabase) + kTemplateMimeType};
}

} // namespace kelvo::install
