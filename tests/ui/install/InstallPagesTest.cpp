// First run: the licence page, the installer page in its three modes, the
// install and uninstall they lead to, against a temporary registry file and
// temporary XDG folders.

#include "core/mail/MailPaths.h"
#include "core/platform/RegistryHive.h"
#include "core/platform/RegistrySeed.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/install/InstallerHost.h"
#include "ui/install/TInstall1.h"
#include "ui/install/Tlicense1.h"
#include "ui/install/Uninstall.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTextEdit>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;
namespace fs = std::filesystem;

namespace {
// The LocalMachine key whose presence the tests treat as the record of a finished install: install
// writes a SoftwareID value there, a failed copy leaves it absent, and a confirmed uninstall
// removes it from the registry file.
const char *kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvora Vivazova Card";
// CurrentUser key where the installer page stores the chosen units under "units" and where the
// program keeps its settings; the uninstall command start must leave it absent both in the live
// hive and in the file.
const char *kSettingsKey = "Software\\Tandrel Systems\\Velvora Vivazova Card";
} // namespace

// Every slot gets a fresh harness from init(), with its own registry file, temporary folders and
// windows, and cleanup() drops it, so nothing one test installs or writes reaches the next.
class InstallPagesTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  // The environment the installer sees, through installerHost().environment and seedSystemValues;
  // HOME and the XDG folders all point into the temporary folder, which is why installed(), the
  // shortcuts and data() are built from the same root.
  Environment::Variables vars_;
  // Counts calls to the installer host's endProgram hook instead of ending the program; init()
  // zeroes it, and the mode 32 test expects 1 after the first button and 2 after the second.
  int programEnds_ = 0;

  // These accessors dereference ui_, so they are only usable between init() and cleanup(), while
  // the harness exists.
  const test::TempDir &dir() const { return ui_->dir(); }
  RegistryHive &hive() { return ui_->hive(); }
  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  // Must match XDG_DATA_HOME in vars_; the installed program, the menu shortcut and the desktop
  // entry and mime files checked after an install are all expected below it.
  std::string data() const { return (dir().path() / "data").string(); }
  std::string installed() const { return data() + "/Tandrel Systems/Velvora Vivazova Card/kelvo"; }
  // Follows XDG_DESKTOP_DIR in vars_ (root/Desktop), not the data folder.
  std::string desktopShortcut() const { return (dir().path() / "Desktop/Velvora Vivazova Card.desktop").string(); }
  std::string menuShortcut() const { return data() + "/applications/Velvora Vivazova Card.desktop"; }

  // Used by init() and again after reopenRegistry() to act out a new start. The main window
  // installs its own endProgram, so the counting hook has to be set after openMainWindow() and
  // before the secondary window opens and anything can end the program.
  void startProgram() {
    ui_->openMainWindow();
    // The main window hands the installer its own ending; count it instead.
    installerHost().endProgram = [this](TFormX &) { ++programEnds_; };
    ui_->openSecondaryWindow();
  }

  // Searches only the page TFormX currently shows, by object name; with no page or no match it
  // logs a warning and returns null, so the caller's check on the result fails rather than finding
  // a control of the page just left.
  template <class T> T *child(const char *name) {
    // The current page's control (a page just left may not be freed yet).
    T *w = formX().page() ? formX().page()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!w)
      qWarning("no child %s", name);
    return w;
  }

  // Left-click on a PanelButton of the current page, found by its object name such as "Panel4" or
  // "Panel5".
  void click(const char *name) { QTest::mouseClick(child<PanelButton>(name), Qt::LeftButton); }

private slots:
  // Registers the licence and installer pages once for the whole run, before any harness opens
  // windows, so ShowMode(37), ShowMode(38) and the rest can build them.
  void initTestCase() {
    RegisterLicensePage();
    RegisterInstallerPage();
  }

  // The order matters: the harness first, since its temporary folder and hive are used by
  // everything after; then the environment and the seeded hive; then the fake program file; and
  // the host hooks before startProgram(), so the first start already sees them.
  void init() {
    ui_.emplace(QMessageBox::Ok);
    const fs::path root = dir().path();
    vars_ = {{"HOME", (root / "home").string()},
             {"XDG_DATA_HOME", (root / "data").string()},
             {"XDG_CONFIG_HOME", (root / "config").string()},
             {"XDG_DESKTOP_DIR", (root / "Desktop").string()}};
    // Seeds the hive from the same variables the installer will get, so the paths it finds in the
    // registry agree with vars_.
    seedSystemValues(hive(), Environment(vars_));
    fs::create_directories(root / "build");
    // The installer copies this file; installNow… compares the installed copy with the bytes
    // "program".
    test::writeFile(root / "build" / "kelvo", "program");
    // Clears the hooks an earlier test may have changed, such as the missing runningProgram of the
    // failed-copy test, before the standard ones are set again.
    resetInstallerHost();
    programEnds_ = 0;
    InstallerHost &h = installerHost();
    // Builds a new Environment from vars_ on each call, so the installer always reads the
    // temporary HOME and XDG folders.
    h.environment = [this] { return Environment(vars_); };
    // The running program is the fake file in root/build; install copies it to installed().
    h.runningProgram = [root] { return (root / "build" / "kelvo").string(); };
    h.endProgram = [this](TFormX &) { ++programEnds_; };
    h.refreshDesktop = {};
    h.cookieDomain = [] { return std::string("127.0.0.1"); };
    // Runs last, so the main window starts with the hive seeded and every hook in place.
    startProgram();
  }

  // Destroys the harness so that the next init() emplaces a new one.
  void cleanup() { ui_.reset(); }

  // On a hive with no install record, the main window queues startup action 37, and Timer1Timer()
  // carries it out by showing the licence page in mode 37, a window without a close button.
  void firstStartShowsTheLicenceAndAcceptLeadsToTheInstaller() {
    QCOMPARE(form().pendingStartupAction, 37);
    form().Timer1Timer();
    QCOMPARE(formX().mode(), 37);
    QVERIFY(formX().isVisible());
    QCOMPARE(formX().windowTitle(), QStringLiteral("Software License Agreement"));
    QVERIFY(!(formX().windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(child<QTextEdit>("Memo1")->toPlainText().contains(QStringLiteral("Velvora Vivazova Card")));
    QCOMPARE(child<PanelButton>("Panel4")->caption(), QStringLiteral("I accept"));
    QCOMPARE(child<PanelButton>("Panel5")->caption(), QStringLiteral("I do not accept"));
    QVERIFY(test::saveScreenshot(formX(), "licence-page.png"));

    click("Panel4");
    QVERIFY(!formX().isVisible());
    QTRY_COMPARE(formX().mode(), 38);
    QVERIFY(qobject_cast<TInstall1 *>(formX().page()));
    QVERIFY(formX().isVisible());
    QVERIFY(!form().installedMarker);
  }

  // Declining the licence sets installedMarker for this run only, without installing and without
  // writing the uninstall key.
  void declineCountsAsInstalledForThisRun() {
    formX().ShowMode(37);
    click("Panel5");
    QVERIFY(form().installedMarker);
    QVERIFY(!formX().isVisible());
    // Nothing was installed, and Exit closes without offering the installer.
    QVERIFY(!hive().keyExists(RegistryRoot::LocalMachine, kUninstallKey));
    form().Exit1Click();
    QCOMPARE(formX().lastRequestedMode(), 37);
  }

  // Three installer modes share the title, the checkbox defaults and the timer; they differ in
  // button captions and in the help text. olderVersion is true only for mode 62.
  void installerPageByMode() {
    struct Case {
      int mode;
      const char *yes, *no;
      bool olderVersion;
    } cases[] = {{32, "Yes", "Cancel", false}, {38, "Install now", "Install later", false},
                 {62, "Install now", "Install later", true}};
    for (const Case &c : cases) {
      formX().ShowMode(c.mode);
      auto *page = qobject_cast<TInstall1 *>(formX().page());
      QVERIFY(page);
      QCOMPARE(formX().windowTitle(), QStringLiteral("Install the software"));
      QCOMPARE(page->Panel4->caption(), QString::fromLatin1(c.yes));
      QCOMPARE(page->Panel5->caption(), QString::fromLatin1(c.no));
      QVERIFY(page->CheckBox1->isChecked() && page->CheckBox2->isChecked());
      QCOMPARE(page->CheckBox1->text(), QStringLiteral("Add an icon to the desktop"));
      QCOMPARE(page->GroupBox1->title(), QStringLiteral(" I prefer to use... "));
      QVERIFY(page->CheckBox3->isChecked() && !page->CheckBox4->isChecked());
      const QString help = page->memo1->toPlainText();
      // The != works as a one-sided test. With olderVersion false, the help must start with the
      // not-installed text (true != false). For mode 62 it must not start with it (false != true).
      QVERIFY(help.startsWith(QStringLiteral("The software is not installed")) != c.olderVersion);
      QVERIFY(help.contains(QStringLiteral("An older version")) == c.olderVersion);
      // The hover timer of the button strip runs at 5000 ms in every mode.
      QCOMPARE(page->buttons->hoverTimer().interval(), 5000);
      // Buttons follow their bold captions; the strip is 16 pixels higher.
      QCOMPARE(page->Panel4->size(), PanelButton::sizeForCaption(page->Panel4->caption(), page->font()));
      QCOMPARE(page->Panel7->height(), page->Panel4->height() + 16);
      // Only mode 38 is captured, and only after the window is exposed, so the screenshot shows a
      // painted window.
      if (c.mode == 38) {
        QVERIFY(QTest::qWaitForWindowExposed(&formX()));
        QVERIFY(test::saveScreenshot(formX(), "installer-page.png"));
      }
    }
  }

  // The help pane follows the control last entered. The units controls show the units help. Panel4
  // and CheckBox1 show the install help. Leaving Panel4 for GroupBox1 returns Panel4 from Hover to
  // Rest.
  void hoveringTheUnitsShowsTheirHelp() {
    formX().ShowMode(38);
    auto *page = qobject_cast<TInstall1 *>(formX().page());
    // The pointer entering a control (the offscreen screen has no pointer
    // to move, so the event is sent as the window system would).
    auto enter = [](QWidget *w) {
      // QEnterEvent takes the local, window and global positions; all three are derived from the
      // same point (3,3) inside the widget.
      QEnterEvent e(QPointF(3, 3), w->mapTo(w->window(), QPointF(3, 3)), w->mapToGlobal(QPointF(3, 3)));
      QApplication::sendEvent(w, &e);
    };
    enter(page->CheckBox4);
    QVERIFY(page->memo1->toPlainText().startsWith(QStringLiteral("Select the measuring units")));
    enter(page->Panel4);
    QCOMPARE(page->Panel4->look(), PanelButton::Look::Hover);
    QVERIFY(page->memo1->toPlainText().startsWith(QStringLiteral("The software is not installed")));
    enter(page->GroupBox1);
    QCOMPARE(page->Panel4->look(), PanelButton::Look::Rest);
    QVERIFY(page->memo1->toPlainText().startsWith(QStringLiteral("Select the measuring units")));
    enter(page->CheckBox1);
    QVERIFY(page->memo1->toPlainText().startsWith(QStringLiteral("The software is not installed")));
  }

  // CheckBox3 and CheckBox4 act as an exclusive pair. The host reports 1 while CheckBox3 is
  // checked and 2 while CheckBox4 is checked, and each change is written to the registry file at
  // once.
  void unitsBoxesAreExclusiveAndStoredAtOnce() {
    formX().ShowMode(38);
    auto *page = qobject_cast<TInstall1 *>(formX().page());
    // Clicking "Inches" while it is checked clears it and chooses millimetres.
    QTest::mouseClick(page->CheckBox3, Qt::LeftButton);
    QVERIFY(!page->CheckBox3->isChecked());
    QVERIFY(page->CheckBox4->isChecked());
    QCOMPARE(installerHost().units(formX()), 2);
    // A second RegistryHive opened on the same file shows that the value reached the file on disk,
    // not only the live hive.
    QCOMPARE(RegistryHive(hive().file()).readInt(RegistryRoot::CurrentUser, kSettingsKey, "units"), 2);
    QTest::mouseClick(page->CheckBox3, Qt::LeftButton);
    QVERIFY(page->CheckBox3->isChecked() && !page->CheckBox4->isChecked());
    QCOMPARE(installerHost().units(formX()), 1);
    // The next page starts from the chosen units.
    QTest::mouseClick(page->CheckBox4, Qt::LeftButton);
    // ShowMode builds a new page, so the pointer is fetched again; the old page may still be
    // waiting to be freed.
    formX().ShowMode(32);
    page = qobject_cast<TInstall1 *>(formX().page());
    QVERIFY(page->CheckBox4->isChecked());
  }

  // "Install now" in mode 38 sets the marker, hides the window without any message box, copies the
  // program and writes the shortcuts, desktop entries, mime file and uninstall record.
  void installNowInstallsAndTheNextStartCountsAsInstalled() {
    formX().ShowMode(38);
    click("Panel4");
    QVERIFY(form().installedMarker);
    QVERIFY(!formX().isVisible());
    QVERIFY(MessageBoxes::shown().empty());
    for (const std::string &f : {installed(), installed() + ".png", desktopShortcut(), menuShortcut(),
                                 data() + "/applications/Velvora.Vivazova.Card.desktop",
                                 data() + "/applications/Velvora.Vivazova.Card.Template.desktop",
                                 data() + "/mime/packages/Velvora.Vivazova.Card.xml"})
      QVERIFY2(fs::exists(f), f.c_str());
    QCOMPARE(test::readFile(installed()), std::string("program"));
    QCOMPARE(hive().readString(RegistryRoot::LocalMachine, kUninstallKey, "SoftwareID").value_or(""),
             std::string("2384597"));

    // The next start, from the same registry file: no licence, and Exit
    // closes at once.
    ui_->reopenRegistry();
    // Reopened from the same file, the uninstall record is present, so no startup action is
    // pending and Exit asks for mode 0 instead of the installer.
    startProgram();
    QVERIFY(form().installedMarker);
    QCOMPARE(form().pendingStartupAction, 0);
    form().Exit1Click();
    QCOMPARE(formX().lastRequestedMode(), 0);
  }

  // Clearing CheckBox1 and CheckBox2 skips the desktop and menu shortcuts, while the program
  // itself is still copied.
  void clearedShortcutBoxesCreateNoShortcut() {
    formX().ShowMode(38);
    auto *page = qobject_cast<TInstall1 *>(formX().page());
    page->CheckBox1->setChecked(false);
    page->CheckBox2->setChecked(false);
    click("Panel4");
    QVERIFY(fs::exists(installed()));
    QVERIFY(!fs::exists(desktopShortcut()));
    QVERIFY(!fs::exists(menuShortcut()));
  }

  // "Install later" leaves the marker false, copies nothing and does not end the program; Exit
  // then shows mode 32, the Yes/Cancel page.
  void installLaterLeavesTheMarkerAndExitOffersTheInstaller() {
    formX().ShowMode(38);
    click("Panel5");
    QVERIFY(!form().installedMarker);
    QVERIFY(!fs::exists(installed()));
    QCOMPARE(programEnds_, 0);
    form().Exit1Click();
    QCOMPARE(formX().mode(), 32);
  }

  // In mode 32 both buttons end the program: Cancel sets the marker without copying, and Yes
  // installs.
  void modeThirtyTwoEndsTheProgramEitherWay() {
    formX().ShowMode(32);
    click("Panel5");
    QCOMPARE(programEnds_, 1);
    QVERIFY(form().installedMarker);
    QVERIFY(!fs::exists(installed()));

    // Cleared by hand, so the second ShowMode(32) starts from the same not-installed state as the
    // first.
    form().installedMarker = false;
    formX().ShowMode(32);
    click("Panel4");
    QCOMPARE(programEnds_, 2);
    QVERIFY(fs::exists(installed()));
  }

  void aFailedCopyIsReportedAndThePageStillGoesOn() {
    // Replaced after init(), so only this test copies from a path that does not exist; the next
    // init() resets the host.
    installerHost().runningProgram = [this] { return (dir().path() / "missing").string(); };
    formX().ShowMode(38);
    click("Panel4");
    // The failed copy shows exactly one Error box, yet the marker is still set and no shortcut is
    // made.
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    QCOMPARE(MessageBoxes::shown()[0].kind, MessageBoxes::Kind::Error);
    QVERIFY(MessageBoxes::shown()[0].text.contains(QStringLiteral("could not be copied")));
    QVERIFY(form().installedMarker);
    QVERIFY(!fs::exists(desktopShortcut()));
    // Nothing was recorded, so the next start offers the licence again.
    QVERIFY(!hive().keyExists(RegistryRoot::LocalMachine, kUninstallKey));
  }

  // Uninstall asks first, names the files that stay in the question and in
  // its note, and removes nothing on No.
  void uninstallAsksRemovesItAgainAndSaysSo() {
    // Installs first, so that there is a program, a shortcut and a record for the uninstall to
    // remove.
    formX().ShowMode(38);
    click("Panel4");
    // A template the mail setup wrote stays, as does the registry file.
    const std::string templateFile = ResetMailPaths(hive(), Environment(vars_)).templateFilePath;
    fs::create_directories(fs::path(templateFile).parent_path());
    test::writeFile(templateFile, "<HTML></HTML>");
    // Writes the hive to its file, so the registry file the messages name exists and the later
    // checks on the file see the install record.
    QVERIFY(hive().flush());

    // Answering No makes UninstallWithMessage return false after a single question, with the
    // program and the record left as they were.
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::No; });
    QVERIFY(!UninstallWithMessage(hive(), form().lang(), &form()));
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    const MessageBoxes::Shown question = MessageBoxes::shown()[0];
    QCOMPARE(question.kind, MessageBoxes::Kind::Question);
    QVERIFY(question.text.startsWith(QStringLiteral("Do you want to remove the software from this computer?")));
    // The closing block of both messages: a heading line, then the template path, then the
    // registry file path, each on its own line.
    const QString stays = QStringLiteral("These files stay; remove them yourself when you no longer need them:\n") +
                          QString::fromStdString(templateFile) + QLatin1Char('\n') +
                          QString::fromStdString(hive().file().string());
    QVERIFY2(question.text.endsWith(stays), qPrintable(question.text));
    QVERIFY(fs::exists(installed()));
    QVERIFY(hive().keyExists(RegistryRoot::LocalMachine, kUninstallKey));
    QVERIFY(test::saveMessageScreenshot(question, "uninstall-question.png", QMessageBox::Yes | QMessageBox::No));

    // Answering Yes removes the program, the shortcut and the record in the file, keeps the
    // template, and ends with an Information box that repeats the same block.
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Yes; });
    QVERIFY(UninstallWithMessage(hive(), form().lang(), &form()));
    QCOMPARE(MessageBoxes::shown().back().kind, MessageBoxes::Kind::Information);
    QCOMPARE(MessageBoxes::shown().back().text,
             QStringLiteral("Velvora Vivazova Card software has been uninstalled.\n\n") + stays);
    QVERIFY(!fs::exists(installed()));
    QVERIFY(!fs::exists(desktopShortcut()));
    QVERIFY(fs::exists(templateFile));
    QVERIFY(!RegistryHive(hive().file()).keyExists(RegistryRoot::LocalMachine, kUninstallKey));
  }

  // "-uninstall" ends the program without writing its settings again.
  void uninstallCommandLeavesNoSettings() {
    formX().ShowMode(38);
    click("Panel4");
    // A settings value is written and flushed, so the settings key exists in the file before the
    // uninstall start.
    hive().writeString(RegistryRoot::CurrentUser, kSettingsKey, "name", "Ann");
    QVERIFY(hive().flush());
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Yes; });
    {
      // The form is built with the command line's first flag set, which the uninstall start uses;
      // with Yes answered it has already uninstalled when construction returns, and the inner
      // scope destroys it before the checks, so its destruction is covered too.
      TForm1 uninstalling(hive(), CommandLine{true, {}, {}, {}});
      QVERIFY(uninstalling.uninstalled);
    }
    // The key is missing from the live hive and from a fresh read of the file, so the ending
    // program did not write its settings back.
    QVERIFY(!hive().keyExists(RegistryRoot::CurrentUser, kSettingsKey));
    QVERIFY(!RegistryHive(hive().file()).keyExists(RegistryRoot::CurrentUser, kSettingsKey));
  }

  void anIncompleteUninstallIsNotReportedAsDone() {
    formX().ShowMode(38);
    click("Panel4");
    fs::remove(desktopShortcut());
    // The shortcut's path now holds a folder with content instead of a file, so the uninstall
    // cannot take it away completely.
    fs::create_directories(fs::path(desktopShortcut()) / "in-the-way");
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Yes; });
    // With part of the uninstall failing, the result is false and a Warning replaces the success
    // message; the installed program is still present afterwards.
    QVERIFY(!UninstallWithMessage(hive(), form().lang(), &form()));
    QCOMPARE(MessageBoxes::shown().back().kind, MessageBoxes::Kind::Warning);
    QVERIFY(MessageBoxes::shown().back().text.contains(QStringLiteral("could not be removed completely")));
    QVERIFY(fs::exists(installed()));
  }
};

QTEST_MAIN(InstallPagesTest)
#include "InstallPagesTest.moc"
