// The notepad on the real main window: typing creates notes items, undo per
// row, Enter wrapping, the remembered row, the lock button, the banner
// notepad, and opening a note's row from the editor.

#include "core/document/DesignFile.h"
#include "core/platform/RegistryHive.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/editor/entries/EntryPages.h"
#include "ui/editor/entries/LockButton.h"
#include "ui/editor/entries/TFrame2.h"
#include "ui/editor/entries/TabBar.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/editor/notes/TFrame8.h"
#include "ui/entries/CardPreview.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

// Each test gets a fresh main window from init() and loses it in cleanup(), so typed rows, the
// remembered row and the modified flag never carry over from one test to the next. Notepad rows
// map to items from 192: row r is item 192 + r, so row 3 is 195 and row 6 is 198.
class NotepadTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;

  TForm1 &form() { return ui_->form(); }
  // Null whenever the Miscellaneous page is not showing; rememberedRowSurvivesTabChanges relies on
  // this after switching to another tab.
  TFrame8 *notepad() { return NotepadOf(form()); }
  void openMiscellaneous() {
    // Button 4 of the entry pages' tab bar opens the page that holds the notepad.
    EntryPagesOf(form())->Panel1->button(4)->click();
    QVERIFY(notepad());
  }
  // Picks a row with the mouse.
  void clickRow(int row) {
    QTableWidget *grid = notepad()->StringGrid1;
    // Scrolls first because a row such as 42 lies below the visible part of the grid, and its
    // rectangle would miss the viewport.
    grid->scrollToItem(grid->item(row, 0));
    // Item views take mouse events on their viewport, not on the grid widget itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    QCOMPARE(notepad()->currentRow(), row);
  }
  void typeRow(int row, const char *text) {
    // Sets the cell in code rather than with the mouse; the row editor is expected to be open
    // right after.
    notepad()->StringGrid1->setCurrentCell(row, 0);
    QVERIFY(notepad()->rowEditor());
    // Types one key at a time, so every character goes through the editor's own edit handling, as
    // a user's would.
    QTest::keyClicks(notepad()->rowEditor(), text);
  }

private slots:
  // Installed once for the whole run, so each main window's preview records calls such as "select
  // 192".
  void initTestCase() { test::CardPreview::install(); }
  void init() {
    // A new harness before each test discards the previous window and its document.
    ui_.emplace(QMessageBox::Cancel);
    QVERIFY(ui_->showMainWindow());
  }
  void cleanup() { ui_.reset(); }

  void hundredRowsWithHelpAndHiddenButtons() {
    openMiscellaneous();
    TFrame8 *n = notepad();
    QCOMPARE(n->StringGrid1->rowCount(), 100);
    QCOMPARE(n->StringGrid1->columnCount(), 1);
    QVERIFY(n->HelpPanel->toPlainText().startsWith(QStringLiteral("Enter here any text")));
    QVERIFY(n->Panel3->isHidden());
    QVERIFY(n->Panel6->isHidden());
    QCOMPARE(n->currentRow(), 0);
    // The grid gets the keyboard focus a moment after the page is built.
    QTRY_VERIFY(n->rowEditor() && n->rowEditor()->hasFocus());
  }

  void typingCreatesTheItemAndCtrlZUndoes() {
    openMiscellaneous();
    typeRow(0, "Best coffee in town");
    // Row 0 is item 192; the text reaches both the entry and the item.
    QCOMPARE(form().doc().GetEntry(192), std::string("Best coffee in town"));
    QCOMPARE(form().doc().FindItem(192)->Text, std::string("Best coffee in town"));
    QVERIFY(form().modified());
    // Panel3 is the undo button, and it is shown only while the row differs from its undo text.
    QVERIFY(!notepad()->Panel3->isHidden()); // differs from the undo text
    test::CardPreview *preview = test::CardPreview::of(form());
    QVERIFY(preview->called("select 192") && preview->called("help 200"));
    // The undo text of row 0 is empty, so Ctrl+Z clears the row.
    QTest::keyClick(notepad()->rowEditor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(notepad()->rowEditor()->text(), QString());
    QCOMPARE(form().doc().GetEntry(192), std::string());
    QVERIFY(form().doc().FindItem(192)); // the item stays, empty
    QCOMPARE(form().doc().FindItem(192)->Text, std::string());
    QVERIFY(notepad()->Panel3->isHidden());
    QCOMPARE(notepad()->currentRow(), 0);
  }

  void undoButtonBringsBackTheRowsText() {
    openMiscellaneous();
    typeRow(3, "Open daily");
    typeRow(4, "x");
    // Leaving row 3 for row 4 and coming back makes "Open daily" row 3's undo text, so the undo
    // button restores it rather than an empty row.
    notepad()->StringGrid1->setCurrentCell(3, 0);
    QTest::keyClicks(notepad()->rowEditor(), " 9-5");
    QCOMPARE(form().doc().GetEntry(195), std::string("Open daily 9-5"));
    notepad()->Panel3->click();
    QCOMPARE(form().doc().GetEntry(195), std::string("Open daily"));
    QCOMPARE(form().doc().FindItem(195)->Text, std::string("Open daily"));
    QCOMPARE(notepad()->rowEditor()->text(), QStringLiteral("Open daily"));
    QVERIFY(notepad()->Panel3->isHidden());
  }

  void blankRowCreatesNoItem() {
    openMiscellaneous();
    // Whitespace alone does not create item 197 (row 5).
    typeRow(5, "   ");
    QVERIFY(!form().doc().FindItem(197));
    typeRow(6, "a");
    // Backspace empties row 6 after its item, 198, has been created.
    QTest::keyClick(notepad()->rowEditor(), Qt::Key_Backspace);
    QVERIFY(form().doc().FindItem(198)); // once created, an emptied row keeps its item
    QCOMPARE(form().doc().FindItem(198)->Text, std::string());
  }

  void enterMovesDownAndWrapsFromRow99() {
    openMiscellaneous();
    notepad()->StringGrid1->setCurrentCell(98, 0);
    // Enter moves from row 98 to row 99; the next Enter wraps to row 0 because the grid has 100
    // rows.
    QTest::keyClick(notepad()->rowEditor(), Qt::Key_Return);
    QCOMPARE(notepad()->currentRow(), 99);
    QTest::keyClick(notepad()->rowEditor(), Qt::Key_Return);
    QCOMPARE(notepad()->currentRow(), 0);
    QVERIFY(notepad()->rowEditor());
  }

  void rememberedRowSurvivesTabChanges() {
    openMiscellaneous();
    notepad()->StringGrid1->setCurrentCell(42, 0);
    // Switching to another tab destroys the notepad, but its current row is kept for the next time
    // it opens.
    EntryPagesOf(form())->Panel1->button(1)->click();
    QVERIFY(!notepad());
    openMiscellaneous();
    QCOMPARE(notepad()->currentRow(), 42);
  }

  // A design of its own starts on the first row: File > New, File > Open
  // and File > Close (the command line's -open below).
  void newAndOpenedDesignsStartOnTheFirstRow_data() {
    // Each value is the name of a File menu item passed to menuItem().
    QTest::addColumn<QString>("command");
    QTest::newRow("new card") << QStringLiteral("Blank1");
    QTest::newRow("new banner") << QStringLiteral("NewBanner2");
    QTest::newRow("open") << QStringLiteral("Open1");
    QTest::newRow("close") << QStringLiteral("Close1");
  }
  void newAndOpenedDesignsStartOnTheFirstRow() {
    QFETCH(QString, command);
    const std::string file = ui_->dir().file("card.kc");
    // Saves the current design so Open and the file dialog answerer have a real file to return.
    QVERIFY(WriteDesignFile(form().doc(), file, false));
    openMiscellaneous();
    clickRow(42);
    QCOMPARE(notepad()->currentRow(), 42);
    typeRow(42, "x"); // modified, so that Close is offered
    // Every prompt, such as saving the modified design, is answered No.
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::No; });
    FileDialogs::setAnswerer([file](const FileDialogs::Request &) { return QString::fromStdString(file); });
    form().menuItem(command.toLatin1().constData())->trigger(); // the prompt says No
    FileDialogs::clearAnswerer();
    // A new banner shows its notepad at once, while the other commands need the Miscellaneous page
    // opened again.
    if (command != QStringLiteral("NewBanner2"))
      openMiscellaneous();
    QVERIFY(notepad());
    QCOMPARE(notepad()->currentRow(), 0);
  }

  void commandLineOpenStartsOnTheFirstRow() {
    const std::string file = ui_->dir().file("card.kc");
    QVERIFY(WriteDesignFile(form().doc(), file, false));
    CommandLine line;
    line.openFile = file;
    // A second main window built from a command line naming the saved file, sharing the harness's
    // registry hive.
    TForm1 other(ui_->hive(), line);
    other.show();
    EntryPagesOf(other)->Panel1->button(4)->click();
    NotepadOf(other)->StringGrid1->setCurrentCell(42, 0);
    // The file is opened when the timer handler runs, so row 42 is selected before the open and
    // must be back at row 0 after it.
    other.Timer2Timer();
    QCOMPARE(other.currentFile(), file);
    EntryPagesOf(other)->Panel1->button(4)->click();
    QVERIFY(NotepadOf(other));
    QCOMPARE(NotepadOf(other)->currentRow(), 0);
  }

  // Text pasted with the mouse (the row editor's context menu, or a middle
  // click where the system has a selection) is stored like typed text.
  void pastingWithTheMouseStoresTheRow() {
    openMiscellaneous();
    clickRow(3);
    QGuiApplication::clipboard()->setText(QStringLiteral("Fresh roasted"));
    // The standard context menu belongs to the caller, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(notepad()->rowEditor()->createStandardContextMenu());
    QAction *paste = nullptr;
    // The action is found by the shortcut text after its tab, as the action's own text may be
    // translated.
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *a : menu->actions())
      if (a->text().endsWith(QLatin1Char('\t') + pasteKey))
        paste = a;
    QVERIFY(paste && paste->isEnabled());
    paste->trigger();
    QCOMPARE(notepad()->rowEditor()->text(), QStringLiteral("Fresh roasted"));
    QCOMPARE(form().doc().GetEntry(195), std::string("Fresh roasted"));
    QVERIFY(form().doc().FindItem(195));
    QCOMPARE(form().doc().FindItem(195)->Text, std::string("Fresh roasted"));
    QVERIFY(form().modified());
    // Only some platforms have a selection clipboard, and a middle click pastes from it.
    if (QGuiApplication::clipboard()->supportsSelection()) {
      clickRow(4);
      QGuiApplication::clipboard()->setText(QStringLiteral("Open daily"), QClipboard::Selection);
      QTest::mouseClick(notepad()->rowEditor(), Qt::MiddleButton);
      QCOMPARE(form().doc().GetEntry(196), std::string("Open daily"));
    }
  }

  void erasedNoteOpensItsRowWithTheLock() {
    openMiscellaneous();
    typeRow(0, "Slogan");
    typeRow(1, "Brand");
    EntryPagesOf(form())->Panel1->button(1)->click();
    // The editor erases note 1 and opens its row.
    form().doc().SetItemHidden(193, true);
    // Item 193 is row 1; opening its row moves the navigation to step 10, and the hidden item
    // shows the lock, Panel6.
    OpenItemPage(form(), 193, true);
    QCOMPARE(form().NavigationStep(), 10);
    QVERIFY(notepad());
    QCOMPARE(notepad()->currentRow(), 1);
    QVERIFY(!notepad()->Panel6->isHidden());
    // Clicking the lock makes the item visible again and hides the lock.
    notepad()->Panel6->click();
    QVERIFY(!form().doc().FindItem(193)->Hidden);
    QVERIFY(notepad()->Panel6->isHidden());
    // 292 has no row: nothing is selected.
    OpenItemPage(form(), 292, false);
    // The row stays at 1.
    QCOMPARE(notepad()->currentRow(), 1);
  }

  void bannerNotepadFillsTheLeftPane() {
    // No Miscellaneous page is opened here, because the banner's notepad fills the design page's
    // left pane.
    form().NewBanner();
    TFrame8 *n = notepad();
    QVERIFY(n);
    QCOMPARE(form().designPage()->leftFrame(), static_cast<QWidget *>(n));
    QVERIFY(n->HelpPanel->toPlainText().startsWith(QStringLiteral("Enter the text in the notepad")));
    typeRow(2, "Sale!");
    QCOMPARE(form().doc().FindItem(194)->Text, std::string("Sale!"));
    form().doc().SetItemHidden(194, true);
    // SelectRow takes the item number, 194, which is row 2, and not a row index.
    n->SelectRow(194);
    QVERIFY(!n->Panel6->isHidden()); // the banner notepad's lock follows the item
  }

  void screenshotWithTwoLines() {
    openMiscellaneous();
    typeRow(0, "Fresh roasted every morning");
    typeRow(1, "Ask about our catering");
    QVERIFY(test::saveScreenshot(form(), "entries-miscellaneous.png"));
  }
};

QTEST_MAIN(NotepadTest)
#include "NotepadTest.moc"
