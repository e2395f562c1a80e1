// The navigation bar on the main window: button states, Next and Back
// between the design page and the deployment page, and its layout.

#include "core/platform/RegistryHive.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TPage2.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::ui;

// Checks the navigation bar TControls1 that TForm1 owns: which numbered buttons are enabled at a
// given step, how its Next and Back buttons move between the design page (currentPage 1) and the
// deployment page (currentPage 2), its captions, and its layout and hover looks. Most tests set a
// step with SetNavigationStep, apply it with RefreshBar and then click a Panel button or call
// PressNext. Tests that need the account step attach a TFormX first, and every message box answers
// Cancel.
class NavigationBarTest : public QObject {
  Q_OBJECT
  RegistryHive registry_;

private slots:
  void init() {
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Cancel; });
  }
  void cleanup() { MessageBoxes::clearAnswerer(); }

  void statesAtMyName() {
    TForm1 form(registry_, CommandLine{});
    TControls1 *bar = form.navigationBar();
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), QStringLiteral("Controls1"));
    // At the start buttons 1 and 2 are off, 3 and 4 on.
    QVERIFY(!bar->buttonEnabled(1));
    QVERIFY(!bar->buttonEnabled(2));
    QVERIFY(bar->buttonEnabled(3));
    QVERIFY(bar->buttonEnabled(4));
    QCOMPARE(bar->Panel1->caption(), toQString(form.lang().GetText(130)));
    QCOMPARE(bar->Panel4->caption(), toQString(form.lang().GetText(133)));
    // The bottom panel is twice the button height less the splitter.
    QCOMPARE(form.Panel2->height(), 2 * bar->Panel1->height() - 8);
  }

  void nextAtStep9OpensTheAccountStepAndBackReturns() {
    TForm1 form(registry_, CommandLine{});
    TFormX formX(form);
    form.AttachSecondaryWindow(&formX);
    TControls1 *bar = form.navigationBar();
    form.SetNavigationStep(9);
    // RefreshBar applies step 9 to the buttons before Next is clicked.
    bar->RefreshBar();
    bar->Panel3->click();
    QCOMPARE(form.currentPage, 2);
    // Next at step 9 moves to step 10 and replaces the design page with the deployment page.
    QCOMPARE(form.NavigationStep(), 10);
    QVERIFY(form.deploymentPage());
    QVERIFY(!form.designPage());
    QVERIFY(bar->buttonEnabled(1)); // Home always on the deployment page
    QVERIFY(!bar->buttonEnabled(4));

    form.navigationBar()->Panel2->click();
    QCOMPARE(form.currentPage, 1);
    QCOMPARE(form.NavigationStep(), 9); // the step in force when the page was left
    QVERIFY(form.designPage());
  }

  void nextOnMiscellaneousDeploys() {
    TForm1 form(registry_, CommandLine{});
    form.SetNavigationStep(10);
    form.navigationBar()->RefreshBar();
    // At step 10 Next shows the deployment page and stays at step 10 rather than going on.
    form.navigationBar()->PressNext();
    QCOMPARE(form.currentPage, 2);
    QCOMPARE(form.NavigationStep(), 10);
  }

  void newAccountOpensTheAccountStep() {
    RegisterPages();
    TForm1 form(registry_, CommandLine{});
    TFormX formX(form);
    form.AttachSecondaryWindow(&formX);
    // The menu action alone moves to step 10 and opens the deployment page at its account detail.
    form.findChild<QAction *>("Newaccount1")->trigger();
    QCOMPARE(form.currentPage, 2);
    QCOMPARE(form.NavigationStep(), 10);
    QVERIFY(form.deploymentPage());
    QCOMPARE(form.deploymentPage()->detail(), TPage2::Detail::Account);
  }

  void allDone() {
    TForm1 form(registry_, CommandLine{});
    form.ShowDeploymentPage();
    form.SetNavigationStep(14);
    TControls1 *bar = form.navigationBar();
    bar->RefreshBar();
    // At step 14 buttons 3 and 4 both show language text 391 and are disabled.
    const QString done = toQString(form.lang().GetText(391));
    QCOMPARE(bar->Panel3->caption(), done);
    QCOMPARE(bar->Panel4->caption(), done);
    QVERIFY(!bar->buttonEnabled(3));
    QVERIFY(!bar->buttonEnabled(4));
  }

  void narrowBarStartsAt7() {
    TForm1 form(registry_, CommandLine{});
    TControls1 *bar = form.navigationBar();
    // At width 200 the first button starts at x 7 and the second 10 pixels after its right edge.
    bar->LayoutBar(200);
    QCOMPARE(bar->Panel1->x(), 7);
    QCOMPARE(bar->Panel2->x(), 7 + bar->Panel1->width() + 10);
  }

  // Moving over a button keeps its hover look: the bar behind it takes
  // only the moves over its own background, which bring every button back
  // to rest.
  void hoverLookStaysWhileOverTheButton() {
    TForm1 form(registry_, CommandLine{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TControls1 *bar = form.navigationBar();
    QWindow *window = form.windowHandle();
    const QPoint next = bar->Panel3->mapTo(&form, bar->Panel3->rect().center());
    QTest::mouseMove(window, next);
    // The second move, 2 pixels further, is a move over the button itself and must keep the hover
    // look.
    QTest::mouseMove(window, next + QPoint(2, 0));
    QCOMPARE(bar->Panel3->look(), PanelButton::Look::Hover);
    // A move onto the bar's own background at (2, 2) puts the button back to rest.
    QTest::mouseMove(window, bar->mapTo(&form, QPoint(2, 2)));
    QCOMPARE(bar->Panel3->look(), PanelButton::Look::Rest);
  }

  void screenshot() {
    TForm1 form(registry_, CommandLine{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(test::saveScreenshot(form, "navigation-bar.png"));
  }
};

QTEST_MAIN(NavigationBarTest)
#include "NavigationBarTest.moc"
