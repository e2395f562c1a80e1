// Templates reaching the running program: a second start of the real
// program (and kelvo-cli template send) hands a template over the user's
// local socket, and the main window lays the card out in it while keeping
// the entry values. Also the macro's edge cases, a socket left by a crashed
// program, and File > New > Card > Select Template after the save-changes
// prompt emptied the design.

#include "core/document/DesignFile.h"
#include "core/intake/TemplateMacro.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "ui/shell/TemplateIntake.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Drives template intake end to end: each slot builds its own MainWindowHarness, starts intake on
// a per-user socket in a private runtime folder, writes a template with prepareTemplateAndCard and
// checks the result with verifyTemplateApplied. The second-start and CLI slots launch real child
// processes whose environment from childEnvironment points XDG_RUNTIME_DIR at that same folder, so
// the child can reach the window's listening socket. The macro slots call ZorbTemplateExecuteMacro
// directly and read pendingTemplateFile and the two timers. In the timer slot, Timer5 runs first
// and Timer2 follows to read the file. kSecondStartMs bounds how long the second start may take.
constexpr int kSecondStartMs = 5000; // sanitized programs start slowly
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The same bound applies when the compiler reports the sanitizer through __has_feature rather than
// through __SANITIZE_ADDRESS__.
constexpr int kSecondStartMs = 5000;
#else
// In an unsanitized build, the second start must finish within one second. Both the wait and the
// elapsed clock in secondStartHandsTheTemplateOverAndExits check this.
constexpr int kSecondStartMs = 1000;
#endif
#else
// Compilers without __has_feature fall back to the one-second bound.
constexpr int kSecondStartMs = 1000;
#endif

// The company line uses one number as both the entry key and the item key. This lets the entry
// text and the item text be checked separately.
constexpr std::int32_t kCompany = 7;
// The template's font is written into the template file. verifyTemplateApplied compares the item's
// font colour against this value, so changing it here changes both sides of that check.
const CardFont kTemplateFont = MakeCardFont("Liberation Serif", 20, 0x0000C0, true, true);

// A runtime folder as the session gives it: only this user may enter it.
struct RuntimeFolder {
  // Each RuntimeFolder owns its own TempDir, so no two tests share a socket path.
  test::TempDir dir;
  // Gives owner-only read, write and search access (0700).
  RuntimeFolder() { ::chmod(dir.path().c_str(), 0700); }
  // The name includes the real user id. The tests hand this path to StartTemplateIntake and expect
  // the child processes, given the same XDG_RUNTIME_DIR, to reach it.
  std::string socket() const { return dir.file("KELVO.ZorbTemplate." + std::to_string(::getuid())); }
};

// Writes a template whose company line sits elsewhere in another font, then
// gives the window a fresh card holding the user's own company name.
void prepareTemplateAndCard(TForm1 &form, const std::string &templatePath) {
  // The order matters here. The template is written from the current document first, and only then
  // does NewBlankCard replace that document. So the file holds the moved, refonted company line,
  // while the live card holds the user's own name.
  TUserInfo &doc = form.doc();
  doc.SetEntry(kCompany, "Template Company");
  TCardItem *item = doc.SetItemText(kCompany, "Template Company");
  QVERIFY(item);
  // The position and font differ from a fresh card, so verifyTemplateApplied can tell that the
  // template's layout arrived.
  item->Left = 210;
  item->Top = 95;
  doc.SetItemFont(kCompany, kTemplateFont, true);
  QVERIFY(WriteDesignFile(doc, templatePath, true));
  // Resets both document-state flags before the blank card is made.
  form.SetDocumentState(false, false);
  form.NewBlankCard();
  // Both the entry and the item text are set, because verifyTemplateApplied checks each one on its
  // own.
  form.doc().SetEntry(kCompany, "Acme Ltd");
  QVERIFY(form.doc().SetItemText(kCompany, "Acme Ltd"));
}

void verifyTemplateApplied(TForm1 &form) {
  // QTRY_VERIFY polls up to QtTest's default timeout because the template arrives asynchronously.
  // Left == 210 is the first sign that the layout was taken, and the checks below run only once it
  // holds.
  QTRY_VERIFY(form.doc().FindItem(kCompany) && form.doc().FindItem(kCompany)->Left == 210);
  const TCardItem *item = form.doc().FindItem(kCompany);
  QCOMPARE(item->Top, 95);
  // Font must be set before the dereferences below; without this check they would crash instead of
  // failing the test.
  QVERIFY(item->Font);
  QCOMPARE(QString::fromStdString(item->Font->Name), QStringLiteral("Liberation Serif"));
  QCOMPARE(item->Font->Color, kTemplateFont.Color);
  // The user's own company name stays; the template's never arrives.
  QCOMPARE(QString::fromStdString(form.doc().GetEntry(kCompany)), QStringLiteral("Acme Ltd"));
  QCOMPARE(QString::fromStdString(item->Text), QStringLiteral("Acme Ltd"));
}

// Copies the test's environment and overrides four variables. XDG_RUNTIME_DIR lets the child
// compute the same socket path. The offscreen platform means no display is needed. HOME and
// KELVO_REGISTRY point the child's home and registry file inside the temporary home.
QProcessEnvironment childEnvironment(const RuntimeFolder &runtime, const test::TempDir &home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.dir.path().string()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
  env.insert(QStringLiteral("KELVO_REGISTRY"), QString::fromStdString(home.file("second.reg")));
  return env;
}

// A socket file nobody listens on, as a crashed program leaves it.
void leaveStaleSocket(const std::string &path) {
  // Binding creates the socket file. Closing without listening leaves the file behind with no
  // listener, which is the state the intake must detect and replace.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.data(), path.size());
  // On an AF_UNIX socket, bind fails if the path already exists, so this helper needs a fresh
  // folder.
  QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)), 0);
  ::close(fd);
  QVERIFY(std::filesystem::exists(path));
}

} // namespace

// Qt Test runs each private slot as a test function, and initTestCase runs once before all of
// them.
class TemplateIntakeTest : public QObject {
  Q_OBJECT

private slots:
  // Pages are registered once for the whole run, before any harness opens windows.
  void initTestCase() { RegisterPages(); }

  void secondStartHandsTheTemplateOverAndExits() {
    RuntimeFolder runtime;
    test::TempDir home;
    test::MainWindowHarness h(QMessageBox::No);
    QVERIFY(h.showMainWindow());
    h.openSecondaryWindow();
    TForm1 &form = h.form();
    // Intake must be listening before the second program starts. StartTemplateIntake returns false
    // when a live listener already holds the name, as staleSocketIsReplacedAndALiveOneKept shows;
    // here the folder is fresh.
    QVERIFY(form.StartTemplateIntake(runtime.socket()));
    // Blanks, double and single quotes and letters beyond ASCII in the
    // folder and the file name, given as a relative path.
    const std::filesystem::path folder = home.path() / "Vorlagen für \"Karten\"";
    std::filesystem::create_directories(folder);
    const std::string name = "Blau l'été \"fein\" Ω.kt";
    // The template is written with a full path, but the child gets only the bare file name plus
    // the folder as its working directory. The handover must therefore resolve a relative name and
    // carry the quotes and non-ASCII letters through intact.
    prepareTemplateAndCard(form, (folder / name).string());

    QProcess second;
    second.setProcessEnvironment(childEnvironment(runtime, home));
    second.setWorkingDirectory(QString::fromStdString(folder.string()));
    QElapsedTimer clock;
    clock.start();
    second.start(QString::fromStdString(test::builtProgram("kelvo")),
                 {QStringLiteral("-template"), QString::fromStdString(name)});
    // The test first waits for the child to exit, then checks the elapsed time on its own. This
    // way a handover that succeeds but is slow still fails.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, kSecondStartMs);
    QVERIFY2(clock.elapsed() <= kSecondStartMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    verifyTemplateApplied(form);
    QCOMPARE(form.documentKind, 1);
    // After intake the card counts as modified, yet no message box was shown, so the handover
    // never asks the user anything.
    QVERIFY(form.modified());
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(test::saveScreenshot(form, "template-intake-card.png"));
  }

  void cliSendsLikeASecondStart() {
    RuntimeFolder runtime;
    test::TempDir home;
    const QString cli = QString::fromStdString(test::builtProgram("kelvo-cli"));
    const std::string templatePath = home.file("Grün card.kt");
    {
      // Nothing runs: a clear message and exit 1.
      QProcess none;
      // No intake has been started yet, so nothing listens on the socket path. The CLI must fail
      // with exit code 1 and an explanation on standard error.
      none.setProcessEnvironment(childEnvironment(runtime, home));
      none.start(cli, {QStringLiteral("template"), QStringLiteral("send"), QString::fromStdString(templatePath)});
      // A blocking wait is acceptable here because no window exists yet that needs the event loop.
      QVERIFY(none.waitForFinished(10000));
      QCOMPARE(none.exitCode(), 1);
      QVERIFY(QString::fromUtf8(none.readAllStandardError()).contains(QStringLiteral("not running")));
    }
    test::MainWindowHarness h(QMessageBox::No);
    h.openWindows();
    // Intake starts only after the failed attempt, so the same socket path is now served.
    QVERIFY(h.form().StartTemplateIntake(runtime.socket()));
    prepareTemplateAndCard(h.form(), templatePath);
    QProcess send;
    send.setProcessEnvironment(childEnvironment(runtime, home));
    send.start(cli, {QStringLiteral("template"), QStringLiteral("send"), QString::fromStdString(templatePath)});
    // QTRY keeps the event loop running while the CLI waits. The window's socket in this process
    // needs that loop to accept the connection, so a blocking waitForFinished here would stall the
    // handover.
    QTRY_VERIFY_WITH_TIMEOUT(send.state() == QProcess::NotRunning, 10000);
    QCOMPARE(send.exitCode(), 0);
    verifyTemplateApplied(h.form());
  }

  void macroCases() {
    test::TempDir dir;
    const std::string existing = dir.file("a card.kt");
    // The macro step only needs the file to exist. Its contents are never loaded, because each
    // harness is dropped before Timer5 could fire.
    test::writeFile(existing, "not read in this test");
    struct Case {
      const char *name;
      std::vector<std::string> lines;
      bool timer2Running;
      std::string taken; // the template file now pending; empty = dropped
    };
    // In each case, the last field is what pendingTemplateFile must hold. For example, "open a.kt"
    // has no quotes, so the whole line is taken as the path; no such file exists, so the request
    // is dropped and Timer5 stays stopped.
    const Case cases[] = {
        {"path between the quotes", {OpenTemplateMacro(existing)}, false, existing},
        {"a line without quotes is the path", {existing}, false, existing},
        {"a line without quotes naming no file", {"open a.kt"}, false, ""},
        {"a missing file", {OpenTemplateMacro(dir.file("gone.kt"))}, false, ""},
        {"no lines", {}, false, ""},
        {"only the first line counts", {"nothing", OpenTemplateMacro(existing)}, false, ""},
        {"while the start-up intake runs", {OpenTemplateMacro(existing)}, true, ""},
    };
    // A new harness per case keeps one case's timers and pending file from leaking into the next.
    for (const Case &c : cases) {
      test::MainWindowHarness h(QMessageBox::No);
      h.openWindows();
      TForm1 &form = h.form();
      // A running Timer2 represents the start-up intake still in progress. The macro must then
      // refuse the new template.
      if (c.timer2Running)
        form.Timer2->start();
      form.ZorbTemplateExecuteMacro(c.lines);
      QVERIFY2(form.pendingTemplateFile() == c.taken, c.name);
      QVERIFY2(form.Timer5->isActive() == !c.taken.empty(), c.name);
      // Every drop is silent: no case may show a message box.
      QVERIFY2(MessageBoxes::shown().empty(), c.name);
    }
  }

  void timer5ThenTimer2ReadTheTemplate() {
    test::MainWindowHarness h(QMessageBox::No);
    h.openWindows();
    TForm1 &form = h.form();
    const std::string path = h.dir().file("t.kt");
    prepareTemplateAndCard(form, path);
    form.ZorbTemplateExecuteMacro({OpenTemplateMacro(path)});
    QCOMPARE(form.Timer5->interval(), 500);
    QCOMPARE(form.Timer2->interval(), 500);
    // Right after the macro only Timer5 runs. QTRY_VERIFY then waits for Timer5 to hand over to
    // Timer2, which reads the template and clears the pending path.
    QVERIFY(form.Timer5->isActive() && !form.Timer2->isActive());
    QTRY_VERIFY(form.Timer2->isActive());
    verifyTemplateApplied(form);
    QVERIFY(form.pendingTemplateFile().empty());
  }

  void staleSocketIsReplacedAndALiveOneKept() {
    RuntimeFolder runtime;
    // The stale file exists before the first window starts, so StartTemplateIntake must replace it
    // rather than fail on an existing path.
    leaveStaleSocket(runtime.socket());
    test::MainWindowHarness first(QMessageBox::No);
    first.openWindows();
    QVERIFY(first.form().StartTemplateIntake(runtime.socket()));
    // A second window of the same user does not take the name over.
    test::MainWindowHarness second(QMessageBox::No);
    second.openWindows();
    // The second window finds a live listener and gets false, while the first window keeps
    // listening.
    QVERIFY(!second.form().StartTemplateIntake(runtime.socket()));
    QVERIFY(first.form().templateIntake()->listening());
    const std::string path = first.dir().file("t.kt");
    prepareTemplateAndCard(first.form(), path);
    // The CLI gets a separate home; only its runtime folder must match the window's.
    test::TempDir home;
    QProcess send;
    send.setProcessEnvironment(childEnvironment(runtime, home));
    send.start(QString::fromStdString(test::builtProgram("kelvo-cli")),
               {QStringLiteral("template"), QStringLiteral("send"), QString::fromStdString(path)});
    QTRY_VERIFY_WITH_TIMEOUT(send.state() == QProcess::NotRunning, 10000);
    QCOMPARE(send.exitCode(), 0);
    verifyTemplateApplied(first.form());
  }

  void selectTemplateShowsTheEmptiedCardUnmodified() {
    test::MainWindowHarness h(QMessageBox::No); // "No": do not save, go on
    QVERIFY(h.showMainWindow());
    h.openSecondaryWindow();
    TForm1 &form = h.form();
    QLineEdit *edit = nullptr;
    // Picks the first visible, enabled and writable line edit on the design page. Which edit it is
    // does not matter; typing into it only has to mark the design modified.
    for (QLineEdit *e : form.designPage()->findChildren<QLineEdit *>())
      if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
        edit = e;
        break;
      }
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, "Zanzibar");
    QVERIFY(form.modified());
    // With unsaved changes, Select Template first shows the save-changes prompt. The harness
    // answers No, so the design is emptied without saving.
    form.menuItem("SelectTemplate1")->trigger();
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1)); // the save-changes prompt
    QVERIFY(!form.modified());
    // Save is disabled as well, so the emptied card offers nothing to save.
    QVERIFY(!form.menuItem("Save1")->isEnabled());
    // Every line edit is checked, not only the one typed into, so the typed text must be gone from
    // all of them.
    for (QLineEdit *e : form.designPage()->findChildren<QLineEdit *>())
      QVERIFY2(!e->text().contains(QStringLiteral("Zanzibar")), qPrintable(e->objectName()));
  }
};

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(TemplateIntakeTest)
#include "TemplateIntakeTest.moc"
