// Finding the desktop mail programs and their identities in a home folder
// the tests fill with profiles.

#include <gtest/gtest.h>

#include "core/mail/MailDiscovery.h"
#include "core/platform/Environment.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

// Creates the parent folders first, since fixture paths lie several folders below the home folder
// and writeFile is handed only the file itself.
void put(const fs::path &file, const std::string &bytes) {
  fs::create_directories(file.parent_path());
  writeFile(file, bytes);
}

// A preferences file shared by several cases. account1 lists its identities as "id2,id1", so the
// expected order is the work identity, then the one with escaped quotes. id3 has an empty address
// and never appears. id4 belongs to no account and is expected after the listed ones. The escaped
// quotes in id1's fullName are expected back as plain quotes.
const std::string kTwoIdentities =
    "// Mozilla User Preferences\n"
    "user_pref(\"mail.account.account1.identities\", \"id2,id1\");\n"
    "user_pref(\"mail.account.account2.server\", \"server2\");\n"
    "user_pref(\"mail.accountmanager.accounts\", \"account1,account2\");\n"
    "user_pref(\"mail.identity.id1.fullName\", \"Ann \\\"A\\\" Example\");\n"
    "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\n"
    "user_pref(\"mail.identity.id2.fullName\", \"Ann at Work\");\n"
    "user_pref(\"mail.identity.id2.useremail\", \"ann@work.example\");\n"
    "user_pref(\"mail.identity.id3.useremail\", \"\");\n"
    "user_pref(\"mail.identity.id4.fullName\", \"Unlisted\");\n"
    "user_pref(\"mail.identity.id4.useremail\", \"u@example.org\");\n";

// One program that discovery must report; identities are compared as a whole vector, so their
// order counts.
struct Expected {
  std::string program;
  std::string location;  // below the home folder
  std::vector<MailIdentity> identities;
};

// One scenario: the files to create, the programs expected in the order discovery returns them,
// and the files it must report as not understood.
struct Case {
  const char *name;
  std::vector<std::pair<std::string, std::string>> files;  // below the home folder
  std::vector<Expected> programs;
  std::vector<std::string> notUnderstood;  // paths below the home folder
};

// Runs one scenario in a fresh temporary home, with an environment holding only HOME, so no other
// variable such as XDG_CONFIG_HOME steers the search. Sizes are checked with ASSERT before the
// loops index both lists; a failing ASSERT only returns from check, so the caller's loop goes on
// to the next case.
void check(const Case &c) {
  TempDir home;
  // The structured binding copies each pair, so the placeholder replacement edits a local copy and
  // leaves the case unchanged; only the first "@HOME@" in a file is replaced, 6 being its length.
  for (auto [path, bytes] : c.files) {
    // "@HOME@" in a fixture stands for the temporary home folder.
    if (const auto at = bytes.find("@HOME@"); at != std::string::npos)
      bytes.replace(at, 6, home.path().string());
    put(home.path() / path, bytes);
  }
  const Environment env({{"HOME", home.path().string()}});
  const MailDiscovery found = discoverMailPrograms(env);
  ASSERT_EQ(found.programs.size(), c.programs.size()) << c.name;
  for (std::size_t i = 0; i < c.programs.size(); ++i) {
    EXPECT_EQ(found.programs[i].program, c.programs[i].program) << c.name;
    // A location is compared as the home path joined with the relative one and turned into a
    // string, so discovery must build its paths the same way.
    EXPECT_EQ(found.programs[i].location, (home.path() / c.programs[i].location).string()) << c.name;
    EXPECT_EQ(found.programs[i].identities, c.programs[i].identities) << c.name << " #" << i;
  }
  ASSERT_EQ(found.notUnderstood.size(), c.notUnderstood.size()) << c.name;
  for (std::size_t i = 0; i < c.notUnderstood.size(); ++i) {
    EXPECT_EQ(found.notUnderstood[i].path, (home.path() / c.notUnderstood[i]).string()) << c.name;
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(found.notUnderstood[i].reason.empty()) << c.name;
  }
}

TEST(MailDiscovery, FindsThunderbirdProfiles) {
  const MailIdentity ann{"Ann \"A\" Example", "ann@example.org"};
  const MailIdentity work{"Ann at Work", "ann@work.example"};
  const MailIdentity unlisted{"Unlisted", "u@example.org"};
  // Beyond the case names: a profile without IsRelative is read as relative to the folder holding
  // profiles.ini. A profile named both by the install section's Default and by a [Profile] section
  // is listed once, and first, ahead of Profile1, which comes before it in the file. A profile
  // without prefs.js is listed with no identities and is not reported. An identity with only an
  // address has an empty name.
  const Case cases[] = {
      {"a profile with two identities, in the accounts' order, then unlisted ones",
       {{".thunderbird/profiles.ini",
         "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\nIsRelative=1\n"
         "Path=ab12.default\nDefault=1\n"},
        {".thunderbird/ab12.default/prefs.js", kTwoIdentities}},
       {{"Thunderbird", ".thunderbird/ab12.default", {work, ann, unlisted}}},
       {}},
      {"install section, absolute path, profile named twice, one profile without prefs.js",
       {{".thunderbird/profiles.ini",
         "[Install4F96D1932A9F858E]\nDefault=cd34.default-release\nLocked=1\n"
         "[Profile1]\nName=other\nIsRelative=0\nPath=@HOME@/elsewhere/p\n"
         "[Profile0]\nName=default-release\nIsRelative=1\nPath=cd34.default-release\n"},
        {".thunderbird/cd34.default-release/prefs.js",
         "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\n"}},
       {{"Thunderbird", ".thunderbird/cd34.default-release", {{"", "ann@example.org"}}},
        {"Thunderbird", "elsewhere/p", {}}},
       {}},
      {"Flatpak and Snap installs",
       {{".var/app/org.mozilla.Thunderbird/.thunderbird/profiles.ini",
         "[Profile0]\nPath=f.default\nIsRelative=1\n"},
        {".var/app/org.mozilla.Thunderbird/.thunderbird/f.default/prefs.js", kTwoIdentities},
        {"snap/thunderbird/common/.thunderbird/profiles.ini", "[Profile0]\nPath=s.default\n"}},
       {{"Thunderbird", ".var/app/org.mozilla.Thunderbird/.thunderbird/f.default", {work, ann, unlisted}},
        {"Thunderbird", "snap/thunderbird/common/.thunderbird/s.default", {}}},
       {}},
      {"a damaged prefs.js is reported, the profile still listed, the next install still read",
       {{".thunderbird/profiles.ini", "[Profile0]\nPath=a\n"},
        {".thunderbird/a/prefs.js", "user_pref(\"mail.identity.id1.useremail\", \"ann@exa"},
        {"snap/thunderbird/common/.thunderbird/profiles.ini", "[Profile0]\nPath=b\n"},
        {"snap/thunderbird/common/.thunderbird/b/prefs.js", kTwoIdentities}},
       {{"Thunderbird", ".thunderbird/a", {}},
        {"Thunderbird", "snap/thunderbird/common/.thunderbird/b", {work, ann, unlisted}}},
       {".thunderbird/a/prefs.js"}},
      {"a damaged profiles.ini and a section without a path are reported",
       {{".thunderbird/profiles.ini", "[Profile0\nPath=a\n"},
        {".var/app/org.mozilla.Thunderbird/.thunderbird/profiles.ini", "[Profile0]\nName=x\n"}},
       {},
       {".thunderbird/profiles.ini", ".var/app/org.mozilla.Thunderbird/.thunderbird/profiles.ini"}},
      {"a prefs.js that is a folder is reported",
       {{".thunderbird/profiles.ini", "[Profile0]\nPath=a\n"}, {".thunderbird/a/prefs.js/x", ""}},
       {{"Thunderbird", ".thunderbird/a", {}}},
       {".thunderbird/a/prefs.js"}},
      {"nothing installed", {}, {}, {}},
  };
  // SCOPED_TRACE attaches the case name to every failure raised inside check, on top of the names
  // check streams itself.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    check(c);
  }
}

// Beyond the case names: the \s escape in a .source Name becomes a space, an empty Name gives an
// empty name, and files not ending in .source are not read. That program's location is the sources
// folder, and its identities follow file-name order. The emailidentities program drops a section
// without an address and ignores [General]. When one line lacks '=', it reports the whole file and
// lists nothing. The last case expects the profile-based program first, the sources one second and
// emailidentities last.
TEST(MailDiscovery, FindsEvolutionAndKMailIdentities) {
  // The trailing slash lets file names be appended directly; expected locations are written
  // without it.
  const std::string evo = ".config/evolution/sources/";
  // In the second case the string is built with an explicit length of 28, so the NUL byte and the
  // newline after it stay in the file. "[Mail Identity]" is 15 characters and the newline makes
  // 16. "Address=b@" brings it to 26, then the NUL makes 27 and the newline 28. Built from the
  // bare literal, the string would stop at the NUL.
  const Case cases[] = {
      {"Evolution with two accounts; sources without an identity add none",
       {{evo + "1111.source",
         "[Data Source]\nDisplayName=ann@example.org\nEnabled=true\n\n"
         "[Mail Identity]\nAddress=ann@example.org\nName=Ann\\sExample\nSignatureUid=none\n"},
        {evo + "2222.source", "[Data Source]\nDisplayName=Work\n[Mail Identity]\nAddress=ann@work.example\nName=\n"},
        {evo + "3333.source", "[Data Source]\nDisplayName=Calendar\n[Calendar]\nColor=#ff0000\n"},
        {evo + "notes.txt", "[Mail Identity]\nAddress=not@read.example\n"}},
       {{"Evolution", ".config/evolution/sources", {{"Ann Example", "ann@example.org"}, {"", "ann@work.example"}}}},
       {}},
      {"a damaged .source file is reported and the others read",
       {{evo + "1.source", "[Mail Identity]\nAddress=a@example.org\nName=A\n"},
        {evo + "2.source", std::string("[Mail Identity]\nAddress=b@\0\n", 28)},
        {evo + "3.source", "[Mail Identity\nAddress=c@example.org\n"}},
       {{"Evolution", ".config/evolution/sources", {{"A", "a@example.org"}}}},
       {evo + "2.source", evo + "3.source"}},
      {"KMail with two identities",
       {{".config/emailidentities",
         "[General]\nDefault Identity=1\n\n[Identity #0]\nEmail Address=ann@example.org\nName=Ann\n"
         "Identity=Default\n\n[Identity #1]\nEmail Address=ann@work.example\nName=Ann at Work\n"
         "[Identity #2]\nName=No address\n"}},
       {{"KMail", ".config/emailidentities", {{"Ann", "ann@example.org"}, {"Ann at Work", "ann@work.example"}}}},
       {}},
      {"a damaged identities file is reported",
       {{".config/emailidentities", "[Identity #0]\nEmail Address=ann@example.org\ngarbage\n"}},
       {},
       {".config/emailidentities"}},
      {"all three programs, in order",
       {{".config/emailidentities", "[Identity #0]\nEmail Address=k@example.org\nName=K\n"},
        {evo + "1.source", "[Mail Identity]\nAddress=e@example.org\nName=E\n"},
        {".thunderbird/profiles.ini", "[Profile0]\nPath=p\n"},
        {".thunderbird/p/prefs.js", "user_pref(\"mail.identity.id1.useremail\", \"t@example.org\");\n"}},
       {{"Thunderbird", ".thunderbird/p", {{"", "t@example.org"}}},
        {"Evolution", ".config/evolution/sources", {{"E", "e@example.org"}}},
        {"KMail", ".config/emailidentities", {{"K", "k@example.org"}}}},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    check(c);
  }
}

// An identities file under XDG_CONFIG_HOME wins over the one under HOME/.config. Only one program
// is listed, and its identity comes from cfg, so the older file is neither merged nor listed a
// second time.
TEST(MailDiscovery, FollowsXdgConfigHome) {
  TempDir home;
  put(home.path() / "cfg/emailidentities", "[Identity #0]\nEmail Address=k@example.org\nName=K\n");
  put(home.path() / ".config/emailidentities", "[Identity #0]\nEmail Address=old@example.org\n");
  const Environment env({{"HOME", home.path().string()},
                         {"XDG_CONFIG_HOME", (home.path() / "cfg").string()}});
  const auto found = discoverMailPrograms(env);
  ASSERT_EQ(found.programs.size(), 1u);
  EXPECT_EQ(found.programs[0].identities, (std::vector<MailIdentity>{{"K", "k@example.org"}}));
}

} // namespace
} // namespace kelvo
