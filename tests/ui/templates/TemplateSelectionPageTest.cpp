// The template selection page (mode 63): its look and texts, and where
// "View Templates" and "Cancel" lead with the template type registered to
// this program, to another one, or not at all.

#include "core/platform/RecordingShell.h"
#include "core/platform/RegistryHive.h"
#include "core/platform/RegistryKey.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/templates/TselTempl1.h"

#include <QAction>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Opens TselTempl1 through TFormX::ShowMode, using a fresh MainWindowHarness per case, and checks
// its layout, the View Templates flow and Cancel. A RecordingShell lets the test read back any URL
// the page opens. registerTemplateType writes the ddeexec Application and Topic values into the
// harness's hive. Whether Application names this program decides if a warning and the installer
// page follow. kServiceUrl is set once in initTestCase, and every expected gallery URL is built
// from it.
const char *const kServiceUrl = "http://127.0.0.1:9/";
// Path under the classes root; Application and Topic are appended as subkeys, and their default
// values are written.
const std::string kDdeexec = "\\Velvora.Vivazova.Card.Template\\shell\\open\\ddeexec\\";

enum class Registration { None, Ours, OtherProgram };

void registerTemplateType(RegistryHive &hive, Registration r) {
  // None writes nothing, leaving the template type unregistered.
  if (r == Registration::None)
    return;
  auto app = RegistryKey::openWrite(hive, RegistryRoot::ClassesRoot, kDdeexec + "Application");
  auto topic = RegistryKey::openWrite(hive, RegistryRoot::ClassesRoot, kDdeexec + "Topic");
  QVERIFY(app && topic);
  // Only the Application value differs between Ours and OtherProgram; Topic is the same for both.
  QVERIFY(app->writeString("", r == Registration::Ours ? "KELVO" : "OTHERAPP"));
  QVERIFY(topic->writeString("", "ZorbTemplate"));
}

} // namespace

class TemplateSelectionPageTest : public QObject {
  Q_OBJECT

  TselTempl1 *openPage(test::MainWindowHarness &h, RecordingShell &shell) {
    // The shell is set before ShowMode, so any URL the page opens is recorded. Returns null if the
    // page shown is not a TselTempl1.
    h.openWindows();
    OnlineSession::of(h.formX()).setShell(&shell);
    h.formX().ShowMode(TselTempl1::kMode);
    return qobject_cast<TselTempl1 *>(h.formX().page());
  }

private slots:
  void initTestCase() {
    qputenv("KELVO_SERVICE_URL", kServiceUrl);
    RegisterPages();
  }

  void pageLooksLikeTheInstallerPage() {
    test::MainWindowHarness h(QMessageBox::Cancel);
    RecordingShell shell;
    TselTempl1 *page = openPage(h, shell);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowExposed(&h.formX()));
    QCOMPARE(h.formX().windowTitle(), QStringLiteral("Select a template"));
    QCOMPARE(page->Panel4->caption(), QStringLiteral("View Templates"));
    QCOMPARE(page->Panel5->caption(), QStringLiteral("Cancel"));
    const QString help = page->memo1->toPlainText();
    QVERIFY(help.startsWith(QStringLiteral("Click on the \"View Templates\" button")));
    QVERIFY(help.contains(QStringLiteral("\nWhen you click on a template there")));
    // 8 pixels from the top, 6 from the sides, 18 shorter than its area,
    // also after the area was resized.
    for (int grow : {0, 80}) {
      h.formX().resize(h.formX().width() + grow, h.formX().height() + grow);
      QTRY_COMPARE(page->memo1->geometry(),
                   QRect(6, 8, page->Panel1->width() - 12, page->Panel1->height() - 18));
    }
    QVERIFY(test::saveScreenshot(h.formX(), "template-selection-page.png"));
  }

  void viewTemplatesOpensTheGalleryAndOffersTheInstaller() {
    struct Case {
      const char *name;
      Registration registration;
      QMessageBox::StandardButton answer;
      bool warned;
      bool installer;
    };
    const Case cases[] = {
        {"registered to this program", Registration::Ours, QMessageBox::Ok, false, false},
        {"not registered, OK", Registration::None, QMessageBox::Ok, true, true},
        {"another program's, OK", Registration::OtherProgram, QMessageBox::Ok, true, true},
        {"another program's, Cancel", Registration::OtherProgram, QMessageBox::Cancel, true, false},
    };
    for (const Case &c : cases) {
      // The harness answer decides the warning: OK leads on to the installer, while Cancel drops
      // it.
      test::MainWindowHarness h(c.answer);
      registerTemplateType(h.hive(), c.registration);
      RecordingShell shell;
      TselTempl1 *page = openPage(h, shell);
      QVERIFY2(page, c.name);
      page->Panel4->click();
      // The form hides at once in every case, before any installer page appears.
      QVERIFY2(!h.formX().isVisible(), c.name);
      QVERIFY2(MessageBoxes::shown().size() == (c.warned ? 1u : 0u), c.name);
      if (c.warned)
        QCOMPARE(MessageBoxes::shown()[0].text,
                 QStringLiteral("Template files are not registered with this software yet.\n\rDo you want to install "
                                "the software, so that templates open with a double click?"));
      // The gallery opens in every case.
      QVERIFY2(shell.calls() == std::vector<RecordingShell::Call>(
                                    {{RecordingShell::Kind::Url, std::string(kServiceUrl) + "?page=1200"}}),
               c.name);
      // The installer is mode 38, shown in the same form. Otherwise the page is freed and the form
      // stays hidden.
      if (c.installer) {
        QTRY_VERIFY2(h.formX().mode() == 38 && h.formX().isVisible(), c.name);
      } else {
        QTRY_VERIFY2(h.formX().page() == nullptr, c.name);
        QVERIFY2(!h.formX().isVisible(), c.name);
      }
    }
  }

  void cancelClosesAndFreesThePage() {
    test::MainWindowHarness h(QMessageBox::Ok);
    RecordingShell shell;
    TselTempl1 *page = openPage(h, shell);
    QVERIFY(page);
    page->Panel5->click();
    QVERIFY(!h.formX().isVisible());
    QVERIFY(h.formX().page() != nullptr); // freed 500 ms later
    // The page still exists right after the click, so QTRY waits for the delayed free.
    QTRY_VERIFY(h.formX().page() == nullptr);
    // Cancel opens nothing and asks nothing.
    QVERIFY(shell.calls().empty());
    QVERIFY(MessageBoxes::shown().empty());
  }

  void bothMenuItemsOpenThePage() {
    // Both menu items must show the same page in the same mode.
    for (const char *item : {"SelectTemplate1", "SelectTemplate2"}) {
      test::MainWindowHarness h(QMessageBox::Ok);
      h.openWindows();
      h.form().menuItem(item)->trigger();
      QVERIFY2(qobject_cast<TselTempl1 *>(h.formX().page()), item);
      QCOMPARE(h.formX().mode(), TselTempl1::kMode);
    }
  }
};

QTEST_MAIN(TemplateSelectionPageTest)
#include "TemplateSelectionPageTest.moc"
