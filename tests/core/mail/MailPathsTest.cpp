/*
 * Checks the functions that locate mail settings from an in-memory RegistryHive and an
 * Environment: which program UseOutlook selects, where the template file lies and what text it
 * holds, which folder signatures go into, and the system root. Each test starts from an empty hive
 * and writes only the values it tests, so every other lookup takes its fallback. FindTemplateFile
 * fills a MailPaths passed in and can be called again on the same one, while ResetMailPaths
 * returns a complete one. The last test seeds system values first, to show that seeding decides
 * where the folders of a new registry go.
 */
#include "core/mail/MailPaths.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/platform/RegistrySeed.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kelvo::RegistryRoot;
using kelvo::test::TempDir;
using kelvo::test::writeFile;

// The identity part "{A1}" is the same value installOutlookExpress writes as the Default User ID.
constexpr const char *kOe = "Identities\\{A1}\\Software\\Microsoft\\Outlook Express\\5.0";

void installOutlookExpress(kelvo::RegistryHive &reg) {
  reg.writeString(RegistryRoot::CurrentUser, "Identities", "Default User ID", "{A1}");
  reg.createKey(RegistryRoot::CurrentUser, kOe);
}

// UseOutlook must be an integer. 0 and 1 each choose a program and any other number chooses none,
// while the string "1" counts as a failed read rather than as 1.
TEST(MailPaths, MailProgramDefault) {
  struct Case {
    const char *name;
    std::optional<int> useOutlook;
    bool asString;
    int expected;
  };
  const Case cases[] = {
      {"0 is Outlook Express", 0, false, kelvo::kMailOutlookExpress},
      {"1 is Outlook", 1, false, kelvo::kMailOutlook},
      {"other values choose nothing", 2, false, kelvo::kMailNone},
      {"a string is a read error", 1, true, kelvo::kMailNone},
      {"missing key", std::nullopt, false, kelvo::kMailNone},
  };
  for (const auto &c : cases) {
    // A fresh hive per case keeps one case's value from leaking into the next; the missing-key
    // case writes nothing.
    kelvo::RegistryHive reg;
    if (c.useOutlook && c.asString)
      reg.writeString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Wab\\Wab4", "UseOutlook",
                      "1");
    else if (c.useOutlook)
      reg.writeInt(RegistryRoot::CurrentUser, "Software\\Microsoft\\Wab\\Wab4", "UseOutlook",
                   *c.useOutlook);
    EXPECT_EQ(kelvo::MailProgramDefault(reg), c.expected) << c.name;
  }
}

TEST(MailPaths, TemplateFileFollowsTheStoreRootOrDocuments) {
  TempDir dir;
  const kelvo::Environment env(
      kelvo::Environment::Variables{{"HOME", dir.path().string()}, {"STORE", "/mail/store"}});
  {
    kelvo::RegistryHive reg;
    installOutlookExpress(reg);
    // Worked example: the spaces around the value are dropped, %STORE% is replaced from the
    // environment, the backslash becomes '/', and template.html is appended, giving
    // "/mail/store/oe/template.html".
    reg.writeString(RegistryRoot::CurrentUser, kOe, "Store Root", " %STORE%\\oe ");
    kelvo::MailPaths paths;
    kelvo::FindTemplateFile(reg, env, paths);
    EXPECT_EQ(paths.templateFilePath, "/mail/store/oe/template.html");
  }
  {
    kelvo::RegistryHive reg; // no store root, no Documents folder: the home folder
    kelvo::MailPaths paths;
    kelvo::FindTemplateFile(reg, env, paths);
    EXPECT_EQ(paths.templateFilePath, dir.file("template.html"));
    fs::create_directories(dir.path() / "Documents");
    // The same MailPaths is reused: once a Documents folder exists, the second call replaces the
    // path.
    kelvo::FindTemplateFile(reg, env, paths);
    EXPECT_EQ(paths.templateFilePath, dir.file("Documents/template.html"));
  }
}

// The entry under signatures carrying the SoftwareID value is the registered file the later calls
// look for; the file's content decides whether its path is taken.
TEST(MailPaths, TemplateTextFromOurRegisteredFile) {
  TempDir dir;
  const kelvo::Environment env(kelvo::Environment::Variables{{"HOME", dir.path().string()}});
  kelvo::RegistryHive reg;
  installOutlookExpress(reg);
  const std::string entry = std::string(kOe) + "\\signatures\\00000003";
  reg.writeString(RegistryRoot::CurrentUser, entry, "file", dir.file("mine.html"));
  reg.writeInt(RegistryRoot::CurrentUser, entry, "SoftwareID", 2384597);

  kelvo::MailPaths paths;
  kelvo::FindTemplateFile(reg, env, paths); // registered file missing
  EXPECT_EQ(paths.templateFilePath, dir.file("template.html"));
  EXPECT_EQ(paths.templateText, "");

  writeFile(dir.file("mine.html"), " \r\n"); // blank: the text, but not the path
  kelvo::FindTemplateFile(reg, env, paths);
  EXPECT_EQ(paths.templateFilePath, dir.file("template.html"));
  EXPECT_EQ(paths.templateText, " \r\n");

  writeFile(dir.file("mine.html"), "<HTML>mine</HTML>");
  kelvo::FindTemplateFile(reg, env, paths);
  EXPECT_EQ(paths.templateFilePath, dir.file("mine.html"));
  EXPECT_EQ(paths.templateText, "<HTML>mine</HTML>");
}

// Without any versioned settings key, the folder is HOME plus "Application
// Data/Microsoft/Signatures". The 11.0 key's Signatures value replaces the last folder name, while
// its blank ApplicationData keeps the default middle part; the empty 9.0 key changes nothing. A
// trailing slash on USERPROFILE yields no double slash.
TEST(MailPaths, SignatureFolderFromProfileAndOfficeNames) {
  const kelvo::Environment env(kelvo::Environment::Variables{{"HOME", "/home/ann"}});
  kelvo::RegistryHive reg;
  EXPECT_EQ(kelvo::SignatureFolder(reg, env), "/home/ann/Application Data/Microsoft/Signatures");

  reg.createKey(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\9.0\\Common\\General");
  reg.writeString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\11.0\\Common\\General",
                  "Signatures", "Unterschriften");
  reg.writeString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\11.0\\Common\\General",
                  "ApplicationData", "  ");
  EXPECT_EQ(kelvo::SignatureFolder(reg, env),
            "/home/ann/Application Data/Microsoft/Unterschriften");

  const kelvo::Environment profile(
      kelvo::Environment::Variables{{"HOME", "/home/ann"}, {"USERPROFILE", "/profiles/ann/"}});
  EXPECT_EQ(kelvo::SignatureFolder(reg, profile),
            "/profiles/ann/Application Data/Microsoft/Unterschriften");
}

// An empty USERPROFILE counts as unset. With no ProfileList value HOME is used, and once
// ProfilesDirectory exists the profile is that directory joined with USER.
TEST(MailPaths, EmptyProfileUsesTheProfileList) {
  kelvo::RegistryHive reg;
  const kelvo::Environment env(
      kelvo::Environment::Variables{{"HOME", "/home/ann"}, {"USERPROFILE", ""}, {"USER", "ann"}});
  EXPECT_EQ(kelvo::SignatureFolder(reg, env), "/home/ann/Application Data/Microsoft/Signatures");
  reg.writeString(RegistryRoot::LocalMachine,
                  "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                  "ProfilesDirectory", "/users");
  EXPECT_EQ(kelvo::SignatureFolder(reg, env), "/users/ann/Application Data/Microsoft/Signatures");
}

// UseOutlook=1 makes ResetMailPaths choose kMailOutlook and look in the signature folder under
// HOME. The Card_1 files, marked by the SoftwareID line in Card_1.zorb, become the signature set.
// The .html file's content is the text, even though the .txt file is empty.
TEST(MailPaths, ResetReadsTheExistingSignature) {
  TempDir dir;
  const kelvo::Environment env(kelvo::Environment::Variables{{"HOME", dir.path().string()}});
  kelvo::RegistryHive reg;
  reg.writeInt(RegistryRoot::CurrentUser, "Software\\Microsoft\\Wab\\Wab4", "UseOutlook", 1);
  const fs::path folder = dir.path() / "Application Data" / "Microsoft" / "Signatures";
  fs::create_directories(folder);
  writeFile(folder / "Card_1.html", "first");
  writeFile(folder / "Card_1.txt", "");
  writeFile(folder / "Card_1.zorb", "SoftwareID=2384597\r\n");

  const kelvo::MailPaths paths = kelvo::ResetMailPaths(reg, env);
  EXPECT_EQ(paths.mailProgramChoice, kelvo::kMailOutlook);
  EXPECT_EQ(paths.signatureFolder, folder.string());
  EXPECT_EQ(paths.signatureFilePath, (folder / "Card_1.html").string());
  EXPECT_EQ(paths.signatureText, "first");
}

// Without values the root is "/usr". The NT key's SystemRoot replaces it, and once both keys hold
// one, the other key's value is returned.
TEST(MailPaths, WindowsRoot) {
  const kelvo::Environment env(kelvo::Environment::Variables{{"HOME", "/h"}});
  kelvo::RegistryHive reg;
  EXPECT_EQ(kelvo::WindowsRoot(reg, env), "/usr");
  reg.writeString(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                  "SystemRoot", "/nt");
  EXPECT_EQ(kelvo::WindowsRoot(reg, env), "/nt");
  reg.writeString(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                  "SystemRoot", "/win");
  EXPECT_EQ(kelvo::WindowsRoot(reg, env), "/win");
}

} // namespace

namespace {

// A new registry file maps the mail setup's folders under
// $XDG_DATA_HOME/kelvo; one that already has its shell folders keeps the
// folders it had (the home folder here).
TEST(MailPaths, NewRegistryKeepsMailFilesOutOfTheHomeFolder) {
  TempDir dir;
  const std::string home = dir.file("home"), data = dir.file("data");
  const kelvo::Environment env(
      kelvo::Environment::Variables{{"HOME", home}, {"XDG_DATA_HOME", data}, {"USER", "ann"}});
  // Each row runs the same steps; the only difference is whether the shell-folders key already
  // holds a Desktop value.
  struct Row {
    const char *name;
    bool existing;
    std::string templateFile;
    std::string signatureFolder;
  } rows[] = {
      {"new registry", false, data + "/kelvo/template.html",
       data + "/kelvo/Application Data/Microsoft/Signatures"},
      {"existing registry", true, home + "/template.html", home + "/Application Data/Microsoft/Signatures"},
  };
  for (const Row &row : rows) {
    kelvo::RegistryHive reg;
    if (row.existing) // seeded by an earlier version
      reg.writeString(RegistryRoot::CurrentUser, kelvo::kShellFoldersKey, "Desktop", home + "/Desktop");
    kelvo::seedSystemValues(reg, env);
    kelvo::seedSystemValues(reg, env); // a later start changes nothing
    // ResetMailPaths reads the folders the seeding left, so the data folder is used only when
    // seeding started from an empty hive.
    const kelvo::MailPaths paths = kelvo::ResetMailPaths(reg, env);
    EXPECT_EQ(paths.templateFilePath, row.templateFile) << row.name;
    EXPECT_EQ(paths.signatureFolder, row.signatureFolder) << row.name;
  }
}

} // namespace
