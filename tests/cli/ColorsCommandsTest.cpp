// kelvo-cli colors: colour files from the scheme stored in a temporary
// registry file (KELVO_REGISTRY), and colour files read over it.

#include "core/platform/RegistryHive.h"
#include "core/settings/ColourFile.h"
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using kelvo::test::builtProgram;
using kelvo::test::readFile;
using kelvo::test::runProgram;
using kelvo::test::TempDir;
using kelvo::test::writeFile;

// Expected output of --write when the registry holds no scheme: ten lines, color1 to colorA, each
// ending in CRLF and compared byte for byte.
const char *const kDefaultLines =
    "color1=16753669\r\ncolor2=6480840\r\ncolor3=8442111\r\ncolor4=13955581\r\n"
    "color5=16777215\r\ncolor6=12632256\r\ncolor7=13955581\r\ncolor8=13553358\r\n"
    "color9=12632256\r\ncolorA=13553358\r\n";

// Each test gets its own temporary folder, and the program is pointed at a registry file there
// through KELVO_REGISTRY.
class ColorsCommands : public ::testing::Test {
protected:
  kelvo::test::RunResult run(const std::vector<std::string> &args) {
    return runProgram(builtProgram("kelvo-cli"), args, {"KELVO_REGISTRY=" + registry()});
  }
  std::string registry() const { return dir.file("registry.reg"); }
  // Stores the scheme through the same SettingsStore calls the program reads with, before the
  // program runs.
  void storeScheme(const kelvo::ColourScheme &scheme) {
    kelvo::RegistryHive hive(registry());
    kelvo::SettingsStore(hive, "Velvora Vivazova Card").SaveScheme(scheme);
  }
  TempDir dir;
};

TEST_F(ColorsCommands, WriteWithNothingStoredGivesTheDefaultsByteForByte) {
  const auto r = run({"colors", "--write", dir.file("out.col")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readFile(dir.file("out.col")), kDefaultLines);
  // A --write run that only reads settings must not create the registry file.
  EXPECT_FALSE(std::filesystem::exists(registry())); // reading created nothing
}

TEST_F(ColorsCommands, WriteUsesTheStoredScheme) {
  kelvo::ColourScheme scheme = kelvo::DefaultColours();
  scheme[kelvo::kStatusStripColour] = 0x00112233;
  storeScheme(scheme);
  ASSERT_EQ(run({"colors", "--write", dir.file("out.col")}).exitCode, 0);
  // The expected bytes come from writeColourFile, so this test checks that the stored scheme is
  // used, not the file format.
  EXPECT_EQ(readFile(dir.file("out.col")), kelvo::writeColourFile(scheme));
}

TEST_F(ColorsCommands, ReadPrintsTheFileLoadedOverTheStoredSchemeWithoutStoringIt) {
  kelvo::ColourScheme stored = kelvo::DefaultColours();
  stored[kelvo::kWindowColour] = 42;
  storeScheme(stored);
  const std::string before = readFile(registry());
  struct Case {
    const char *name;
    std::string file;
    std::string expected;
  };
  // --read prints all ten colours with LF endings: values from the file replace the stored ones,
  // and the rest stay as stored or default. In the first case color1 keeps the stored 42 and
  // color3 becomes 255. In the second, color5=abc is ignored and keeps its default, while color1=7
  // on the next line still applies.
  const Case cases[] = {
      {"only color3", "color3=255\r\n",
       "color1=42\ncolor2=6480840\ncolor3=255\ncolor4=13955581\ncolor5=16777215\n"
       "color6=12632256\ncolor7=13955581\ncolor8=13553358\ncolor9=12632256\ncolorA=13553358\n"},
      {"color5=abc", "color5=abc\r\ncolor1=7\r\n",
       "color1=7\ncolor2=6480840\ncolor3=8442111\ncolor4=13955581\ncolor5=16777215\n"
       "color6=12632256\ncolor7=13955581\ncolor8=13553358\ncolor9=12632256\ncolorA=13553358\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir.file("in.col"), c.file);
    const auto r = run({"colors", "--read", dir.file("in.col")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
  }
  // Reading leaves the registry bytes unchanged after both runs, so the loaded file is never
  // stored.
  EXPECT_EQ(readFile(registry()), before);
}

TEST_F(ColorsCommands, BadUsageAndFailures) {
  struct Case {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
  };
  // Usage errors exit with 2, and failures to read or write a file exit with 1.
  const Case cases[] = {
      {"no option", {"colors"}, 2},
      {"both options", {"colors", "--write", dir.file("a"), "--read", dir.file("b")}, 2},
      {"missing file name", {"colors", "--read"}, 2},
      {"extra argument", {"colors", "--write", dir.file("a"), "x"}, 2},
      {"unknown option", {"colors", "--list"}, 2},
      {"missing file", {"colors", "--read", dir.file("none.col")}, 1},
      {"folder cannot be written", {"colors", "--write", dir.file("in.col/x.col")}, 1},
  };
  // in.col exists as a plain file, so in.col/x.col has no folder to be written into.
  writeFile(dir.file("in.col"), "color1=1\r\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // No case prints to standard output, and every error message starts with the program's prefix.
    EXPECT_TRUE(r.out.empty());
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(r.err.rfind("kelvo-cli: ", 0), 0u) << r.err;
  }
}

} // namespace
