/*
 * Checks how start parameters split into a file to open, a template, a settings argument and an
 * uninstall flag, and which of them decides how the program starts. Option words match without
 * regard to case and take the next parameter. Open outranks Template, which outranks Settings. The
 * settings argument then splits into a numeric mode and a normalised user name, and together these
 * decide whether a page opens.
 */
#include "core/shell/CommandLine.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// One parse case: the parameters, the start intake expected from them, and the fields expected
// after parsing.
struct LineCase {
  std::vector<std::string> params;
  StartIntake intake;
  std::string open, templ, settings;
  bool uninstall;
};

TEST(CommandLine, OptionsAndPrecedence) {
  const LineCase cases[] = {
      {{}, StartIntake::None, "", "", "", false},
      {{"-open", "a.kc"}, StartIntake::Open, "a.kc", "", "", false},
      {{"-OPEN", "a.kc"}, StartIntake::Open, "a.kc", "", "", false},
      {{"-template", "t.kt", "-open", "c.kc"}, StartIntake::Open, "c.kc", "t.kt", "", false},
      {{"-settings", "39Xjsmith", "-template", "t.kt"}, StartIntake::Template, "", "t.kt", "39Xjsmith", false},
      {{"-settings", "40 ann"}, StartIntake::Settings, "", "", "40 ann", false},
      // A trailing option with nothing after it is ignored.
      {{"-open"}, StartIntake::None, "", "", "", false},
      {{"-Uninstall"}, StartIntake::None, "", "", "", true},
      // Unknown parameters change nothing.
      {{"--bogus", "x"}, StartIntake::None, "", "", "", false},
      // The argument is compared with the option words as well.
      {{"-open", "-template", "t.kt"}, StartIntake::Open, "-template", "t.kt", "", false},
  };
  for (const auto &c : cases) {
    const CommandLine line = ParseCommandLine(c.params);
    SCOPED_TRACE(c.params.empty() ? std::string("(none)") : c.params.front());
    EXPECT_EQ(ChooseStartIntake(line), c.intake);
    EXPECT_EQ(line.openFile, c.open);
    EXPECT_EQ(line.templateFile, c.templ);
    EXPECT_EQ(line.settings, c.settings);
    EXPECT_EQ(line.uninstall, c.uninstall);
  }
}

TEST(CommandLine, SettingsArgument) {
  struct Case {
    std::string arg;
    int mode;
    std::string user;
    bool opens;
  } cases[] = {
      {"39Xjsmith", 39, "JSMITH", true},
      {"40- ann lee ", 40, "ANNLEE", true},
      {"39Xjo", 39, "JO", false},   // too short a name opens nothing
      {"41Xjsmith", 41, "JSMITH", false},
      {"abXjsmith", 0, "JSMITH", false},
      {"39", 39, "", false},
      {"", 0, "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arg);
    // The leading digits give the mode, and a non-digit start gives 0. In every case the name is
    // the normalised text after the third character. Mode 41, like a two-letter name, opens no
    // page.
    const SettingsArgument a = ParseSettingsArgument(c.arg);
    EXPECT_EQ(a.mode, c.mode);
    EXPECT_EQ(a.userName, c.user);
    EXPECT_EQ(a.opensPage(), c.opens);
  }
}

} // namespace
} // namespace kelvo
