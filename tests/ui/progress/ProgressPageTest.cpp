// The progress page: captions and gauges by mode, the layout rules, and
// what Stop, Cancel and Close end.

#include "ui/common/PanelButton.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {
// Reads the text of the first QLabel found under the panel, which is where each caption panel on
// the progress page shows its words.
QString labelText(QFrame *panel) { return panel->findChild<QLabel *>()->text(); }
} // namespace

// Each test gets a fresh main-window harness from init and drops it in cleanup, so no window state
// passes from one test to the next.
class ProgressPageTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;

  TFormX &formX() { return ui_->formX(); }

  // Returns the progress page the form holds after switching to the given mode, or null if the
  // form shows some other page.
  TProgress1 *show(int mode) {
    // Showing a mode starts from a hidden window (a page added to a shown
    // window is only laid out after the event loop has run).
    formX().hide();
    formX().ShowMode(mode);
    return TProgress1::of(formX());
  }

private slots:
  // The progress page is registered once for the whole run, before any test asks the form to show
  // it.
  void initTestCase() { RegisterProgressPage(); }

  void init() {
    // The progress host is cleared before the new harness is built, so counters such as
    // printAborted and requestsStopped start from their reset values.
    resetProgressHost();
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
  }

  void cleanup() { ui_.reset(); }

  void captionsLabelsAndGaugesByMode() {
    struct Case {
      int mode;
      const char *caption; // nullptr: left as it was
      const char *first, *second;
      int firstMax;
    } cases[] = {
        {5, "Registering a new user...", "Sending request...", "Receiving answer...", 100},
        {7, "Sign In", "Sending request...", "Receiving answer...", 100},
        {8, "Deploying the card...", "Sending request...", "Receiving answer...", 100},
        {9, "Deploying the card...", "Sending request...", "Receiving answer...", 100},
        {45, "Deploying the template...", "Sending request...", "Receiving answer...", 100},
        {46, "Deploying the template...", "Sending request...", "Receiving answer...", 100},
        {66, "Print", "Total progress", "Graphics", 10},
        {86, nullptr, "Sending request...", "Receiving answer...", 100},
    };
    for (const Case &c : cases) {
      // A known title first lets the mode 86 case, whose caption is null, prove the page leaves
      // the window title as it was.
      formX().setWindowTitle(QStringLiteral("before"));
      TProgress1 *page = show(c.mode);
      QVERIFY(page);
      QCOMPARE(page->mode(), c.mode);
      QCOMPARE(formX().windowTitle(), c.caption ? QString::fromLatin1(c.caption) : QStringLiteral("before"));
      QCOMPARE(labelText(page->Panel1), QString::fromLatin1(c.first));
      QCOMPARE(labelText(page->Panel2), QString::fromLatin1(c.second));
      // Only the print mode, 66, gives the first gauge a maximum of 10; every other mode in the
      // table uses 100.
      QCOMPARE(page->progressBar1->maximum(), c.firstMax);
      QCOMPARE(page->progressBar2->maximum(), 100);
      QCOMPARE(page->progressBar1->value(), 0);
      QCOMPARE(page->progressBar2->value(), 0);
      QVERIFY(!page->progressBar1->isTextVisible());
      QCOMPARE(page->Panel4->caption(), QStringLiteral("Stop"));
      QCOMPARE(page->Panel5->caption(), QStringLiteral("Cancel"));
      QCOMPARE(page->Panel12->caption(), QStringLiteral("Close"));
    }
  }

  void reopeningAfterPrintingShowsTheRequestLabelsAtZero() {
    TProgress1 *page = show(66);
    page->progressBar1->setValue(7);
    page->progressBar2->setValue(55);
    // Traced: print mode leaves values 7 and 55 and a first maximum of 10, and switching the same
    // page to mode 45 must bring back the request labels, both values at 0 and a maximum of 100.
    page->InitProgressPage(45);
    QCOMPARE(labelText(page->Panel1), QStringLiteral("Sending request..."));
    QCOMPARE(labelText(page->Panel2), QStringLiteral("Receiving answer..."));
    QCOMPARE(page->progressBar1->value(), 0);
    QCOMPARE(page->progressBar2->value(), 0);
    QCOMPARE(page->progressBar1->maximum(), 100);
  }

  void layoutFollowsTheBoldCaptions() {
    for (int mode : {7, 66}) {
      TProgress1 *page = show(mode);
      QVERIFY(QTest::qWaitForWindowExposed(&formX()));
      // Forcing the layout to run makes the geometry final before any size or position is
      // compared.
      formX().layout()->activate();
      QFont bold = page->font();
      bold.setBold(true);
      const QFontMetrics m(bold);
      // Both caption panels take the wider bold caption plus 32; if the wider caption measures 100
      // pixels, both panels are 132 wide and m.height() + 9 tall.
      const int labelWidth =
          std::max(m.horizontalAdvance(labelText(page->Panel1)), m.horizontalAdvance(labelText(page->Panel2))) + 32;
      const int labelHeight = m.height() + 9;
      QCOMPARE(page->Panel1->size(), QSize(labelWidth, labelHeight));
      QCOMPARE(page->Panel2->size(), QSize(labelWidth, labelHeight));
      for (auto [label, gauge] : {std::pair{page->Panel1, page->progressBar1}, {page->Panel2, page->progressBar2}}) {
        // Each gauge starts 8 pixels right of its caption, sits 2 pixels lower, and ends 8 pixels
        // short of the page's right edge.
        QCOMPARE(gauge->x(), label->geometry().right() + 1 + 8);
        QCOMPARE(gauge->y(), label->y() + 2);
        QCOMPARE(gauge->geometry().right() + 1, page->width() - 8);
      }
      const int widest = std::max({m.horizontalAdvance(QStringLiteral("Stop")),
                                   m.horizontalAdvance(QStringLiteral("Cancel")),
                                   m.horizontalAdvance(QStringLiteral("Close"))});
      // Stop is sized by the widest of the three captions, while Cancel and Close are sized by
      // their own text.
      QCOMPARE(page->Panel4->size(), QSize(widest + 32, labelHeight));
      QCOMPARE(page->Panel5->width(), m.horizontalAdvance(QStringLiteral("Cancel")) + 32);
      QCOMPARE(page->Panel12->width(), m.horizontalAdvance(QStringLiteral("Close")) + 32);
      QCOMPARE(page->Panel5->x(), page->Panel4->x() + page->Panel4->width() + 10);
      QCOMPARE(page->Panel12->x(), page->Panel5->x() + page->Panel5->width() + 10);
      // The gaps left of Stop and right of Close inside Panel7 may differ by one pixel, which
      // allows for rounding when the row is centred.
      const int left = page->Panel4->x(), right = page->Panel7->width() - (page->Panel12->x() + page->Panel12->width());
      QVERIFY(std::abs(left - right) <= 1);
      QCOMPARE(page->Panel7->height(), labelHeight + 16);
      QCOMPARE(page->height(), page->Panel7->height() + 2 * page->Panel1->y() + 2 * labelHeight + 8);
      // Half way, so the picture shows the gauges' bar colour.
      page->progressBar1->setValue(page->progressBar1->maximum() / 2);
      page->progressBar2->setValue(page->progressBar2->maximum() / 4);
      QVERIFY(test::saveScreenshot(formX(), mode == 7 ? "progress-mode7.png" : "progress-mode66.png"));

      // The gauges stretch with the page.
      const int before = page->progressBar1->width();
      formX().resize(formX().width() + 60, formX().height());
      formX().layout()->activate();
      // The wider window reaches the gauge only after events are processed, so the check is
      // retried until the width grows by the same 60 pixels.
      QTRY_COMPARE(page->progressBar1->width(), before + 60);
      QCOMPARE(page->progressBar1->geometry().right() + 1, page->width() - 8);
    }
  }

  // In print mode every button sets printAborted and counts no stopped request; in mode 7 Stop and
  // Cancel each count one stopped request and Close counts none; every click hides the window and
  // sets the mode back to 0.
  void buttonsEndTheWorkOfTheirMode() {
    struct Case {
      int mode;
      const char *button;
      bool aborted;
      int stopped;
    } cases[] = {
        {66, "Panel4", true, 0}, {66, "Panel5", true, 0}, {66, "Panel12", true, 0},
        {7, "Panel4", false, 1}, {7, "Panel5", false, 1}, {7, "Panel12", false, 0},
    };
    for (const Case &c : cases) {
      // The host is cleared for each case so one click's counts never carry into the next case.
      resetProgressHost();
      show(c.mode);
      QVERIFY(formX().isVisible());
      // The button is looked up by its object name among the PanelButton children of the current
      // page.
      QTest::mouseClick(formX().page()->findChild<PanelButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
      QVERIFY(!formX().isVisible());
      QCOMPARE(progressHost().printAborted, c.aborted);
      QCOMPARE(progressHost().requestsStopped, c.stopped);
      QCOMPARE(formX().mode(), 0);
    }
  }
};

QTEST_MAIN(ProgressPageTest)
#include "ProgressPageTest.moc"
