/*
 * Table tests for the mail text helpers: expanding %NAME% references, picking the highest numbered
 * registry subkey, strict number parsing, finding the signature mark line, checking a template for
 * the card address, and turning a description into a signature file name. Each test builds its
 * input in memory and streams the input on failure, so a failing row names itself.
 */
#include "core/mail/EnvironmentExpansion.h"
#include "core/mail/MailNumbers.h"
#include "core/mail/NumberedKey.h"
#include "core/mail/SignatureMark.h"
#include "core/mail/SignatureRename.h"
#include "core/mail/TemplateCheck.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"

#include <gtest/gtest.h>

namespace {

using kelvo::Environment;

TEST(ExpandEnvironment, Table) {
  // HOME is set but USERPROFILE is not, so the USERPROFILE row falls back to HOME. LOOP's value
  // holds its own reference, and PCT's value ends in a lone percent sign.
  const Environment env(Environment::Variables{
      {"HOME", "/home/ann"}, {"A", "alpha"}, {"LOOP", "%LOOP%x"}, {"PCT", "50%"}});
  // An undefined name, including the empty name of %%, expands to nothing, and a single % with no
  // partner stays. In the PCT row, round one gives "50% and 7%A%"; the restarted search pairs the
  // value's % with the one after 7, the undefined name " and 7" vanishes, and "50A%" remains.
  const std::pair<const char *, const char *> cases[] = {
      {"%A%", "alpha"},
      {"x%A%y%A%z", "xalphayalphaz"},
      {"%UNDEFINED%rest", "rest"},
      {"one % sign", "one % sign"},
      {"%%", ""},
      {"%USERPROFILE%\\Signatures", "/home/ann\\Signatures"},
      // A value holding "%" takes part in the next round, as the search restarts.
      {"%PCT% and 7%A%", "50A%"},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(kelvo::ExpandEnvironment(in, env), out) << in;
  // A variable that names itself stops instead of running without end.
  const std::string looped = kelvo::ExpandEnvironment("%LOOP%", env);
  // Only checks that a reference survives, so the test does not depend on how many rounds run
  // before expansion stops.
  EXPECT_NE(looped.find("%LOOP%"), std::string::npos);
}

// A USERPROFILE set in the environment is used even when empty, so HOME is used only when the
// variable is absent.
TEST(ExpandEnvironment, UserProfileSetByTheEnvironmentWins) {
  EXPECT_EQ(kelvo::ExpandEnvironment("%USERPROFILE%", Environment(Environment::Variables{
                                                          {"HOME", "/h"}, {"USERPROFILE", "/p"}})),
            "/p");
  EXPECT_EQ(kelvo::ExpandEnvironment("%USERPROFILE%", Environment(Environment::Variables{
                                                          {"HOME", "/h"}, {"USERPROFILE", ""}})),
            "");
}

TEST(LatestNumberedKey, Table) {
  struct Case {
    const char *name;
    std::vector<const char *> subkeys;
    const char *expected;
  };
  // 10.0 beats 9.5 though it sorts first as text. Names that do not parse are skipped, keys worth
  // 0 never qualify, and of the equal 11 and 11.0 the first listed is kept.
  const Case cases[] = {
      {"fractions", {"4.0", "5.0"}, "5.0"},
      {"numbers, not alphabetical order", {"10.0", "9.5"}, "10.0"},
      {"names that are not numbers are ignored", {"x", "2", "Common"}, "2"},
      {"zero is not above 0", {"0", "0.0"}, ""},
      {"none", {}, ""},
      {"a tie keeps the first listed", {"11", "11.0"}, "11"},
  };
  for (const auto &c : cases) {
    kelvo::RegistryHive reg;
    for (const char *s : c.subkeys)
      reg.createKey(kelvo::RegistryRoot::CurrentUser, std::string("Software\\P\\") + s);
    EXPECT_EQ(kelvo::LatestNumberedKey(reg, kelvo::RegistryRoot::CurrentUser, "\\Software\\P\\"),
              c.expected)
        << c.name;
  }
}

// Whole numbers allow leading zeros but no sign, blank, dot or trailing letter, and ten digits are
// refused. Key numbers are trimmed and may have one decimal point, but no exponent.
TEST(MailNumbers, Table) {
  EXPECT_EQ(kelvo::ParseWholeNumber("00000007"), 7);
  EXPECT_EQ(kelvo::ParseWholeNumber("12"), 12);
  for (const char *bad : {"", "x", "1x", "-1", " 1", "1234567890", "1.0"})
    EXPECT_FALSE(kelvo::ParseWholeNumber(bad)) << bad;
  EXPECT_EQ(kelvo::ParseKeyNumber(" 5.25 "), 5.25);
  EXPECT_EQ(kelvo::ParseKeyNumber("10"), 10.0);
  for (const char *bad : {"", ".", "5.0.1", "a5", "1e3"})
    EXPECT_FALSE(kelvo::ParseKeyNumber(bad)) << bad;
}

// The name matches in any case and blanks around the value are allowed, but not before '='. CRLF,
// LF and bare CR all end lines, and only the first SoftwareID line counts.
TEST(SignatureMark, Table) {
  const std::pair<const char *, bool> cases[] = {
      {"SoftwareID=2384597\r\n", true},
      {"SoftwareID=2384597", true},
      {"other=1\nsoftwareid= 2384597 \n", true},
      {"SoftwareID=2384598\r\n", false},
      {"SoftwareID=1\r\nSoftwareID=2384597\r\n", false}, // the first line of the name decides
      {"SoftwareID =2384597", false},
      {"2384597", false},
      {"", false},
      {"x=1\rSoftwareID=2384597\r", true},
  };
  for (const auto &[text, marked] : cases)
    EXPECT_EQ(kelvo::HasSignatureMark(text), marked) << text;
  // Text one byte over kMaxMarkFileSize is refused even though it holds a valid mark line.
  EXPECT_FALSE(kelvo::HasSignatureMark(std::string(kelvo::kMaxMarkFileSize + 1, ' ') +
                                       "\nSoftwareID=2384597"));
}

// Scheme and host match in any case, with http and https both accepted. The card, bizcard and icon
// parameters pass when they name the user, also in upper case or without the blank. Banner images,
// other hosts and other users fail.
TEST(TemplateCheck, AcceptsTheProgramsOwnAddresses) {
  const std::string server = "http://cards.example/";
  const std::pair<const char *, bool> cases[] = {
      {"<img src=\"http://cards.example/?card=ANNLEE\">", true},
      {"<IMG SRC=\"https://CARDS.example/?bizcard=ann lee\">", true},
      {"<IMG SRC=\"http://cards.example/?icon=ann lee\">", true},
      {"<IMG SRC=\"http://cards.example/?icon=annlee\">", true},
      {"<IMG SRC=\"http://cards.example/?banner=ann lee\">", false},
      {"<IMG SRC=\"http://other.example/?bizcard=ann lee\">", false},
      {"<IMG SRC=\"http://cards.example/?bizcard=bob\">", false},
      {"", false},
  };
  for (const auto &[text, ok] : cases)
    EXPECT_EQ(kelvo::TemplateIncludesCard(text, server, "ann lee"), ok) << text;
}

TEST(SignatureRename, DescriptionRule) {
  const std::string path = "/home/ann/Sig/Card_3.html";
  // The folder is kept, the trimmed description becomes the file name and .html is appended.
  EXPECT_EQ(kelvo::RenamedSignaturePath(path, "Office card"), "/home/ann/Sig/Office card.html");
  EXPECT_EQ(kelvo::RenamedSignaturePath(path, "  Work  "), "/home/ann/Sig/Work.html");
  // A colon, dot, asterisk or either slash is refused, and so is a description left empty by
  // trimming.
  for (const char *refused : {"my:card", "a.b", "x*", "a\\b", "a/b", "   ", ""})
    EXPECT_FALSE(kelvo::RenamedSignaturePath(path, refused)) << refused;
}

} // namespace
