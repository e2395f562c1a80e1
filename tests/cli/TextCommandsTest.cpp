/*
 * Runs kelvo-cli text, expand and country and compares standard output with fixed expectations. It
 * then checks that malformed command lines exit 2, with nothing on standard output and exactly one
 * line on standard error.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelvo::test::builtProgram;
using kelvo::test::runProgram;

// Runs the built kelvo-cli with the given arguments.
kelvo::test::RunResult cli(const std::vector<std::string> &args) {
  return runProgram(builtProgram("kelvo-cli"), args);
}

TEST(TextCommands, PrintWhatTheTableHolds) {
  // Numbers with no text, even 99999999999, print an empty line and exit 0. In expand, unusable
  // tags become "...", and an unclosed "<#12" at the end still expands. <#-1> is the --user value
  // and <#-2> its upper-case form, both empty without --user, and --user may come before the text.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"text", "153"}, "Save\n"},
      {{"text", "5000"}, "\n"},
      {{"text", "99999999999"}, "\n"},
      {{"text", "630"}, "Repaint the card\n"},
      {{"expand", "<#2080>"}, "Deploy the card\n"},
      {{"expand", "<#abc> <#> <#10001> <#-3> [<#1700>]"}, "... ... ... ... []\n"},
      {{"expand", "x<#12"}, "xMail Stop\n"},
      {{"expand", "<#-1>/<#-2>", "--user", "jsmith"}, "jsmith/JSMITH\n"},
      {{"expand", "--user", "jos\xC3\xA9", "<#-2>"}, "JOS\xC3\x89\n"},
      {{"expand", "<#-1>|<#-2>"}, "|\n"},
      {{"expand", "caf\xC3\xA9 \xE2\x82\xAC"}, "caf\xC3\xA9 \xE2\x82\xAC\n"},
      // any script passes through exactly; only Windows-1252 letters change case
      {{"expand", "\xC5\x81ukasz \xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"}, "\xC5\x81ukasz \xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\n"},
      {{"expand", "<#-1>/<#-2>", "--user", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xC3\xA9"},
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xC3\xA9/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xC3\x89\n"},
      {{"country", "225"}, "United States\n"},
      {{"country", "241"}, "\n"},
      {{"country", "-1"}, "\n"},
      {{"country", "--code", "910"}, "225\n"},
      {{"country", "--code", "911"}, "-1\n"},
  };
  for (const auto &c : cases) {
    const auto r = cli(c.args);
    // Every case has at least two arguments, so args[1] is always in range.
    EXPECT_EQ(r.exitCode, 0) << c.args[0] << " " << c.args[1] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
  }
}

TEST(TextCommands, BadUsageExitsWithTwoAndOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"text"},
      {"text", "abc"},
      {"text", "1", "2"},
      {"text", "12x"},
      {"expand"},
      {"expand", "a", "b"},
      {"expand", "a", "--user"},
      {"country"},
      {"country", "x"},
      {"country", "1", "2"},
      {"country", "--code"},
      {"country", "--code", "910", "3"},
  };
  for (const auto &args : cases) {
    const auto r = cli(args);
    EXPECT_EQ(r.exitCode, 2) << args.size();
    EXPECT_TRUE(r.out.empty());
    ASSERT_FALSE(r.err.empty());
    // The first newline must be the last character, so the message is a single line ending in a
    // newline.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

} // namespace
