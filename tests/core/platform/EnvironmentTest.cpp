// Folders from the environment, with the XDG fall-backs.

#include <gtest/gtest.h>

#include "core/platform/Environment.h"

namespace kelvo {
namespace {

TEST(Environment, FoldersFromVariablesAndFallbacks) {
  struct Case {
    const char *name;
    Environment::Variables vars;
    std::string config, data, desktop, documents, applications;
  };
  // Relative or empty XDG values count as unset, and a trailing slash on HOME is dropped. With no
  // HOME at all, every folder hangs off the root, as in "/.config".
  const Case cases[] = {
      {"only home", {{"HOME", "/home/u"}}, "/home/u/.config", "/home/u/.local/share",
       "/home/u/Desktop", "/home/u/Documents", "/home/u/.local/share/applications"},
      {"xdg set",
       {{"HOME", "/home/u"},
        {"XDG_CONFIG_HOME", "/c"},
        {"XDG_DATA_HOME", "/d"},
        {"XDG_DESKTOP_DIR", "/desk"},
        {"XDG_DOCUMENTS_DIR", "/docs"}},
       "/c", "/d", "/desk", "/docs", "/d/applications"},
      {"relative and empty ignored",
       {{"HOME", "/home/u/"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_DATA_HOME", ""}},
       "/home/u/.config", "/home/u/.local/share", "/home/u/Desktop", "/home/u/Documents",
       "/home/u/.local/share/applications"},
      {"no home", {}, "/.config", "/.local/share", "/Desktop", "/Documents",
       "/.local/share/applications"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Environment env(c.vars);
    EXPECT_EQ(env.configHome(), c.config);
    EXPECT_EQ(env.dataHome(), c.data);
    EXPECT_EQ(env.desktopFolder(), c.desktop);
    EXPECT_EQ(env.documentsFolder(), c.documents);
    EXPECT_EQ(env.applicationsFolder(), c.applications);
    // The Windows-style folders are aliases. Program files is the data home, the start menu is the
    // applications folder, and app data is the config home.
    EXPECT_EQ(env.programFilesFolder(), c.data);
    EXPECT_EQ(env.startMenuFolder(), c.applications);
    EXPECT_EQ(env.appDataFolder(), c.config);
  }
}

// fromProcess reads the live process environment, so a value set with setenv just before is seen.
// An "=" inside the value is kept whole, and an unset name gives nullopt rather than an empty
// string.
TEST(Environment, FromProcessSeesTheRealEnvironment) {
  ::setenv("KELVO_ENV_TEST", "a=b", 1);
  const Environment env = Environment::fromProcess();
  EXPECT_EQ(env.variable("KELVO_ENV_TEST"), "a=b");
  EXPECT_EQ(env.variable("KELVO_ENV_TEST_UNSET"), std::nullopt);
}

} // namespace
} // namespace kelvo
