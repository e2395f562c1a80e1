/*
 * Drives MailSession through the signature setup of each supported mail program and checks what
 * lands in an in-memory RegistryHive and in files under a temporary home. A Fixture supplies the
 * hive, with a default identity and a Store Root inside the home, a TLang with its built-in table,
 * and the session built on both. start() must run before each setup call, since it re-reads paths
 * from the hive and the files and then sets the server URL and user name. Several tests run a
 * setup twice to check that the second run reuses what the first wrote instead of adding to it.
 */
#include "core/mail/SignatureFiles.h"
#include "core/mail/MailSession.h"
#include "core/platform/RegistryHive.h"
#include "core/text/TLang.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kelvo::RegistryRoot;
using kelvo::test::readFile;
using kelvo::test::TempDir;

constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;
const std::string kOe = "Identities\\{A1}\\Software\\Microsoft\\Outlook Express\\5.0";
// Signature entries are subkeys of this key, named by eight-digit numbers, plus a Default
// Signature value naming one of them.
const std::string kSigs = kOe + "\\signatures";

// A home folder, a registry and the session on them, signed in as "ann lee".
struct Fixture {
  TempDir home;
  kelvo::RegistryHive reg;
  kelvo::TLang lang;
  // mail is declared last, so home, reg and lang are already constructed when its initializer
  // runs; members are built in declaration order, not in the order of the initializer list.
  kelvo::MailSession mail;

  // The session's environment holds only HOME, so the paths the tests expect are all below the
  // temporary home.
  Fixture()
      : mail(reg, kelvo::Environment(kelvo::Environment::Variables{{"HOME", home.path().string()}}),
             lang) {
    // The table is loaded in the constructor's body, after the session has been built with it.
    lang.LoadBuiltInTable();
    reg.writeString(HKCU, "Identities", "Default User ID", "{A1}");
    reg.createKey(HKCU, kOe);
    reg.writeString(HKCU, kOe, "Store Root", home.file("store"));
  }
  // Calling it again after a run makes the session pick up what that run wrote, which the second
  // runs below rely on.
  void start() {
    mail.ResetMailPaths();
    mail.options().serverUrl = "http://cards.example/";
    mail.options().userName = "ann lee";
  }
  // Writes an entry the way a user's own would look: a name, a file, the text "t" and a type, but
  // no SoftwareID value, so the setup does not take it for its own.
  void entry(const std::string &number, const std::string &name, const std::string &file = "f",
             int type = 1) {
    reg.writeString(HKCU, kSigs + "\\" + number, "name", name);
    reg.writeString(HKCU, kSigs + "\\" + number, "file", file);
    reg.writeString(HKCU, kSigs + "\\" + number, "text", "t");
    reg.writeInt(HKCU, kSigs + "\\" + number, "type", type);
  }
  std::string str(const std::string &key, const char *name) {
    return reg.readString(HKCU, key, name).value_or("<none>");
  }
  int num(const std::string &key, const char *name) {
    return reg.readInt(HKCU, key, name).value_or(-1);
  }
};

// With no entries, the session's entry gets number 00000000 and becomes the default. The argument
// true shows up as Signature Flags 3, where the false run of the next test gives 1. The file value
// points at the template under the Store Root, and the template holds the produced signature with
// its charset declaration.
TEST(OutlookExpressSetup, NoSignaturesAtAll) {
  Fixture f;
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(true));
  const std::string ours = kSigs + "\\00000000";
  EXPECT_EQ(f.str(kSigs, "Default Signature"), "00000000");
  EXPECT_EQ(f.str(ours, "name"), "Card #1");
  EXPECT_EQ(f.str(ours, "file"), f.home.file("store/template.html"));
  EXPECT_EQ(f.str(ours, "text"), "");
  EXPECT_EQ(f.num(ours, "type"), 2);
  EXPECT_EQ(f.num(ours, "SoftwareID"), 2384597);
  EXPECT_EQ(f.num(kOe, "Signature Flags"), 3);
  EXPECT_EQ(f.num(kOe + "\\Mail", "Message Send HTML"), 1);
  EXPECT_EQ(f.num(kOe + "\\Mail", "Send Pictures With Document"), 0);
  EXPECT_EQ(readFile(f.home.file("store/template.html")), kelvo::WithCharsetDeclaration(f.mail.ProduceSignature()));
  // The values of our entry in their order.
  EXPECT_EQ(f.reg.valueNames(HKCU, ours),
            (std::vector<std::string>{"file", "name", "text", "type", "SoftwareID"}));
}

// The user's default entry 00000001 is copied to the next number, 00000002, with all four values.
// The session's entry takes over 00000001, so the Default Signature value keeps naming the same
// number.
TEST(OutlookExpressSetup, DefaultEntryMovesToTheNextNumberAndTwiceChangesNothingMore) {
  Fixture f;
  f.entry("00000001", "Work", "/w.html", 2);
  f.reg.writeString(HKCU, kSigs, "Default Signature", "00000001");
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(false));
  EXPECT_EQ(f.str(kSigs, "Default Signature"), "00000001");
  EXPECT_EQ(f.str(kSigs + "\\00000002", "name"), "Work");
  EXPECT_EQ(f.str(kSigs + "\\00000002", "file"), "/w.html");
  EXPECT_EQ(f.str(kSigs + "\\00000002", "text"), "t");
  EXPECT_EQ(f.num(kSigs + "\\00000002", "type"), 2);
  EXPECT_EQ(f.str(kSigs + "\\00000001", "name"), "Card #1");
  EXPECT_EQ(f.num(kSigs + "\\00000001", "SoftwareID"), 2384597);
  EXPECT_EQ(f.num(kOe, "Signature Flags"), 1);

  // Second run: our entry is found by its mark; it is made the default again
  // and only file, text and type are refreshed.
  f.reg.writeString(HKCU, kSigs, "Default Signature", "00000002");
  f.reg.writeString(HKCU, kSigs + "\\00000001", "text", "edited");
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(false));
  // Exactly two subkeys remain: the second run neither adds an entry nor moves the user's one
  // again.
  EXPECT_EQ(f.reg.subkeyNames(HKCU, kSigs), (std::vector<std::string>{"00000001", "00000002"}));
  EXPECT_EQ(f.str(kSigs, "Default Signature"), "00000001");
  EXPECT_EQ(f.str(kSigs + "\\00000001", "text"), "");
  EXPECT_EQ(f.str(kSigs + "\\00000001", "name"), "Card #1");
  EXPECT_EQ(f.str(kSigs + "\\00000002", "name"), "Work");
}

// The new name is one past the highest number among names of the form "Card #N", so "Card #2"
// gives "Card #3"; "Card #x" and "Old Card #1 copy" do not raise it. The default entry's number,
// 00000002, goes to the session's entry. The entry that held it moves to 00000004, the first
// number after the existing 00000003.
TEST(OutlookExpressSetup, CardNumberFollowsTheNamedEntries) {
  Fixture f;
  f.entry("00000001", "Card #2");
  f.entry("00000002", "Card #x");
  f.entry("00000003", "Old Card #1 copy");
  f.reg.writeString(HKCU, kSigs, "Default Signature", "00000002");
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(true));
  EXPECT_EQ(f.str(kSigs + "\\00000002", "name"), "Card #3");
  EXPECT_EQ(f.str(kSigs + "\\00000004", "name"), "Card #x");
}

// With no Default Signature value, an existing 00000000 is left alone and the session's entry
// takes 00000001.
TEST(OutlookExpressSetup, UsersEntryZeroIsNotOverwritten) {
  Fixture f;
  f.entry("00000000", "Private");
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(true));
  EXPECT_EQ(f.str(kSigs + "\\00000000", "name"), "Private");
  EXPECT_EQ(f.str(kSigs, "Default Signature"), "00000001");
  EXPECT_EQ(f.str(kSigs + "\\00000001", "name"), "Card #1");
  EXPECT_EQ(f.num(kSigs + "\\00000001", "SoftwareID"), 2384597);
}

// Without an Identities key only the template is written, at HOME/template.html since there is no
// Store Root, and the first recorded change is that file.
TEST(OutlookExpressSetup, WithoutIdentityOnlyTheTemplateIsWritten) {
  TempDir home;
  kelvo::RegistryHive reg;
  kelvo::TLang lang;
  kelvo::MailSession mail(
      reg, kelvo::Environment(kelvo::Environment::Variables{{"HOME", home.path().string()}}), lang);
  mail.ResetMailPaths();
  ASSERT_TRUE(mail.SetUpOutlookExpress(true));
  EXPECT_TRUE(fs::exists(home.file("template.html")));
  EXPECT_FALSE(reg.keyExists(HKCU, "Identities"));
  EXPECT_EQ(mail.lastChanges().front(), "; file " + home.file("template.html"));
}

// A file where the store folder should be makes writing the template fail. No signatures key and
// no Signature Flags appear, so the template is written before any registry change.
TEST(OutlookExpressSetup, TemplateFailureChangesNothing) {
  Fixture f;
  kelvo::test::writeFile(f.home.file("store"), "a file where the folder should be");
  f.start();
  EXPECT_FALSE(f.mail.SetUpOutlookExpress(true));
  EXPECT_FALSE(f.reg.keyExists(HKCU, kSigs));
  EXPECT_FALSE(f.reg.readInt(HKCU, kOe, "Signature Flags"));
}

// Re-registering rewrites only the file value of the session's entry, which is still found under
// 00000000. With an unchanged path nothing is written, and lastChanges() holds only that last
// call's changes, here none.
TEST(OutlookExpressSetup, ReRegisterTemplateFile) {
  Fixture f;
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(true));
  f.mail.paths().templateFilePath = f.home.file("elsewhere.html");
  f.mail.ReRegisterTemplateFile();
  EXPECT_EQ(f.str(kSigs + "\\00000000", "file"), f.home.file("elsewhere.html"));
  EXPECT_EQ(f.mail.FindOurSignature().entry, "00000000");
  f.mail.ReRegisterTemplateFile(); // same path: nothing to write
  EXPECT_TRUE(f.mail.lastChanges().empty());
}

const std::string kOffice = "Software\\Microsoft\\Office\\11.0";

// With replies off, the set Card_1 is written into the signature folder under HOME and named as
// the new-message signature. An existing ReplySignature is deleted and AddSigToReplyNote is 0. The
// same signature name is written into four messaging profiles, both under the Users root's
// .DEFAULT and under the current user's NT key.
TEST(OutlookSetup, RepliesOnAndOff) {
  Fixture f;
  f.reg.createKey(HKCU, kOffice);
  f.reg.writeString(HKCU, kOffice + "\\Common\\MailSettings", "ReplySignature", "Old");
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlook(false));
  const std::string folder = f.home.file("Application Data/Microsoft/Signatures");
  EXPECT_EQ(readFile(folder + "/Card_1.html"), kelvo::WithCharsetDeclaration(f.mail.ProduceSignature()));
  EXPECT_EQ(f.str(kOffice + "\\Common\\MailSettings", "NewSignature"), "Card_1");
  EXPECT_FALSE(f.reg.readString(HKCU, kOffice + "\\Common\\MailSettings", "ReplySignature"));
  EXPECT_EQ(f.num(kOffice + "\\Outlook\\Preferences", "AddSigToReplyNote"), 0);
  EXPECT_EQ(f.num(kOffice + "\\Outlook\\Preferences", "EditorPreference"), 0x20000);
  EXPECT_EQ(f.num(kOffice + "\\Outlook\\Options\\Mail", "EditorPreference"), 0x20000);
  EXPECT_EQ(f.num(kOffice + "\\Outlook\\Options\\Mail", "Send Pictures With Document"), 0);
  EXPECT_EQ(f.str(kOffice + "\\Outlook\\Options\\General", "PONT_STRING"), "7,");
  for (const char *profile : {"Outlook", "MS Exchange Settings", "Microsoft Exchange Settings",
                              "Microsoft Outlook Internet Settings"}) {
    const std::string tail = std::string(profile) + "\\0a0d020000000000c000000000000046";
    EXPECT_EQ(f.reg.readString(
                  RegistryRoot::Users,
                  ".DEFAULT\\Software\\Microsoft\\Windows Messaging Subsystem\\Profiles\\" + tail,
                  "001e0361"),
              "Card_1");
    EXPECT_EQ(f.str("Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging "
                    "Subsystem\\Profiles\\" +
                        tail,
                    "001e0361"),
              "Card_1");
  }

  // Again with replies: the same set is reused and the reply signature named.
  f.start();
  // start() must find the set the first run wrote; that reuse is why no Card_2.html appears.
  EXPECT_EQ(f.mail.paths().signatureFilePath, folder + "/Card_1.html");
  ASSERT_TRUE(f.mail.SetUpOutlook(true));
  EXPECT_EQ(f.str(kOffice + "\\Common\\MailSettings", "ReplySignature"), "Card_1");
  EXPECT_EQ(f.num(kOffice + "\\Outlook\\Preferences", "AddSigToReplyNote"), 1);
  EXPECT_FALSE(fs::exists(folder + "/Card_2.html"));
}

// A name containing ':' is refused; an accepted name becomes the set's name in the registry and in
// its marker file.
TEST(OutlookSetup, RenamedSignatureIsTheSignatureName) {
  Fixture f;
  f.reg.createKey(HKCU, kOffice);
  f.start();
  EXPECT_FALSE(f.mail.RenameSignatureFile("my:card"));
  ASSERT_TRUE(f.mail.RenameSignatureFile("Office card"));
  ASSERT_TRUE(f.mail.SetUpOutlook(true));
  EXPECT_EQ(f.str(kOffice + "\\Common\\MailSettings", "NewSignature"), "Office card");
  EXPECT_TRUE(fs::exists(f.home.file("Application Data/Microsoft/Signatures/Office card.zorb")));
}

// The blocked folder makes writing the signature file fail, and the failure text names that file.
// Neither the versioned settings nor the .DEFAULT profile keys exist, so the file is written
// before any registry change.
TEST(OutlookSetup, SignatureFailureChangesNoSetting) {
  Fixture f;
  f.reg.createKey(HKCU, kOffice);
  f.start();
  f.mail.paths().signatureFilePath = f.home.file("store/x/Card_1.html");
  kelvo::test::writeFile(f.home.file("store"), "blocks the folder");
  EXPECT_FALSE(f.mail.SetUpOutlook(true));
  EXPECT_EQ(f.mail.SignatureFailureText(),
            "Cannot create the signature file " + f.home.file("store/x/Card_1.html"));
  EXPECT_FALSE(f.reg.keyExists(HKCU, kOffice + "\\Common"));
  EXPECT_FALSE(f.reg.keyExists(RegistryRoot::Users, ".DEFAULT"));
}

// Without a versioned settings key, no key under Software\Microsoft\Office is created. The
// messaging-profile keys are still written, and the skipped Mail options key is recorded in
// lastChanges() as a "; skipped" line.
TEST(OutlookSetup, WithoutOfficeVersionTheOfficeKeysAreSkipped) {
  Fixture f;
  f.start();
  ASSERT_TRUE(f.mail.SetUpOutlook(true));
  EXPECT_FALSE(f.reg.keyExists(HKCU, "Software\\Microsoft\\Office"));
  EXPECT_TRUE(f.reg.keyExists(RegistryRoot::Users, ".DEFAULT"));
  const auto &changes = f.mail.lastChanges();
  EXPECT_NE(
      std::find(
          changes.begin(), changes.end(),
          "; skipped [HKEY_CURRENT_USER\\Software\\microsoft\\office\\\\Outlook\\Options\\Mail]"),
      changes.end());
}

const std::string kEl = "Software\\EarthLink\\2.0";

// Two dialer profiles with Home as the default, and three identities whose Default value " bob "
// differs from the key Bob in spaces and case.
void earthLink(kelvo::RegistryHive &reg) {
  reg.createKey(HKCU, "Software\\EarthLink\\1.0");
  reg.writeString(HKCU, kEl + "\\Dialer\\Profiles", "Default", "Home");
  reg.createKey(HKCU, kEl + "\\Dialer\\Profiles\\Home");
  reg.createKey(HKCU, kEl + "\\Dialer\\Profiles\\Travel");
  reg.writeString(HKCU, kEl + "\\Identities", "Default", " bob ");
  reg.createKey(HKCU, kEl + "\\Identities\\Ann");
  reg.createKey(HKCU, kEl + "\\Identities\\Bob");
  reg.createKey(HKCU, kEl + "\\Identities\\Cid");
}

TEST(EarthLinkSetup, OneChosenIdentity) {
  Fixture f;
  earthLink(f.reg);
  f.start();
  // defaultIndex 1 is Bob's place in the name list, so the Default value is matched after trimming
  // and without regard to case.
  const auto ids = f.mail.EarthLinkIdentities();
  EXPECT_EQ(ids.names, (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  EXPECT_EQ(ids.defaultIndex, 1);

  // Naming one identity writes the Mail key of every dialer profile and of that identity only; the
  // Sig value equals the signature produced in Windows-1252.
  f.mail.SetUpEarthLink(true, "Cid");
  const std::string html = f.mail.ProduceSignature(kelvo::SignatureCharset::Windows1252);
  for (const std::string &key :
       {kEl + "\\Dialer\\Profiles\\Home\\Mail", kEl + "\\Dialer\\Profiles\\Travel\\Mail",
        kEl + "\\Identities\\Cid\\Mail"}) {
    EXPECT_EQ(f.num(key, "WriteMessageFormat"), 0) << key;
    EXPECT_EQ(f.num(key, "Include Signature On Reply"), 1) << key;
    EXPECT_EQ(f.str(key, "Sig"), html) << key;
  }
  EXPECT_FALSE(f.reg.keyExists(HKCU, kEl + "\\Identities\\Ann\\Mail"));
  EXPECT_FALSE(f.reg.keyExists(HKCU, kEl + "\\Identities\\Bob\\Mail"));
  // The default profile first, then every profile (the default again among them).
  const auto &changes = f.mail.lastChanges();
  // Checked before front(), which must not be called on an empty vector.
  ASSERT_GE(changes.size(), 1u);
  EXPECT_EQ(changes.front(), "[HKEY_CURRENT_USER\\" + kEl + "\\Dialer\\Profiles\\Home\\Mail]");
}

// A name in another script: the files are UTF-8 and say so; EarthLink's
// Windows-1252 value holds the letters as character references.
TEST(MailSetup, SignatureOfANameInAnotherScript) {
  Fixture f;
  earthLink(f.reg);
  f.reg.createKey(HKCU, kOffice);
  f.start();
  // Every signature below is produced from this description, as its ALT text shows.
  f.mail.options().description = "Łukasz Żółć";
  ASSERT_TRUE(f.mail.SetUpOutlookExpress(true));
  ASSERT_TRUE(f.mail.SetUpOutlook(true));
  // An empty identity name writes every identity's Mail key, which is why the first identity's key
  // can be read below.
  f.mail.SetUpEarthLink(true, "");
  for (const std::string &file :
       {f.home.file("store/template.html"), f.home.file("Application Data/Microsoft/Signatures/Card_1.html")}) {
    const std::string html = readFile(file);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos) << file;
    EXPECT_NE(html.find("ALT=\"Łukasz Żółć&#13"), std::string::npos) << file;
  }
  const std::string sig = f.str(kEl + "\\Identities\\Ann\\Mail", "Sig");
  EXPECT_NE(sig.find("<meta charset=\"windows-1252\">"), std::string::npos) << sig;
  // Letters outside Windows-1252 become decimal character references, while ó, which that encoding
  // has, stays a letter.
  EXPECT_NE(sig.find("ALT=\"&#321;ukasz &#379;ó&#322;&#263;&#13"), std::string::npos) << sig;
}

// Signature and template files of earlier programs are Windows-1252: they
// are read as the same letters.
TEST(MailSetup, WindowsSignatureFilesOfEarlierProgramsReadAsTheirLetters) {
  Fixture f;
  f.reg.createKey(HKCU, kOffice);
  const std::string folder = f.home.file("Application Data/Microsoft/Signatures");
  fs::create_directories(folder);
  // Our own set Card_1, which the setup reuses and whose text it shows.
  kelvo::test::writeFile(folder + "/Card_1.zorb", "SoftwareID=2384597\r\n");
  kelvo::test::writeFile(folder + "/Card_1.txt", "");
  // The first file holds bytes that are not valid UTF-8 and is read as Windows-1252, giving ü and
  // the euro sign; the second is already UTF-8 and is read unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"<HTML>M\xFCller \x80</HTML>", "<HTML>Müller €</HTML>"},
      {"<HTML>Müller Łukasz</HTML>", "<HTML>Müller Łukasz</HTML>"},
  };
  for (const auto &[bytes, text] : cases) {
    kelvo::test::writeFile(folder + "/Card_1.html", bytes);
    f.start();
    ASSERT_EQ(f.mail.paths().signatureFilePath, folder + "/Card_1.html");
    EXPECT_EQ(f.mail.paths().signatureText, text);
  }
}

// A blank name counts as no name, so all three identities are written, each with replies turned
// off.
TEST(EarthLinkSetup, BlankIdentityMeansAll) {
  Fixture f;
  earthLink(f.reg);
  f.start();
  f.mail.SetUpEarthLink(false, " ");
  for (const char *id : {"Ann", "Bob", "Cid"})
    EXPECT_EQ(f.num(kEl + "\\Identities\\" + id + "\\Mail", "Include Signature On Reply"), 0) << id;
}

// With none of that program's keys present, the identity list is empty with index 0, and setup
// creates no key under Software\EarthLink.
TEST(EarthLinkSetup, NotInstalled) {
  Fixture f;
  f.start();
  EXPECT_TRUE(f.mail.EarthLinkIdentities().names.empty());
  EXPECT_EQ(f.mail.EarthLinkIdentities().defaultIndex, 0);
  f.mail.SetUpEarthLink(true, "");
  EXPECT_FALSE(f.reg.keyExists(HKCU, "Software\\EarthLink"));
}

} // namespace

namespace {

// TemplateIncludesCard accepts the produced signature whether or not the card is shown, and
// rejects hand-written HTML. Both write functions insert the charset declaration after the opening
// tag, with a CRLF before it.
TEST(TemplateWindow, ProducedSignaturePassesAndEditedTextIsWritten) {
  Fixture f;
  f.start();
  EXPECT_TRUE(f.mail.TemplateIncludesCard(f.mail.ProduceSignature()));
  f.mail.options().showCard = false;
  EXPECT_TRUE(f.mail.TemplateIncludesCard(f.mail.ProduceSignature()));
  EXPECT_FALSE(f.mail.TemplateIncludesCard("<HTML>my own</HTML>"));

  ASSERT_TRUE(f.mail.WriteTemplateFile("<HTML>edited</HTML>"));
  EXPECT_EQ(readFile(f.mail.paths().templateFilePath), "<HTML>\r\n<meta charset=\"utf-8\">edited</HTML>");
  ASSERT_TRUE(f.mail.WriteSignatureFiles("<HTML>edited</HTML>"));
  EXPECT_EQ(readFile(f.mail.paths().signatureFilePath), "<HTML>\r\n<meta charset=\"utf-8\">edited</HTML>");
}

} // namespace

// Every signature file names its encoding once, after the <HTML> tag; a
// text that declares one itself is written as it is.
TEST(SignatureFiles, CharsetDeclaration) {
  // Each row pairs a text with the file content it must become.
  struct Row {
    const char *html;
    const char *written;
  } rows[] = {
      {"<HTML>\r\n<BR>", "<HTML>\r\n<meta charset=\"utf-8\">\r\n<BR>"},
      {"<html lang=\"en\"><p>x</p></html>", "<html lang=\"en\">\r\n<meta charset=\"utf-8\"><p>x</p></html>"},
      {"<P>no document tag</P>", "<meta charset=\"utf-8\">\r\n<P>no document tag</P>"},
      {"<HTML><meta charset=\"utf-8\">x</HTML>", "<HTML><meta charset=\"utf-8\">x</HTML>"},
      {"", "<meta charset=\"utf-8\">\r\n"},
  };
  // The rows cover the tag in either case and with attributes; a text without the tag, where the
  // declaration leads and a CRLF follows; a text that already declares one, which is left
  // unchanged; and the empty text, which gets the declaration and CRLF alone.
  for (const Row &row : rows)
    EXPECT_EQ(kelvo::WithCharsetDeclaration(row.html), row.written) << row.html;
}
