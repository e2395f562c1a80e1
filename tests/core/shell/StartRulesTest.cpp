/*
 * Tests start-up rules of the shell: where the main window goes on a screen of a given size, when
 * the low-resources warning shows and how its text begins, and how the title text is built from
 * file, user and mode. A second block checks, for each step and page, which navigation-bar buttons
 * are enabled, which caption rows they show, and how the bar is laid out.
 */
#include "core/shell/LowResources.h"
#include "core/shell/TitleRule.h"
#include "core/shell/WindowPlacement.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(WindowPlacement, Screens) {
  struct Case {
    int w, h;
    WindowRect expected;
  } cases[] = {
      {800, 600, {-8, 0, 816, 600}},
      {1024, 768, {104, 84, 816, 600}},
      {640, 480, {0, 0, 640, 480}},
      {1920, 500, {552, 0, 816, 500}},
      {801, 601, {-7, 0, 816, 600}},
  };
  // The window is 816 by 600 and is centred. On 1024x768 that gives (1024-816)/2 = 104 and
  // (768-600)/2 = 84. On 801x601 the left edge is -7.5, kept as -7. A 500-pixel-high screen gives
  // the full height at top 0, and 640x480 gives exactly the screen.
  for (const auto &c : cases)
    EXPECT_EQ(PlaceMainWindow(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(LowResources, OnlyTheLegacyPlatformWarns) {
  // Builds a probe with a fixed free-percentage figure. Only with the legacy flag set does a
  // figure of 10 or less warn; 11 does not.
  auto probe = [](bool legacy, std::optional<int> figure) {
    LowResourcesProbe p;
    p.legacyConsumerPlatform = legacy;
    p.freePercent = [figure] { return figure; };
    return p;
  };
  EXPECT_FALSE(LowResourcesWarningNeeded(probe(false, 3)));
  EXPECT_TRUE(LowResourcesWarningNeeded(probe(true, 10)));
  EXPECT_FALSE(LowResourcesWarningNeeded(probe(true, 11)));
  // A figure that cannot be had counts as 100: no warning.
  EXPECT_FALSE(LowResourcesWarningNeeded(probe(true, std::nullopt)));
  // A default-built probe reports 100 percent.
  EXPECT_EQ(FreeResourcesPercent(LowResourcesProbe{}), 100);
  const std::string text = LowResourcesMessage(10);
  // rfind with position 0 tests that the message starts with this text; its line breaks are
  // written "\n\r" in that order.
  EXPECT_EQ(text.rfind("Low System Resources (only 10% free)\n\rNinety percent", 0), 0u);
  EXPECT_NE(text.find("\n\rYOU HAVE BEEN WARNED!"), std::string::npos);
}

TEST(TitleRule, Cases) {
  TLang lang;
  lang.LoadBuiltInTable();
  // Row 0 of the built-in table is the product name, which makes up the whole title when there is
  // neither file nor user.
  const std::string product = lang.GetText(0);
  struct Case {
    TitleState state;
    std::string expected;
  } cases[] = {
      {{false, "", ""}, product},
      {{false, "/home/j/cards/mycard.kc", "JSmith"}, product + " - File mycard - Account JSmith"},
      {{true, "/x/ad1.ad", ""}, lang.GetText(3000) + " - File ad1"},
      {{false, "   ", "  "}, product},                     // blank file name, blank user
      {{false, "", " ann lee "}, product + " - Account  ann lee "}, // the user name as typed
  };
  // The file part drops folder and extension. When the state's first flag is set, row 3000
  // replaces the product name. A blank file or user counts as absent, but a non-blank user name is
  // kept with its spaces.
  for (const auto &c : cases)
    EXPECT_EQ(BuildTitle(lang, c.state), c.expected);
}

} // namespace
} // namespace kelvo

#include "core/shell/NavigationBar.h"

namespace kelvo {
namespace {

// Captions are text-table row numbers. Step 13 changes the third caption to row 390. At step 14
// the last two buttons show row 391 and are disabled. On page 2 the last button is always off.
TEST(NavigationBar, ButtonStates) {
  struct Case {
    int step, page;
    std::array<bool, 4> enabled;
    std::array<int, 4> caption;
  } cases[] = {
      {1, 1, {false, false, true, true}, {130, 131, 132, 133}},  // My Name
      {5, 1, {true, true, true, true}, {130, 131, 132, 133}},
      {10, 2, {true, true, true, false}, {130, 131, 132, 133}},
      {13, 2, {true, true, true, false}, {130, 131, 390, 133}},
      {14, 2, {true, true, false, false}, {130, 131, 391, 391}}, // all done
      {1, 2, {true, false, true, false}, {130, 131, 132, 133}},  // Home always on the deployment page
  };
  for (const auto &c : cases) {
    const NavBarState s = NavigationBarState(c.step, c.page);
    EXPECT_EQ(s.enabled, c.enabled) << c.step << "/" << c.page;
    EXPECT_EQ(s.caption, c.caption) << c.step << "/" << c.page;
  }
}

TEST(NavigationBar, Layout) {
  // Buttons are 106 wide and 116 apart, so the gap between them is 10. On a wide bar the row of
  // four buttons plus 30 pixels is centred: (800 - 454) / 2 = 173.
  const NavBarLayout narrow = LayoutNavigationBar(200, 40, 16);
  EXPECT_EQ(narrow.left[0], 7);
  EXPECT_EQ(narrow.buttonWidth, 106);
  EXPECT_EQ(narrow.buttonHeight, 23);
  EXPECT_EQ(narrow.left[1], 7 + 116);
  EXPECT_EQ(narrow.top, 9);
  const NavBarLayout wide = LayoutNavigationBar(800, 40, 10);
  EXPECT_EQ(wide.buttonHeight, 21); // never below the arrow's 14 + 7
  EXPECT_EQ(wide.left[0], (800 - (4 * 106 + 30)) / 2);
}

} // namespace
} // namespace kelvo
