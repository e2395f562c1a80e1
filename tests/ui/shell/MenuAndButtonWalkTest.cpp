// Every entry of the main menu and every button of the design and
// deployment pages, each triggered once: none may ask the secondary window
// for a mode that has no page. Also: such a request leaves the page that is
// showing alone.

#include "core/platform/RecordingShell.h"
#include "support/ui/MainWindowHarness.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/FontDialogs.h"
#include "ui/common/InputBoxes.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PrintDialogs.h"
#include "ui/editor/graphics/QrCodeDialog.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/MenuTable.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "ui/shell/TPage2.h"

#include <QAction>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

#include <functional>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Modes whose pages are still being built on their own branches. The walk
// accepts a request for them until those pages arrive; keep it empty
// otherwise.
const QSet<int> kPagesBeingBuilt = {};

// A widget's place under `root`: object names (or class names) with the
// index among siblings, so that unnamed twins stay apart.
QString pathOf(QObject *w, QObject *root) {
  QStringList parts;
  for (QObject *o = w; o && o != root; o = o->parent()) {
    const QString name = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
    const int index = o->parent() ? int(o->parent()->children().indexOf(o)) : 0;
    parts.prepend(name + QLatin1Char('#') + QString::number(index));
  }
  return parts.join(QLatin1Char('/'));
}

} // namespace

class MenuAndButtonWalkTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  RecordingShell shell_;
  QString doing_;
  QStringList missing_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  // Lets the action timers fire, then closes what the step opened.
  void settle() {
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!formX().ActionTimer->isActive() && !OnlineSession::of(formX()).ActionTimer.isActive(),
                             2000);
    QCoreApplication::processEvents();
    formX().CloseWindow();
    formX().FreePages();
    QCoreApplication::processEvents();
  }

  void signIn() {
    form().signedInUserName = "walker";
    form().signedInPassword = "secret1";
    form().SetSignedInMenus(true);
  }

  void walkMenu() {
    for (const MenuRow &row : MainMenuRows()) {
      if (row.submenu)
        continue;
      QAction *action = form().menuItem(row.name);
      QVERIFY2(action, row.name);
      if (!action->isEnabled())
        continue;
      doing_ = QStringLiteral("menu %1").arg(QString::fromLatin1(row.name));
      action->trigger();
      settle();
    }
  }

  // Clicks every enabled button that `page` shows, once each, and the
  // buttons that appear after a click as well; `reopen` brings the page
  // back when a click left it.
  void walkButtons(const QString &where, const std::function<QWidget *()> &page, const std::function<void()> &reopen) {
    QSet<QString> done;
    for (;;) {
      if (!page() || !page()->isVisible()) {
        doing_ = where + QStringLiteral(" opening");
        reopen();
        // A page added to the shown window shows once the events ran.
        QCoreApplication::processEvents();
      }
      QWidget *root = page();
      QVERIFY2(root, qPrintable(where));
      PanelButton *next = nullptr;
      QString path;
      for (PanelButton *b : root->findChildren<PanelButton *>()) {
        if (!b->isVisible() || !b->buttonEnabled())
          continue;
        const QString p = pathOf(b, root);
        if (!done.contains(p)) {
          next = b;
          path = p;
          break;
        }
      }
      if (!next)
        return;
      // Paths that keep changing would make the walk endless.
      QVERIFY2(done.size() < 1000, qPrintable(where + QStringLiteral(": the walk does not end")));
      done.insert(path);
      doing_ = where + QStringLiteral(" button ") + path;
      next->click();
      settle();
    }
  }

  void openDesignPage() {
    if (form().currentPage != 1 || !form().designPage())
      form().ShowDesignPage(form().documentKind);
  }
  void openDeploymentPage() {
    if (form().currentPage != 2 || !form().deploymentPage()) {
      doing_ = QStringLiteral("opening the deployment page");
      form().ShowDeploymentPage();
      form().SetNavigationStep(10);
      form().ShowAccountStep();
    }
  }

private slots:
  void initTestCase() {
    // A port nobody listens on: a request that slipped through fails.
    qputenv("KELVO_SERVICE_URL", QByteArray("http://127.0.0.1:9/"));
    QStandardPaths::setTestModeEnabled(true);
    RegisterPages();
    FileDialogs::setAnswerer([](const FileDialogs::Request &) { return QString(); });
    ColorDialogs::setAnswerer([](const ColorDialogs::Request &) { return ColorDialogs::Answer{}; });
    FontDialogs::setAnswerer([](const CardFont &) { return FontDialogs::Answer{}; });
    InputBoxes::setAnswerer([](const QString &, const QString &) { return std::optional<QString>(); });
    PrintDialogs::setAnswerer([](QPrinter &) { return false; });
    QrCodeDialog::setAnswerer([](bool) { return std::optional<QrCodeDialog::Answer>(); });
  }
  void cleanupTestCase() {
    FileDialogs::clearAnswerer();
    ColorDialogs::clearAnswerer();
    FontDialogs::clearAnswerer();
    InputBoxes::clearAnswerer();
    PrintDialogs::clearAnswerer();
    QrCodeDialog::clearAnswerer();
  }
  void init() {
    missing_.clear();
    ui_.emplace(QMessageBox::No);
    ui_->openWindows();
    QVERIFY(ui_->showMainWindow());
    OnlineSession::of(formX()).setShell(&shell_);
    connect(&formX(), &TFormX::pageMissing, this, [this](int mode) {
      if (!kPagesBeingBuilt.contains(mode))
        missing_ << QStringLiteral("%1 asked for mode %2").arg(doing_).arg(mode);
    });
  }
  void cleanup() { ui_.reset(); }

  void aModeWithoutAPageLeavesTheShownPageAlone() {
    formX().ShowMode(36);
    QVERIFY(formX().isVisible());
    QWidget *shown = formX().page();
    QSignalSpy reported(&formX(), &TFormX::pageMissing);
    formX().ShowMode(999);
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 999);
    QVERIFY(formX().isVisible());
    QCOMPARE(formX().mode(), 36);
    QCOMPARE(formX().page(), shown);
    missing_.clear();
  }

  void everyMenuEntryHasItsPage() {
    walkMenu();
    signIn();
    walkMenu();
    QVERIFY2(missing_.isEmpty(), qPrintable(missing_.join(QLatin1Char('\n'))));
  }

  void everyButtonOfTheDesignPageHasItsPage() {
    for (int kind : {1, 2}) {
      form().ShowDesignPage(kind);
      QCoreApplication::processEvents();
      walkButtons(QStringLiteral("design page (kind %1)").arg(kind), [this] { return form().designPage(); },
                  [this] { openDesignPage(); });
    }
    QVERIFY2(missing_.isEmpty(), qPrintable(missing_.join(QLatin1Char('\n'))));
  }

  void everyButtonOfTheDeploymentPageHasItsPage() {
    auto page = [this]() -> QWidget * { return form().deploymentPage(); };
    walkButtons(QStringLiteral("deployment page, signed out"), page, [this] { openDeploymentPage(); });
    signIn();
    form().deployedSinceStartup = true;
    form().BackToDesignPage();
    openDeploymentPage();
    QCoreApplication::processEvents();
    walkButtons(QStringLiteral("deployment page, signed in"), page, [this] { openDeploymentPage(); });
    // Each mail program's own buttons.
    const int programs = int(page() ? page()->findChildren<QRadioButton *>().size() : 0);
    for (int i = 0; i < programs; ++i) {
      openDeploymentPage();
      QCoreApplication::processEvents();
      QList<QRadioButton *> radios = page()->findChildren<QRadioButton *>();
      if (i >= radios.size() || !radios[i]->isVisible())
        continue;
      radios[i]->click();
      walkButtons(QStringLiteral("deployment page, mail program %1").arg(radios[i]->text()), page,
                  [this] { openDeploymentPage(); });
    }
    QVERIFY2(missing_.isEmpty(), qPrintable(missing_.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(MenuAndButtonWalkTest)
#include "MenuAndButtonWalkTest.moc"
