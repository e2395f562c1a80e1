/*
 * Tests the kelvo-cli signature and mail subcommands by running the built program as a child
 * process and checking its exit code, its output and the files it leaves behind. HOME,
 * XDG_CONFIG_HOME, XDG_DATA_HOME and KELVO_REGISTRY are pointed into temporary folders, so every
 * run reads and writes only test-owned files. signature() builds the exact bytes the signature
 * command must print, and replaceAll() fills the home-folder placeholders in expected texts read
 * from the mail test-data folder. DesktopHome seeds a home with Thunderbird, Evolution and KMail
 * identities, and several desktop setup tests share it.
 */
#include "core/mail/SignatureFiles.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kelvo::test::builtProgram;
using kelvo::test::readFile;
using kelvo::test::runProgram;
using kelvo::test::TempDir;

// The starting registry file and the expected outputs live here; the trailing slash lets file
// names be appended directly.
const std::string kData = std::string(KELVO_TEST_DATA) + "/mail/";

std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // scanned again; for example, replacing "@HOME@" at 0 with "/tmp/x" resumes the search at 6.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Alt text hint that follows the description; the card, card-size and banner-menu cases all expect
// it.
const std::string kHintCard = "Click this card to send me an email, to reach my Web site, or to "
                              "find out more about this business card.";
// Alt text for the icon form; it is used without any description.
const std::string kHintIcon = "Click on this picture to send me an email, to reach my Web site, "
                              "or to see my current business card.";

// Expected stdout of `kelvo-cli signature`, with CRLF line ends, trailing blanks and all. `word`
// picks the image kind (bizcard or icon), and `alt` must already be HTML-escaped. `size`, when
// given, must end in a space, because it sits directly before BORDER.
std::string signature(const std::string &user, const std::string &word, const std::string &alt,
                      const std::string &size = "") {
  // Fixed base, so every case must pass a --server that normalises to exactly this text.
  const std::string s = "http://cards.example/";
  return "<HTML>\r\n"
         "<meta charset=\"utf-8\">\r\n"
         "<BR><BR><BR>\r\n"
         "<TABLE><TBODY><TR><TD VALIGN=\"top\">\r\n"
         "<A HREF=\"" +
         s + "?info=" + user +
         "\" TARGET=\"new\">\r\n"
         "<IMG SRC=\"" +
         s + "?" + word + "=" + user +
         "\"\r\n"
         " ALT=\"" +
         alt +
         "\"\r\n"
         " " + size + "BORDER=0></A>\r\n"
         "</TD><TD VALIGN=\"top\">\r\n"
         "<A HREF=\"" +
         s + "?click=" + user +
         "\" TARGET=\"new\">\r\n"
         "<IMG ISMAP SRC=\"" +
         s + "?banner=" + user +
         "\"\r\n"
         " ALT=\"\"\r\n"
         " BORDER=0></A>\r\n"
         "</TD></TR></TBODY></TABLE> \r\n"
         "</HTML>\r\n"
         "\r\n"
         " \r\n"
         " ";
}

// Byte-for-byte cases: a description is followed by "&#13" and then the hint. --banner-menu falls
// back to the plain card even with --icon. A server without its slash gains one, and a user name
// with a space goes into the URLs as is.
TEST(MailCommands, SignatureBytes) {
  struct Case {
    const char *name;
    std::vector<std::string> args;
    std::string out;
  };
  const std::string base = "http://cards.example/";
  const Case cases[] = {
      {"card",
       {"--server", base, "--user", "ann lee", "--description", "Ann Lee"},
       signature("ann lee", "bizcard", "Ann Lee&#13" + kHintCard)},
      {"icon without description",
       {"--server", base, "--user", "ann", "--icon"},
       signature("ann", "icon", kHintIcon, "WIDTH=32 HEIGHT=20 ")},
      {"card size",
       {"--server", base, "--user", "ann", "--card-size", "321x208"},
       signature("ann", "bizcard", kHintCard, "WIDTH=321 HEIGHT=208 ")},
      {"banner menu keeps the card",
       {"--server", base, "--user", "ann", "--icon", "--banner-menu"},
       signature("ann", "bizcard", kHintCard)},
      {"quote in the description",
       {"--server", base, "--user", "ann", "--description", "A \"B\""},
       signature("ann", "bizcard", "A &quot;B&quot;&#13" + kHintCard)},
      {"base URL gets its slash",
       {"--server", "http://cards.example", "--user", "ann"},
       signature("ann", "bizcard", kHintCard)},
      {"UTF-8 passes through",
       {"--server", base, "--user", "ann", "--description",
        "Gr\xC3\xBC\xC3\x9F"
        "e"},
       signature("ann", "bizcard",
                 "Gr\xC3\xBC\xC3\x9F"
                 "e&#13" +
                     kHintCard)},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"signature"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // No environment is given, so the signature command is expected to need neither a registry nor
    // a home folder.
    const auto r = runProgram(builtProgram("kelvo-cli"), args);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

// Each argument list must be refused with exit code 2 and an empty stdout. The lists cover missing
// --server or --user, options without values, unknown options or programs, and card sizes that are
// not exactly two positive W x H numbers (336x16385 is out of range).
TEST(MailCommands, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"signature", "--user", "ann"},
      {"signature", "--server", "http://x/"},
      {"signature", "--server", "http://x/", "--user"},
      {"signature", "--server", "http://x/", "--user", "ann", "--bogus"},
      {"signature", "--server", "http://x/", "--user", "ann", "--card-size", "336"},
      {"signature", "--server", "http://x/", "--user", "ann", "--card-size", "336x"},
      {"signature", "--server", "http://x/", "--user", "ann", "--card-size", "0x192"},
      {"signature", "--server", "http://x/", "--user", "ann", "--card-size", "-3x192"},
      {"signature", "--server", "http://x/", "--user", "ann", "--card-size", "336x16385"},
      {"signature", "--server", "http://x/", "--user", "ann", "--card-size", "336x192x1"},
      {"mail"},
      {"mail", "setup"},
      {"mail", "setup", "teletype", "--user", "ann"},
      {"mail", "setup", "kmail", "--user", "ann", "--identity"},
      {"mail", "setup", "kmail", "--user", "ann", "--replies"},
      {"mail", "setup", "evolution"},
      {"mail", "restore"},
      {"mail", "restore", "outlook"},
      {"mail", "restore", "kmail", "--user", "ann"},
      {"mail", "setup", "outlook"},
      {"mail", "setup", "outlook", "--user", "ann", "--identity", "Bob"},
      {"mail", "setup", "earthlink", "--user", "ann", "--signature-name", "x"},
      {"mail", "nothing"},
      {"mail", "list", "--profile"},
  };
  // One shared folder serves all cases, which lets the final check see whether any of them created
  // the registry file.
  TempDir dir;
  for (const auto &args : cases) {
    const auto r =
        runProgram(builtProgram("kelvo-cli"), args,
                   {"HOME=" + dir.path().string(), "KELVO_REGISTRY=" + dir.file("r.reg")});
    // The last argument labels the failure, since it is usually the one that causes the refusal.
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_EQ(r.out, "") << args.back();
  }
  // None of the refused invocations may leave a registry file at the KELVO_REGISTRY path.
  EXPECT_FALSE(fs::exists(dir.file("r.reg")));
}

// Each setup against the same registry file; its output and the registry file
// afterwards are compared byte for byte (@HOME@ stands for the home folder).
TEST(MailCommands, SetupChangesTheRegistryFile) {
  // `expected` names both the <name>-expected.txt output and the <name>-expected.reg registry file
  // in the data folder.
  struct Case {
    const char *expected;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"outlook-express", {"outlook-express", "--replies"}},
      {"outlook", {"outlook"}},
      {"earthlink", {"earthlink", "--identity", "Bob"}},
  };
  // A fresh home and a fresh copy of mail-programs.reg for each case, so no case sees another's
  // changes.
  for (const auto &c : cases) {
    TempDir home;
    const std::string reg = home.file("registry.reg");
    fs::copy_file(kData + "mail-programs.reg", reg);
    std::vector<std::string> args = {"mail", "setup"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(),
                {"--user", "ann lee", "--server", "http://cards.example/", "--description", "Ann"});
    const auto r = runProgram(builtProgram("kelvo-cli"), args,
                              {"HOME=" + home.path().string(), "KELVO_REGISTRY=" + reg});
    const std::string h = home.path().string();
    EXPECT_EQ(r.exitCode, 0) << c.expected << ": " << r.err;
    // The output and the registry both hold absolute paths under HOME, which the expected files
    // write as @HOME@.
    EXPECT_EQ(r.out, replaceAll(readFile(kData + c.expected + "-expected.txt"), "@HOME@", h))
        << c.expected;
    EXPECT_EQ(readFile(reg),
              replaceAll(readFile(kData + c.expected + "-expected.reg"), "@HOME@", h))
        << c.expected;
  }
}

// Signature files go to HOME/Application Data/Microsoft/Signatures. A foreign Card_1.html must
// survive, so setup takes Card_2. A second identical setup must reuse Card_2 rather than make
// Card_3.
TEST(MailCommands, OutlookSignatureFilesAndReuse) {
  TempDir home;
  const std::string reg = home.file("registry.reg");
  fs::copy_file(kData + "mail-programs.reg", reg);
  const std::vector<std::string> env = {"HOME=" + home.path().string(), "KELVO_REGISTRY=" + reg};
  const std::vector<std::string> args = {"mail",   "setup", "outlook",  "--replies",
                                         "--user", "ann",   "--server", "http://cards.example/"};
  const fs::path folder = home.path() / "Application Data" / "Microsoft" / "Signatures";
  fs::create_directories(folder);
  // Occupies the first signature name with contents that setup must not overwrite.
  kelvo::test::writeFile(folder / "Card_1.html", "someone else's");
  ASSERT_EQ(runProgram(builtProgram("kelvo-cli"), args, env).exitCode, 0);
  // The same setup again; only Card_2 may exist afterwards.
  ASSERT_EQ(runProgram(builtProgram("kelvo-cli"), args, env).exitCode, 0);
  EXPECT_EQ(readFile(folder / "Card_1.html"), "someone else's");
  // The HTML file is the signature markup passed through WithCharsetDeclaration; the .txt file is
  // empty.
  EXPECT_EQ(readFile(folder / "Card_2.html"), kelvo::WithCharsetDeclaration(signature("ann", "bizcard", kHintCard)));
  EXPECT_EQ(readFile(folder / "Card_2.txt"), "");
  EXPECT_EQ(readFile(folder / "Card_2.zorb"), "SoftwareID=2384597\r\n");
  EXPECT_FALSE(fs::exists(folder / "Card_3.html"));
  const std::string regText = readFile(reg);
  // With --replies, the registry names the reused file as the reply signature.
  EXPECT_NE(regText.find("\"ReplySignature\"=\"Card_2\""), std::string::npos);
}

// A plain file where the "Application Data" folder belongs makes the signature file impossible to
// create.
TEST(MailCommands, OutlookFailureLeavesTheRegistryFile) {
  TempDir home;
  const std::string reg = home.file("registry.reg");
  fs::copy_file(kData + "mail-programs.reg", reg);
  kelvo::test::writeFile(home.path() / "Application Data", "a file where the folder belongs");
  const auto r =
      runProgram(builtProgram("kelvo-cli"), {"mail", "setup", "outlook", "--user", "ann"},
                 {"HOME=" + home.path().string(), "KELVO_REGISTRY=" + reg});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Cannot create the signature file"), std::string::npos) << r.err;
  // After that failure, the registry file must be byte-identical to the starting copy.
  EXPECT_EQ(readFile(reg), readFile(kData + "mail-programs.reg"));
}

// `mail list` prints each program with its profile or folder and then its identities as "Name
// <address>", or "<address>" without a name. A line end inside a name comes out as '?', and a file
// that cannot be parsed is reported with its line number.
TEST(MailCommands, ListPrintsProgramsIdentitiesAndFilesNotUnderstood) {
  struct Case {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files;  // below the home folder
    std::string expected;                                      // "{home}" stands for the home folder
  };
  const Case cases[] = {
      {"nothing installed", {}, "no mail program found\n"},
      {"each program, a name with a line end, an identity without a name, a damaged file",
       {{".thunderbird/profiles.ini", "[Profile0]\nPath=p\n"},
        {".thunderbird/p/prefs.js",
         "user_pref(\"mail.identity.id1.fullName\", \"Ann\\nExample\");\n"
         "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\n"
         "user_pref(\"mail.identity.id2.useremail\", \"ann@work.example\");\n"},
        {".config/evolution/sources/a.source", "[Mail Identity]\nAddress=e@example.org\nName=E\n"},
        {".config/emailidentities", "[Identity #0]\nEmail Address=k@example.org\nbroken\n"}},
       "Thunderbird  {home}/.thunderbird/p\n"
       "  Ann?Example <ann@example.org>\n"
       "  <ann@work.example>\n"
       "Evolution  {home}/.config/evolution/sources\n"
       "  E <e@example.org>\n"
       "not understood: {home}/.config/emailidentities: line 3: neither a section nor Key=Value\n"},
  };
  for (const auto &c : cases) {
    TempDir home;
    // Creates the parent folders first, since the paths reach several levels below home.
    for (const auto &[path, bytes] : c.files) {
      fs::create_directories((home.path() / path).parent_path());
      kelvo::test::writeFile(home.path() / path, bytes);
    }
    // XDG_CONFIG_HOME inside the temporary home keeps the Evolution and KMail lookups away from
    // the real user's files.
    const auto r = runProgram(builtProgram("kelvo-cli"), {"mail", "list"},
                              {"HOME=" + home.path().string(),
                               "XDG_CONFIG_HOME=" + (home.path() / ".config").string()});
    EXPECT_EQ(r.exitCode, 0) << c.name << r.err;
    EXPECT_EQ(r.out, replaceAll(c.expected, "{home}", home.path().string())) << c.name;
  }
}

// The desktop mail programs of a home folder the test fills: a Thunderbird
// profile, an Evolution account and a KMail identities file.
struct DesktopHome {
  // Declared first: members are initialised in declaration order, and `env` below needs this
  // folder's path.
  TempDir home;
  std::vector<std::string> env{"HOME=" + home.path().string(),
                               "XDG_CONFIG_HOME=" + (home.path() / ".config").string(),
                               "XDG_DATA_HOME=" + (home.path() / ".local/share").string()};
  // The seeded bytes are kept as members so tests can compare files against their starting
  // contents.
  const std::string prefs = "user_pref(\"mail.identity.id1.fullName\", \"Ann\");\n"
                            "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\n";
  const std::string source = "[Data Source]\nDisplayName=Ann\n\n[Mail Identity]\nAddress=ann@example.org\n";
  const std::string identities = "[Identity #0]\nEmail Address=ann@example.org\nName=Ann\n";
  DesktopHome() {
    put(".thunderbird/profiles.ini", "[Profile0]\nPath=p\n\n[Profile1]\nPath=q\n");
    put(".thunderbird/p/prefs.js", prefs);
    put(".thunderbird/q/prefs.js", "user_pref(\"mail.identity.id1.useremail\", \"bob@example.org\");\n");
    put(".config/evolution/sources/a.source", source);
    put(".config/emailidentities", identities);
  }
  // Writes `bytes` below the home folder, creating missing parent folders.
  void put(const std::string &path, const std::string &bytes) {
    fs::create_directories((home.path() / path).parent_path());
    kelvo::test::writeFile(home.path() / path, bytes);
  }
  std::string file(const std::string &path) const { return readFile(home.path() / path); }
  // Every run gets this home's environment.
  kelvo::test::RunResult run(std::vector<std::string> args) const {
    return runProgram(builtProgram("kelvo-cli"), args, env);
  }
};

// For each program, a dry run must print a unified diff without touching the file. The real run
// must print the same diff and change the file, and a repeat run must print no diff at all.
// Restore must bring back the original bytes.
TEST(MailCommands, DesktopSetupPrintsTheDiffAndRestorePutsTheFilesBack) {
  struct Case {
    const char *program;
    std::string file;  // the file a setup changes, below the home folder
    std::string wanted; // a line the setup adds to it
  };
  const Case cases[] = {
      {"thunderbird", ".thunderbird/p/prefs.js", "+user_pref(\"mail.identity.id1.htmlSigFormat\", true);\n"},
      {"evolution", ".config/evolution/sources/a.source", "+SignatureUid=kelvo-card-signature\n"},
      {"kmail", ".config/emailidentities", "+Inlined Html=true\n"},
  };
  for (const auto &c : cases) {
    DesktopHome home;
    const std::string before = home.file(c.file);
    const std::vector<std::string> setup = {"mail", "setup", c.program, "--user", "ann",
                                            "--server", "https://card.example/", "--identity",
                                            "ann@example.org"};
    std::vector<std::string> dryRun = setup;
    dryRun.push_back("--dry-run");
    const auto shown = home.run(dryRun);
    EXPECT_EQ(shown.exitCode, 0) << c.program << shown.err;
    // The path is absolute, so the diff headers read "--- a/..." and "+++ b/...".
    const std::string path = (home.home.path() / c.file).string();
    EXPECT_NE(shown.out.find("--- a" + path + "\n+++ b" + path + "\n@@ "), std::string::npos)
        << c.program << shown.out;
    EXPECT_NE(shown.out.find(c.wanted), std::string::npos) << c.program << shown.out;
    EXPECT_EQ(home.file(c.file), before) << c.program << ": a dry run changes nothing";

    const auto done = home.run(setup);
    EXPECT_EQ(done.exitCode, 0) << c.program << done.err;
    // The real run prints exactly what the dry run showed.
    EXPECT_EQ(done.out, shown.out) << c.program;
    EXPECT_NE(home.file(c.file), before) << c.program;
    const auto again = home.run(setup);
    EXPECT_EQ(again.exitCode, 0) << c.program << again.err;
    // No "--- " header means the second setup found nothing left to change.
    EXPECT_EQ(again.out.find("--- "), std::string::npos) << c.program << ": " << again.out;

    const auto restored = home.run({"mail", "restore", c.program});
    EXPECT_EQ(restored.exitCode, 0) << c.program << restored.err;
    EXPECT_EQ(home.file(c.file), before) << c.program;
  }
}

TEST(MailCommands, DesktopSetupCoversTheProfilesThatHaveTheChosenAddresses) {
  DesktopHome home;
  const std::string other = home.file(".thunderbird/q/prefs.js");
  const auto r = home.run({"mail", "setup", "thunderbird", "--user", "ann", "--identity", "ANN@example.org"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(home.file(".thunderbird/p/prefs.js"), home.prefs);
  EXPECT_EQ(home.file(".thunderbird/q/prefs.js"), other) << "the other profile has no such identity";
  const auto both = home.run({"mail", "setup", "thunderbird", "--user", "ann", "--dry-run"});
  EXPECT_NE(both.out.find("/q/prefs.js"), std::string::npos) << both.out;
}

// Each refusal must exit 1 with empty stdout and leave both Thunderbird profiles and the KMail
// file unchanged.
TEST(MailCommands, DesktopSetupRefusalsChangeNothing) {
  struct Case {
    const char *name;
    std::vector<std::string> args;
    std::string error;  // part of the error text
  };
  const Case cases[] = {
      {"an address no identity has",
       {"mail", "setup", "thunderbird", "--user", "ann", "--identity", "carol@example.org"},
       "carol@example.org"},
      {"a profile in use, named with --profile",
       {"mail", "setup", "thunderbird", "--user", "ann", "--profile", "{home}/.thunderbird/p"},
       "Close Thunderbird, then press Modify settings again"},
      {"a profile in use among the ones found",
       {"mail", "setup", "thunderbird", "--user", "ann"},
       "Close Thunderbird, then press Modify settings again"},
      {"a profile in use is not restored", {"mail", "restore", "thunderbird"},
       "Close Thunderbird, then press Modify settings again"},
      {"a program that is not there", {"mail", "setup", "kmail", "--user", "ann", "--profile", "{home}/none"},
       "none"},
  };
  for (const auto &c : cases) {
    DesktopHome home;
    // A backup beside q's prefs gives restore something it could put back if it were not refused.
    home.put(".thunderbird/q/prefs.js.kelvo-backup", "backup");
    // A lock symlink in the host:+pid form names this test's own running process, so profile p
    // looks in use.
    fs::create_symlink("127.0.0.1:+" + std::to_string(::getpid()), home.home.path() / ".thunderbird/p/lock");
    std::vector<std::string> args;
    for (const auto &a : c.args)
      args.push_back(replaceAll(a, "{home}", home.home.path().string()));
    const std::string q = home.file(".thunderbird/q/prefs.js");
    const auto r = home.run(args);
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.name << ": " << r.err;
    // p must still hold its seeded text even in the cases that never name it.
    EXPECT_EQ(home.file(".thunderbird/p/prefs.js"), home.prefs) << c.name;
    EXPECT_EQ(home.file(".thunderbird/q/prefs.js"), q) << c.name;
    EXPECT_EQ(home.file(".config/emailidentities"), home.identities) << c.name;
  }
}

} // namespace
