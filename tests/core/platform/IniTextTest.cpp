// The "[Section]" / "Key=Value" reader of desktop settings files.

#include <gtest/gtest.h>

#include "core/platform/IniText.h"

namespace kelvo {
namespace {

TEST(IniText, ReadsSectionsAndEntries) {
  struct Case {
    const char *name;
    std::string text;
    bool escapes;
    std::vector<IniSection> expected;
  };
  // With escapes on, "\s", "\t", "\\" and "\n" are decoded, and an unknown escape such as "\q" is
  // kept as written. Entries before any header land in a section named "". A repeated header
  // merges into the first section of that name, so sections keep the order in which they first
  // appear.
  const std::vector<Case> cases = {
      {"sections, comments, spaces, CR LF",
       "# c\r\n; c\n[General]\nStartWithLastProfile = 1\r\n\n[Profile0]\nName=default\nPath=ab.c\n",
       false,
       {{"General", {{"StartWithLastProfile", "1"}}}, {"Profile0", {{"Name", "default"}, {"Path", "ab.c"}}}}},
      {"entries before a header, a section named twice, no final line end",
       "a=1\n[S]\nb=2\n[T]\n[S]\nc=3", false,
       {{"", {{"a", "1"}}}, {"S", {{"b", "2"}, {"c", "3"}}}, {"T", {}}}},
      {"desktop escapes with escapes on", "[S]\nv=\\sa\\tb\\\\c\\n\\q\n", true,
       {{"S", {{"v", " a\tb\\c\n\\q"}}}}},
      {"escapes kept as written with escapes off", "[S]\nv=a\\sb\n", false, {{"S", {{"v", "a\\sb"}}}}},
      {"KDE group names and value with =", "[Identity #0]\nEmail Address=a@b.c\nx=y=z\n", true,
       {{"Identity #0", {{"Email Address", "a@b.c"}, {"x", "y=z"}}}}},
  };
  for (const auto &c : cases) {
    std::string error;
    const auto got = parseIniText(c.text, c.escapes, &error);
    ASSERT_TRUE(got) << c.name << ": " << error;
    // Sections are compared by index, so a section out of order fails even when its name and
    // entries match.
    ASSERT_EQ(got->size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got->size(); ++i) {
      EXPECT_EQ((*got)[i].name, c.expected[i].name) << c.name;
      EXPECT_EQ((*got)[i].entries, c.expected[i].entries) << c.name;
    }
  }
}

TEST(IniText, RefusesWhatItDoesNotUnderstand) {
  struct Case {
    const char *name;
    std::string text;
    const char *error;
  };
  // Syntax faults name the one-based line they occur on. A NUL byte anywhere, or a text one byte
  // above kMaxIniTextSize, is refused as a whole with no line number, and the size message states
  // the limit as 1048576 bytes.
  const Case cases[] = {
      {"a line without =", "[S]\na=1\njunk\n", "line 3: neither a section nor Key=Value"},
      {"an empty key", "[S]\n=1\n", "line 2: neither a section nor Key=Value"},
      {"an unclosed header", "[S\n", "line 1: unclosed section header"},
      {"a lone [", "[", "line 1: unclosed section header"},
      {"a NUL byte", std::string("[S]\na=\0\n", 7), "contains a NUL byte"},
      {"too large", std::string(kMaxIniTextSize + 1, '#'), "larger than 1048576 bytes"},
  };
  for (const auto &c : cases) {
    std::string error;
    EXPECT_FALSE(parseIniText(c.text, true, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

} // namespace
} // namespace kelvo
