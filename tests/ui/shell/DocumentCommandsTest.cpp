// The File menu: open, reopen, save as and the save-changes prompt, with
// real design files in a temporary folder.

#include "core/document/DesignFile.h"
#include "core/platform/RegistryHive.h"
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#include <filesystem>
#include <sys/stat.h>

using namespace kelvo;
using namespace kelvo::ui;

// Drives the main window's File commands against design files written to a temporary folder, with
// no real dialogs. init replaces the message-box and file-dialog answerers with lambdas that
// return nextAnswer_ and nextFile_, so each test sets those two fields before it calls a command.
// Every test builds its TForm1 over the hive that init makes fresh for it, so reopen lists and
// settings never pass from one test to the next. Checks go through the form's public state, its
// named QActions and the message boxes MessageBoxes::shown() reports.
class DocumentCommandsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<RegistryHive> hive_;
  // Dereferences hive_, so it is only usable after init has run for the current test.
  RegistryHive &registry_() { return *hive_; }
  // The path the file-dialog answerer hands back; an empty string stands for a cancelled dialog.
  QString nextFile_;
  // The button the message-box answerer returns; Cancel unless a test changes it, so an unplanned
  // save-changes prompt makes SaveChangesPrompt return false.
  QMessageBox::StandardButton nextAnswer_ = QMessageBox::Cancel;

  // A card with one typed line, written to `path`.
  void writeCard(TForm1 &form, const std::string &path, const std::string &company) {
    // Both the entry and the item text are set, and tests later read back GetEntry(7), so that is
    // the value a reader of the file has to restore.
    form.doc().SetEntry(7, company);
    form.doc().SetItemText(7, company);
    // On failure QVERIFY returns from this helper only: QTest marks the test failed, but the
    // caller goes on.
    QVERIFY(WriteDesignFile(form.doc(), path, false));
  }

private slots:
  void init() {
    hive_ = std::make_unique<RegistryHive>(); // in memory, fresh for each test
    nextFile_.clear();
    nextAnswer_ = QMessageBox::Cancel;
    // The lambdas capture this and read the fields when called, so a test can change nextAnswer_
    // or nextFile_ between two commands.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Shown &) { return nextAnswer_; });
    FileDialogs::setAnswerer([this](const FileDialogs::Request &) { return nextFile_; });
  }
  void cleanup() {
    MessageBoxes::clearAnswerer();
    FileDialogs::clearAnswerer();
  }

  void openBannerByUpperCaseExtensionAndReopenList() {
    test::TempDir dir;
    TForm1 form(registry_(), CommandLine{});
    writeCard(form, dir.file("promo.AD"), "Acme");
    // With nothing to save, OpenDesign goes straight to the file dialog, which the empty message
    // list below confirms.
    form.SetDocumentState(false, false);
    nextFile_ = QString::fromStdString(dir.file("promo.AD"));
    // The upper-case .AD extension alone makes the file open as kind 2.
    form.OpenDesign();
    QVERIFY(MessageBoxes::shown().empty()); // unmodified: no prompt, no error
    QCOMPARE(form.documentKind, 2);
    QCOMPARE(form.currentFile(), dir.file("promo.AD"));
    // After a clean open Save stays off until the card changes, while Save As is on.
    QVERIFY(!form.findChild<QAction *>("Save1")->isEnabled());
    QVERIFY(form.findChild<QAction *>("SaveAs1")->isEnabled());
    // Opening the same file again must not add a duplicate: slot 1 still holds it and slot 2 stays
    // empty.
    form.OpenDesign();
    QCOMPARE(form.reopenList[1], dir.file("promo.AD"));
    QCOMPARE(form.reopenList[2], std::string());
    // The reopen caption is the file name without folder or extension.
    QCOMPARE(form.findChild<QAction *>("Reopen1")->text(), QStringLiteral("promo"));
    QVERIFY(form.findChild<QAction *>("Reopen1")->isVisible());
    QVERIFY(!form.findChild<QAction *>("Reopen2")->isVisible());
  }

  void reopenOfDeletedFileDoesNothing() {
    TForm1 form(registry_(), CommandLine{});
    form.reopenList[1] = "/nonexistent/gone.kc";
    // The menu is rebuilt so it reflects the edited slot before ReopenDesign reads it.
    form.RebuildReopenMenu();
    form.SetDocumentState(true, true);
    // A missing file gives neither a prompt nor an error, and the modified flag stays set, so the
    // current design is kept.
    form.ReopenDesign(1);
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(form.modified());
  }

  void damagedFileShowsTheMessageAndForgetsTheFileName() {
    test::TempDir dir;
    test::writeFile(dir.file("bad.kc"), "this is not a design file");
    TForm1 form(registry_(), CommandLine{});
    // An earlier name is set first so the test can see the failed open clear it.
    form.SetCurrentFile(dir.file("earlier.kc"));
    nextFile_ = QString::fromStdString(dir.file("bad.kc"));
    form.OpenDesign();
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    QCOMPARE(MessageBoxes::shown()[0].text, fromAnsi(form.lang().GetText(137)));
    QCOMPARE(form.currentFile(), std::string());
  }

  // A file cut inside its items: what was read stays on screen without the
  // file name, and Save As keeps it (Open, Reopen and -open alike).
  void failedOpenKeepsSaveAsForWhatWasRead() {
    test::TempDir dir;
    std::string bytes;
    {
      TForm1 writer(registry_(), CommandLine{});
      writeCard(writer, dir.file("whole.kc"), "Acme");
      bytes = test::readFile(dir.file("whole.kc"));
    }
    // Cutting the last 8 bytes ends the file inside its items, so a reader gets part of the card
    // before it fails.
    test::writeFile(dir.file("cut.kc"), bytes.substr(0, bytes.size() - 8));
    enum class Way { Open, Reopen, CommandLine };
    // Each way gets a fresh form and an emptied message list, so one pass cannot affect the checks
    // of the next.
    for (const Way way : {Way::Open, Way::Reopen, Way::CommandLine}) {
      MessageBoxes::shown().clear();
      CommandLine line;
      if (way == Way::CommandLine)
        line.openFile = dir.file("cut.kc");
      // For the command-line way the path is only given to the constructor; the file is opened
      // when Timer2Timer runs.
      TForm1 form(registry_(), line);
      QAction *save = form.findChild<QAction *>("Save1");
      QAction *saveAs = form.findChild<QAction *>("SaveAs1");
      QAction *close = form.findChild<QAction *>("Close1");
      QVERIFY(!saveAs->isEnabled()); // a new design
      if (way == Way::Open) {
        nextFile_ = QString::fromStdString(dir.file("cut.kc"));
        form.findChild<QAction *>("Open1")->trigger();
      } else if (way == Way::Reopen) {
        form.reopenList[1] = dir.file("cut.kc");
        form.RebuildReopenMenu();
        form.findChild<QAction *>("Reopen1")->trigger();
      } else {
        form.Timer2Timer();
      }
      // Open and Reopen report the damaged file in one box; the command-line open shows none.
      QCOMPARE(MessageBoxes::shown().size(), std::size_t(way == Way::CommandLine ? 0 : 1));
      QCOMPARE(form.doc().GetEntry(7), std::string("Acme"));
      // The partial card stays without a file name, so Save and Close are off and Save As is the
      // only way to keep it.
      QCOMPARE(form.currentFile(), std::string());
      QVERIFY(saveAs->isEnabled());
      QVERIFY(!save->isEnabled());
      QVERIFY(!close->isEnabled());
      // Each way saves to its own file, from the enum value: rescued0.kc for Open, rescued1.kc for
      // Reopen, rescued2.kc for the command line.
      const std::string rescued = dir.file("rescued" + std::to_string(static_cast<int>(way)) + ".kc");
      nextFile_ = QString::fromStdString(rescued);
      saveAs->trigger();
      QCOMPARE(form.currentFile(), rescued);
      // A separate form reads the saved file, proving Save As wrote the card and did not just
      // rename it.
      TForm1 check(registry_(), CommandLine{});
      QVERIFY(ReadDesignFile(check.doc(), rescued, false));
      QCOMPARE(check.doc().GetEntry(7), std::string("Acme"));
    }
  }

  void failedSaveAsKeepsDesignAndName() {
    test::TempDir dir;
    TForm1 form(registry_(), CommandLine{});
    form.doc().SetEntry(7, "Acme");
    form.doc().SetItemText(7, "Acme");
    form.SetCurrentFile({});
    form.SetDocumentState(true, true);
    // The folder does not exist, so the write fails.
    nextFile_ = QString::fromStdString(dir.file("no-such-folder/card.kc"));
    QVERIFY(!form.SaveDesignAs());
    QVERIFY(form.modified());
    QCOMPARE(form.currentFile(), std::string());
    QCOMPARE(form.reopenList[1], std::string());
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    // Yes in the prompt with a failing save stops the command and keeps
    // the card.
    nextAnswer_ = QMessageBox::Yes;
    QVERIFY(!form.SaveChangesPrompt());
    QCOMPARE(form.doc().GetEntry(7), std::string("Acme"));
  }

  void saveAsThenNoPromptAfterSave() {
    test::TempDir dir;
    TForm1 form(registry_(), CommandLine{});
    form.doc().SetEntry(7, "Acme");
    form.doc().SetItemText(7, "Acme");
    form.SetDocumentState(true, true);
    // The answer has no extension; SaveDesignAs adds .kc, so card becomes card.kc.
    nextFile_ = QString::fromStdString(dir.file("card"));
    QVERIFY(form.SaveDesignAs());
    QCOMPARE(form.currentFile(), dir.file("card.kc"));
    QVERIFY(std::filesystem::exists(dir.file("card.kc")));
    QVERIFY(!form.modified());
    // Straight after a save the prompt returns true with no box shown.
    QVERIFY(form.SaveChangesPrompt());
    QVERIFY(MessageBoxes::shown().empty());
  }

  void noThenCancelledOpenLeavesNewDesign() {
    TForm1 form(registry_(), CommandLine{});
    form.doc().SetEntry(7, "Acme");
    form.doc().SetItemText(7, "Acme");
    form.SetCurrentFile("/x/old.kc");
    form.SetDocumentState(true, true);
    // No discards the changes; the file dialog then returns the empty nextFile_ left by init.
    nextAnswer_ = QMessageBox::No;
    form.OpenDesign(); // the dialog answers "" = cancelled
    // The open was cancelled, yet the card has already been replaced by an empty new design with
    // no file name.
    QCOMPARE(form.doc().GetEntry(7), std::string());
    QCOMPARE(form.currentFile(), std::string());
  }

  // The settings reach the registry when they change, not only when the
  // program ends: a program that dies later keeps its reopen list.
  void settingsAreWrittenWhenTheyChange() {
    test::TempDir dir;
    TForm1 form(registry_(), CommandLine{});
    // Each call loads the settings afresh through a new SettingsStore, so a check sees what has
    // been written so far, not the form's own state.
    auto stored = [&] {
      Settings s;
      SettingsStore(registry_(), form.lang().GetText(0)).LoadSettings(s);
      return s;
    };
    writeCard(form, dir.file("card.kc"), "Acme");
    form.SetDocumentState(false, false);
    nextFile_ = QString::fromStdString(dir.file("card.kc"));
    form.OpenDesign();
    // The stored reopen[0] holds what the form shows as reopenList[1], one index lower.
    QCOMPARE(stored().reopen[0], dir.file("card.kc"));

    QVERIFY(stored().hints);
    form.findChild<QAction *>("showhints1")->trigger();
    QVERIFY(!form.showHints);
    QVERIFY(!stored().hints);

    QVERIFY(!stored().bannerHelpShown);
    // Starting a new banner flips the stored bannerHelpShown from false to true.
    form.NewBanner();
    QVERIFY(stored().bannerHelpShown);
  }
};

QTEST_MAIN(DocumentCommandsTest)
#include "DocumentCommandsTest.moc"
