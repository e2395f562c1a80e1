// The main window: menu captions, title rule, signed-in menu state,
// placement, and the start-up command line.

#include "core/document/DesignFile.h"
#include "core/platform/RegistryHive.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/MenuTable.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QFrame>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::ui;

// Checks TForm1 one behaviour at a time: how registry values read at construction set the start-up
// action, font size, hints and reopen list; how menu captions and shortcuts follow MainMenuRows
// and the language texts; how the title and the signed-in menus change; where the window is
// placed; and how the start-up command line is handled. Tests that need empty or seeded values
// make their own RegistryHive, the others share registry_. init makes every message box answer
// Cancel, and cleanup removes that answerer again.
class MainWindowTest : public QObject {
  Q_OBJECT
  RegistryHive registry_; // in memory only

private slots:
  // Pages are registered once for the whole run, before any test creates a TFormX.
  void initTestCase() { RegisterPages(); }

  void init() {
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Cancel; });
  }
  void cleanup() { MessageBoxes::clearAnswerer(); }

  void installedMarkerDecidesTheStartUpAction() {
    // The installed marker is read from this key under LocalMachine; each case writes only the
    // values it lists.
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvora Vivazova Card";
    struct Case {
      const char *id;
      int version; // 0 = no value
      bool installed;
      int action;
    } cases[] = {{nullptr, 0, false, 37}, {"2384597", 0, true, 0}, {"2384597", 529, true, 62},
                 {"2384597", 530, true, 0}, {"123", 0, false, 37}};
    for (const Case &c : cases) {
      // A fresh hive per case keeps one case's values from reaching the next.
      RegistryHive hive;
      if (c.id)
        hive.writeString(RegistryRoot::LocalMachine, key, "SoftwareID", c.id);
      if (c.version)
        hive.writeInt(RegistryRoot::LocalMachine, key, "VersionID", c.version);
      TForm1 form(hive, CommandLine{});
      QCOMPARE(form.installedMarker, c.installed);
      QCOMPARE(form.pendingStartupAction, c.action);
      // The start-up timer runs in every case, whatever the action.
      QVERIFY(form.Timer1->isActive());
    }
  }

  void everyMenuItemHasItsCaption() {
    TForm1 form(registry_, CommandLine{});
    for (const MenuRow &row : MainMenuRows()) {
      QAction *action = form.findChild<QAction *>(QString::fromLatin1(row.name));
      QVERIFY2(action, row.name);
      // Rows with caption 0 have no language text, so only the action's existence is checked.
      if (row.caption == 0)
        continue;
      std::string expected = form.lang().GetText(row.caption);
      // Framed rows put a space on each side, so File is shown as " File ", as the File1 check
      // below confirms.
      if (row.framed)
        expected = " " + expected + " ";
      QCOMPARE(action->text(), toQString(expected));
      // A caption of only the two framing spaces means the language text was empty.
      QVERIFY2(!expected.empty() && expected != "  ", row.name);
    }
    QCOMPARE(form.findChild<QAction *>("File1")->text(), QStringLiteral(" File "));
    QCOMPARE(form.findChild<QAction *>("Save1")->text(), QStringLiteral("Save"));
    QCOMPARE(form.findChild<QAction *>("Save1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(form.findChild<QAction *>("Print1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QVERIFY(!form.findChild<QAction *>("Export1")->isEnabled());
    // Reopen is found as a QMenu, not as a QAction.
    QVERIFY(form.findChild<QMenu *>("Reopen"));
    // Controls carry their names.
    for (const char *name : {"Panel5", "Panel3", "Splitter1", "Panel1", "Panel2", "StatusBar1", "Timer1",
                             "Timer2", "Timer3", "Timer4", "Timer5"})
      QVERIFY2(form.findChild<QObject *>(name), name);
  }

  void settingsOfOneRunAreReadByTheNext() {
    RegistryHive hive;
    {
      // The first form is destroyed at the end of this scope, and the second form, built over the
      // same hive, must see what it changed.
      TForm1 first(hive, CommandLine{});
      QVERIFY(first.showHints);
      first.showHints = false;
      first.reopenList[1] = "/home/j/a.kc";
      first.reopenList[2] = "/home/j/b.ad";
      first.bannerHelpPending = false;
    }
    TForm1 second(hive, CommandLine{});
    QVERIFY(!second.showHints);
    // The hints item's checked state follows the loaded setting.
    QVERIFY(!second.findChild<QAction *>("showhints1")->isChecked());
    QCOMPARE(second.reopenList[1], std::string("/home/j/a.kc"));
    QCOMPARE(second.reopenList[2], std::string("/home/j/b.ad"));
    QVERIFY(!second.bannerHelpPending);
  }

  void storedFontSizeOtherThan8_10_12IsIgnored() {
    RegistryHive hive;
    // Size 9 is not one of 8, 10 or 12, so the form falls back to 10 and checks Medium1.
    hive.writeInt(RegistryRoot::CurrentUser, "Software\\Tandrel Systems\\Velvora Vivazova Card", "size", 9);
    TForm1 form(hive, CommandLine{});
    QCOMPARE(form.fontSize, 10);
    QVERIFY(form.findChild<QAction *>("Medium1")->isChecked());
  }

  void titleRule() {
    TForm1 form(registry_, CommandLine{});
    const QString product = toQString(form.lang().GetText(0));
    QCOMPARE(form.windowTitle(), product);
    form.SetCurrentFile("/home/j/cards/mycard.kc");
    // The file part drops folder and extension: /home/j/cards/mycard.kc shows as "File mycard".
    QCOMPARE(form.windowTitle(), product + " - File mycard");
    form.signedInUserName = "JSmith";
    form.UpdateTitle();
    // The account part comes after the file part.
    QCOMPARE(form.windowTitle(), product + " - File mycard - Account JSmith");
    form.documentKind = 2;
    form.SetCurrentFile({});
    // With kind 2 and no file, language text 3000 replaces the product name and the file part
    // goes, while the account part stays.
    QCOMPARE(form.windowTitle(), toQString(form.lang().GetText(3000)) + " - Account JSmith");
  }

  void signedInMenus() {
    TForm1 form(registry_, CommandLine{});
    auto enabled = [&](const char *n) { return form.findChild<QAction *>(n)->isEnabled(); };
    struct Row {
      const char *name;
      bool in, out;
    } rows[] = {{"SignIn1", false, true},       {"SignOut1", true, false},      {"Newaccount1", false, true},
                {"Deployment1", true, false},   {"NewBanner1", true, true},     {"DeployBanner1", true, false},
                {"Setupemail1", true, false},   {"Modifications1", true, false}, {"Signature1", true, false},
                {"DeployTp1", true, false},     {"showTemplate1", true, false}};
    // In, out and in again checks that every state is set in both directions, not only from the
    // starting one.
    for (bool signedIn : {true, false, true}) {
      form.SetSignedInMenus(signedIn);
      for (const Row &r : rows)
        QVERIFY2(enabled(r.name) == (signedIn ? r.in : r.out), r.name);
      QAction *bar = form.findChild<QAction *>("SignOut2");
      QCOMPARE(bar->isVisible(), signedIn);
      // SignOut2 is visible only while signed in, showing framed text 195; signed out its text is
      // empty.
      QCOMPARE(bar->text(), signedIn ? toQString(" " + form.lang().GetText(195) + " ") : QString());
    }
  }

  void placementOnTheOffscreenScreen() {
    // The offscreen platform's screen is 800 x 600.
    TForm1 form(registry_, CommandLine{});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.size() != QSize(800, 600))
      QSKIP("screen is not 800 x 600");
    // On 800 x 600 the window is 816 wide at x -8, reaching 8 pixels past each side, and 600 high.
    QCOMPARE(form.width(), 816);
    QCOMPARE(form.height(), 600);
    QCOMPARE(form.x(), -8);
    QCOMPARE(form.y(), 0);
  }

  void secondaryWindowStaysAboveTheMainWindowOnly() {
    // Every page that sets the window's flags: a page of its own, the
    // colours, the installer, the licence, a progress page. None keeps the
    // secondary window above other programs; the window manager keeps it
    // above the main window as that one's transient.
    test::MainWindowHarness ui(QMessageBox::Cancel);
    ui.openWindows();
    QVERIFY(ui.showMainWindow());
    // The mode number labels any failing check.
    for (int mode : {2, 1, 32, 37, 9}) {
      ui.formX().ShowMode(mode);
      QVERIFY2(QTest::qWaitForWindowExposed(&ui.formX()), qPrintable(QString::number(mode)));
      QVERIFY2(!(ui.formX().windowFlags() & Qt::WindowStaysOnTopHint), qPrintable(QString::number(mode)));
      // The X11 platform writes the transient parent only for dialog-like
      // windows, never for a plain one.
      QCOMPARE(ui.formX().windowType(), Qt::Dialog);
      QVERIFY(ui.formX().windowHandle());
      QCOMPARE(ui.formX().windowHandle()->transientParent(), ui.form().windowHandle());
      ui.formX().CloseWindow();
    }
  }

  void settingsArgumentWithShortNameDoesNotEndTheProgram() {
    CommandLine line;
    // The settings argument is 39X followed by a user name; a short name signs nobody in, and the
    // form is not marked as started for settings.
    line.settings = "39Xjo";
    TForm1 form(registry_, line);
    TFormX formX(form);
    form.AttachSecondaryWindow(&formX);
    form.Timer2Timer();
    QVERIFY(!form.launchedForSettings);
    QVERIFY(form.signedInUserName.empty());
    // No start-up action while started for settings.
    QVERIFY(!form.Timer1->isActive());
  }

  void settingsArgumentOpensTheMailPage() {
    // Page 39 is a plain widget, enough for the secondary window to switch to that mode.
    TFormX::RegisterPage(39, [](TFormX &w) { return new QWidget(&w); });
    CommandLine line;
    line.settings = "39Xjsmith";
    TForm1 form(registry_, line);
    TFormX formX(form);
    form.AttachSecondaryWindow(&formX);
    QVERIFY(form.Timer2->isActive());
    form.Timer2Timer();
    // The name is taken upper-cased: jsmith becomes JSMITH.
    QCOMPARE(form.signedInUserName, std::string("JSMITH"));
    QVERIFY(form.launchedForSettings);
    QCOMPARE(formX.mode(), 39);
  }

  void openFromTheCommandLine() {
    test::TempDir dir;
    {
      // A file that does not exist: the empty card, no message.
      CommandLine line = ParseCommandLine({"-OPEN", dir.file("missing.kc")});
      TForm1 form(registry_, line);
      QVERIFY(form.Timer2->isActive());
      form.Timer2Timer();
      QVERIFY(MessageBoxes::shown().empty());
      QCOMPARE(form.currentFile(), std::string());
      // The first design is saved to open it in the next case.
      form.doc().SetEntry(7, "Acme");
      form.doc().SetItemText(7, "Acme");
      // The .AD file is written from this form's document before the form goes out of scope.
      QVERIFY(WriteDesignFile(form.doc(), dir.file("acme.AD"), false));
    }
    // -open wins over -template; a banner ad by its extension.
    CommandLine line = ParseCommandLine({"-template", dir.file("t.kt"), "-open", dir.file("acme.AD")});
    TForm1 form(registry_, line);
    form.Timer2Timer();
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(form.currentFile(), dir.file("acme.AD"));
    QCOMPARE(form.documentKind, 2);
    QCOMPARE(form.doc().GetEntry(7), std::string("Acme"));
    // A command-line open also puts the file first in the reopen list and leaves the card
    // unmodified.
    QCOMPARE(form.reopenList[1], dir.file("acme.AD"));
    QVERIFY(!form.modified());
    QVERIFY(form.windowTitle().contains(QStringLiteral("File acme")));
  }

  void savePromptOnlyWhenModified() {
    TForm1 form(registry_, CommandLine{});
    // A new form is unmodified, so the prompt returns true without showing a box.
    QVERIFY(form.SaveChangesPrompt());
    QVERIFY(MessageBoxes::shown().empty());
    form.SetDocumentState(true, true);
    QVERIFY(form.findChild<QAction *>("Save1")->isEnabled());
    QVERIFY(!form.SaveChangesPrompt()); // the answerer says Cancel
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    // The prompt text begins with language text 138 and may go on after it.
    QVERIFY(MessageBoxes::shown()[0].text.startsWith(toQString(form.lang().GetText(138))));
    QVERIFY(form.modified());
  }

  void screenshot() {
    TForm1 form(registry_, CommandLine{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(test::saveScreenshot(form, "main-window.png"));
    // The File menu is popped up and given 50 ms to paint before its own screenshot.
    form.findChild<QMenu *>("File1")->popup(QPoint(0, 0));
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(*form.findChild<QMenu *>("File1"), "main-window-file-menu.png"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
