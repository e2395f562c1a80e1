/*
 * Runs kelvo-cli scramble and unscramble and checks exit codes and standard output, first from a
 * table of cases and then through round trips of UTF-8 text. Hex results come out in upper case,
 * and unscramble accepts lower-case hex. Usage errors exit 2 with nothing on standard output.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using kelvo::test::builtProgram;
using kelvo::test::runProgram;

// One table row: the arguments, the expected exit code and the exact standard output, newline
// included.
struct CliCase {
  const char *name;
  std::vector<std::string> args;
  int exitCode;
  std::string out;
};

TEST(ScrambleCommands, Table) {
  // The hex-in case gives the same output as the text case, so its hex is the text's bytes. The
  // scrambled form is four bytes longer than its input: six bytes give 20 hex digits, and an empty
  // text gives 8.
  const CliCase cases[] = {
      {"text", {"scramble", "--key", "ANNLEE", "secret"}, 0, "F7DBFB617AD5C024F15C\n"},
      {"hex in", {"scramble", "--key", "ANNLEE", "--hex-in", "736563726574"}, 0,
       "F7DBFB617AD5C024F15C\n"},
      {"empty text", {"scramble", "--key", "ANNLEE", ""}, 0, "F7535372\n"},
      {"unscramble", {"unscramble", "--key", "ANNLEE", "f7570f8f0b08628f5a94"}, 0, "secret\n"},
      {"hex out", {"unscramble", "--key", "ANNLEE", "--hex-out", "F75326D3B1A722225394"}, 0,
       "736563726574\n"},
      {"empty result", {"unscramble", "--key", "ANNLEE", "--hex-out", "F753"}, 0, "\n"},
      {"missing key", {"scramble", "secret"}, 2, ""},
      {"short key", {"scramble", "--key", "AB", "secret"}, 2, ""},
      {"odd hex in", {"scramble", "--key", "ANNLEE", "--hex-in", "ABC"}, 2, ""},
      {"two values", {"unscramble", "--key", "ANNLEE", "AA", "BB"}, 2, ""},
  };
  for (const auto &c : cases) {
    const auto r = runProgram(builtProgram("kelvo-cli"), c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

TEST(ScrambleCommands, TextsOutsideWindows1252RoundTrip) {
  const std::string texts[] = {"\xC5\x81ukasz", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "\xD8\xB9\xD9\x84\xD9\x8A"};
  for (const auto &text : texts) {
    const auto s = runProgram(builtProgram("kelvo-cli"), {"scramble", "--key", "\xCE\x91\xCE\xB2\xCE\xB3", text});
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const auto u = runProgram(builtProgram("kelvo-cli"),
                              {"unscramble", "--key", "\xCE\x91\xCE\xB2\xCE\xB3", s.out.substr(0, s.out.size() - 1)});
    EXPECT_EQ(u.out, text + "\n");
  }
}

TEST(ScrambleCommands, Windows1252TextRoundTrip) {
  // "Grüße" arrives as UTF-8, is scrambled as Windows-1252 bytes and comes back.
  const auto s = runProgram(builtProgram("kelvo-cli"), {"scramble", "--key", "ANNLEE", "Gr\xc3\xbc\xc3\x9f" "e"});
  ASSERT_EQ(s.exitCode, 0);
  // Five Windows-1252 bytes plus the four that scrambling adds, at two hex digits each, plus a
  // newline: 2 * 9 + 1 = 19 characters.
  ASSERT_EQ(s.out.size(), 2 * (5 + 4) + 1);
  const auto u = runProgram(builtProgram("kelvo-cli"),
                            {"unscramble", "--key", "ANNLEE", "--hex-out", s.out.substr(0, s.out.size() - 1)});
  // --hex-out shows one byte per letter, five in all.
  EXPECT_EQ(u.out, "4772FCDF65\n");
}

} // namespace
