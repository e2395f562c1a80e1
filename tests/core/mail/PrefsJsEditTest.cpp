// Changing prefs.js values in place.

#include <gtest/gtest.h>

#include "core/mail/PrefsJsEdit.h"

#include <map>

namespace kelvo {
namespace {

// Each row scans the text into calls and applies the values, then compares the exact output. It
// also parses the output again to check that every name holds its last value or is gone.
TEST(PrefsJsEdit, SetsValuesWhereTheyAreOrAtTheEnd) {
  struct Case {
    const char *name;
    std::string text;
    std::vector<PrefsJsValue> values;
    std::string expected;
  };
  // A replaced value keeps the call's spacing and is written in double quotes. Only the last call
  // of a name changes, and new calls go at the end after a missing line end is added. A value
  // already equal once decoded is left as written. Removing a name deletes all its calls, with the
  // line end only when the call stood alone, and a name that is absent adds nothing.
  const Case cases[] = {
      {"replaced in place, spacing and quotes of the call kept",
       "user_pref('a' ,  'old' );\n// c\nuser_pref(\"b\", 1);\n", {{"a", "new", true}},
       "user_pref('a' ,  \"new\" );\n// c\nuser_pref(\"b\", 1);\n"},
      {"the last call of a name is the one changed",
       "user_pref(\"a\", 1);\nuser_pref(\"a\", 2);\n", {{"a", "3", false}},
       "user_pref(\"a\", 1);\nuser_pref(\"a\", 3);\n"},
      {"added at the end, after a line end the text lacked", "user_pref(\"a\", 1);",
       {{"b", "true", false}, {"c", "x\"y\\z\r\n\xC3\xA9", true}},
       "user_pref(\"a\", 1);\nuser_pref(\"b\", true);\nuser_pref(\"c\", \"x\\\"y\\\\z\\r\\n\xC3\xA9\");\n"},
      {"a value set already is left as written, escapes and all",
       "user_pref(\"a\", 'x\\x41');\nuser_pref(\"b\", true);\n", {{"a", "xA", true}, {"b", "true", false}},
       "user_pref(\"a\", 'x\\x41');\nuser_pref(\"b\", true);\n"},
      {"a string \"true\" is not the value true", "user_pref(\"b\", \"true\");\n", {{"b", "true", false}},
       "user_pref(\"b\", true);\n"},
      {"an empty text", "", {{"a", "1", false}}, "user_pref(\"a\", 1);\n"},
      {"removed: a call alone on its line with its line end, one sharing a line alone",
       "user_pref(\"a\", 1);\n  user_pref(\"b\", 2);\r\nuser_pref(\"c\", 3); user_pref(\"b\", 4);\n"
       "user_pref(\"b\", 5);",
       {{"b", "", true, true}, {"d", "", true, true}},
       "user_pref(\"a\", 1);\nuser_pref(\"c\", 3); \n"},
      {"a name given twice takes its last value", "user_pref(\"a\", 1);\n",
       {{"a", "2", false}, {"b", "x", true}, {"a", "3", false}, {"b", "y", true}},
       "user_pref(\"a\", 3);\nuser_pref(\"b\", \"y\");\n"},
  };
  for (const auto &c : cases) {
    std::string error;
    const auto calls = scanPrefsJs(c.text, &error);
    ASSERT_TRUE(calls) << c.name << ": " << error;
    const std::string got = setPrefsJsValues(c.text, *calls, c.values);
    EXPECT_EQ(got, c.expected) << c.name;
    const auto again = parsePrefsJs(got, &error);
    ASSERT_TRUE(again) << c.name << ": " << error;
    // A name listed twice keeps its last entry here, matching the rule that the last value wins.
    std::map<std::string, std::string> wanted;
    for (const auto &value : c.values)
      wanted[value.name] = value.remove ? "(removed)" : value.value;
    for (const auto &[name, value] : wanted)
      EXPECT_EQ(again->count(name) ? again->at(name) : "(removed)", value) << c.name;
  }
}

} // namespace
} // namespace kelvo
