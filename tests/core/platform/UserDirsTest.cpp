// The desktop's user-dirs.dirs file and its use by Environment::fromProcess.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/platform/Environment.h"
#include "core/platform/UserDirs.h"
#include "support/TestSupport.h"

namespace kelvo {
namespace {

// Each case parses a whole file against a home of "/home/u/". The trailing slash is not doubled,
// so "$HOME/Schreibtisch" becomes "/home/u/Schreibtisch" and a bare "$HOME" becomes "/home/u".
// Comment lines are skipped, and a CR before the newline is dropped.
TEST(UserDirs, ReadsTheLinesTheDesktopWrites) {
  struct Case {
    const char *name;
    std::string text;
    std::map<std::string, std::string> expected;
  };
  // The refused values are a relative path, $HOME not followed by a slash, an unquoted value, an
  // unclosed quote, a name with a blank, an empty name, a stray inner quote and an escaped closing
  // quote, and none of them gives an entry. The oversized case holds only newlines, so the size
  // limit is checked before any line is read.
  const Case cases[] = {
      {"usual file",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\r\n"
       "XDG_DOCUMENTS_DIR=\"/data/docs\"\n",
       {{"XDG_DESKTOP_DIR", "/home/u/Schreibtisch"}, {"XDG_DOCUMENTS_DIR", "/data/docs"}}},
      {"home itself and escapes", "XDG_DESKTOP_DIR=\"$HOME\"\nXDG_MUSIC_DIR=\"$HOME/My \\\"M\\\"\"\n",
       {{"XDG_DESKTOP_DIR", "/home/u"}, {"XDG_MUSIC_DIR", "/home/u/My \"M\""}}},
      {"refused values",
       "XDG_A_DIR=\"relative\"\nXDG_B_DIR=\"$HOMEx\"\nXDG_C_DIR=unquoted\nXDG_D_DIR=\"open\n"
       "BAD NAME=\"/x\"\n=\"/x\"\nXDG_E_DIR=\"a\"b\"\nXDG_F_DIR=\"/ok\\\"\n",
       {}},
      {"the last line of a name counts",
       "XDG_DESKTOP_DIR=\"/one\"\nXDG_DESKTOP_DIR=\"/two\"\n", {{"XDG_DESKTOP_DIR", "/two"}}},
      {"too large", std::string(kMaxUserDirsFileSize + 1, '\n'), {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseUserDirs(c.text, "/home/u/"), c.expected);
  }
}

// The file is found through $XDG_CONFIG_HOME, and a folder variable already set in the environment
// wins over the file. Documents stay at /mine, while the unset desktop folder takes the file's
// line with $HOME expanded.
TEST(UserDirs, FromProcessTakesFoldersTheEnvironmentDoesNotSet) {
  // Restores the variables this test changes.
  struct SavedVariable {
    const char *name;
    std::optional<std::string> value;
    // Records the value, or its absence, at construction. The destructor puts it back or unsets
    // it, so the environment is restored whatever the expectations report.
    explicit SavedVariable(const char *n) : name(n) {
      if (const char *v = std::getenv(n))
        value = v;
    }
    ~SavedVariable() {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  };
  // Declared first, these are destroyed last, after env and the temporary directory.
  const SavedVariable saved[] = {SavedVariable("XDG_CONFIG_HOME"), SavedVariable("HOME"),
                                 SavedVariable("XDG_DOCUMENTS_DIR"), SavedVariable("XDG_DESKTOP_DIR")};
  test::TempDir dir;
  test::writeFile(dir.path() / "user-dirs.dirs",
                  "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  ::setenv("HOME", "/home/t", 1);
  ::setenv("XDG_DOCUMENTS_DIR", "/mine", 1);
  ::unsetenv("XDG_DESKTOP_DIR");
  const Environment env = Environment::fromProcess();
  EXPECT_EQ(env.desktopFolder(), "/home/t/Bureau");
  EXPECT_EQ(env.documentsFolder(), "/mine");
}

} // namespace
} // namespace kelvo
