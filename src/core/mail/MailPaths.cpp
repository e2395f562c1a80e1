/*
 * Works out, from registry values with environment fallbacks, where the mail program's template
 * and Office signature files live and which program is the default. ResetMailPaths runs the steps
 * in order: the default program from the address book key, the template file from the Outlook
 * Express store root or local application data, then the signature folder and its chosen file,
 * whose texts are read as UTF-8. Registry folders are trimmed, environment-expanded where read
 * that way, and turned into "/" paths; a missing value falls back to the next source instead of
 * failing.
 */
#include "core/mail/MailPaths.h"

#include <filesystem>

#include "core/mail/EnvironmentExpansion.h"
#include "core/mail/MailFiles.h"
#include "core/mail/NumberedKey.h"
#include "core/mail/OutlookExpressKeys.h"
#include "core/mail/SignatureNumbering.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryKey.h"
#include "core/platform/RegistrySeed.h"
#include "core/text/Utf8.h"

namespace kelvo {

namespace {

constexpr const char *kAddressBookKey = "Software\\Microsoft\\Wab\\Wab4";
constexpr const char *kOfficeKey = "\\Software\\Microsoft\\Office\\";
constexpr const char *kProfileListPath =
    "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr const char *kWindowsKeys[] = {"\\Software\\Microsoft\\Windows\\CurrentVersion",
                                        "\\Software\\Microsoft\\Windows NT\\CurrentVersion"};
constexpr std::size_t kMaxLogonNameLength = 255;

// A missing key or value gives an empty string, which every caller treats as not set.
std::string readString(Registry &registry, RegistryRoot root, const std::string &path,
                       const char *name) {
  if (auto key = RegistryKey::openRead(registry, root, path))
    return key->readString(name).value_or("");
  return {};
}

// The folder that holds the users' profiles, and the logged-on user's name:
// the profile when the environment names none.
std::string profileFromProfileList(Registry &registry, const Environment &environment) {
  std::string folder = PlatformPath(TrimText(ExpandEnvironment(
      readString(registry, RegistryRoot::LocalMachine, kProfileListPath, "ProfilesDirectory"),
      environment)));
  if (folder.empty()) {
    // The folder that holds the home folders, as "Documents and Settings" holds the profiles.
    const std::filesystem::path home =
        std::filesystem::path(environment.homeFolder()).lexically_normal();
    // Example: "/home/user" gives "/home"; a root such as "/" has no relative path and is kept.
    folder = home.has_relative_path() ? home.parent_path().string() : home.string();
  }
  std::string user =
      environment.variable("USER").value_or(environment.variable("LOGNAME").value_or(""));
  user.resize(Utf8PrefixBytes(user, kMaxLogonNameLength).size());
  return WithTrailingSeparator(folder) + user;
}

// The shell folder "Local AppData" (seeded under $XDG_DATA_HOME/kelvo in a
// new hive, see RegistrySeed.h), or empty.
std::string mailFilesFolder(Registry &registry) {
  return PlatformPath(
      TrimText(readString(registry, RegistryRoot::CurrentUser, kShellFoldersKey, kLocalAppDataValue)));
}

} // namespace

int MailProgramDefault(Registry &registry) {
  auto key = RegistryKey::openRead(registry, RegistryRoot::CurrentUser, kAddressBookKey);
  if (!key)
    return kMailNone;
  // UseOutlook 0 means Outlook Express and 1 Outlook; any other value gives no program.
  const auto useOutlook = key->readInt("UseOutlook");
  if (useOutlook == 0)
    return kMailOutlookExpress;
  if (useOutlook == 1)
    return kMailOutlook;
  return kMailNone;
}

void FindTemplateFile(Registry &registry, const Environment &environment, MailPaths &paths) {
  const std::string key = OutlookExpressKey(registry);
  const std::string storeRoot = PlatformPath(TrimText(ExpandEnvironment(
      readString(registry, RegistryRoot::CurrentUser, key, "Store Root"), environment)));
  std::string folder;
  // Where the registry names a local application data folder (a new hive
  // maps it under $XDG_DATA_HOME/kelvo), the template goes there rather than
  // into the user's documents or home folder.
  const std::string localAppData = mailFilesFolder(registry);
  // Order of preference: the Store Root, then local application data, then the documents folder if
  // it exists, else home.
  if (storeRoot.empty() && !localAppData.empty()) {
    folder = WithTrailingSeparator(localAppData);
  } else if (storeRoot.empty()) {
    const std::string documents = environment.documentsFolder();
    folder =
        WithTrailingSeparator(IsExistingFolder(documents) ? documents : environment.homeFolder());
  } else {
    folder = WithTrailingSeparator(storeRoot);
  }
  paths.templateFilePath = folder + "template.html";
  paths.templateText.clear();

  // A template file of ours that exists and is not blank replaces the default path; otherwise the
  // default path is kept.
  const OurSignature ours = FindOurSignature(registry, key);
  if (ours.entry.empty() || !IsExistingFile(ours.file))
    return;
  paths.templateText = ReadTextFileAsUtf8(ours.file).value_or("");
  if (!IsBlank(paths.templateText))
    paths.templateFilePath = ours.file;
}

std::string WindowsRoot(Registry &registry, const Environment &environment) {
  // The two Windows keys are tried in order; the environment's system root is used only when both
  // are empty.
  for (const char *path : kWindowsKeys) {
    std::string root =
        PlatformPath(readString(registry, RegistryRoot::LocalMachine, path, "SystemRoot"));
    if (!root.empty())
      return root;
  }
  return environment.systemRoot();
}

std::string SignatureFolder(Registry &registry, const Environment &environment) {
  // The version key LatestNumberedKey picks under Office holds the folder names; a blank or
  // missing name keeps the English default.
  const std::string version = LatestNumberedKey(registry, RegistryRoot::CurrentUser, kOfficeKey);
  std::string appDataName = "Application Data";
  std::string signaturesName = "Signatures";
  if (auto general =
          RegistryKey::openRead(registry, RegistryRoot::CurrentUser,
                                std::string(kOfficeKey) + version + "\\Common\\General")) {
    if (auto name = general->readString("ApplicationData"); name && !IsBlank(*name))
      appDataName = *name;
    if (auto name = general->readString("Signatures"); name && !IsBlank(*name))
      signaturesName = *name;
  }
  // Example: with the defaults the tail is "Application Data/Microsoft/Signatures".
  const std::string tail = appDataName + "/Microsoft/" + signaturesName;

  // The local application data folder of a new hive stands in for the
  // profile, so that the signatures stay out of the home folder.
  std::string profile = mailFilesFolder(registry);
  // Fallbacks in order: local application data, %USERPROFILE%, the profile list, then the Windows
  // root.
  if (profile.empty())
    profile = TrimText(ExpandEnvironment("%USERPROFILE%", environment));
  if (profile.empty())
    profile = profileFromProfileList(registry, environment);
  if (profile.empty())
    return WithTrailingSeparator(WindowsRoot(registry, environment)) + tail;
  return WithTrailingSeparator(profile) + tail;
}

MailPaths ResetMailPaths(Registry &registry, const Environment &environment) {
  MailPaths paths;
  paths.mailProgramChoice = MailProgramDefault(registry);
  FindTemplateFile(registry, environment, paths);
  paths.signatureFolder = SignatureFolder(registry, environment);
  // The signature file is chosen only once the folder is known, and its text is read from it; an
  // unreadable file leaves empty text.
  paths.signatureFilePath = ChooseSignatureFile(paths.signatureFolder);
  paths.signatureText = ReadTextFileAsUtf8(paths.signatureFilePath).value_or("");
  return paths;
}

} // namespace kelvo
