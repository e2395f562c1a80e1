// The service's starter templates reaching the program as a browser hands
// them over: each lays the user's card out in its own size, colours and
// pictures while the user's contact data stay.

#include "core/intake/TemplateMacro.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"

#include <QtTest>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Applies each starter template from the server's gallery folder through the same macro path a
// browser uses, with Timer5 and Timer2 doing the read. The result is compared with each template's
// expected card size and items. kGallery is found relative to KELVO_TEST_DATA, so the server tree
// must sit two levels above the test data.
const std::filesystem::path kGallery = std::filesystem::path(KELVO_TEST_DATA) / ".." / ".." / "server" / "gallery";

// Sets entries only, not card items, so any item shown after intake must come from the template
// placing these entries.
void typeContactData(TUserInfo &doc) {
  const std::pair<int, const char *> values[] = {
      {2, "Carla"}, {4, "Ruiz"}, {173, "Head Baker"}, {7, "Ruiz & Daughters Bakery"}, {15, "4 Mill Lane"},
      {18, "Bristol"}, {22, "BS1 4DJ"}, {39, "+44 117 496 0321"}, {73, "carla@ruizbakery.example"},
      {76, "ruizbakery.example"}};
  for (const auto &[n, text] : values)
    doc.SetEntry(n, text);
}

} // namespace

class StarterTemplatesTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { RegisterPages(); }

  void appliedFromTheIntake() {
    struct Case {
      const char *name;
      int width, height; // the template's own card size
      bool tiledBackground;
      bool pictures; // decorations or the logo placeholder
    };
    const Case cases[] = {
        {"harbour", 336, 192, false, true},
        {"linen", 321, 208, true, true},
        {"studio-logo", 336, 192, false, true},
        {"typewriter", 321, 208, false, true},
    };
    // Each template gets a fresh harness, so no layout from the previous case remains.
    for (const Case &c : cases) {
      test::MainWindowHarness h(QMessageBox::No);
      QVERIFY(h.showMainWindow());
      h.openSecondaryWindow();
      TForm1 &form = h.form();
      typeContactData(form.doc());
      // Rebuilds the entry pages so they show the typed data before the template arrives.
      form.RebuildEntryPages();
      const std::string path = (kGallery / (std::string(c.name) + ".kt")).string();
      QVERIFY2(std::filesystem::exists(path), path.c_str());
      form.ZorbTemplateExecuteMacro({OpenTemplateMacro(path)});
      // Intake is done when the pending path is cleared and both timers have stopped.
      QTRY_VERIFY2(form.pendingTemplateFile().empty() && !form.Timer2->isActive() && !form.Timer5->isActive(), c.name);
      QVERIFY2(MessageBoxes::shown().empty(), c.name);
      const TUserInfo &doc = form.doc();
      QCOMPARE(doc.CardWidth(), c.width);
      QCOMPARE(doc.CardHeight(), c.height);
      // Whether item 899 exists must match tiledBackground, and whether item 10000 exists must
      // match pictures.
      QCOMPARE(doc.FindItem(899) != nullptr, c.tiledBackground);
      QCOMPARE(doc.FindItem(10000) != nullptr, c.pictures);
      // The user's own data, in the template's places.
      const std::pair<int, const char *> shown[] = {
          {1, "Carla Ruiz"}, {7, "Ruiz & Daughters Bakery"}, {73, "carla@ruizbakery.example"}};
      // Item 1 must read entries 2 and 4 joined by a space. A template that copied its own text
      // into that item would fail here.
      for (const auto &[item, text] : shown) {
        QVERIFY2(doc.FindItem(item), c.name);
        QCOMPARE(QString::fromStdString(doc.FindItem(item)->Text), QString::fromUtf8(text));
        QVERIFY2(doc.FindItem(item)->Placed, c.name);
      }
      // Entry 4 itself is left unchanged by the intake.
      QCOMPARE(QString::fromStdString(doc.GetEntry(4)), QStringLiteral("Ruiz"));
      QVERIFY(test::saveScreenshot(form, (std::string("starter-template-") + c.name + ".png").c_str()));
    }
  }
};

QTEST_MAIN(StarterTemplatesTest)
#include "StarterTemplatesTest.moc"
