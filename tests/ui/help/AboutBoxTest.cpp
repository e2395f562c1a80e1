// The about box: what it names, and that its close button closes it.

#include "core/text/TLang.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/help/Tabout1.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QLabel>
#include <QTextEdit>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

class AboutBoxTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

private slots:
  void initTestCase() {
    // The service address is set before any window exists, and the about box's Label4 is then
    // expected to show it.
    qputenv("KELVO_SERVICE_URL", QByteArray("http://127.0.0.1:9/card/"));
    // Qt's test mode points the standard paths at test locations, so the user's own settings and
    // data are not touched.
    QStandardPaths::setTestModeEnabled(true);
    RegisterPages();
  }
  void init() {
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    ui_->showMainWindow();
  }
  void cleanup() { ui_.reset(); }

  void namesTheProductTheServiceAndTheLicences() {
    // Mode 36 shows the about page in the secondary window, and the cast checks that the page is a
    // Tabout1.
    formX().ShowMode(36);
    auto *about = qobject_cast<Tabout1 *>(formX().page());
    QVERIFY(about);
    QCOMPARE(formX().windowTitle(), toQString(form().lang().GetText(199)));
    QCOMPARE(about->Label1->text(), toQString(form().lang().GetText(0)));
    QCOMPARE(Tabout1::VersionText(), QStringLiteral("5.30"));
    QVERIFY(about->Label2->text().contains(QStringLiteral("5.30")));
    QVERIFY(about->Label4->text().contains(QStringLiteral("http://127.0.0.1:9/card/")));
    const QString licences = about->Memo1->toPlainText();
    // Each library name and its licence text must both appear in Memo1. For the last row the
    // licence is empty, and QString::contains of an empty string is always true, so only the name
    // is checked there.
    const struct {
      const char *library, *licence;
    } rows[] = {{"Qt 6", "GNU Lesser General Public License, version 3"},
                {"giflib", "MIT License"},
                {"SQLite", "public domain"},
                {"libsodium", "ISC License"},
                {"libwmf", "GNU Lesser General Public License, version 2 or later"},
                {"Software License Agreement", ""}};
    for (const auto &r : rows) {
      QVERIFY2(licences.contains(QString::fromLatin1(r.library)), r.library);
      QVERIFY2(licences.contains(QString::fromLatin1(r.licence)), r.licence);
    }
    // The window must be exposed before the screenshot, or the saved image may have no content.
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    QVERIFY(test::saveScreenshot(formX(), "about.png"));
    about->CloseButton->click();
    // The close button hides the secondary window.
    QVERIFY(!formX().isVisible());
  }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
