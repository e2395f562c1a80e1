// The unified diff that shows a settings file change before it is made.

#include <gtest/gtest.h>

#include "core/mail/MailProgramSetup.h"

namespace kelvo {
namespace {

TEST(MailChangeDiff, Hunks) {
  struct Case {
    const char *name;
    std::optional<std::string> before, after;
    std::string diff;  // without the two header lines
  };
  const Case cases[] = {
      {"a new file", std::nullopt, "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"a removed file", "a\n", std::nullopt, "@@ -1 +0,0 @@\n-a\n"},
      {"no change", "a\nb\n", "a\nb\n", ""},
      {"a line without its line end differs from one with it", "a\nb", "a\nb\n",
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"changes far apart make two hunks with three lines of context",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "1\nX\n3\n4\n5\n6\n7\n8\n9\n10\n11\nY\n",
       "@@ -1,5 +1,5 @@\n 1\n-2\n+X\n 3\n 4\n 5\n@@ -9,4 +9,4 @@\n 9\n 10\n 11\n-12\n+Y\n"},
      {"changes close together make one hunk", "1\n2\n3\n4\n5\n6\n7\n", "1\nX\n3\n4\n5\n6\nY\n",
       "@@ -1,7 +1,7 @@\n 1\n-2\n+X\n 3\n 4\n 5\n 6\n-7\n+Y\n"},
      {"an insertion between kept lines", "a\nb\nc\n", "a\nb\nnew\nc\n",
       "@@ -1,3 +1,4 @@\n a\n b\n+new\n c\n"},
      {"moved lines show as removed and added, the rest kept", "a\nb\nc\nd\n", "b\nc\na\nd\n",
       "@@ -1,4 +1,4 @@\n-a\n b\n c\n+a\n d\n"},
  };
  for (const auto &c : cases) {
    const std::string head = std::string("--- ") + (c.before ? "a/f" : "/dev/null") + "\n+++ " +
                             (c.after ? "b/f" : "/dev/null") + "\n";
    EXPECT_EQ(mailChangeDiff({"/f", c.before, c.after}), head + c.diff) << c.name;
  }
}

} // namespace
} // namespace kelvo
