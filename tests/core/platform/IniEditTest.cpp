// Changing one value of a "[Section]" text in place.

#include <gtest/gtest.h>

#include "core/platform/IniEdit.h"
#include "core/platform/IniText.h"

namespace kelvo {
namespace {

TEST(IniEdit, SetsOneValueAndKeepsEveryOtherByte) {
  struct Case {
    const char *name;
    std::string text, section, key, value, expected;
  };
  // Only the value part of the line is rewritten: the blanks around "=" stay and the old value's
  // trailing blank goes. A new key is placed after the section's last entry line, so a comment
  // inside the section stays above it and the blank separator line stays below it.
  const Case cases[] = {
      {"replaced after the \"=\" and its blanks", "[A]\nk = old \nz=1\n", "A", "k", "new",
       "[A]\nk = new\nz=1\n"},
      {"the key of the named section only", "[B]\nk=b\n\n[A]\nk=a\n", "A", "k", "x",
       "[B]\nk=b\n\n[A]\nk=x\n"},
      {"a missing key goes after the section's last entry, before the blank line",
       "[A]\nx=1\n# note\ny=2\n\n[B]\nz=3\n", "A", "k", "v",
       "[A]\nx=1\n# note\ny=2\nk=v\n\n[B]\nz=3\n"},
      {"CR LF text gets CR LF lines", "[A]\r\nx=1\r\n", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
      {"an empty section", "[A]\n[B]\nx=1\n", "A", "k", "v", "[A]\nk=v\n[B]\nx=1\n"},
      {"a missing section is added at the end", "[A]\nx=1", "C", "k", "v", "[A]\nx=1\n\n[C]\nk=v\n"},
      {"the last line without a line end", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
      {"keys before the first section", "a=1\n[A]\nk=2\n", "", "b", "v", "a=1\nb=v\n[A]\nk=2\n"},
      {"an empty text", "", "A", "k", "v", "[A]\nk=v\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(setIniValue(c.text, c.section, c.key, c.value), c.expected) << c.name;
}

TEST(IniEdit, RemovesTheKeysLinesInTheSectionOnly) {
  struct Case {
    const char *name;
    std::string text, section, key, expected;
  };
  // A key's lines are matched with blanks around the name ignored, so " k = 3" is removed too.
  // Comment lines and longer keys that merely start with the name, such as "kk", are left alone.
  const Case cases[] = {
      {"every line of the key in the section, line ends and all", "[A]\r\nk=1\r\nx=2\r\n k = 3\r\n[B]\nk=4\n",
       "A", "k", "[A]\r\nx=2\r\n[B]\nk=4\n"},
      {"comments and other sections stay", "#k=0\n[B]\nk=1\n[A]\n;k=2\nkk=3\n", "A", "k",
       "#k=0\n[B]\nk=1\n[A]\n;k=2\nkk=3\n"},
      {"the last line without a line end", "[A]\nx=1\nk=2", "A", "k", "[A]\nx=1\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(removeIniValue(c.text, c.section, c.key), c.expected) << c.name;
}

TEST(IniEdit, EscapedValuesReadBackWhole) {
  const std::string values[] = {
      " blank at both ends ", "line\r\nbreaks\tand \\ backslash", "", "\\s stays as written",
  };
  for (const auto &value : values) {
    // Each value goes through escapeIniValue, then setIniValue, then parseIniText with escapes on.
    // It must come back byte for byte, including blanks at both ends, CR LF, tabs, backslashes, a
    // literal "\s" and the empty string.
    const std::string text = setIniValue("[A]\n", "A", "k", escapeIniValue(value));
    const auto sections = parseIniText(text, true);
    ASSERT_TRUE(sections) << value;
    EXPECT_EQ(sections->at(0).value("k"), value) << text;
  }
}

} // namespace
} // namespace kelvo
