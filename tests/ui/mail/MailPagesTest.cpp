// The mail setup pages offscreen: the mail program page on the deployment
// page, Step 3, the modify window in its three modes, the note window and the
// signature template window, against a temporary registry file and a
// temporary home folder.

#include "core/mail/MailPaths.h"
#include "core/mail/SignatureFiles.h"
#include "core/platform/RecordingShell.h"
#include "core/platform/RegistryHive.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/MailPages.h"
#include "ui/mail/TFrame24.h"
#include "ui/mail/TFrame41.h"
#include "ui/mail/TModify1.h"
#include "ui/mail/TModifyNote1.h"
#include "ui/mail/TTemplate1.h"
#include "ui/mail/TextPrinter.h"
#include "ui/online/OnlinePages.h"
#include "ui/online/OnlineSession.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// A text as a plain-text edit shows it (line feeds only), and as the files
// keep it (CR LF).
QString shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
// onDisk expects line feeds only, since any CR LF already present would become CR CR LF. written
// then adds the charset declaration, so, as in the Save As test, "<HTML>\n?card=…" becomes
// "<HTML>\r\n<meta charset=\"utf-8\">\r\n?card=…".
QString onDisk(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// The file a signature text is written to: on disk, with its charset named.
QString written(const QString &text) { return toQString(WithCharsetDeclaration(fromQString(onDisk(text)))); }

} // namespace

// Every slot gets a fresh harness. Opened addresses and print jobs go to the shell_ and printed_
// recorders, and the file dialog is answered without a window.
class MailPagesTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  // Installed on the online session in init() and cleared there, so calls().back() is the last
  // address opened in the current test.
  RecordingShell shell_;
  // Title and body of each print job, recorded by the TextPrinter answerer, which reports success.
  std::vector<std::pair<QString, QString>> printed_;

  const test::TempDir &dir() const { return ui_->dir(); }
  RegistryHive &hive() { return ui_->hive(); }
  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  MailHost &host() { return MailHost::of(form()); }
  QString text(int n) { return host().text(n); }
  TFrame24 *mailPage() { return qobject_cast<TFrame24 *>(form().deploymentPage()->detailFrame()); }
  template <class Page> Page *page() { return qobject_cast<Page *>(formX().page()); }
  std::filesystem::path home() { return dir().path() / "home"; }

  void openMailPage() {
    form().ShowDeploymentPage();
    form().ShowMailStep();
    QVERIFY(mailPage());
  }

  // Clicks the mail page's radio button at this position in RadioButtons; tests use positions 0 to
  // 5.
  void choose(int button) { mailPage()->RadioButtons[static_cast<std::size_t>(button)]->click(); }

  // The registry keys of a computer where Outlook Express, Office and
  // EarthLink are set up.
  void installMailPrograms() {
    // The default identity value names the same id as the identity key created below, so that the
    // identity can be looked up from it.
    hive().writeString(RegistryRoot::CurrentUser, "Identities", "Default User ID", "{1A2B}");
    hive().createKey(RegistryRoot::CurrentUser, "Identities\\{1A2B}\\Software\\Microsoft\\Outlook Express\\5.0");
    hive().createKey(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\11.0");
    hive().createKey(RegistryRoot::CurrentUser, "Software\\EarthLink\\2.0");
  }

private slots:
  // Test mode for the standard paths and registration of the pages, once for all slots.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    RegisterProgressPage();
    RegisterOnlinePages();
    RegisterMailPages();
  }

  // The variables are set before openWindows(), so the windows read the temporary home, registry
  // file and service address. The service address is a loopback one, and the notes are expected to
  // quote it.
  void init() {
    ui_.emplace(QMessageBox::Ok);
    std::filesystem::create_directories(home());
    qputenv("HOME", QByteArray::fromStdString(home().string()));
    qputenv("USERPROFILE", QByteArray::fromStdString(home().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir().path() / "config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir().path() / "data").string()));
    qputenv("KELVO_REGISTRY", QByteArray::fromStdString(hive().file().string()));
    qputenv("KELVO_SERVICE_URL", "http://127.0.0.1:9/");
    ui_->openWindows();
    // The session belongs to the secondary window, so the recording shell can only be installed
    // after the windows are open.
    OnlineSession::of(formX()).setShell(&shell_);
    shell_.clear();
    form().signedInUserName = "Ann Lee";
    form().deployedSinceStartup = true;
    printed_.clear();
    TextPrinter::setAnswerer([this](const QString &title, const QString &body) {
      printed_.emplace_back(title, body);
      return true;
    });
    // An empty answer stands for a cancelled dialog; the Save As test replaces it with a real
    // path.
    FileDialogs::setAnswerer([](const FileDialogs::Request &) { return QString(); });
    form().resize(900, 560);
    form().show();
  }

  // The answerers are cleared before the harness goes, so the next test starts with none.
  void cleanup() {
    TextPrinter::clearAnswerer();
    FileDialogs::clearAnswerer();
    ui_.reset();
  }

  // The help starts empty. Choice 4 shows text 2420 and text 2421 joined by a space, and it
  // survives leaving for the design page and coming back.
  void yahooChosenLeaveAndComeBack() {
    openMailPage();
    QVERIFY(mailPage()->RichEdit1->toPlainText().isEmpty());
    choose(4);
    const QString yahooHelp = text(2420) + QLatin1Char(' ') + text(2421);
    QCOMPARE(mailPage()->RichEdit1->toPlainText(), yahooHelp);
    QVERIFY(mailPage()->Panel2->isHidden());
    form().BackToDesignPage();
    openMailPage();
    QVERIFY(mailPage()->RadioButtons[4]->isChecked());
    QCOMPARE(mailPage()->RichEdit1->toPlainText(), yahooHelp);
    QCOMPARE(mailPage()->choice(), int(kMailYahoo));
  }

  // Choice 5 opens note mode 53. The body starts with two texts and a blank line, quotes the
  // service address with "?card=" and the name, ends with the signature, and offers no print
  // button.
  void otherShowsManualStepsWithoutPrint() {
    openMailPage();
    choose(5);
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), 53);
    auto *note = page<TModifyNote1>();
    QVERIFY(note);
    const QString body = note->RichEdit1->toPlainText();
    QVERIFY(body.startsWith(text(1085) + QLatin1Char(' ') + text(1086) + QStringLiteral("\n\n")));
    QVERIFY(body.contains(text(1087) + QStringLiteral(" http://127.0.0.1:9/?card=Ann Lee \n") + text(1088)));
    // The signature is produced with CR LF, while the edit shows line feeds, so it is converted
    // before the comparison.
    QVERIFY(body.endsWith(shown(toQString(host().session().ProduceSignature()))));
    QVERIFY(note->Panel5->isHidden());
    // Going through the mail page records origin 1, unlike the direct ShowMode tests, which set
    // origin 2 themselves.
    QCOMPARE(form().mailSetupOrigin, 1);
  }

  // Mode 56 puts the produced signature on the clipboard as text, shows it between two help
  // blocks, and prints one job titled with text 325 before Panel4 closes the window.
  void hotmailNoteCopiesAndPrints() {
    QGuiApplication::clipboard()->clear();
    form().mailSetupOrigin = 2;
    formX().ShowMode(56);
    auto *note = page<TModifyNote1>();
    QVERIFY(note);
    const QString html = toQString(host().session().ProduceSignature());
    QVERIFY(html.contains(QStringLiteral("?bizcard=Ann Lee")));
    QCOMPARE(QGuiApplication::clipboard()->text(), html);
    QVERIFY(note->RichEdit1->toPlainText().contains(text(1428) + QLatin1Char(' ') + text(1431) +
                                                    QStringLiteral("\n\n") + shown(html) + QStringLiteral("\n\n") +
                                                    text(1429)));
    QVERIFY(!note->Panel5->isHidden());
    note->Panel5MouseUp();
    QCOMPARE(printed_.size(), std::size_t(1));
    QCOMPARE(printed_[0].first, text(325));
    QVERIFY(test::saveScreenshot(formX(), "mail_note_hotmail.png"));
    note->Panel4MouseUp();
    QVERIFY(!formX().isVisible());
  }

  // Choice 2 opens mode 54 with no identity combo box and the normal height. Its setup leads to
  // note mode 55 and marks the page modified. A second Modify for the same choice opens nothing,
  // until a different choice clears the mark.
  void modifyTwiceDoesNothingTheSecondTime() {
    installMailPrograms();
    openMailPage();
    form().ShowAccountStep();
    openMailPage();
    choose(2); // EarthLink TotalAccess
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), 54);
    auto *modify = page<TModify1>();
    QVERIFY(modify);
    QVERIFY(!modify->ComboBox1);
    QCOMPARE(modify->height(), TModify1::kHeight);
    modify->Panel4Click();
    QCOMPARE(formX().mode(), 55);
    QVERIFY(form().settingsModified);
    QVERIFY(mailPage()->showsModified());
    QCOMPARE(mailPage()->Panel1->caption(), text(312));
    formX().CloseWindow();
    // CloseWindow frees the page later, so the next Modify waits until no page is left.
    QTRY_VERIFY(!formX().page());
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), 0);
    QVERIFY(!formX().page());
    // Another choice makes the button active again.
    choose(4);
    QVERIFY(!mailPage()->showsModified());
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), 76);
  }

  // With an Identities key and subkeys present, the modify window adds the combo box, grows to
  // kHeightWithIdentities and preselects the name held in the Default value.
  void earthLinkIdentitiesAddARow() {
    hive().writeString(RegistryRoot::CurrentUser, "Software\\EarthLink\\2.0\\Identities", "Default", "Bob");
    hive().createKey(RegistryRoot::CurrentUser, "Software\\EarthLink\\2.0\\Identities\\Ann");
    hive().createKey(RegistryRoot::CurrentUser, "Software\\EarthLink\\2.0\\Identities\\Bob");
    formX().ShowMode(54);
    auto *modify = page<TModify1>();
    QVERIFY(modify && modify->ComboBox1);
    QCOMPARE(modify->height(), TModify1::kHeightWithIdentities);
    QCOMPARE(modify->ComboBox1->currentText(), QStringLiteral("Bob"));
  }

  // In mode 39 the first three boxes cannot be cleared. Each click re-checks the box and shows
  // text 1011, and the list is cleared on every pass, so exactly one message per click is
  // expected.
  void fixedBoxesWarnAndStayChecked() {
    formX().ShowMode(39);
    auto *modify = page<TModify1>();
    QVERIFY(modify);
    for (QCheckBox *box : {modify->CheckBox1, modify->CheckBox2, modify->CheckBox3}) {
      MessageBoxes::shown().clear();
      box->click();
      QVERIFY(box->isChecked());
      QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
      QCOMPARE(MessageBoxes::shown()[0].text, text(1011));
    }
    // The replies box is free and remembered.
    modify->CheckBox4->click();
    QVERIFY(!host().addToReplies);
    QVERIFY(MessageBoxes::shown().size() == 1);
    // Card and icon exclude each other; the preview follows.
    modify->CheckBox6->click();
    QVERIFY(!modify->CheckBox5->isChecked());
    QCOMPARE(modify->Panel12->caption(), text(1599));
    modify->Panel12Click();
    QCOMPARE(shell_.calls().back().target, std::string("http://127.0.0.1:9/?icon=ANNLEE"));
  }

  // Mode 40 opened from origin 2 checks the card box and disables the icon box, even though the
  // stored look has the card turned off.
  void bannerMenuForcesTheCard() {
    form().signatureShowsCard = false;
    form().mailSetupOrigin = 2;
    formX().ShowMode(40);
    auto *modify = page<TModify1>();
    QVERIFY(modify->CheckBox5->isChecked());
    QVERIFY(!modify->CheckBox6->isChecked());
    QVERIFY(!modify->CheckBox6->isEnabled());
  }

  // A description containing ":" or "." gives the file stem "Card_1", while a plain description
  // becomes the stem itself. The quotes in the name are escaped as &quot; in the ALT text but
  // stored as typed.
  void signatureDescriptionRenameRule() {
    installMailPrograms();
    struct Row {
      const char *typed;
      const char *stem;
    } rows[] = {{"my:card", "Card_1"}, {"a.b", "Card_1"}, {"Office card", "Office card"}};
    for (const Row &row : rows) {
      formX().ShowMode(40);
      auto *modify = page<TModify1>();
      QVERIFY(modify && modify->Edit2);
      // Only the first row is captured, while the window still shows its initial state.
      if (std::string(row.typed) == "my:card")
        QVERIFY(test::saveScreenshot(formX(), "mail_modify_outlook.png"));
      modify->Edit1->setText(QStringLiteral("Ann \"A\" Lee"));
      modify->Edit2->clear();
      QTest::keyClicks(modify->Edit2, QString::fromLatin1(row.typed));
      modify->Panel4Click();
      QCOMPARE(formX().mode(), 52);
      const std::filesystem::path file = host().session().paths().signatureFilePath;
      QCOMPARE(QString::fromStdString(file.stem().string()), QString::fromLatin1(row.stem));
      QVERIFY(std::filesystem::exists(file));
      const std::string html = test::readFile(file);
      QVERIFY(html.find("ALT=\"Ann &quot;A&quot; Lee&#13") != std::string::npos);
      QCOMPARE(form().settingsStore().ReadSignatureName(), std::string("Ann \"A\" Lee"));
    }
  }

  void outlookFailureKeepsThePageUnmodified() {
    installMailPrograms();
    // The signature file's folder lies below a plain file, and the save
    // dialog is cancelled.
    test::writeFile(home() / "blocker", "x");
    openMailPage();
    // Set after the page opens, so the setup tries to write below the plain file; together with
    // the empty dialog answer from init(), the write has nowhere to go.
    host().session().paths().signatureFilePath = (home() / "blocker" / "Card_1.html").string();
    choose(1);
    mailPage()->ModifyClick();
    auto *modify = page<TModify1>();
    QVERIFY(modify);
    modify->Edit1->setText(QStringLiteral("Ann"));
    modify->CheckBox6->click();
    MessageBoxes::shown().clear();
    // The failed write hides the window without note 52, leaves nothing marked modified and shows
    // one message starting with text 2550; the name and the icon look are stored all the same.
    modify->Panel4Click();
    QVERIFY(!formX().isVisible());
    QVERIFY(formX().mode() != 52);
    QVERIFY(!form().settingsModified);
    QVERIFY(!mailPage()->showsModified());
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    QVERIFY(MessageBoxes::shown()[0].text.startsWith(text(2550) + QLatin1Char(' ')));
    QCOMPARE(form().settingsStore().ReadSignatureName(), std::string("Ann"));
    QVERIFY(form().settingsStore().ReadShowCard() == SignatureLook::Icon);
  }

  // On a computer without the program's keys nothing is changed and no
  // note claims a change; with them the setup runs and its note follows.
  void setupOfAProgramThatIsNotSetUp() {
    struct Row {
      int choice;   // mail page button
      int mode;     // modify window
      int name;     // program name text
      int noteMode; // note after a setup
    } rows[] = {{0, 39, 321, 51}, {1, 40, 322, 52}, {2, 54, 323, 55}};
    for (const Row &row : rows) {
      for (bool installed : {false, true}) {
        // Each combination resets and re-runs init() by hand, so every row starts from an empty
        // registry file; the framework's own cleanup() ends the last one.
        ui_.reset();
        init();
        if (installed)
          installMailPrograms();
        openMailPage();
        choose(row.choice);
        mailPage()->ModifyClick();
        QCOMPARE(formX().mode(), row.mode);
        auto *modify = page<TModify1>();
        QVERIFY(modify);
        MessageBoxes::shown().clear();
        modify->Panel4Click();
        if (installed) {
          QCOMPARE(formX().mode(), row.noteMode);
          QVERIFY(form().settingsModified);
          QVERIFY(MessageBoxes::shown().empty());
          continue;
        }
        QVERIFY(formX().mode() != row.noteMode);
        QVERIFY(!form().settingsModified);
        QVERIFY(!mailPage()->showsModified());
        QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
        // The message is text 2551, a space, the program's name, a line feed and text 2552.
        QCOMPARE(MessageBoxes::shown()[0].text,
                 text(2551) + QLatin1Char(' ') + text(row.name) + QLatin1Char('\n') + text(2552));
        // No key of a mail program was made.
        for (const auto &[root, key] : {std::pair{RegistryRoot::CurrentUser, "Identities"},
                                        std::pair{RegistryRoot::CurrentUser, "Software\\EarthLink"},
                                        std::pair{RegistryRoot::CurrentUser, "Software\\Microsoft\\Office"},
                                        std::pair{RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows NT"},
                                        std::pair{RegistryRoot::Users, ".DEFAULT"}})
          QVERIFY2(!hive().keyExists(root, key), key);
        // The template file is not written either when the program is not set up.
        QVERIFY(!std::filesystem::exists(host().session().paths().templateFilePath));
        // Only the mode 54 row saves the message as a picture.
        if (row.mode == 54) {
          QVERIFY(test::saveMessageScreenshot(MessageBoxes::shown()[0], "mail_program_not_set_up.png"));
        }
      }
    }
  }

  // Choice 1 shows the template button, and editing opens mode 12 with the page's editing
  // disabled. Saving writes the text in file form, CR LF plus the charset line, and reopens the
  // window on the file.
  void templateWindowKeepsTheUsersText() {
    openMailPage();
    choose(1); // Outlook
    QVERIFY(!mailPage()->Panel2->isHidden());
    MessageBoxes::shown().clear();
    mailPage()->EditTemplateClick();
    QCOMPARE(formX().mode(), 12);
    QVERIFY(!mailPage()->templateEditingEnabled());
    auto *window = page<TTemplate1>();
    QVERIFY(window);
    // The produced signature addresses "?bizcard=": no reset is offered.
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(formX().windowTitle(), QStringLiteral("Card_1.html"));
    const QString edited = window->RichEdit1->toPlainText() + QStringLiteral("<P>Sent from Ann</P>");
    window->RichEdit1->setPlainText(edited);
    window->SaveClick();
    QCOMPARE(formX().mode(), 12);
    const std::string path = host().session().paths().signatureFilePath;
    QCOMPARE(toQString(test::readFile(path)), written(edited));
    // After a save the window is replaced by a new one, so the check waits until the current page
    // differs from the old pointer.
    QTRY_VERIFY(page<TTemplate1>() && page<TTemplate1>() != window);
    QCOMPARE(page<TTemplate1>()->RichEdit1->toPlainText(), shown(written(edited)));
    // Closing the window lets the page edit the template again.
    page<TTemplate1>()->CancelClick();
    QTRY_VERIFY(!formX().page());
    QVERIFY(mailPage()->templateEditingEnabled());
  }

  // An Outlook Express template edited from Step 3 opens as it is from the
  // account menu after a sign-out, and an edit saved there opens from Step 3.
  void templateEditsOpenAsTheyAreFromBothEntries() {
    // Appends a line, saves it, checks the file, and turns edited into what the next opening
    // should show; it then closes the reopened window and waits until no page is left.
    const auto saveEdit = [this](const QString &line, QString &edited) {
      auto *window = page<TTemplate1>();
      QVERIFY(window);
      edited = window->RichEdit1->toPlainText() + line;
      window->RichEdit1->setPlainText(edited);
      window->SaveClick();
      QCOMPARE(toQString(test::readFile(host().session().paths().templateFilePath)), written(edited));
      edited = shown(written(edited)); // the window opens the file as it is
      QTRY_VERIFY(page<TTemplate1>() && page<TTemplate1>() != window);
      page<TTemplate1>()->CancelClick();
      QTRY_VERIFY(!formX().page());
    };
    openMailPage();
    choose(0); // Outlook Express
    mailPage()->EditTemplateClick();
    QCOMPARE(formX().mode(), 11);
    QString fromStep3;
    saveEdit(QStringLiteral("<P>Sent from Step 3</P>"), fromStep3);
    // A failing QVERIFY inside the lambda only returns from the lambda, so the test checks for
    // failure itself before going on.
    if (QTest::currentTestFailed())
      return;

    // After the sign-out the name is set again, so the signature, and with it the template's
    // expectations, use the same name; the menu item opens mode 11 directly.
    form().SignOut1Click();
    form().signedInUserName = "Ann Lee";
    form().menuItem("OutlookExpress2")->trigger();
    QCOMPARE(formX().mode(), 11);
    QVERIFY(page<TTemplate1>());
    QCOMPARE(page<TTemplate1>()->RichEdit1->toPlainText(), fromStep3);
    QString fromMenu;
    saveEdit(QStringLiteral("<P>Sent from the menu</P>"), fromMenu);
    if (QTest::currentTestFailed())
      return;

    form().SignOut1Click();
    form().signedInUserName = "Ann Lee";
    openMailPage();
    choose(0);
    mailPage()->EditTemplateClick();
    QVERIFY(page<TTemplate1>());
    QCOMPARE(page<TTemplate1>()->RichEdit1->toPlainText(), fromMenu);
  }

  // A template text without the card address makes the window offer a reset (texts 1030 and 1031).
  // Answered Yes, it shows the produced signature and offers Save As.
  void templateWithoutTheCardOffersAReset() {
    host().session().paths().templateText = "<HTML>hello</HTML>";
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Yes; });
    formX().ShowMode(11);
    auto *window = page<TTemplate1>();
    QVERIFY(window);
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    QCOMPARE(MessageBoxes::shown()[0].text, text(1030) + QLatin1Char('\n') + text(1031));
    QCOMPARE(window->RichEdit1->toPlainText(), shown(toQString(host().session().ProduceSignature())));
    QVERIFY(!window->Panel2->isHidden());
    // Save as... writes the edited text to the chosen file.
    const QString target = QString::fromStdString(dir().file("mine.html"));
    FileDialogs::setAnswerer([target](const FileDialogs::Request &) { return target; });
    window->RichEdit1->setPlainText(QStringLiteral("<HTML>\n?card=ANNLEE edited</HTML>"));
    // Save As writes the edited text in file form, CR LF with the charset line after the first
    // line, and makes the chosen file the template path.
    window->SaveAsClick();
    QCOMPARE(QString::fromStdString(test::readFile(target.toStdString())),
             QStringLiteral("<HTML>\r\n<meta charset=\"utf-8\">\r\n?card=ANNLEE edited</HTML>"));
    QCOMPARE(host().session().paths().templateFilePath, target.toStdString());
  }

  // From navigation step 12, Next moves to step 13 with the mail page under its header (text 380).
  // With choice 2, Next opens modify mode 54 at step 14, and its setup marks the header modified,
  // ending its caption with text 312.
  void stepThreeHeaderDrivesTheSteps() {
    installMailPrograms();
    form().ShowDeploymentPage();
    form().SetNavigationStep(12);
    form().MailStepNext();
    TFrame41 *header = TFrame41::of(form());
    QVERIFY(header);
    QVERIFY(header->RichEdit1->toPlainText() == text(380));
    // If Next left only the header showing, the header's Panel1 opens the mail page.
    if (!mailPage())
      header->Panel1Click();
    QVERIFY(mailPage());
    QCOMPARE(form().NavigationStep(), 13);
    choose(2);
    form().MailStepNext();
    QCOMPARE(formX().mode(), 54);
    QCOMPARE(form().NavigationStep(), 14);
    page<TModify1>()->Panel4Click();
    QVERIFY(header->showsModified());
    QVERIFY(header->Panel1->caption().endsWith(text(312)));
    QTRY_VERIFY(mailPage()->isVisible());
    // A short wait lets painting finish before the screenshot.
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(form(), "mail_step3_page.png"));
  }
};

QTEST_MAIN(MailPagesTest)
#include "MailPagesTest.moc"
