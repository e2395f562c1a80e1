// Damaged registry files: the hive loads what it can read, keeps a copy of
// the damaged file beside it, and writes a clean file at the next flush.

#include <gtest/gtest.h>

#include "core/platform/RegFileReader.h"
#include "core/platform/RegistryHive.h"
#include "support/TestSupport.h"

namespace kelvo {
namespace {

constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;

// A .reg text and what reading it must give: whether it counts as damaged, the values that must
// still load, and the keys that must be left out.
struct DamageCase {
  const char *name;
  std::string text;
  bool damaged;
  // Values that must have been loaded, as "key|name|int" (all in HKCU).
  std::vector<std::tuple<const char *, const char *, std::int32_t>> loaded;
  // Keys that must not exist.
  std::vector<const char *> absentKeys;
};

std::vector<DamageCase> damageCases() {
  // Most cases append their damage to this text, so each can check that the good key written
  // before the damage still loads.
  const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\good]\r\n\"a\"=dword:00000001\r\n";
  // A value cut off mid-number is not damage and reads as 0. A dword of nine hex digits is
  // refused. A text without the REGEDIT4 first line counts as damaged. Deletion lines remove a key
  // or a value without any damage.
  return {
      {"clean", head, false, {{"good", "a", 1}}, {}},
      {"clean with LF only and comments",
       "REGEDIT4\n; note\n[HKEY_CURRENT_USER\\good]\n\"a\"=dword:1\n", false, {{"good", "a", 1}}, {}},
      {"truncated section header",
       head + "[HKEY_CURRENT_USER\\cut\r\n\"b\"=dword:00000002\r\n[HKEY_CURRENT_USER\\after]\r\n"
              "\"c\"=dword:00000003\r\n",
       true, {{"good", "a", 1}, {"after", "c", 3}}, {"cut"}},
      {"truncated in the middle of a value", head + "\"b\"=dword:000", false, {{"good", "a", 1}, {"good", "b", 0}}, {}},
      {"truncated string value", head + "\"s\"=\"no end", true, {{"good", "a", 1}}, {}},
      {"bad dword",
       head + "\"b\"=dword:xyz\r\n\"c\"=dword:123456789\r\n\"d\"=dword:00000004\r\n", true,
       {{"good", "a", 1}, {"good", "d", 4}}, {}},
      {"stray lines", head + "hello\r\n=\r\n\"b\"\r\n\"c\"=dword:00000003\r\n", true,
       {{"good", "a", 1}, {"good", "c", 3}}, {}},
      {"unknown root and bad path",
       head + "[HKEY_NOWHERE\\x]\r\n\"b\"=dword:2\r\n[HKEY_CURRENT_USER\\a\\\\b]\r\n\"c\"=dword:3\r\n",
       true, {{"good", "a", 1}}, {"x", "a"}},
      {"missing first line", "[HKEY_CURRENT_USER\\good]\r\n\"a\"=dword:00000001\r\n", true,
       {{"good", "a", 1}}, {}},
      {"binary garbage",
       head + std::string("\x00\xff\x01[\x80\"\x00\"=\r\n\x1b\x02", 14) +
           "\r\n[HKEY_CURRENT_USER\\more]\r\n\"m\"=dword:00000009\r\n",
       true, {{"good", "a", 1}, {"more", "m", 9}}, {}},
      {"unsupported hex value", head + "\"h\"=hex:01,02\r\n", true, {{"good", "a", 1}}, {}},
      {"deletions", head + "[-HKEY_CURRENT_USER\\good]\r\n[HKEY_CURRENT_USER\\other]\r\n\"x\"=dword:1\r\n\"x\"=-\r\n",
       false, {}, {"good"}},
  };
}

TEST(RegFileReader, LoadsWhatItCanRead) {
  for (const DamageCase &c : damageCases()) {
    SCOPED_TRACE(c.name);
    // readRegFile fills four root nodes, and every check below looks in index 0 as the
    // current-user root.
    RegistryNode roots[4];
    const RegFileReadResult result = readRegFile(c.text, roots);
    EXPECT_EQ(result.damaged(), c.damaged) << result.error;
    // In every case the damaged flag and a non-empty error must agree.
    EXPECT_EQ(result.damaged(), !result.error.empty());
    for (const auto &[key, name, value] : c.loaded) {
      const RegistryNode *node = roots[0].child(key);
      ASSERT_NE(node, nullptr) << key;
      const RegistryValue *v = node->findValue(name);
      ASSERT_NE(v, nullptr) << name;
      EXPECT_EQ(v->number, value) << name;
    }
    for (const char *key : c.absentKeys)
      EXPECT_EQ(roots[0].child(key), nullptr) << key;
  }
}

TEST(RegistryHive, DamagedFileKeepsACopyAndIsRewrittenClean) {
  for (const DamageCase &c : damageCases()) {
    if (!c.damaged)
      continue;
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir.path() / "registry.reg";
    test::writeFile(file, c.text);
    {
      // No value is written in this scope, yet the second load below finds the file undamaged. So
      // ending a hive that loaded damage rewrites the file cleanly.
      RegistryHive hive(file);
      EXPECT_TRUE(hive.wasDamaged());
      EXPECT_FALSE(hive.loadError().empty());
      ASSERT_FALSE(hive.damagedCopy().empty());
      EXPECT_EQ(hive.damagedCopy().parent_path(), dir.path());
      // The copy sits in the same folder, its name starts with the file name plus ".damaged-", and
      // its bytes are exactly the damaged text.
      EXPECT_EQ(hive.damagedCopy().filename().string().rfind("registry.reg.damaged-", 0), 0u);
      EXPECT_EQ(test::readFile(hive.damagedCopy()), c.text);
      for (const auto &[key, name, value] : c.loaded)
        EXPECT_EQ(hive.readInt(HKCU, key, name), value);
    }
    RegistryHive again(file);
    EXPECT_FALSE(again.wasDamaged()) << again.loadError();
    for (const auto &[key, name, value] : c.loaded)
      EXPECT_EQ(again.readInt(HKCU, key, name), value);
  }
}

// The copy names must differ even when two damaged loads fall within the same second, so the first
// copy is never overwritten.
TEST(RegistryHive, TwoDamagedLoadsInOneSecondKeepTwoCopies) {
  test::TempDir dir;
  const auto file = dir.path() / "registry.reg";
  test::writeFile(file, "garbage");
  std::filesystem::path first;
  {
    RegistryHive hive(file);
    first = hive.damagedCopy();
  }
  test::writeFile(file, "more garbage");
  RegistryHive hive(file);
  EXPECT_NE(hive.damagedCopy(), first);
  EXPECT_EQ(test::readFile(first), "garbage");
  EXPECT_EQ(test::readFile(hive.damagedCopy()), "more garbage");
}

TEST(RegistryHive, FileThatCannotBeReadIsNeverReplaced) {
  test::TempDir dir;
  // A folder where the file should be: it cannot be read as a file.
  const auto file = dir.path() / "registry.reg";
  // The path exists but cannot be read as a file. The load error this gives makes the hive refuse
  // to flush rather than put a new file in the folder's place.
  std::filesystem::create_directory(file);
  RegistryHive hive(file);
  EXPECT_FALSE(hive.loadError().empty());
  hive.writeInt(HKCU, "k", "v", 1);
  EXPECT_FALSE(hive.flush());
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

} // namespace
} // namespace kelvo
