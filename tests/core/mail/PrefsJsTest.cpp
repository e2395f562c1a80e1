// The reader of a mail profile's prefs.js.

#include <gtest/gtest.h>

#include "core/mail/PrefsJs.h"

namespace kelvo {
namespace {

TEST(PrefsJs, ReadsValuesAndEscapes) {
  struct Case {
    const char *name;
    std::string text;
    PrefsJs expected;
  };
  const Case cases[] = {
      {"the file as the program writes it",
       "// Mozilla User Preferences\n\n/* Do not edit\n */\n\n"
       "user_pref(\"mail.identity.id1.fullName\", \"Ann Example\");\n"
       "user_pref(\"mail.identity.id1.compose_html\", true);\n"
       "user_pref(\"mail.server.server1.port\", -993);\n",
       {{"mail.identity.id1.fullName", "Ann Example"},
        {"mail.identity.id1.compose_html", "true"},
        {"mail.server.server1.port", "-993"}}},
      {"escapes, single quotes, pref and sticky_pref, # comments, no spaces",
       "# c\npref('a','x\\'y\\\\z\\\"');sticky_pref(\"b\",\"\\n\\t\\r\");"
       "user_pref(\"c\", \"\\x41\\u00e9\\ud83d\\ude00\");",
       {{"a", "x'y\\z\""}, {"b", "\n\t\r"}, {"c", "A\xC3\xA9\xF0\x9F\x98\x80"}}},
      {"a name set twice keeps the last value", "user_pref(\"a\", 1);\nuser_pref(\"a\", 2);\n",
       {{"a", "2"}}},
      {"an empty file", "", {}},
  };
  for (const auto &c : cases) {
    std::string error;
    const auto got = parsePrefsJs(c.text, &error);
    ASSERT_TRUE(got) << c.name << ": " << error;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
}

TEST(PrefsJs, RefusesWhatItDoesNotUnderstand) {
  struct Case {
    const char *name;
    std::string text;
    const char *error;
  };
  const Case cases[] = {
      {"an unclosed string", "user_pref(\"a\", \"b);\n", "line end inside a string at byte 20"},
      {"an unclosed string at the end", "user_pref(\"a\", \"b\\", "unclosed string at byte 18"},
      {"an unknown escape", "user_pref(\"a\", \"\\q\");", "unknown escape in a string at byte 18"},
      {"a short \\u escape", "user_pref(\"a\", \"\\u12\");", "bad hex digit in escape at byte 18"},
      {"a \\x escape at the end", "user_pref(\"a\", \"\\x4", "short escape at byte 18"},
      {"a lone high surrogate", "user_pref(\"a\", \"\\ud83d\");", "lone high surrogate at byte 22"},
      {"a lone low surrogate", "user_pref(\"a\", \"\\ude00\");", "lone low surrogate at byte 22"},
      {"an unclosed comment", "/* x", "unclosed comment at byte 0"},
      {"another call", "alert(\"a\", 1);", "user_pref expected at byte 0"},
      {"a missing semicolon", "user_pref(\"a\", 1)", "';' expected at byte 17"},
      {"an unquoted value", "user_pref(\"a\", b);", "value expected at byte 15"},
      {"a number name", "user_pref(1, 2);", "quoted string expected at byte 10"},
      {"too large", std::string(kMaxPrefsJsSize + 1, ' '), "larger than 16777216 bytes"},
  };
  for (const auto &c : cases) {
    std::string error;
    EXPECT_FALSE(parsePrefsJs(c.text, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

} // namespace
} // namespace kelvo
