// Screenshots of the design page with the editor the program registers (no
// stand-in): My Name, Vivazova Phone/Fax with a filled phone line, and
// Miscellaneous with two notepad lines. Written to screenshots/ in the build
// folder to be looked at; the checks only make sure the card got the texts.

#include "ui/editor/entries/EntryPages.h"
#include "ui/editor/entries/TFrame2.h"
#include "ui/editor/entries/TFrame5.h"
#include "ui/editor/entries/TFrame7.h"
#include "ui/editor/entries/TabBar.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/editor/notes/TFrame8.h"
#include "ui/service/Pages.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::ui;

class DesignPageScreenshotTest : public QObject {
  Q_OBJECT

  static bool save(TForm1 &form, const char *name) {
    // The short wait lets pending repaints run before the grab.
    QTest::qWait(50);
    return test::saveScreenshot(form, name);
  }

private slots:
  // Pages are registered once for all tests of this program.
  void initTestCase() { RegisterPages(); }

  void threePages() {
    // Cancel answers every message box, so no question stops the typing.
    test::MainWindowHarness ui(QMessageBox::Cancel);
    QVERIFY(ui.showMainWindow());
    TForm1 &form = ui.form();

    TFrame7 *name = EntryPagesOf(form)->linesFrame();
    name->ComboBox1->setCurrentIndex(0);
    QTest::keyClicks(name->Edit2, "John");
    QTest::keyClicks(name->Edit4, "Smith");
    QTest::keyClicks(name->Edit7, "Sales Manager");
    // Title, first and last name together make item 1, joined by single spaces.
    QCOMPARE(form.doc().FindItem(1)->Text, std::string("Mr. John Smith"));
    QVERIFY(save(form, "design-my-name.png"));

    // Goes to step 4 as the navigation does: set the step, rebuild the entry pages, refresh the
    // bar; the section's lines frame is then the phone page.
    form.SetNavigationStep(4);
    form.RebuildEntryPages();
    form.navigationBar()->RefreshBar();
    TFrame7 *phones = EntryPagesOf(form)->sectionsFrame()->linesFrame();
    QTest::keyClicks(phones->Edit1, "555 1234");
    QTest::keyClicks(phones->Edit2, "555 9876");
    // Filling the phone line shows its tag, item 36.
    QVERIFY(!form.doc().FindItem(36)->Hidden);
    QVERIFY(save(form, "design-vivazova-phone-fax.png"));

    // Top tab 4 opens the notepad in place of the lines.
    EntryPagesOf(form)->Panel1->button(4)->click();
    TFrame8 *notes = NotepadOf(form);
    QVERIFY(notes);
    QTest::keyClicks(notes->rowEditor(), "Fresh roasted every morning");
    // Row 1 is the second notepad line; its text goes to item 193.
    notes->StringGrid1->setCurrentCell(1, 0);
    QTest::keyClicks(notes->rowEditor(), "Ask about our catering");
    QCOMPARE(form.doc().FindItem(193)->Text, std::string("Ask about our catering"));
    QVERIFY(save(form, "design-miscellaneous.png"));
  }

  void bannerTextPaneOpensAsWideAsTheCardsEntryPane() {
    test::MainWindowHarness ui(QMessageBox::Cancel);
    QVERIFY(ui.showMainWindow());
    TForm1 &form = ui.form();
    // The wait lets the layout settle before the pane width is measured.
    QTest::qWait(50);
    const int cardPane = form.designPage()->Panel1->width();
    QVERIFY(cardPane > 100);
    // A new banner puts the notepad in the left frame.
    form.NewBanner();
    TFrame8 *notes = NotepadOf(form);
    QVERIFY(notes);
    QCOMPARE(form.designPage()->leftFrame(), static_cast<QWidget *>(notes));
    QTest::qWait(50);
    // The card's pane may be wider for its top tabs, never narrower.
    QVERIFY(form.designPage()->Panel1->width() > cardPane * 3 / 4);
    QVERIFY(form.designPage()->Panel1->width() <= cardPane);
    QVERIFY(notes->StringGrid1->viewport()->width() > cardPane / 2);
    QTest::keyClicks(notes->rowEditor(), "Spring sale: 20% off");
    // The first banner line goes to item 192.
    QCOMPARE(form.doc().FindItem(192)->Text, std::string("Spring sale: 20% off"));
    QVERIFY(save(form, "design-banner.png"));
  }
};

QTEST_MAIN(DesignPageScreenshotTest)
#include "DesignPageScreenshotTest.moc"
