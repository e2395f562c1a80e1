/*
 * Tests the text table: lookup of numbered rows, expansion of "<#n>" macros including the two
 * user-name macros, the limits on cycles and length, the country list, and the form of the
 * built-in rows. One fixture loads the built-in table with a user name that each test can change.
 * Another loads hand-written rows to pin down how they are parsed.
 */
#include "core/text/TLang.h"

#include "core/text/BuiltInRows.h"

#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>
#include <vector>

namespace kelvo {
namespace {

class BuiltInTable : public ::testing::Test {
protected:
  void SetUp() override {
    lang.LoadBuiltInTable();
    // The source reads the fixture's user field at call time, so setting user inside a test
    // affects the next expansion.
    lang.SetUserNameSource([this] { return user; });
  }
  TLang lang;
  std::string user;
};

TEST_F(BuiltInTable, GetTextLooksUpTheFirstRowAndExpandsIt) {
  const struct {
    int number;
    std::string text;
  } cases[] = {
      {0, "Velvora Vivazova Card"},
      {153, "Save"},
      {5000, ""},
      {-7, ""},
      {630, "Repaint the card"}, // the first of two rows numbered 630
      {900, "Re-deploy the card"}, // "<#318>"
      {2080, "Deploy the card"},
  };
  // Unknown and negative numbers give an empty text, and only the first of two rows with the same
  // number counts.
  for (const auto &c : cases)
    EXPECT_EQ(lang.GetText(c.number), c.text) << c.number;
}

TEST_F(BuiltInTable, NestedReferencesExpand) {
  EXPECT_EQ(lang.GetText(1010), "You can make these changes to your e-mail program simply by clicking "
                                "on the \"Modify settings\" button.");
  EXPECT_NE(lang.GetText(1572).find("View Templates"), std::string::npos);
  EXPECT_EQ(lang.GetText(1572).find("<#"), std::string::npos);
}

TEST_F(BuiltInTable, TextsQuotedByTheProgramsPages) {
  const struct {
    int number;
    std::string text;
  } cases[] = {
      {631, "Click on the Repaint button to draw the whole card again."},
      {2903, "Enter your name and professional title in the left window pane."},
      {2904, "Click on the 'Vivazova' button and enter your business contact information in the "
             "left window pane."},
      {1530, "Click on the Insert button to insert the image into your card."},
      {870, "Create a new account..."},
      {920, "Modify settings"},
      {892, ""},
      {902, ""},
      {912, ""},
      {2802, "First, click on 'My Account' in the upper menu, and then click on 'Sign In'. Enter "
             "your user-name and password, and sign in."},
      {1098, "4. Select \"Card_1\" as your signature - card_1 is the name of the template that "
             "contains the link to the picture of your card."},
      {1423, "1. You have to use Internet Explorer 6 or later. Earlier versions and Netscape 7 do "
             "not include the necessary features (later versions might). "},
      {129, "Tag Show / Hide "},
      {590, "software has been uninstalled."},
      {1750, "Vivazova card print"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(lang.GetText(c.number), c.text) << c.number;
}

TEST_F(BuiltInTable, MacroReplacements) {
  user = "jsmith";
  // A piece that is not a number, or that falls outside -2 to 10000, becomes "...". The number may
  // have spaces around it and one plus sign. Row -1 gives the user name as typed and -2 gives it
  // upper-cased. A number in range with no row gives nothing.
  const struct {
    std::string text;
    std::string expanded;
  } cases[] = {
      {"<#abc>", "..."},
      {"<#>", "..."},
      {"<#10001>", "..."},
      {"<#-3>", "..."},
      {"<#99999999999>", "..."},
      {"<#1700>", ""},
      {"a<#1600>b<#2000>c", "abc"},
      {"<#2080>", "Deploy the card"},
      {"<# 153 >", "Save"},
      {"<#+153>", "Save"},
      {"<#+-153>", "..."},
      {"<#-1>", "jsmith"},
      {"<#-2>", "JSMITH"},
      {"Hello <#-1>, <#153>!", "Hello jsmith, Save!"},
      {"no macro > here", "no macro > here"},
      {"x<#12", "xMail Stop"},           // no ">": the rest is the piece
      {"x<#12 more words", "x..."},      // ... and it is not a number
      {"<#<#153>>", "...>"},             // the piece ends at the first ">"
      {"<#10000>", ""},                  // in range, no row
  };
  for (const auto &c : cases)
    EXPECT_EQ(lang.ExpandMacros(c.text), c.expanded) << c.text;
}

// With nobody signed in, whether the source returns an empty name or no source is set, both user
// macros give nothing.
TEST_F(BuiltInTable, UserMacrosWithNobodySignedInAreEmpty) {
  EXPECT_EQ(lang.ExpandMacros("[<#-1>|<#-2>]"), "[|]");
  TLang noSource;
  noSource.LoadBuiltInTable();
  EXPECT_EQ(noSource.ExpandMacros("[<#-1>|<#-2>]"), "[|]");
}

TEST_F(BuiltInTable, UpperCaseUserNameCoversAccentedLetters) {
  // é š ÿ become É Š Ÿ; Greek keeps its case.
  user = "jos\xC3\xA9 \xC5\xA1\xC3\xBF \xCE\xB1";
  // Upper-casing works on UTF-8 characters rather than bytes; the -1 macro returns the name byte
  // for byte.
  EXPECT_EQ(lang.ExpandMacros("<#-2>"), "JOS\xC3\x89 \xC5\xA0\xC5\xB8 \xCE\xB1");
  EXPECT_EQ(lang.ExpandMacros("<#-1>"), user);
}

// Codes run 10, 14, 18 and so on in steps of 4 across 241 countries, so code 910 is index
// (910-10)/4 = 225, the default. A code off that pattern or past 970 gives -1, and an index
// outside 0 to 240 gives empty texts.
TEST_F(BuiltInTable, Countries) {
  EXPECT_EQ(lang.CountryCount(), 241);
  EXPECT_EQ(lang.CountryIndex(910), 225);
  EXPECT_EQ(lang.DefaultCountryIndex(), 225);
  EXPECT_EQ(lang.CountryName(225), "United States");
  EXPECT_EQ(lang.CountryCode(225), "910");
  EXPECT_EQ(lang.CountryName(0), "Afghanistan");
  EXPECT_EQ(lang.CountryName(240), "Zimbabwe");
  EXPECT_EQ(lang.CountryCode(240), "970");
  for (int index : {241, -1, 100000}) {
    EXPECT_EQ(lang.CountryName(index), "") << index;
    EXPECT_EQ(lang.CountryCode(index), "") << index;
  }
  for (int number : {911, 0, 6, 974, -910})
    EXPECT_EQ(lang.CountryIndex(number), -1) << number;
  for (int i = 0; i < lang.CountryCount(); ++i)
    EXPECT_EQ(lang.CountryCode(i), std::to_string(10 + 4 * i)) << i;
}

// Each row must be "number=text", with the number in plain decimal (no sign, no leading zeros)
// between 0 and 3204, and the row on a single line.
TEST(BuiltInRows, EveryRowHasANumberInRangeAndOneLine) {
  std::set<int> numbers;
  for (const char *row : BuiltInTextRows()) {
    const std::string r = row;
    const auto eq = r.find('=');
    ASSERT_NE(eq, std::string::npos) << r;
    int n = -1;
    const auto [end, ec] = std::from_chars(r.data(), r.data() + eq, n);
    ASSERT_TRUE(ec == std::errc{} && end == r.data() + eq) << r;
    EXPECT_EQ(std::to_string(n), r.substr(0, eq)) << r; // found by its decimal text
    EXPECT_GE(n, 0) << r;
    EXPECT_LE(n, 3204) << r;
    EXPECT_EQ(r.find_first_of("\r\n"), std::string::npos) << r;
    numbers.insert(n);
  }
  EXPECT_TRUE(numbers.count(0));
}

// Every built-in macro must be closed and numeric after leading spaces, and a non-negative one
// must name a row with text, so expansion leaves no "<#" behind.
TEST(BuiltInRows, EveryMacroOfARowNamesAnExistingRow) {
  TLang lang;
  lang.LoadBuiltInTable();
  for (const char *row : BuiltInTextRows()) {
    const std::string text = std::string(row).substr(std::string(row).find('=') + 1);
    for (auto p = text.find("<#"); p != std::string::npos; p = text.find("<#", p + 2)) {
      const auto close = text.find('>', p);
      ASSERT_NE(close, std::string::npos) << row;
      std::string piece = text.substr(p + 2, close - p - 2);
      while (!piece.empty() && piece.front() == ' ')
        piece.erase(0, 1);
      int n = 0;
      const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
      ASSERT_TRUE(ec == std::errc{} && end == piece.data() + piece.size()) << row;
      if (n >= 0) {
        EXPECT_FALSE(lang.GetText(n).empty()) << row;
      }
    }
    EXPECT_EQ(lang.ExpandMacros(text).find("<#"), std::string::npos) << row;
  }
}

class CustomRows : public ::testing::Test {
protected:
  void load(std::vector<std::string> rows, std::vector<std::string> countries = {}) {
    lang.LoadRows(std::move(rows), countries);
  }
  TLang lang;
};

TEST_F(CustomRows, FirstRowWinsAndKeysAreExactDecimalTexts) {
  // Rows are keyed by their exact decimal text, so "0153" and " 154" never match 153 or 154. A row
  // without '=' gives nothing, and only the first '=' splits.
  load({"7=first", "7=second", "0153=padded", " 154=blank", "155", "156=a=b", "157="});
  EXPECT_EQ(lang.GetText(7), "first");
  EXPECT_EQ(lang.GetText(153), "");
  EXPECT_EQ(lang.GetText(154), "");
  EXPECT_EQ(lang.GetText(155), "");
  EXPECT_EQ(lang.GetText(156), "a=b");
  EXPECT_EQ(lang.GetText(157), "");
}

TEST_F(CustomRows, ExpansionRestartsFromTheBeginning) {
  // "<#20>" leaves "<", which joins the "#..." of row 21 into a new macro.
  load({"20=<", "21=#22>", "22=done"});
  EXPECT_EQ(lang.ExpandMacros("<#20><#21>"), "done");
}

TEST_F(CustomRows, CyclesStop) {
  load({"5=a<#5>", "6=<#7>", "7=<#6>",
        "8=<#8><#8><#8><#8><#8><#8><#8><#8><#8><#8><#8><#8><#8><#8><#8><#8>"});
  // A self-naming row repeats a few times and then ends in "...", and a two-row cycle gives "..."
  // alone. Sixteen self-references stay under 100000 characters.
  const std::string five = lang.GetText(5);
  EXPECT_EQ(five.substr(0, 3), "aaa");
  EXPECT_EQ(five.substr(five.size() - 3), "...");
  EXPECT_EQ(lang.GetText(6), "...");
  EXPECT_LT(lang.GetText(8).size(), 100000u);
  // A user name holding a macro is expanded again by the restart.
  lang.SetUserNameSource([] { return std::string("<#-1>"); });
  EXPECT_NE(lang.ExpandMacros("x<#-1>").find("<#-1>"), std::string::npos);
}

TEST_F(CustomRows, ExpansionLengthIsBounded) {
  // Each level multiplies the text by 8, so row 3 would reach 8 x 8 x 8 x 4096 = 2,097,152
  // characters; the result must stay between 4096 and 32768.
  load({"1=<#-1><#-1><#-1><#-1><#-1><#-1><#-1><#-1>", "2=<#1><#1><#1><#1><#1><#1><#1><#1>",
        "3=<#2><#2><#2><#2><#2><#2><#2><#2>"});
  lang.SetUserNameSource([] { return std::string(4096, 'x'); });
  const std::string text = lang.GetText(3);
  EXPECT_GT(text.size(), 4096u);
  EXPECT_LE(text.size(), 32768u);
}

TEST_F(CustomRows, CountryRows) {
  // Country rows split at the first '='. A row without one has an empty code and is used whole as
  // its name. " 30 " still matches 30, and the later of two 910 rows is the one found.
  load({}, {"10=Alpha", "910=Beta", "910=Gamma", "x=Delta", "Epsilon", " 30 =Zeta"});
  EXPECT_EQ(lang.CountryCount(), 6);
  EXPECT_EQ(lang.CountryIndex(910), 2); // the last match wins
  EXPECT_EQ(lang.DefaultCountryIndex(), 2);
  EXPECT_EQ(lang.CountryName(3), "Delta");
  EXPECT_EQ(lang.CountryCode(3), "x");
  EXPECT_EQ(lang.CountryName(4), "Epsilon");
  EXPECT_EQ(lang.CountryCode(4), "");
  EXPECT_EQ(lang.CountryIndex(30), 5);
  load({}, {"10=Alpha"});
  EXPECT_EQ(lang.DefaultCountryIndex(), -1);
}

} // namespace
} // namespace kelvo
