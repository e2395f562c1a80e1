// Install and uninstall against a temporary registry file and temporary XDG
// folders: every key and value, the files on disk, the desktop's file types,
// and what happens when a step fails.

#include <gtest/gtest.h>

#include "core/install/DesktopFiles.h"
#include "core/install/FileTypeKeys.h"
#include "core/install/Installer.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/platform/RegistrySeed.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace kelvo::install {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The product title given to Installer; the tests below show it is used with its spaces in the
// program folder and shortcut names, and with its spaces turned to dots in the file type names and
// entries.
constexpr const char *kTitle = "Velvora Vivazova Card";
// Install writes the same values under this key and the Windows NT one below, and UninstallAll
// removes both.
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvora Vivazova Card";
const std::string kUninstallKeyNt =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Uninstall\\Velvora Vivazova Card";
// The per-user settings key that holds the units choice; UninstallAll removes it together with any
// subkeys, as the CustomColors subkey in the uninstall test shows.
const std::string kSettingsKey = "Software\\Tandrel Systems\\Velvora Vivazova Card";

// A registry file whose saving can be made to fail, as on a full or
// read-only disk.
class UnsavableHive : public RegistryHive {
public:
  using RegistryHive::RegistryHive;
  // Set by a test to make flush report failure without calling the base flush, so the file keeps
  // what the last successful save wrote; cleared again to let a later Install succeed.
  bool failFlush = false;
  bool flush() override { return failFlush ? false : RegistryHive::flush(); }
};

class InstallerTest : public ::testing::Test {
protected:
  // Every path the installer can reach points into one temporary folder: the environment holds
  // only HOME and three XDG variables. The hive is seeded before the Installer is built on it, and
  // the running program is a real file so Install has something to copy.
  void SetUp() override {
    const fs::path root = tmp_.path();
    env_ = std::make_unique<Environment>(Environment::Variables{
        {"HOME", (root / "home").string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_DESKTOP_DIR", (root / "Desktop").string()}});
    // Backed by registry.reg; tests read results through a fresh RegistryHive on the same file, so
    // they see only what was saved.
    hive_ = std::make_unique<UnsavableHive>(root / "registry.reg");
    seedSystemValues(*hive_, *env_);
    running_ = (root / "build" / "kelvo").string();
    fs::create_directories(root / "build");
    writeFile(running_, "program bytes\n");
    installer_ = std::make_unique<Installer>(*hive_, *env_, kTitle);
    options_.runningProgram = running_;
    // Read back as the integer 2 under the settings key; the cookie domain becomes a P3P history
    // key whose default value reads as 1.
    options_.units = 2;
    // Written byte for byte to the .png beside the installed program.
    options_.iconPng = "\x89PNG icon";
    options_.cookieDomain = "cards.example";
  }

  // As these tests expect, the program folder, the type entries and the mime package all land
  // under the XDG data folder in this environment.
  fs::path data() const { return tmp_.path() / "data"; }
  std::string programFolder() const { return (data() / "Tandrel Systems" / kTitle).string(); }
  std::string installed() const { return programFolder() + "/kelvo"; }
  std::string desktopShortcut() const { return (tmp_.path() / "Desktop" / "Velvora Vivazova Card.desktop").string(); }
  std::string menuShortcut() const {
    return (data() / "applications" / "Velvora Vivazova Card.desktop").string();
  }
  // The type entries are named by the dotted identifier, while the two shortcuts use the title
  // with its spaces.
  std::string cardEntry() const { return (data() / "applications" / "Velvora.Vivazova.Card.desktop").string(); }
  std::string templateEntry() const {
    return (data() / "applications" / "Velvora.Vivazova.Card.Template.desktop").string();
  }
  std::string mimePackage() const { return (data() / "mime" / "packages" / "Velvora.Vivazova.Card.xml").string(); }
  // The seven files one Install makes when both shortcut boxes are left set; the tests check all
  // of them exist, or none.
  std::vector<std::string> installedFiles() const {
    return {installed(), installed() + ".png", desktopShortcut(), menuShortcut(), cardEntry(), templateEntry(),
            mimePackage()};
  }

  test::TempDir tmp_;
  std::unique_ptr<Environment> env_;
  std::unique_ptr<UnsavableHive> hive_;
  std::unique_ptr<Installer> installer_;
  std::string running_;
  InstallOptions options_;
};

TEST_F(InstallerTest, InstallWritesEveryValueDurably) {
  const InstallResult r = installer_->Install(options_);
  EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front());

  // What a later start reads: a fresh hive from the same file.
  RegistryHive reread(hive_->file());
  const auto lm = RegistryRoot::LocalMachine;
  // Both uninstall keys must carry identical values.
  for (const std::string &key : {kUninstallKey, kUninstallKeyNt}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(reread.readString(lm, key, "DisplayName"), kTitle);
    // The uninstall command is the bare path plus the option, without the quoting that the desktop
    // files' Exec lines get.
    EXPECT_EQ(reread.readString(lm, key, "UninstallString"), installed() + " -uninstall");
    EXPECT_EQ(reread.readString(lm, key, "SoftwareRelease"), "2000");
    EXPECT_EQ(reread.readString(lm, key, "SoftwareID"), "2384597");
    EXPECT_EQ(reread.readInt(lm, key, "VersionID"), 530);
  }

  const auto cr = RegistryRoot::ClassesRoot;
  const std::string icon = installed() + ".png";
  // Each key is relative to ClassesRoot, and an empty name stands for the key's default value.
  struct Expected {
    const char *key;
    const char *name;
    std::string value;
  } expected[] = {
      {".kc", "", "Velvora.Vivazova.Card"},
      {".kc", "Content Type", "application/x-kelvo"},
      {".ad", "", "Velvora.Vivazova.Card"},
      {".ad", "Content Type", "application/x-kelvo"},
      {"Velvora.Vivazova.Card", "", kTitle},
      {"Velvora.Vivazova.Card\\DefaultIcon", "", icon},
      {"Velvora.Vivazova.Card\\shell\\open\\command", "", installed() + " -open %1"},
      {"MIME\\Database\\Content Type\\application/x-kelvo", "Extension", ".kc"},
      {".kt", "", "Velvora.Vivazova.Card.Template"},
      {".kt", "Content Type", "application/x-kelvo-template"},
      {"Velvora.Vivazova.Card.Template", "", kTitle},
      {"Velvora.Vivazova.Card.Template\\DefaultIcon", "", icon},
      {"Velvora.Vivazova.Card.Template\\shell\\open\\command", "", installed() + " -template %1"},
      {"Velvora.Vivazova.Card.Template\\shell\\open\\ddeexec", "", "[open(\"%1\")]"},
      {"Velvora.Vivazova.Card.Template\\shell\\open\\ddeexec\\Application", "", "KELVO"},
      {"Velvora.Vivazova.Card.Template\\shell\\open\\ddeexec\\Topic", "", "ZorbTemplate"},
      {"MIME\\Database\\Content Type\\application/x-kelvo-template", "Extension", ".kt"},
  };
  for (const Expected &e : expected) {
    SCOPED_TRACE(std::string(e.key) + " / " + e.name);
    EXPECT_EQ(reread.readString(cr, e.key, e.name), e.value);
  }
  // The shell\open keys between the type key and its command must exist as well.
  EXPECT_TRUE(reread.keyExists(cr, "Velvora.Vivazova.Card\\shell\\open"));
  EXPECT_TRUE(reread.keyExists(cr, "Velvora.Vivazova.Card.Template\\shell\\open"));
  EXPECT_EQ(reread.readInt(RegistryRoot::CurrentUser, kSettingsKey, "units"), 2);
  EXPECT_EQ(reread.readInt(RegistryRoot::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\P3P\\History\\"
                           "cards.example",
                           ""),
            1);
}

TEST_F(InstallerTest, InstallPutsTheProgramShortcutsAndFileTypesOnDisk) {
  // ASSERT rather than EXPECT: the file checks below mean nothing if Install failed.
  ASSERT_TRUE(installer_->Install(options_).ok());
  for (const std::string &f : installedFiles())
    EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_EQ(readFile(installed()), "program bytes\n");
  // The copy must be runnable, so the owner's execute bit is checked, not just the content.
  EXPECT_NE(fs::status(installed()).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(readFile(installed() + ".png"), options_.iconPng);
  // No temp file of the copy is left beside the program.
  EXPECT_EQ(std::distance(fs::directory_iterator(programFolder()), fs::directory_iterator()), 2);

  const std::string shortcut = readFile(desktopShortcut());
  // The desktop shortcut quotes the program path and uses the data folder as its working folder.
  EXPECT_NE(shortcut.find("Exec=\"" + installed() + "\"\n"), std::string::npos) << shortcut;
  EXPECT_NE(shortcut.find("Path=" + data().string() + "\n"), std::string::npos) << shortcut;
  // The menu shortcut is the same text as the desktop one.
  EXPECT_EQ(readFile(menuShortcut()), shortcut);

  const std::string card = readFile(cardEntry());
  // %f hands the opened file to the program; cards open with -open, templates with -template.
  EXPECT_NE(card.find("Exec=\"" + installed() + "\" -open %f\n"), std::string::npos) << card;
  EXPECT_NE(card.find("MimeType=application/x-kelvo;\n"), std::string::npos);
  const std::string tpl = readFile(templateEntry());
  EXPECT_NE(tpl.find("Exec=\"" + installed() + "\" -template %f\n"), std::string::npos) << tpl;
  EXPECT_NE(tpl.find("MimeType=application/x-kelvo-template;\n"), std::string::npos);

  const std::string mime = readFile(mimePackage());
  // .kc and .ad both map to the card type and .kt to the template type, each as a glob in the one
  // mime package.
  for (const char *glob : {"*.kc", "*.ad", "*.kt"})
    EXPECT_NE(mime.find(std::string("<glob pattern=\"") + glob + "\"/>"), std::string::npos) << glob;
}

TEST_F(InstallerTest, TheDesktopMimeDatabaseLearnsTheGlobs) {
  // Only runs where the system tool exists; it compiles the package Install wrote into globs2
  // under the data folder's mime directory.
  const std::string tool = "/usr/bin/update-mime-database";
  if (!fs::exists(tool))
    GTEST_SKIP() << "shared-mime-info is not installed";
  ASSERT_TRUE(installer_->Install(options_).ok());
  const auto run = test::runProgram(tool, {(data() / "mime").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string globs = readFile(data() / "mime" / "globs2");
  EXPECT_NE(globs.find("application/x-kelvo:*.kc"), std::string::npos) << globs;
  EXPECT_NE(globs.find("application/x-kelvo:*.ad"), std::string::npos);
  EXPECT_NE(globs.find("application/x-kelvo-template:*.kt"), std::string::npos);
}

// A second Install with both boxes cleared must delete the shortcuts the first one made, not
// merely skip writing them.
TEST_F(InstallerTest, ClearedShortcutBoxesMakeNoShortcutAndRemoveOldOnes) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  options_.desktopShortcut = false;
  options_.startMenuShortcut = false;
  ASSERT_TRUE(installer_->Install(options_).ok());
  EXPECT_FALSE(fs::exists(desktopShortcut()));
  EXPECT_FALSE(fs::exists(menuShortcut()));
  // The file types do not depend on the shortcuts.
  EXPECT_TRUE(fs::exists(cardEntry()));
}

// After the first Install the installed file is overwritten with different bytes, so any copy onto
// itself would be seen as a change.
TEST_F(InstallerTest, InstallingFromTheInstalledFileSkipsTheCopy) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  writeFile(installed(), "installed copy");
  // Case differs, as the installed path is compared without regard to case.
  std::string upper = installed();
  // Replaces the last five characters, "kelvo", with "KELVO": ".../kelvo" becomes ".../KELVO".
  upper.replace(upper.size() - 5, 5, "KELVO");
  for (const std::string &path : {installed(), upper}) {
    options_.runningProgram = path;
    const InstallResult r = installer_->Install(options_);
    EXPECT_TRUE(r.copySkipped) << path;
    EXPECT_FALSE(r.programCopyFailed);
    EXPECT_EQ(readFile(installed()), "installed copy");
  }
}

TEST_F(InstallerTest, AFailedCopyIsReportedAndKeepsThePreviousProgram) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  writeFile(installed(), "previous version");
  // A source in a folder that does not exist makes the copy fail.
  options_.runningProgram = (tmp_.path() / "gone" / "kelvo").string();
  const InstallResult r = installer_->Install(options_);
  EXPECT_TRUE(r.programCopyFailed);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(readFile(installed()), "previous version");
  // The folder still holds only the program and its icon, so the failed copy left no temporary
  // file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(programFolder()), fs::directory_iterator()), 2);
}

// On a machine with nothing installed, a failed copy must not leave uninstall or file type keys
// pointing at a missing program.
TEST_F(InstallerTest, AFailedCopyOnAFreshMachineRegistersNothingThatPointsAtIt) {
  options_.runningProgram = (tmp_.path() / "gone").string();
  const InstallResult r = installer_->Install(options_);
  EXPECT_TRUE(r.programCopyFailed);
  // Skipping the uninstall keys after a failed copy does not count as failing to write them.
  EXPECT_FALSE(r.uninstallKeysFailed);
  for (const std::string &f : installedFiles())
    EXPECT_FALSE(fs::exists(f)) << f;
  RegistryHive reread(hive_->file());
  EXPECT_FALSE(reread.keyExists(RegistryRoot::LocalMachine, kUninstallKey));
  EXPECT_FALSE(reread.keyExists(RegistryRoot::ClassesRoot, ".kc"));
  // The units choice stands whether or not the program got installed.
  EXPECT_EQ(reread.readInt(RegistryRoot::CurrentUser, kSettingsKey, "units"), 2);
}

TEST_F(InstallerTest, AnUninstallEntryThatCannotBeSavedIsReported) {
  // Every save fails, so the uninstall keys cannot be made durable and Install says so, while the
  // program copy itself still succeeds.
  hive_->failFlush = true;
  const InstallResult r = installer_->Install(options_);
  EXPECT_TRUE(r.uninstallKeysFailed);
  EXPECT_FALSE(r.programCopyFailed);
  hive_->failFlush = false;
  EXPECT_TRUE(installer_->Install(options_).ok());
}

TEST_F(InstallerTest, NoProgramFilesFolderWritesNothingUnderTheCurrentFolder) {
  // Blanks only: the installer treats this as no program files folder at all.
  hive_->writeString(RegistryRoot::LocalMachine, kCurrentVersionKey, "ProgramFilesDir", "  ");
  const fs::path cwd = fs::current_path();
  // Working in the temporary folder means any relative path the installer built would appear
  // there; the old folder comes back before the checks so a failing expectation cannot leave it
  // changed.
  fs::current_path(tmp_.path());
  const InstallResult r = installer_->Install(options_);
  fs::current_path(cwd);
  EXPECT_TRUE(r.programCopyFailed);
  EXPECT_FALSE(fs::exists(tmp_.path() / "Tandrel Systems"));
}

TEST_F(InstallerTest, UninstallRemovesWhatInstallMadeButTheCookie) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  // A subkey under the settings key checks that UninstallAll removes the whole settings tree.
  hive_->writeString(RegistryRoot::CurrentUser, kSettingsKey + "\\CustomColors", "colorA", "FF");
  const UninstallResult u = installer_->UninstallAll();
  EXPECT_TRUE(u.ok()) << (u.problems.empty() ? "" : u.problems.front());
  for (const std::string &f : installedFiles())
    EXPECT_FALSE(fs::exists(f)) << f;
  // Only the files go; the program folder itself remains.
  EXPECT_TRUE(fs::is_directory(programFolder())); // the folders stay

  RegistryHive reread(hive_->file());
  for (const std::string &key : {kUninstallKey, kUninstallKeyNt})
    EXPECT_FALSE(reread.keyExists(RegistryRoot::LocalMachine, key));
  EXPECT_FALSE(reread.keyExists(RegistryRoot::CurrentUser, kSettingsKey));
  // After uninstall ClassesRoot is either empty or keeps only the bare MIME parent of the removed
  // content type keys.
  EXPECT_TRUE(reread.subkeyNames(RegistryRoot::ClassesRoot, "").empty() ||
              reread.subkeyNames(RegistryRoot::ClassesRoot, "") == std::vector<std::string>{"MIME"});
  for (const char *key : {".kc", ".ad", ".kt", "Velvora.Vivazova.Card", "Velvora.Vivazova.Card.Template",
                          "MIME\\Database\\Content Type\\application/x-kelvo",
                          "MIME\\Database\\Content Type\\application/x-kelvo-template"})
    EXPECT_FALSE(reread.keyExists(RegistryRoot::ClassesRoot, key)) << key;
  // The cookie key is left alone by UninstallAll and still reads 1.
  EXPECT_EQ(reread.readInt(RegistryRoot::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\P3P\\History\\"
                           "cards.example",
                           ""),
            1);
}

TEST_F(InstallerTest, UninstallThatCannotSaveTheRegistryLeavesEverythingInstalled) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  // With every save failing, UninstallAll must leave both files and keys as they were, so nothing
  // points at a missing program.
  hive_->failFlush = true;
  const UninstallResult u = installer_->UninstallAll();
  EXPECT_FALSE(u.ok());
  EXPECT_TRUE(u.keptProgram);
  for (const std::string &f : installedFiles())
    EXPECT_TRUE(fs::exists(f)) << f;
  RegistryHive reread(hive_->file());
  EXPECT_EQ(reread.readString(RegistryRoot::LocalMachine, kUninstallKey, "SoftwareID"), "2384597");
}

TEST_F(InstallerTest, AShortcutThatCannotBeRemovedKeepsTheProgram) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  // A folder of the shortcut's name with something in it cannot be removed
  // as a file.
  fs::remove(desktopShortcut());
  // A non-empty folder in the shortcut's place cannot be removed as a file, so that step fails.
  fs::create_directories(desktopShortcut());
  writeFile(fs::path(desktopShortcut()) / "keep", "x");
  const UninstallResult u = installer_->UninstallAll();
  EXPECT_TRUE(u.keptProgram);
  EXPECT_TRUE(fs::exists(installed()));
  // The failed desktop shortcut does not stop the menu shortcut from being removed, but the
  // program is kept.
  EXPECT_FALSE(fs::exists(menuShortcut()));
}

TEST_F(InstallerTest, UninstallClearsLeftoversOfAnEarlierUninstall) {
  ASSERT_TRUE(installer_->Install(options_).ok());
  // Leftover files with these suffixes beside the program must be removed by the next
  // UninstallAll.
  writeFile(installed() + ".exb", "old");
  writeFile(installed() + ".icb", "old");
  ASSERT_TRUE(installer_->UninstallAll().ok());
  EXPECT_FALSE(fs::exists(installed() + ".exb"));
  EXPECT_FALSE(fs::exists(installed() + ".icb"));
}

// MakeInstallNames trims blanks and extra slashes from each folder before joining with one slash;
// an empty folder gives an empty path, and so does the relative menu folder in the third case. The
// card entry goes into the first of the three extra folders.
TEST(InstallNames, FoldersAreJoinedWithOneSlash) {
  struct Case {
    InstallFolders folders;
    std::string program, desktop, menu;
  } cases[] = {
      {{"/pf", "/d", "/m"}, "/pf/Tandrel Systems/T x/kelvo", "/d/T x.desktop", "/m/T x.desktop"},
      {{" /pf/ ", "/d//", "/m/"}, "/pf/Tandrel Systems/T x/kelvo", "/d/T x.desktop", "/m/T x.desktop"},
      {{"", "", "relative"}, "", "", ""},
  };
  for (const Case &c : cases) {
    const InstallNames n = MakeInstallNames("T x", c.folders, {"/a", "/mime", "/mime/packages"});
    EXPECT_EQ(n.installedProgram, c.program);
    EXPECT_EQ(n.desktopShortcut, c.desktop);
    EXPECT_EQ(n.startMenuShortcut, c.menu);
    EXPECT_EQ(n.programIdentifier, "T.x");
    EXPECT_EQ(n.cardTypeEntry, "/a/T.x.desktop");
  }
}

TEST(DesktopFiles, ExecArgumentsAreQuotedWhereNeeded) {
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/kelvo", "/usr/bin/kelvo"},
      {"/a b/kelvo", "\"/a b/kelvo\""},
      {"/a$b/k\"x", "\"/a\\$b/k\\\"x\""},
      {"/a\\b", "\"/a\\\\b\""},
      {"/100%/k", "/100%%/k"},
      {"", "\"\""},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(QuoteExecArgument(in), out) << in;
  // In the file the Exec value escapes the quoting's backslashes once more.
  InstallNames n;
  n.productTitle = "T";
  // /a\b is quoted to "/a\\b", and the desktop file doubles each of those two backslashes again,
  // giving four in the Exec line.
  n.installedProgram = "/a\\b";
  EXPECT_NE(ShortcutEntry(n, "/").find("Exec=\"/a\\\\\\\\b\"\n"), std::string::npos);
}

// Every key FileTypeKeys writes must equal or lie under one of FileTypeRootKeys, so removing those
// roots removes all of them.
TEST(FileTypeKeys, EveryKeyLiesUnderARemovedRoot) {
  InstallNames n = MakeInstallNames(kTitle, {"/pf", "/d", "/m"}, {"/a", "/mime", "/mime/packages"});
  const auto roots = FileTypeRootKeys(n);
  for (const ClassKeyValue &kv : FileTypeKeys(n)) {
    bool covered = false;
    for (const std::string &r : roots)
      covered |= kv.key == r || kv.key.rfind(r + "\\", 0) == 0;
    EXPECT_TRUE(covered) << kv.key;
  }
}

} // namespace
} // namespace kelvo::install
