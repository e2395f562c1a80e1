// The Window and Tools menus: text size, snap, units, background, and the
// status display choice.

#include "core/platform/RegistryHive.h"
#include "ui/common/InputBoxes.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/editor/graphics/CardCanvas.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::ui;

// Exercises the Window and Tools menu actions by triggering QAction objects found by object name,
// then reading back the form, its document and a RegistryHive. Most slots build a bare TForm1 over
// a fresh hive with an empty CommandLine, so settings written under key_ can be read straight
// back. The text-size slot instead uses MainWindowHarness to show the real window and measure the
// editor's layout. The InputBoxes and MessageBoxes answerers are process-wide, and cleanup clears
// both after every slot, so a stub set in one test never answers the next.
class WindowToolsMenusTest : public QObject {
  Q_OBJECT
  const std::string key_ = "Software\\Tandrel Systems\\Velvora Vivazova Card";

private slots:
  void cleanup() {
    InputBoxes::clearAnswerer();
    MessageBoxes::clearAnswerer();
  }

  void largeTextGrowsTheWindowSoTheEditorFits() {
    // The main window as the program places it: a larger font widens the
    // entry pages and heightens the navigation bar; the window grows so the
    // editor keeps its tool bars, the whole card and the hint pane.
    RegisterPages();
    test::MainWindowHarness ui(QMessageBox::Cancel);
    QVERIFY(ui.showMainWindow());
    TForm1 &form = ui.form();
    // The sequence is Large, Small, then Large again. The last step checks growth after a shrink,
    // so a window that can only grow once would fail.
    for (const char *size : {"Large1", "Small1", "Large1"}) {
      form.findChild<QAction *>(size)->trigger();
      // The editor is fetched anew after every size change, because the change rebuilds the pages.
      auto *editor = qobject_cast<TFrame3 *>(form.designPage()->rightFrame());
      QVERIFY(editor);
      // A short wait lets queued layout run before any geometry is measured.
      QTest::qWait(20);
      const QRect inEditor(QPoint(0, 0), editor->size());
      // Each part's rectangle, mapped into editor coordinates, must lie wholly inside the editor.
      // The size name serves as the failure message.
      for (QWidget *part : {static_cast<QWidget *>(editor->PositionButton), static_cast<QWidget *>(editor->ComboBox4)})
        QVERIFY2(inEditor.contains(QRect(part->mapTo(editor, QPoint(0, 0)), part->size())), size);
      QVERIFY2(inEditor.contains(QRect(editor->Image1->mapTo(editor, QPoint(0, 0)), editor->Image1->size())), size);
      QVERIFY2(editor->Panel4->isVisible(), size); // the hint pane
    }
    QVERIFY(test::saveScreenshot(form, "window-large-text.png"));
  }

  void snapIgnoresBadInput() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    // "0", "101", "abc" and the empty answer are all ignored. Only the last answer, 7, changes
    // snapStep.
    for (const char *typed : {"0", "101", "abc", "", "7"}) {
      InputBoxes::setAnswerer([typed](const QString &, const QString &) { return QString::fromLatin1(typed); });
      form.findChild<QAction *>("Snap1")->trigger();
    }
    QCOMPARE(form.doc().snapStep, 7);
    // An empty optional is a cancelled dialog, and it must leave the step at 7.
    InputBoxes::setAnswerer([](const QString &, const QString &) { return std::optional<QString>(); });
    form.findChild<QAction *>("Snap1")->trigger();
    QCOMPARE(form.doc().snapStep, 7);
  }

  void sameFontSizeStillRebuildsAndWritesSize() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    // The fresh hive holds no size value yet, so the value read afterwards must have been written
    // by the trigger.
    QVERIFY(!hive.readInt(RegistryRoot::CurrentUser, key_, "size"));
    // Choosing Medium still writes 10 and still leaves a design page and a navigation bar
    // afterwards.
    form.findChild<QAction *>("Medium1")->trigger();
    QCOMPARE(hive.readInt(RegistryRoot::CurrentUser, key_, "size").value_or(0), 10);
    QVERIFY(form.designPage());
    QVERIFY(form.navigationBar());
    form.findChild<QAction *>("Large1")->trigger();
    QCOMPARE(form.fontSize, 12);
    QCOMPARE(hive.readInt(RegistryRoot::CurrentUser, key_, "size").value_or(0), 12);
    // The size items act as a group: Large becomes checked and Medium unchecked.
    QVERIFY(form.findChild<QAction *>("Large1")->isChecked());
    QVERIFY(!form.findChild<QAction *>("Medium1")->isChecked());
  }

  void unitsChangeTheCardAndAreSaved() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    // mm1 gives 321 × 208 and stores units 2; in1 then gives 336 × 192.
    form.findChild<QAction *>("mm1")->trigger();
    QCOMPARE(form.doc().CardWidth(), 321);
    QCOMPARE(form.doc().CardHeight(), 208);
    QCOMPARE(hive.readInt(RegistryRoot::CurrentUser, key_, "units").value_or(0), 2);
    form.findChild<QAction *>("in1")->trigger();
    QCOMPARE(form.doc().CardWidth(), 336);
    QCOMPARE(form.doc().CardHeight(), 192);
  }

  // The new card size is an edit of the design, to be saved like any other;
  // choosing the units the card already has changes nothing.
  void unitsMarkAChangedCardModified() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    QVERIFY(!form.modified());
    form.findChild<QAction *>("in1")->trigger();
    QVERIFY(!form.modified());
    // mm1 resizes the card, which marks it modified and enables Save, Save As and Close.
    form.findChild<QAction *>("mm1")->trigger();
    QVERIFY(form.modified());
    QVERIFY(form.findChild<QAction *>("Save1")->isEnabled());
    QVERIFY(form.findChild<QAction *>("SaveAs1")->isEnabled());
    QVERIFY(form.findChild<QAction *>("Close1")->isEnabled());
  }

  void backgroundClearDisablesItsCommands() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    // Gives item 899 a file name, then SetDocumentState(true, true) refreshes the menus so rszb1
    // is enabled.
    form.doc().SetItemText(899, "back.bmp", nullptr);
    form.SetDocumentState(true, true);
    QVERIFY(form.findChild<QAction *>("rszb1")->isEnabled());
    // clrb1 asks first; the stub answers OK so the clear goes ahead.
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Ok; });
    form.findChild<QAction *>("clrb1")->trigger();
    // Clearing removes item 899 and disables all three background commands.
    QVERIFY(!form.doc().FindItem(899));
    QVERIFY(!form.findChild<QAction *>("rszb1")->isEnabled());
    QVERIFY(!form.findChild<QAction *>("clrb1")->isEnabled());
    QVERIFY(!form.findChild<QAction *>("Background1")->isEnabled());
  }

  void showItemsToggleAndGiveTheOtherTheOppositeState() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    QAction *coords = form.findChild<QAction *>("coords1");
    QAction *colours = form.findChild<QAction *>("colors1");
    QVERIFY(coords->isChecked());
    QVERIFY(!colours->isChecked());
    // Each row: the item clicked, then the expected states of both.
    const struct {
      QAction *clicked;
      bool coordsAfter, coloursAfter;
    } steps[] = {
        {coords, false, true},  // switching coordinates off
        {colours, true, false}, // switching colour off again
        {colours, false, true}, // switching colour on
        {coords, true, false},  // switching coordinates on
    };
    for (const auto &step : steps) {
      // The status text is refilled before every step, so each toggle is shown to clear it on its
      // own.
      form.StatusPanel0->setText(QStringLiteral("Left=1 Top=2 Right=3 Bottom=4"));
      step.clicked->trigger();
      QCOMPARE(coords->isChecked(), step.coordsAfter);
      QCOMPARE(colours->isChecked(), step.coloursAfter);
      QVERIFY(form.StatusPanel0->text().isEmpty());
    }
  }
};

QTEST_MAIN(WindowToolsMenusTest)
#include "WindowToolsMenusTest.moc"
