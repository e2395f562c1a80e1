// The mail program page with the desktop mail programs found in a fixture
// home folder (a Thunderbird profile, an Evolution sources folder, KMail
// identities), the page of a found program against a recording setup and
// against the program's own setup of the files, the webmail note's rich
// clipboard and the service address preflight line.

#include "core/document/TUserInfo.h"
#include "core/mail/MailPaths.h"
#include "core/platform/RegistryHive.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/MailPages.h"
#include "ui/mail/TFrame24.h"
#include "ui/mail/TModifyDesktop.h"
#include "ui/mail/TModifyNote1.h"
#include "ui/online/OnlinePages.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so fixture files can be written at any depth below the
// temporary home.
void put(const fs::path &file, const std::string &bytes) {
  fs::create_directories(file.parent_path());
  test::writeFile(file, bytes);
}

// Records what the page asks and answers as told.
class RecordingSetup : public DesktopMailSetup {
public:
  // One request the page made: the found program's location, the addresses of the checked
  // identities, and the signature HTML.
  struct Call {
    std::string program;
    std::vector<std::string> addresses;
    std::string html;
  };
  // One entry for each setUp call, refused ones included, so tests can count the calls that
  // reached the setup.
  std::vector<Call> setUps;
  std::vector<std::string> restores;
  // Returned from every setUp; the default is a success with the message the page is expected to
  // show, and the refusal test replaces it with ok set to false.
  DesktopSetupResult answer{true, "Thunderbird: 2 identities changed."};
  // Set by a successful setUp and cleared by restore; canRestore reports it, and the page enables
  // its restore button (Panel6) from it.
  bool restorable = false;

  // Records the request before answering, then marks the program restorable only when the answer
  // is a success.
  DesktopSetupResult setUp(const FoundMailProgram &program, const std::vector<std::string> &addresses,
                           const std::string &html) override {
    setUps.push_back({program.location, addresses, html});
    if (answer.ok)
      restorable = true;
    return answer;
  }
  // Always succeeds, and records which location was restored.
  DesktopSetupResult restore(const FoundMailProgram &program) override {
    restores.push_back(program.location);
    restorable = false;
    return {true, "Restored."};
  }
  bool canRestore(const FoundMailProgram &) const override { return restorable; }
};

} // namespace

// Every slot gets a fresh harness and a fresh RecordingSetup, which the mail host owns after
// init().
class DesktopMailPagesTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  // Does not own the setup: the host does, from init() until the harness is reset or the host is
  // given another setup.
  RecordingSetup *setup_ = nullptr;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }
  MailHost &host() { return MailHost::of(form()); }
  // Host texts by number; tests compare against these rather than fixed wording.
  QString text(int n) { return host().text(n); }
  fs::path home() { return ui_->dir().path() / "home"; }
  fs::path config() { return home() / ".config"; }
  // The deployment page's detail frame as the mail program page; null while another frame is shown
  // there.
  TFrame24 *mailPage() { return qobject_cast<TFrame24 *>(form().deploymentPage()->detailFrame()); }
  template <class Page> Page *page() { return qobject_cast<Page *>(formX().page()); }

  // The mail step is inside the deployment page, so that page has to be shown first.
  void openMailPage() {
    form().ShowDeploymentPage();
    form().ShowMailStep();
    QVERIFY(mailPage());
  }

  // A Thunderbird profile with two identities, an Evolution sources folder
  // with two accounts and a KMail identities file with two identities.
  void installDesktopPrograms() {
    // profiles.ini points, relative to its folder, to ab12.default, whose prefs.js lists account1
    // with identities id1 and id2; each name and address pair is what the found label is expected
    // to show.
    put(home() / ".thunderbird/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=ab12.default\n");
    put(home() / ".thunderbird/ab12.default/prefs.js",
        "user_pref(\"mail.account.account1.identities\", \"id1,id2\");\n"
        "user_pref(\"mail.accountmanager.accounts\", \"account1\");\n"
        "user_pref(\"mail.identity.id1.fullName\", \"Ann Lee\");\n"
        "user_pref(\"mail.identity.id1.useremail\", \"ann@example.org\");\n"
        "user_pref(\"mail.identity.id2.fullName\", \"Ann at Work\");\n"
        "user_pref(\"mail.identity.id2.useremail\", \"ann@work.example\");\n");
    put(config() / "evolution/sources/1111.source",
        "[Data Source]\nDisplayName=Home\n[Mail Identity]\nAddress=ann@home.example\nName=Ann Lee\n");
    put(config() / "evolution/sources/2222.source",
        "[Data Source]\nDisplayName=Club\n[Mail Identity]\nAddress=ann@club.example\nName=Ann L.\n");
    put(config() / "emailidentities", "[Identity #0]\nEmail Address=ann@example.org\nName=Ann Lee\n"
                                      "[Identity #1]\nEmail Address=ann@work.example\nName=Ann at Work\n");
  }

private slots:
  // QStandardPaths test mode keeps the standard locations away from the real user folders; the
  // pages are registered once for all slots.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    RegisterProgressPage();
    RegisterOnlinePages();
    RegisterMailPages();
  }

  // The variables are set before openWindows(), so the windows read the temporary home, registry
  // file and service address when they start.
  void init() {
    ui_.emplace(QMessageBox::Ok);
    fs::create_directories(home());
    qputenv("HOME", QByteArray::fromStdString(home().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config().string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((ui_->dir().path() / "data").string()));
    // Points the program at the harness's registry file.
    qputenv("KELVO_REGISTRY", QByteArray::fromStdString(ui_->hive().file().string()));
    qputenv("KELVO_SERVICE_URL", "https://cards.example/");
    ui_->openWindows();
    form().signedInUserName = "Ann Lee";
    form().deployedSinceStartup = true;
    // The signed-in name and document item 1 are given the same name; the checks expect it in the
    // card address, the ALT text and the name field.
    form().doc().SetItemText(1, "Ann Lee");
    auto setup = std::make_unique<RecordingSetup>();
    setup_ = setup.get();
    // Ownership moves to the host, while setup_ keeps a raw pointer for the checks.
    host().setDesktopSetup(std::move(setup));
    // Cleared so that each test counts only the message boxes it causes.
    MessageBoxes::shown().clear();
    form().resize(900, 600);
    form().show();
  }

  void cleanup() { ui_.reset(); }

  // The found programs come in the order of the table. Each button's tooltip is the program's
  // location, and each label lists its identities as "Name <address>". With an https address the
  // preflight line stays hidden.
  void foundProgramsComeFirstWithTheirIdentities() {
    installDesktopPrograms();
    openMailPage();
    TFrame24 *p = mailPage();
    const struct {
      const char *program;
      fs::path location;
      QStringList identities;
    } expected[] = {
        {"Thunderbird", home() / ".thunderbird/ab12.default", {"Ann Lee <ann@example.org>", "Ann at Work <ann@work.example>"}},
        {"Evolution", config() / "evolution/sources", {"Ann Lee <ann@home.example>", "Ann L. <ann@club.example>"}},
        {"KMail", config() / "emailidentities", {"Ann Lee <ann@example.org>", "Ann at Work <ann@work.example>"}},
    };
    QCOMPARE(p->FoundButtons.size(), std::size(expected));
    // Positions settle only after the frame is shown and laid out, so the vertical order is
    // compared after the first radio button has moved below the top.
    QTRY_VERIFY(p->isVisible() && p->RadioButtons[0]->y() > 0);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      QCOMPARE(p->FoundButtons[i]->text(), QString::fromLatin1(expected[i].program));
      QCOMPARE(p->FoundButtons[i]->toolTip(), toQString(expected[i].location.string()));
      for (const QString &identity : expected[i].identities)
        QVERIFY2(p->FoundLabels[i]->text().contains(identity), qPrintable(identity));
      // Above the seed's choices.
      QVERIFY(p->FoundButtons[i]->mapTo(p, QPoint()).y() < p->RadioButtons[0]->mapTo(p, QPoint()).y());
    }
    QVERIFY(p->Preflight->isHidden());
    p->FoundButtons[1]->click();
    // Found programs are numbered from kMailFoundProgram in list order, so the second button
    // (index 1) gives kMailFoundProgram + 1.
    QCOMPARE(p->choice(), int(kMailFoundProgram) + 1);
    QVERIFY(p->RichEdit1->toPlainText().contains(QStringLiteral("Ann L. <ann@club.example>")));
    QVERIFY(p->RichEdit1->toPlainText().contains(text(2576)));
    QVERIFY(p->Panel2->isHidden());
    // A short wait lets the pending paint events run before the screenshot.
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(form(), "mail_step3_found_programs.png"));
  }

  // Without fixture files no program is found, so there are no found buttons and no heading, and
  // the seed's radio buttons remain.
  void noProgramFoundShowsTheSeedChoicesOnly() {
    openMailPage();
    QVERIFY(mailPage()->FoundButtons.empty());
    QVERIFY(!mailPage()->findChild<QLabel *>(QStringLiteral("FoundHeading")));
    QVERIFY(mailPage()->RadioButton7);
  }

  // The first found program opens mode 91, with every identity checked, the name filled in, and
  // restore disabled because canRestore is still false.
  void thunderbirdPageSetsUpTheCheckedIdentities() {
    installDesktopPrograms();
    openMailPage();
    mailPage()->FoundButtons[0]->click();
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), 91);
    auto *desk = page<TModifyDesktop>();
    QVERIFY(desk);
    QCOMPARE(formX().windowTitle(), QStringLiteral("Thunderbird"));
    QCOMPARE(desk->IdentityBoxes.size(), std::size_t(2));
    for (QCheckBox *box : desk->IdentityBoxes)
      QVERIFY(box->isChecked());
    QCOMPARE(desk->Edit1->text(), QStringLiteral("Ann Lee"));
    QVERIFY(!desk->Panel6->buttonEnabled());
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(formX(), "mail_thunderbird_page.png"));

    // Unchecking the second identity leaves only the first address in the request.
    desk->IdentityBoxes[1]->click();
    desk->Panel4Click();
    QCOMPARE(setup_->setUps.size(), std::size_t(1));
    const RecordingSetup::Call &call = setup_->setUps[0];
    QCOMPARE(call.program, (home() / ".thunderbird/ab12.default").string());
    QCOMPARE(call.addresses, std::vector<std::string>{"ann@example.org"});
    // The card image address is the service address from KELVO_SERVICE_URL, followed by
    // "?bizcard=" and the name.
    QVERIFY(call.html.find("<IMG SRC=\"https://cards.example/?bizcard=Ann Lee\"") != std::string::npos);
    QVERIFY(call.html.find("ALT=\"Ann Lee&#13") != std::string::npos);
    // Only after a successful setup is the page marked modified, the settings marked changed, the
    // setup's message shown and the signature name stored.
    QVERIFY(mailPage()->showsModified());
    QVERIFY(form().settingsModified);
    QCOMPARE(MessageBoxes::shown().back().text, QStringLiteral("Thunderbird: 2 identities changed."));
    QCOMPARE(form().settingsStore().ReadSignatureName(), std::string("Ann Lee"));
  }

  // A refusal of the core (Thunderbird running, a file not understood)
  // changes nothing: the page stays and says why; no identity, no call.
  void refusalsKeepThePage() {
    installDesktopPrograms();
    // Set before the page opens, so the very first setUp is refused.
    setup_->answer = {false, "Close Thunderbird, then press Modify settings again"};
    openMailPage();
    mailPage()->FoundButtons[0]->click();
    mailPage()->ModifyClick();
    auto *desk = page<TModifyDesktop>();
    QVERIFY(desk);
    desk->Panel4Click();
    QCOMPARE(MessageBoxes::shown().back().text, QStringLiteral("Close Thunderbird, then press Modify settings again"));
    // The same page object is still current, so a refusal keeps the window open and keeps the
    // user's choices.
    QCOMPARE(page<TModifyDesktop>(), desk);
    QVERIFY(formX().isVisible());
    QVERIFY(!mailPage()->showsModified());
    QVERIFY(!form().settingsModified);

    // Unchecking every identity and pressing again shows text 2594; the setup count stays at one,
    // so an empty selection is stopped before the setup is called.
    for (QCheckBox *box : desk->IdentityBoxes)
      box->click();
    MessageBoxes::shown().clear();
    desk->Panel4Click();
    QCOMPARE(setup_->setUps.size(), std::size_t(1));
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    QCOMPARE(MessageBoxes::shown()[0].text, text(2594));
  }

  // The third found program opens mode 93. Its restore button does nothing before a setup; after a
  // setup and reopening, restore is enabled and passes the program's location.
  void restorePutsThePreviousFilesBack() {
    installDesktopPrograms();
    openMailPage();
    mailPage()->FoundButtons[2]->click();
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), 93);
    auto *desk = page<TModifyDesktop>();
    QVERIFY(desk);
    desk->Panel6Click();
    QVERIFY(setup_->restores.empty());
    desk->Panel4Click();
    QVERIFY(mailPage()->showsModified());
    QTRY_VERIFY(!formX().page());
    // Choosing by number, kMailFoundProgram + 2 selects the third found program again.
    mailPage()->Choose(kMailFoundProgram + 2);
    mailPage()->ModifyClick();
    desk = page<TModifyDesktop>();
    QVERIFY(desk && desk->Panel6->buttonEnabled());
    desk->Panel6Click();
    QCOMPARE(setup_->restores, std::vector<std::string>{(config() / "emailidentities").string()});
    QVERIFY(!desk->Panel6->buttonEnabled());
    QVERIFY(!mailPage()->showsModified());
  }

  // The program's own setup on the fixture profile: the checked identity's
  // signature lands in prefs.js, the other lines stay, and Restore gives the
  // file back byte for byte.
  void thunderbirdPageWithTheProgramsOwnSetup() {
    installDesktopPrograms();
    // From here the program's own setup edits the fixture files; the recording setup is no longer
    // used in this test.
    host().setDesktopSetup(MakeDesktopMailSetup(form().lang()));
    const fs::path prefs = home() / ".thunderbird/ab12.default/prefs.js";
    // Kept so that the file after Restore can be compared byte for byte.
    const std::string before = test::readFile(prefs);
    openMailPage();
    mailPage()->FoundButtons[0]->click();
    mailPage()->ModifyClick();
    auto *desk = page<TModifyDesktop>();
    QVERIFY(desk);
    desk->IdentityBoxes[1]->click();
    desk->Panel4Click();
    QVERIFY(mailPage()->showsModified());
    QVERIFY(MessageBoxes::shown().back().text.startsWith(text(2595)));
    const std::string after = test::readFile(prefs);
    // Only the checked identity, id1, gets an HTML signature carrying the card address; id2 gets
    // none, and its existing line is untouched.
    QVERIFY(after.find("mail.identity.id1.htmlSigText") != std::string::npos);
    QVERIFY(after.find("?bizcard=Ann Lee") != std::string::npos);
    QVERIFY(after.find("mail.identity.id2.htmlSigText") == std::string::npos);
    QVERIFY(after.find("user_pref(\"mail.identity.id2.useremail\", \"ann@work.example\");") != std::string::npos);
    QTRY_VERIFY(!formX().page());
    mailPage()->Choose(kMailFoundProgram);
    mailPage()->ModifyClick();
    desk = page<TModifyDesktop>();
    QVERIFY(desk && desk->Panel6->buttonEnabled());
    desk->Panel6Click();
    // Restore reports with text 2597, puts the original bytes back and disables the restore button
    // again.
    QVERIFY(MessageBoxes::shown().back().text.startsWith(text(2597)));
    QCOMPARE(test::readFile(prefs), before);
    QVERIFY(!desk->Panel6->buttonEnabled());
  }

  // A running Thunderbird (its lock link names a live process: this one)
  // keeps prefs.js as it is, and the page says what to do.
  void runningThunderbirdIsRefusedByTheProgramsOwnSetup() {
    installDesktopPrograms();
    host().setDesktopSetup(MakeDesktopMailSetup(form().lang()));
    const fs::path profile = home() / ".thunderbird/ab12.default";
    const std::string before = test::readFile(profile / "prefs.js");
    // The link target is built from the loopback address and this process's pid; create_symlink
    // does not need the target to exist.
    fs::create_symlink("127.0.0.1:+" + std::to_string(QCoreApplication::applicationPid()), profile / "lock");
    openMailPage();
    mailPage()->FoundButtons[0]->click();
    mailPage()->ModifyClick();
    auto *desk = page<TModifyDesktop>();
    QVERIFY(desk);
    desk->Panel4Click();
    QCOMPARE(MessageBoxes::shown().back().text, QStringLiteral("Close Thunderbird, then press Modify settings again"));
    QCOMPARE(test::readFile(profile / "prefs.js"), before);
    QCOMPARE(page<TModifyDesktop>(), desk);
    QVERIFY(!mailPage()->showsModified());
  }

  // Webmail editors keep a pasted picture only from rich HTML: the clipboard
  // holds text/html whose image is the user's card, and the source as text.
  void webmailNotesCopyRichHtml() {
    // Item 901 holds four comma-separated numbers, and the check expects the last two, 321 and
    // 208, as WIDTH and HEIGHT of the card image.
    form().doc().SetItemText(901, "12,10,321,208");
    const struct {
      int mode;
      std::vector<int> steps;
    } rows[] = {{TFrame24::kWebmailNoteMode, {2580, 2581, 2582, 2583, 2584}}, {56, {1424}}, {76, {2424}}};
    for (const auto &row : rows) {
      // The clipboard is cleared first, so the checks show that ShowMode itself filled it.
      QGuiApplication::clipboard()->clear();
      formX().ShowMode(row.mode);
      auto *note = page<TModifyNote1>();
      QVERIFY(note);
      const QMimeData *data = QGuiApplication::clipboard()->mimeData();
      QVERIFY(data);
      QVERIFY2(data->hasHtml(), qPrintable(QString::number(row.mode)));
      const QString html = data->html();
      QVERIFY(html.contains(QStringLiteral("<IMG SRC=\"https://cards.example/?bizcard=Ann Lee\"")));
      QVERIFY(html.contains(QStringLiteral("ALT=\"Ann Lee&#13")));
      QVERIFY(html.contains(QStringLiteral("WIDTH=321 HEIGHT=208 ")));
      // The plain-text flavour carries the same HTML source as the rich flavour.
      QCOMPARE(data->text(), html);
      for (int step : row.steps)
        QVERIFY2(note->RichEdit1->toPlainText().contains(text(step)), qPrintable(QString::number(step)));
      QVERIFY(!note->Panel5->isHidden());
    }
    // After the loop the window shows mode 76, whose title is text 326.
    QCOMPARE(formX().windowTitle(), text(326));
  }

  // RadioButton7 selects the webmail choice and its help text 2574; Modify then opens the webmail
  // note with its own title.
  void webmailChoiceOpensItsNote() {
    openMailPage();
    mailPage()->RadioButton7->click();
    QCOMPARE(mailPage()->choice(), int(kMailWebmail));
    QCOMPARE(mailPage()->RichEdit1->toPlainText(), text(2574));
    mailPage()->ModifyClick();
    QCOMPARE(formX().mode(), TFrame24::kWebmailNoteMode);
    QCOMPARE(formX().windowTitle(), text(2573));
    QVERIFY(page<TModifyNote1>()->RichEdit1->toPlainText().contains(text(2582)));
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(formX(), "mail_note_webmail.png"));
  }

  void preflightLineNamesTheServiceAddress() {
    const struct {
      const char *url;
      std::vector<int> warnings;
    } rows[] = {
        {"https://cards.example/", {}},
        {"http://cards.example/", {2570}},
        {"https://localhost:8642/", {2571}},
        {"http://127.0.0.1:8642/", {2570, 2571}},
    };
    for (const auto &row : rows) {
      // Set before the page opens, since the page reads the address when it is shown.
      qputenv("KELVO_SERVICE_URL", row.url);
      openMailPage();
      QLabel *line = mailPage()->Preflight;
      QStringList expected;
      for (int w : row.warnings)
        expected << text(w) + QLatin1Char(' ') + QString::fromLatin1(row.url);
      QCOMPARE(line->isHidden(), row.warnings.empty());
      QCOMPARE(line->text(), expected.join(QLatin1Char('\n')));
      if (row.warnings.size() == 2) {
        QTest::qWait(50);
        QVERIFY(test::saveScreenshot(form(), "mail_step3_preflight.png"));
      }
      // Leaving for the design page, so that the next openMailPage shows the page afresh with the
      // new address.
      form().BackToDesignPage();
    }
  }
};

// Creates the application and runs each private slot between init() and cleanup().
QTEST_MAIN(DesktopMailPagesTest)
#include "DesktopMailPagesTest.moc"
