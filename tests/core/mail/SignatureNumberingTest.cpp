/*
 * Tests choosing a Card_N.html name in a signatures folder and writing the signature set, an .html
 * file with .txt, .rtf and .zorb companions. ChooseSignatureFile scans a folder laid out by fill
 * and returns a path. WriteSignatureFiles writes to the path held in MailPaths, creating missing
 * folders, and asks a SignatureSaveDialog when the write fails. Each case uses its own TempDir.
 */
#include "core/mail/SignatureNumbering.h"
#include "core/mail/MailPaths.h"
#include "core/mail/SignatureFiles.h"
#include "core/mail/SignatureSaveDialog.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using kelvo::test::readFile;
using kelvo::test::TempDir;
using kelvo::test::writeFile;

// The mark file text exactly as the writer produces it, CRLF included.
constexpr const char *kMark = "SoftwareID=2384597\r\n";

// A folder with the named files; "name=content" writes that content.
void fill(const fs::path &folder, const std::vector<std::string> &files) {
  fs::create_directories(folder);
  for (const auto &f : files) {
    // Text after the first '=' is the content, so content may itself hold '='. A name with no '='
    // gets an empty file.
    const auto eq = f.find('=');
    writeFile(folder / f.substr(0, eq), eq == std::string::npos ? "" : f.substr(eq + 1));
  }
}

TEST(SignatureNumbering, Table) {
  struct Case {
    const char *name;
    std::vector<std::string> files;
    const char *expected;
  };
  // Appended to a .zorb name, this makes the mark that file's content.
  const std::string mark = std::string("=") + kMark;
  // With nothing to reuse, the result is one above the highest Card_ number of an .html file.
  // Names match in any case, are read up to the first dot and may have leading zeros. The smallest
  // marked number decides: its set is reused only if .html, .txt and a .zorb with the exact mark
  // all exist. So when marked set 1 lacks .txt, complete set 2 is passed over and the answer is 3.
  const Case cases[] = {
      {"empty folder", {}, "Card_1.html"},
      {"two sets without marks", {"Card_1.html", "Card_2.html"}, "Card_3.html"},
      {"a gap is not filled", {"Card_7.html"}, "Card_8.html"},
      {"names that are not numbers", {"Card_x.html"}, "Card_1.html"},
      {"case of the name and extension", {"card_4.HTML"}, "Card_5.html"},
      {"leading zeros are read", {"Card_007.html"}, "Card_8.html"},
      {"number up to the first dot", {"Card_3.old.html"}, "Card_4.html"},
      {"other extensions do not count", {"Card_9.txt", "Card_9.zorb" + mark}, "Card_1.html"},
      {"a complete marked set is reused",
       {"Card_1.html", "Card_2.html", "Card_2.txt", "Card_2.zorb" + mark},
       "Card_2.html"},
      {"the smallest marked set wins",
       {"Card_1.html", "Card_1.txt", "Card_1.zorb" + mark, "Card_2.html", "Card_2.txt",
        "Card_2.zorb" + mark},
       "Card_1.html"},
      {"a marked set without .txt is not reused, nor the next one",
       {"Card_1.html", "Card_1.zorb" + mark, "Card_2.html", "Card_2.txt", "Card_2.zorb" + mark},
       "Card_3.html"},
      {"a mark with another value does not count",
       {"Card_1.html", "Card_1.txt", "Card_1.zorb=SoftwareID=1\r\n"},
       "Card_2.html"},
      {"a lone complete marked set is reused",
       {"Card_1.html", "Card_1.txt", "Card_1.zorb" + mark},
       "Card_1.html"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const fs::path folder = dir.path() / "Signatures";
    fill(folder, c.files);
    EXPECT_EQ(kelvo::ChooseSignatureFile(folder.string()), (folder / c.expected).string())
        << c.name;
  }
}

// Choosing a name creates no folder; the write creates the whole chain. Text without <HTML> gets
// the charset meta line put in front of it.
TEST(SignatureNumbering, MissingFolderIsCreatedByTheWrite) {
  TempDir dir;
  const fs::path folder = dir.path() / "Application Data" / "Microsoft" / "Signatures";
  kelvo::MailPaths paths;
  paths.signatureFilePath = kelvo::ChooseSignatureFile(folder.string());
  EXPECT_EQ(paths.signatureFilePath, (folder / "Card_1.html").string());
  EXPECT_FALSE(fs::exists(dir.path() / "Application Data"));
  ASSERT_TRUE(kelvo::WriteSignatureFiles(paths, "h", nullptr));
  EXPECT_EQ(readFile(folder / "Card_1.html"), "<meta charset=\"utf-8\">\r\nh");
  EXPECT_TRUE(fs::exists(folder / "Card_1.zorb"));
}

// A file standing where the folder should be does not change the chosen name.
TEST(SignatureNumbering, FolderThatCannotBeCreatedStaysTheTarget) {
  TempDir dir;
  writeFile(dir.path() / "blocker", "a file where a folder should be");
  const fs::path folder = dir.path() / "blocker" / "Signatures";
  EXPECT_EQ(kelvo::ChooseSignatureFile(folder.string()), (folder / "Card_1.html").string());
}

TEST(SignatureFiles, WritesTheSetThenReusesIt) {
  TempDir dir;
  const fs::path folder = dir.path() / "Signatures";
  fill(folder, {"Card_1.html", "Card_2.html"});
  kelvo::MailPaths paths;
  paths.signatureFilePath = kelvo::ChooseSignatureFile(folder.string());
  ASSERT_EQ(paths.signatureFilePath, (folder / "Card_3.html").string());

  ASSERT_TRUE(kelvo::WriteSignatureFiles(paths, "<HTML>x</HTML>", nullptr));
  // The charset meta line is put right after an opening <HTML> tag, which gets its own CRLF.
  EXPECT_EQ(readFile(folder / "Card_3.html"), "<HTML>\r\n<meta charset=\"utf-8\">x</HTML>");
  // The .txt companion is empty and the .rtf holds the RTF stub. Being complete and marked, this
  // set is what the next choice returns.
  EXPECT_EQ(readFile(folder / "Card_3.txt"), "");
  EXPECT_EQ(readFile(folder / "Card_3.zorb"), kMark);
  EXPECT_EQ(readFile(folder / "Card_3.rtf").substr(0, 6), "{\\rtf1");

  // The next setup finds its own set and rewrites it.
  EXPECT_EQ(kelvo::ChooseSignatureFile(folder.string()), (folder / "Card_3.html").string());
}

TEST(SignatureFiles, ExtensionBecomesHtml) {
  TempDir dir;
  kelvo::MailPaths paths;
  // A path without an extension gets .html, and MailPaths is updated so the companions use the new
  // name.
  paths.signatureFilePath = dir.file("Office card");
  ASSERT_TRUE(kelvo::WriteSignatureFiles(paths, "h", nullptr));
  EXPECT_EQ(paths.signatureFilePath, dir.file("Office card.html"));
  EXPECT_TRUE(fs::exists(dir.file("Office card.zorb")));
}

// Records how often it was asked and the last request, and returns the preset answer. An empty
// answer acts as a cancel.
struct ScriptedDialog : kelvo::SignatureSaveDialog {
  std::optional<std::string> answer;
  int asked = 0;
  kelvo::SignatureSaveRequest request;
  std::optional<std::string> askSignatureFile(const kelvo::SignatureSaveRequest &r) override {
    ++asked;
    request = r;
    return answer;
  }
};

TEST(SignatureFiles, DialogAfterTheAutomaticAttempts) {
  TempDir dir;
  writeFile(dir.path() / "blocker", "");
  kelvo::MailPaths paths;
  paths.signatureFilePath = (dir.path() / "blocker" / "Card_1.html").string();

  ScriptedDialog cancelled;
  // The file blocking the folder makes the automatic write fail, so the dialog is asked once.
  // Cancelling fails the call and keeps the old path.
  EXPECT_FALSE(kelvo::WriteSignatureFiles(paths, "h", &cancelled));
  EXPECT_EQ(cancelled.asked, 1);
  EXPECT_EQ(cancelled.request.fileName, "Card_1.html");
  EXPECT_EQ(cancelled.request.defaultExtension, "html");
  EXPECT_EQ(cancelled.request.filter, "HTML files (*.html)|*.html");
  EXPECT_EQ(paths.signatureFilePath, (dir.path() / "blocker" / "Card_1.html").string());
  // No companions without their signature.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  ScriptedDialog chosen;
  chosen.answer = dir.file("chosen.html");
  std::vector<std::string> written;
  // A chosen file gets the whole set beside it, reported in the order html, txt, rtf, zorb.
  ASSERT_TRUE(kelvo::WriteSignatureFiles(paths, "h", &chosen, &written));
  EXPECT_EQ(paths.signatureFilePath, dir.file("chosen.html"));
  EXPECT_EQ(written, (std::vector<std::string>{dir.file("chosen.html"), dir.file("chosen.txt"),
                                               dir.file("chosen.rtf"), dir.file("chosen.zorb")}));
}

TEST(SignatureFiles, CompanionFailureIsAFailure) {
  TempDir dir;
  // A folder where the .zorb file must go makes the call fail, so a companion write counts like
  // the signature.
  fs::create_directories(dir.path() / "Card_1.zorb"); // a folder where the mark file goes
  kelvo::MailPaths paths;
  paths.signatureFilePath = dir.file("Card_1.html");
  EXPECT_FALSE(kelvo::WriteSignatureFiles(paths, "h", nullptr));
}

TEST(SignatureFiles, ReadOnlyParentFoldersGetWritable) {
  TempDir dir;
  const fs::path locked = dir.path() / "locked";
  fs::create_directories(locked / "Signatures");
  // The grandparent of the file is locked, so this checks that ancestors further up also regain
  // owner write permission.
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
  kelvo::MakePathWritable((locked / "Signatures" / "Card_1.html").string());
  EXPECT_NE(fs::status(locked).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(SignatureFiles, TemplateFileReplaced) {
  TempDir dir;
  kelvo::MailPaths paths;
  paths.templateFilePath = dir.file("template.html");
  writeFile(paths.templateFilePath, "old");
  ASSERT_TRUE(kelvo::WriteTemplateFile(paths, "new"));
  // The old template content is replaced, and the same charset meta line is put in front.
  EXPECT_EQ(readFile(paths.templateFilePath), "<meta charset=\"utf-8\">\r\nnew");
  paths.templateFilePath = dir.file("template.html/x"); // under a file: cannot be written
  EXPECT_FALSE(kelvo::WriteTemplateFile(paths, "new"));
}

} // namespace

namespace {

TEST(SignatureFiles, OnSystemDrive) {
  // A leading drive letter and its colon are dropped; a colon elsewhere, or no drive at all,
  // leaves the path as it is.
  EXPECT_EQ(kelvo::OnSystemDrive("d:/Sig/Card_1.html"), "/Sig/Card_1.html");
  EXPECT_EQ(kelvo::OnSystemDrive("/home/a:b/Card_1.html"), "/home/a:b/Card_1.html");
  EXPECT_EQ(kelvo::OnSystemDrive("/Sig/Card_1.html"), "/Sig/Card_1.html");
}

} // namespace
