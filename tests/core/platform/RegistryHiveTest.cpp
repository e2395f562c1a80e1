// The file-backed registry: names, values, keys, the .reg file it writes and
// reads back, atomic saving and the KELVO_REGISTRY override.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/platform/RegistryKey.h"
#include "support/TestSupport.h"

namespace kelvo {
namespace {

using test::TempDir;
constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;
constexpr RegistryRoot HKLM = RegistryRoot::LocalMachine;

TEST(RegistryHive, NamesAreCaseInsensitiveAndKeepFirstSpelling) {
  RegistryHive hive;
  // A leading backslash is ignored and names match regardless of case. The stored spelling is that
  // of the first write: the later upper-case write changes the value but not the names listed
  // back.
  ASSERT_TRUE(hive.writeString(HKCU, "\\Software\\MicroSoft\\Shell Folders", "Desktop", "/d"));
  EXPECT_EQ(hive.readString(HKCU, "software\\microsoft\\SHELL FOLDERS", "DESKTOP"), "/d");
  ASSERT_TRUE(hive.writeString(HKCU, "SOFTWARE\\MICROSOFT\\shell folders", "desktop", "/e"));
  EXPECT_EQ(hive.subkeyNames(HKCU, "software"), std::vector<std::string>{"MicroSoft"});
  EXPECT_EQ(hive.subkeyNames(HKCU, "software\\microsoft"),
            std::vector<std::string>{"Shell Folders"});
  EXPECT_EQ(hive.valueNames(HKCU, "Software\\Microsoft\\Shell Folders"),
            std::vector<std::string>{"Desktop"});
  EXPECT_EQ(hive.readString(HKCU, "Software\\Microsoft\\Shell Folders", "Desktop"), "/e");
  // Roots are separate trees.
  EXPECT_FALSE(hive.keyExists(HKLM, "Software"));
}

TEST(RegistryHive, ReadsAreStrictAboutTheType) {
  RegistryHive hive;
  hive.writeInt(HKCU, "k", "n", 7);
  hive.writeString(HKCU, "k", "s", "7");
  EXPECT_EQ(hive.readInt(HKCU, "k", "n"), 7);
  // A read of the wrong type gives nullopt, the same as a missing value or a missing key.
  EXPECT_EQ(hive.readString(HKCU, "k", "n"), std::nullopt);
  EXPECT_EQ(hive.readInt(HKCU, "k", "s"), std::nullopt);
  EXPECT_EQ(hive.readInt(HKCU, "k", "missing"), std::nullopt);
  EXPECT_EQ(hive.readInt(HKCU, "missing", "n"), std::nullopt);
  // A write of the other type replaces the value.
  hive.writeString(HKCU, "k", "N", "now text");
  // "N" names the same value as "n", so the string write turns the dword into a string.
  EXPECT_EQ(hive.valueType(HKCU, "k", "n"), RegistryValueType::String);
}

TEST(RegistryHive, InvalidPathsFail) {
  RegistryHive hive;
  const std::string longName(Registry::kMaxKeyNameLength + 1, 'a');
  // An empty component from a doubled backslash, a name over kMaxKeyNameLength and a line break in
  // a name are refused alike by createKey, writeInt and openWrite.
  for (const std::string &path : {std::string("a\\\\b"), longName, std::string("a\nb")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(hive.createKey(HKCU, path));
    EXPECT_FALSE(hive.writeInt(HKCU, path, "x", 1));
    EXPECT_FALSE(RegistryKey::openWrite(hive, HKCU, path).has_value());
  }
  EXPECT_FALSE(hive.deleteKey(HKCU, "")); // a root stays
  // A string longer than kMaxStringValueLength makes writeString return false.
  EXPECT_FALSE(hive.writeString(HKCU, "k", "v", std::string(Registry::kMaxStringValueLength + 1, 'x')));
}

TEST(RegistryHive, DeleteKeyTakesSubkeysAndDeleteValueOnlyOne) {
  RegistryHive hive;
  hive.writeInt(HKCU, "a\\b\\c", "x", 1);
  hive.writeInt(HKCU, "a\\b", "y", 2);
  hive.writeInt(HKCU, "a", "z", 3);
  // Deleting reports whether something was there, so the second deleteValue and the second
  // deleteKey both return false.
  EXPECT_TRUE(hive.deleteValue(HKCU, "A", "Z"));
  EXPECT_FALSE(hive.deleteValue(HKCU, "a", "z"));
  // deleteKey removes the whole subtree below the key, while the parent key still exists.
  EXPECT_TRUE(hive.deleteKey(HKCU, "A\\B"));
  EXPECT_FALSE(hive.keyExists(HKCU, "a\\b\\c"));
  EXPECT_FALSE(hive.keyExists(HKCU, "a\\b"));
  EXPECT_TRUE(hive.keyExists(HKCU, "a"));
  EXPECT_FALSE(hive.deleteKey(HKCU, "a\\b"));
}

TEST(RegistryKey, OpenReadFailsWhenMissingAndRefusesWrites) {
  RegistryHive hive;
  EXPECT_FALSE(RegistryKey::openRead(hive, HKLM, "Software\\X").has_value());
  EXPECT_FALSE(hive.keyExists(HKLM, "Software\\X")); // opening to read creates nothing
  {
    // The key is opened for writing inside a scope. The later openRead sees the value, matching
    // path and name without regard to case or to backslashes at either end.
    auto key = RegistryKey::openWrite(hive, HKLM, "Software\\X");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->writeString("SoftwareID", "2384597"));
  }
  auto key = RegistryKey::openRead(hive, HKLM, "\\software\\x\\");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readString("softwareid"), "2384597");
  // A key opened for reading refuses writes and deletes, and after close it reads nothing.
  EXPECT_FALSE(key->writeInt("VersionID", 530));
  EXPECT_FALSE(key->deleteValue("SoftwareID"));
  EXPECT_TRUE(key->close());
  EXPECT_EQ(key->readString("SoftwareID"), std::nullopt); // closed
}

TEST(RegistryHive, FileRoundTripKeepsEveryKindOfValue) {
  TempDir dir;
  // The folder "sub" does not exist yet, so the flush must create it.
  const std::string file = dir.file("sub/registry.reg");
  {
    RegistryHive hive(file);
    hive.writeString(HKCU, "Software\\Tandrel Systems\\Velvora Vivazova Card", "reopen1",
                     "C:\\cards\\\"quoted\".kc");
    hive.writeInt(HKCU, "Software\\Tandrel Systems\\Velvora Vivazova Card", "units", 2);
    hive.writeInt(HKCU, "Software\\Tandrel Systems\\Velvora Vivazova Card", "neg", -1);
    hive.writeString(RegistryRoot::ClassesRoot, ".kc", "", "KelvoCard");
    // The string holds CR LF, a control byte and multi-byte text, all of which must read back
    // unchanged.
    hive.writeString(HKCU, "Sig", "Sig", "<p>line 1</p>\r\n<p>\x01\xc3\xa9</p>");
    hive.createKey(RegistryRoot::ClassesRoot, "KelvoCard\\shell\\open");
    // An empty key path addresses the root itself, which can hold values.
    hive.writeInt(RegistryRoot::Users, "", "rootvalue", 5);
    ASSERT_TRUE(hive.flush()) << hive.flushError();
  }
  const std::string text = test::readFile(file);
  EXPECT_EQ(text.rfind("REGEDIT4\r\n", 0), 0u);
  // In the file, backslashes and quotes inside strings are escaped with a backslash. Dwords are
  // eight hex digits, with -1 written as ffffffff, and the values appear in the order they were
  // written here.
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Tandrel Systems\\Velvora Vivazova Card]\r\n"
                      "\"reopen1\"=\"C:\\\\cards\\\\\\\"quoted\\\".kc\"\r\n"
                      "\"units\"=dword:00000002\r\n\"neg\"=dword:ffffffff\r\n"),
            std::string::npos)
      << text;
  // The unnamed default value is written as "@".
  EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\.kc]\r\n@=\"KelvoCard\"\r\n"), std::string::npos);
  // A key with no values still gets its header line.
  EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\KelvoCard\\shell\\open]\r\n"), std::string::npos);

  RegistryHive again(file);
  EXPECT_FALSE(again.wasDamaged()) << again.loadError();
  const char *card = "Software\\Tandrel Systems\\Velvora Vivazova Card";
  EXPECT_EQ(again.readString(HKCU, card, "reopen1"), "C:\\cards\\\"quoted\".kc");
  EXPECT_EQ(again.readInt(HKCU, card, "units"), 2);
  EXPECT_EQ(again.readInt(HKCU, card, "neg"), -1);
  EXPECT_EQ(again.readString(RegistryRoot::ClassesRoot, ".KC", ""), "KelvoCard");
  EXPECT_EQ(again.readString(HKCU, "Sig", "Sig"), "<p>line 1</p>\r\n<p>\x01\xc3\xa9</p>");
  EXPECT_TRUE(again.keyExists(RegistryRoot::ClassesRoot, "kelvocard\\shell\\open"));
  EXPECT_EQ(again.readInt(RegistryRoot::Users, "", "rootvalue"), 5);
  // Writing the loaded hive back out gives the same text byte for byte.
  EXPECT_EQ(again.toRegText(), text);
}

// Texts that fit Windows-1252 are written as REGEDIT4 has them; any other
// text goes behind the UTF-8 marker. Both read back exactly, names included.
TEST(RegistryHive, TextsOutsideWindows1252ReadBackExactly) {
  const struct {
    const char *name;
    std::string key, valueName, text, fileLine;
  } rows[] = {
      {"Windows-1252", "K\xC3\xA4se", "N\xC3\xA4me", "M\xC3\xBCller & S\xC3\xB8n",
       "[HKEY_CURRENT_USER\\K\xE4se]\r\n\"N\xE4me\"=\"M\xFCller & S\xF8n\"\r\n"},
      {"Polish text", "k", "n", "\xC5\x81ukasz",
       "[HKEY_CURRENT_USER\\k]\r\n\"n\"=\"\xEF\xBB\xBF\xC5\x81ukasz\"\r\n"},
      {"Greek names", "\xCE\x91", "\xCE\xB2", "x",
       "[HKEY_CURRENT_USER\\\xEF\xBB\xBF\xCE\x91]\r\n\"\xEF\xBB\xBF\xCE\xB2\"=\"x\"\r\n"},
      {"Chinese with a quote", "k", "n", "\xE7\x8E\x8B\"\\",
       "\"n\"=\"\xEF\xBB\xBF\xE7\x8E\x8B\\\"\\\\\"\r\n"},
  };
  // The marker is added separately to each name or string that needs it, so a key name and a value
  // name can each carry their own. In the last row, the quote and the backslash are escaped after
  // the marker.
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    const std::string file = dir.file("registry.reg");
    {
      RegistryHive hive(file);
      ASSERT_TRUE(hive.writeString(HKCU, r.key, r.valueName, r.text));
      ASSERT_TRUE(hive.flush()) << hive.flushError();
    }
    const std::string text = test::readFile(file);
    EXPECT_EQ(text.rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_NE(text.find(r.fileLine), std::string::npos) << text;
    RegistryHive again(file);
    EXPECT_FALSE(again.wasDamaged()) << again.loadError();
    EXPECT_EQ(again.readString(HKCU, r.key, r.valueName), r.text);
    EXPECT_EQ(again.toRegText(), text);
  }
}

// The reader also takes string values as hex(1) bytes: UTF-8 when they are
// UTF-8, Windows-1252 otherwise, up to the terminating 00, over continued lines.
TEST(RegistryHive, ReadsHexStringValues) {
  TempDir dir;
  const std::string file = dir.file("registry.reg");
  // "bad" ends in an incomplete byte and is not loaded. The key made only of the marker is
  // dropped, so "k" lists no subkeys, and the load counts as damaged.
  test::writeFile(file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\k]\r\n"
                        "\"utf8\"=hex(1):c5,81,75,6b,61,73,7a,00\r\n"
                        "\"cp1252\"=hex(1):4d,fc,6c,6c,65,72,00\r\n"
                        "\"long\"=hex(1):ce,91,\\\r\n  ce,b2,\\\r\n  00\r\n"
                        "\"plain\"=\"M\xFCller\"\r\n"
                        "\"bad\"=hex(1):c5,8\r\n"
                        // a key name that is only the marker has no name
                        "[HKEY_CURRENT_USER\\k\\\xEF\xBB\xBF\\sub]\r\n\"x\"=\"1\"\r\n");
  RegistryHive hive(file);
  EXPECT_EQ(hive.readString(HKCU, "k", "utf8"), "\xC5\x81ukasz");
  EXPECT_EQ(hive.readString(HKCU, "k", "cp1252"), "M\xC3\xBCller");
  // The long value continues over lines that end in a backslash, with blanks leading the next
  // line.
  EXPECT_EQ(hive.readString(HKCU, "k", "long"), "\xCE\x91\xCE\xB2");
  EXPECT_EQ(hive.readString(HKCU, "k", "plain"), "M\xC3\xBCller");
  EXPECT_FALSE(hive.readString(HKCU, "k", "bad"));
  EXPECT_TRUE(hive.subkeyNames(HKCU, "k").empty());
  EXPECT_TRUE(hive.wasDamaged());
}

TEST(RegistryHive, MissingFileIsAnEmptyHiveAndNothingIsWrittenUntilAChange) {
  TempDir dir;
  const std::string file = dir.file("registry.reg");
  {
    RegistryHive hive(file);
    EXPECT_FALSE(hive.wasDamaged());
    EXPECT_TRUE(hive.subkeyNames(HKCU, "").empty());
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RegistryHive, DestructorFlushesChanges) {
  TempDir dir;
  const std::string file = dir.file("registry.reg");
  { RegistryHive(file).writeInt(HKCU, "k", "v", 1); }
  EXPECT_EQ(RegistryHive(file).readInt(HKCU, "k", "v"), 1);
}

// A write that fails leaves the previous file whole and no temp file behind.
// The failure is made with a file size limit, which holds even for root.
TEST(RegistryHive, FailedFlushLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string file = dir.file("registry.reg");
  {
    RegistryHive hive(file);
    hive.writeString(HKCU, "k", "v", "old");
    ASSERT_TRUE(hive.flush());
  }
  const std::string before = test::readFile(file);

  RegistryHive hive(file);
  // The 4096-byte value makes the file larger than the 1024-byte limit set below, so the save
  // fails partway through.
  hive.writeString(HKCU, "k", "v", std::string(4096, 'n'));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // While the limit is in force, SIGXFSZ is ignored, so going over the limit makes the write fail
  // with an error instead of ending the test process.
  auto *previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool flushed = hive.flush();
  // The limit and the signal handling are restored before any expectation is checked, so a failed
  // check cannot leave them in place for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(flushed);
  EXPECT_FALSE(hive.flushError().empty());
  EXPECT_EQ(test::readFile(file), before);
  // Only the registry file may remain in the folder, with no temporary left from the failed save.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1u);
  // Once writing works again the change is saved.
  EXPECT_TRUE(hive.flush());
  EXPECT_EQ(RegistryHive(file).readString(HKCU, "k", "v"), std::string(4096, 'n'));
}

TEST(RegistryHive, FolderThatCannotBeCreatedFailsTheFlush) {
  TempDir dir;
  test::writeFile(dir.path() / "plainfile", "x");
  // The parent path runs through a plain file, so the folder cannot be created. The flush fails
  // and the plain file is left unchanged.
  RegistryHive hive(dir.path() / "plainfile" / "registry.reg");
  hive.writeInt(HKCU, "k", "v", 1);
  EXPECT_FALSE(hive.flush());
  EXPECT_EQ(test::readFile(dir.path() / "plainfile"), "x");
}

TEST(RegistryHive, DefaultPathFollowsKelvoRegistryThenXdgConfig) {
  EXPECT_EQ(RegistryHive::defaultPath(Environment({{"KELVO_REGISTRY", "/tmp/x.reg"},
                                                   {"XDG_CONFIG_HOME", "/c"}})),
            "/tmp/x.reg");
  // KELVO_REGISTRY wins when it is set and non-empty. An empty value falls back to the config home
  // plus "kelvo/registry.reg", and the config home in turn falls back to HOME plus ".config".
  EXPECT_EQ(RegistryHive::defaultPath(Environment({{"KELVO_REGISTRY", ""}, {"XDG_CONFIG_HOME", "/c"}})),
            "/c/kelvo/registry.reg");
  EXPECT_EQ(RegistryHive::defaultPath(Environment(Environment::Variables{{"HOME", "/home/u"}})),
            "/home/u/.config/kelvo/registry.reg");
}

TEST(RegistryHive, OpenDefaultSeedsSystemFoldersWithoutOverwriting) {
  TempDir dir;
  const std::string file = dir.file("registry.reg");
  {
    RegistryHive hive(file);
    hive.writeString(HKCU, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                     "Desktop", "/mine");
  }
  // KELVO_REGISTRY points at the prepared file, so openDefault loads it. The relative
  // XDG_CONFIG_HOME is ignored, so AppData comes from HOME.
  const Environment env({{"KELVO_REGISTRY", file},
                         {"HOME", "/home/u"},
                         {"XDG_DATA_HOME", "/data"},
                         {"XDG_CONFIG_HOME", "relative/ignored"}});
  auto hive = RegistryHive::openDefault(env);
  EXPECT_EQ(hive->file(), file);
  const char *folders = "\\Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  // Seeding fills only missing values: the Desktop written earlier stays, while the other shell
  // folders come from the environment.
  EXPECT_EQ(hive->readString(HKCU, folders, "Desktop"), "/mine");
  EXPECT_EQ(hive->readString(HKCU, folders, "Start Menu"), "/data/applications");
  EXPECT_EQ(hive->readString(HKCU, folders, "Programs"), "/data/applications");
  EXPECT_EQ(hive->readString(HKCU, folders, "Personal"), "/home/u/Documents");
  EXPECT_EQ(hive->readString(HKCU, folders, "AppData"), "/home/u/.config");
  EXPECT_EQ(hive->readString(HKLM, "\\Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"),
            "/data");
  // No variable set here supplies SystemRoot, and it is seeded as "/usr".
  EXPECT_EQ(hive->readString(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion", "SystemRoot"),
            "/usr");
}

} // namespace
} // namespace kelvo
