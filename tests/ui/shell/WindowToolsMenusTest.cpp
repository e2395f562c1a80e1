// The Window and Tools menus: text size, snap, units, background, and the
// status display choice.

#include "core/platform/RegistryHive.h"
#include "ui/common/InputBoxes.h"
#include "ui/common/MessageBoxes.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::ui;

class WindowToolsMenusTest : public QObject {
  Q_OBJECT
  const std::string key_ = "Software\\Tandrel Systems\\Velvora Vivazova Card";

private slots:
  void cleanup() {
    InputBoxes::clearAnswerer();
    MessageBoxes::clearAnswerer();
  }

  void snapIgnoresBadInput() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    for (const char *typed : {"0", "101", "abc", "", "7"}) {
      InputBoxes::setAnswerer([typed](const QString &, const QString &) { return QString::fromLatin1(typed); });
      form.findChild<QAction *>("Snap1")->trigger();
    }
    QCOMPARE(form.doc().snapStep, 7);
    InputBoxes::setAnswerer([](const QString &, const QString &) { return std::optional<QString>(); });
    form.findChild<QAction *>("Snap1")->trigger();
    QCOMPARE(form.doc().snapStep, 7);
  }

  void sameFontSizeStillRebuildsAndWritesSize() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    QVERIFY(!hive.readInt(RegistryRoot::CurrentUser, key_, "size"));
    form.findChild<QAction *>("Medium1")->trigger();
    QCOMPARE(hive.readInt(RegistryRoot::CurrentUser, key_, "size").value_or(0), 10);
    QVERIFY(form.designPage());
    QVERIFY(form.navigationBar());
    form.findChild<QAction *>("Large1")->trigger();
    QCOMPARE(form.fontSize, 12);
    QCOMPARE(hive.readInt(RegistryRoot::CurrentUser, key_, "size").value_or(0), 12);
    QVERIFY(form.findChild<QAction *>("Large1")->isChecked());
    QVERIFY(!form.findChild<QAction *>("Medium1")->isChecked());
  }

  void unitsChangeTheCardAndAreSaved() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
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
    form.findChild<QAction *>("mm1")->trigger();
    QVERIFY(form.modified());
    QVERIFY(form.findChild<QAction *>("Save1")->isEnabled());
    QVERIFY(form.findChild<QAction *>("SaveAs1")->isEnabled());
    QVERIFY(form.findChild<QAction *>("Close1")->isEnabled());
  }

  void backgroundClearDisablesItsCommands() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    form.doc().SetItemText(899, "back.bmp", nullptr);
    form.SetDocumentState(true, true);
    QVERIFY(form.findChild<QAction *>("rszb1")->isEnabled());
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Ok; });
    form.findChild<QAction *>("clrb1")->trigger();
    QVERIFY(!form.doc().FindItem(899));
    QVERIFY(!form.findChild<QAction *>("rszb1")->isEnabled());
    QVERIFY(!form.findChild<QAction *>("clrb1")->isEnabled());
    QVERIFY(!form.findChild<QAction *>("Background1")->isEnabled());
  }

  void showItemsExcludeEachOther() {
    RegistryHive hive;
    TForm1 form(hive, CommandLine{});
    QVERIFY(form.findChild<QAction *>("coords1")->isChecked());
    form.findChild<QAction *>("colors1")->trigger();
    QVERIFY(!form.findChild<QAction *>("coords1")->isChecked());
    QVERIFY(form.findChild<QAction *>("colors1")->isChecked());
  }
};

QTEST_MAIN(WindowToolsMenusTest)
#include "WindowToolsMenusTest.moc"
