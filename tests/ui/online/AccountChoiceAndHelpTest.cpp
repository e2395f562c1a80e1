// The account choice panel, the highlight colour list of the deployment
// options, and the help topics the online pages show under the mouse.
// Nothing here reaches a service: the requests that would are refused
// locally before they are sent.

#include "core/document/TUserInfo.h"
#include "core/platform/RecordingShell.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/ColourList.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/online/OnlinePages.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TDeploy1.h"
#include "ui/online/TDeployBanner1.h"
#include "ui/online/TDownload1.h"
#include "ui/online/TFrame21.h"
#include "ui/online/TFrame22.h"
#include "ui/online/TFrame23.h"
#include "ui/online/TFrame31.h"
#include "ui/online/TFrame4.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Moves the mouse into the widget as a user would: from outside it. The
// moves go to the widget's own window, which may lie under another one.
void hover(QWidget *w, QPoint at = {-1, -1}) {
  QWidget *top = w->window();
  QTest::mouseMove(top->windowHandle(), QPoint(0, 0));
  QTest::mouseMove(top->windowHandle(), w->mapTo(top, at.x() < 0 ? w->rect().center() : at));
  QCoreApplication::processEvents();
}

} // namespace

class AccountChoiceAndHelpTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  RecordingShell shell_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  OnlineSession &session() { return OnlineSession::of(formX()); }
  TPage2 *page() { return form().deploymentPage(); }
  TFrame21 *stepFrame() { return page() ? qobject_cast<TFrame21 *>(page()->stepFrame()) : nullptr; }
  QString text(int n) { return OnlineText(form(), n, ""); }
  QString texts(std::initializer_list<int> numbers) { return OnlineTexts(form(), numbers); }

  TDeploy1 *openOptions() {
    session().ShowMode(67);
    return qobject_cast<TDeploy1 *>(formX().page());
  }

private slots:
  void initTestCase() {
    // A port nobody listens on: a request that slipped through would fail.
    qputenv("KELVO_SERVICE_URL", QByteArray("http://127.0.0.1:") +
                                     QByteArray::number(test::freeLoopbackPort()) + QByteArray("/"));
    QStandardPaths::setTestModeEnabled(true);
    RegisterProgressPage();
    RegisterOnlinePages();
  }

  void init() {
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    session().setShell(&shell_);
    shell_.clear();
    shell_.setResult(true);
    form().resize(900, 560);
    QVERIFY(ui_->showMainWindow());
  }

  void cleanup() {
    ColorDialogs::clearAnswerer();
    ui_.reset();
  }

  // Deploy while signed out shows the choice beside Step 1; each of its
  // buttons leads where the Step 1 button of the same name leads.
  void accountChoiceLeadsToCreationOrSignIn() {
    form().navigationBar()->Deploy();
    QCOMPARE(page()->detail(), TPage2::Detail::Choice);
    auto *choice = qobject_cast<TFrame4 *>(page()->detailFrame());
    QVERIFY(choice);
    QCOMPARE(choice->RichEdit1->toPlainText(), text(217) + QLatin1Char(' ') + text(218));
    QCOMPARE(choice->Panel1->caption(), text(215));
    QCOMPARE(choice->Panel2->caption(), text(216));
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(form(), "online-account-choice.png"));

    choice->Panel1->click();
    QTRY_COMPARE(page()->detail(), TPage2::Detail::Account);
    auto *detail = qobject_cast<TFrame22 *>(page()->detailFrame());
    QVERIFY(detail);
    QVERIFY(!detail->Edit1->isReadOnly());
    QVERIFY(stepFrame()->Panel1->captionLabel()->font().bold());
    QCOMPARE(form().NavigationStep(), 10);

    page()->ShowAccountChoice();
    qobject_cast<TFrame4 *>(page()->detailFrame())->Panel2->click();
    QTRY_COMPARE(formX().mode(), 2);
    QVERIFY(qobject_cast<TDownload1 *>(formX().page()));
    QCOMPARE(page()->detail(), TPage2::Detail::None);
    QVERIFY(stepFrame()->Panel2->captionLabel()->font().bold());
  }

  // When the desktop opens no address (no web browser), every entry that
  // opens one shows it in a field the user can copy from.
  void addressesThatCannotOpenAreShownToCopy() {
    form().signedInUserName = "Ann Lee";
    shell_.setResult(false);
    TFrame23 account(form());
    const std::pair<const char *, std::function<void()>> entries[] = {
        {"Visit our Web site", [this] { form().menuItem("Web1")->trigger(); }},
        {"Test the card", [&account] { account.TestClick(); }},
        {"personal page", [&account] { account.InfoPageClick(); }},
        {"Learn more", [this] { openOptions()->LearnMoreClick(); }},
    };
    for (const auto &[name, open] : entries) {
      MessageBoxes::shown().clear();
      shell_.clear();
      open();
      QVERIFY2(shell_.calls().size() == 1, name);
      QVERIFY2(MessageBoxes::shown().size() == 1, name);
      const MessageBoxes::Shown &shown = MessageBoxes::shown()[0];
      QVERIFY(shown.kind == MessageBoxes::Kind::Warning);
      QCOMPARE(shown.text, text(2560));
      QCOMPARE(shown.field, QString::fromStdString(shell_.calls()[0].target));
      QVERIFY(shown.field.startsWith(QStringLiteral("http")));
      if (std::string(name) == "Test the card")
        QVERIFY(test::saveMessageScreenshot(shown, "online-address-to-copy.png"));
    }
    // An address the desktop opened needs no message.
    shell_.setResult(true);
    MessageBoxes::shown().clear();
    account.TestClick();
    QVERIFY(MessageBoxes::shown().empty());
  }

  // A street address on the preview opens the map site in the form it
  // reads: the default search site gets the address lines as one query,
  // the same address the service's personal page links to.
  void streetAddressOpensTheMapWithTheAddress() {
    TUserInfo &doc = form().doc();
    doc.SetEntry(15, "1 Main St");
    doc.SetItemText(15, "1 Main St");
    doc.SetEntry(20, "MA");
    doc.SetEntry(18, "Boston");
    TCardItem *city = doc.SetItemText(18, "Boston");
    QVERIFY(city);
    city->Left = 20, city->Top = 40, city->Hidden = false, city->Placed = true;
    doc.clickPermissions = {false, false, true, false};
    TDeploy1 *options = openOptions();
    QVERIFY(options);
    QCOMPARE(city->KeyColor, 1001);
    options->PreviewMove(city->Left + 2, city->Top + 2);
    QCOMPARE(options->shownLink(), 1001);
    shell_.clear();
    options->PreviewClick();
    QCOMPARE(shell_.calls().size(), std::size_t(1));
    QCOMPARE(shell_.calls()[0].target,
             std::string("https://www.openstreetmap.org/search?query=1%20Main%20St%2C%20Boston%2C%20MA"));
  }

  // A refused sign-in (here a 5-character password, refused before any
  // request) leaves the user with the choice again.
  void failedSignInShowsTheChoiceAgain() {
    form().navigationBar()->Deploy();
    stepFrame()->SignInClick();
    QCOMPARE(page()->detail(), TPage2::Detail::None);
    session().StartSignIn("annlee", "Fore1");
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxes::shown().empty(), 5000);
    QVERIFY(MessageBoxes::shown().back().text.contains(text(300)));
    QCOMPARE(page()->detail(), TPage2::Detail::Choice);
  }

  // Signed in, Step 1's header leads back to the account, as its first
  // button does.
  void stepOneHeaderShowsTheAccount() {
    form().signedInUserName = "annlee";
    form().navigationBar()->Deploy();
    page()->ShowDeploymentDetail();
    form().SetNavigationStep(12);
    TFrame21 *step = stepFrame();
    QTest::mouseClick(step, Qt::LeftButton, {}, step->Label1->geometry().center());
    QCOMPARE(page()->detail(), TPage2::Detail::Account);
    QCOMPARE(form().NavigationStep(), 10);
  }

  // Signing out forgets what the account brought: the service's profile
  // records and an unticked "Remember password".
  void signOutForgetsTheAccount() {
    form().signedInUserName = "annlee";
    form().doc().SetProfile(5, "from the service");
    session().rememberPassword = false;
    form().SignOut1Click();
    QVERIFY(form().signedInUserName.empty());
    QVERIFY(form().doc().Profiles().empty());
    QVERIFY(session().rememberPassword);
  }

  // The highlight colour list is the editor's colour list: "Customize..."
  // sets up a colour and keeps the dialog's custom colours in the design;
  // a colour in neither list is shown through the extra entry.
  void highlightColourListCustomizes() {
    TDeploy1 *options = openOptions();
    QVERIFY(options);
    QCOMPARE(options->ComboBox1->currentText(), QStringLiteral("Red"));
    QCOMPARE(form().doc().linkHighlightColor, kRed);

    ColorDialogs::setAnswerer([](const ColorDialogs::Request &r) {
      ColorDialogs::Answer a;
      a.accepted = true;
      a.colour = QColor(0x12, 0x34, 0x56);
      a.customColours = r.customColours;
      a.customColours.push_back(ColorDialogs::customLine(0, 0x563412));
      return a;
    });
    options->ComboBox1->setCurrentIndex(16);
    emit options->ComboBox1->activated(16);
    QCOMPARE(form().doc().linkHighlightColor, 0x563412u);
    QCOMPARE(static_cast<std::uint32_t>(form().doc().FindItem(kLinkHighlightItem)->KeyColor), 0x563412u);
    QCOMPARE(options->ComboBox1->currentText(), QStringLiteral("Custom"));
    QTest::qWait(50);
    QVERIFY(test::saveScreenshot(formX(), "online-options-custom-colour.png"));
    const auto &custom = form().doc().customColors;
    QVERIFY(std::find(custom.begin(), custom.end(), "colorA=563412") != custom.end());

    // Cancel in the dialog changes nothing.
    ColorDialogs::setAnswerer([](const ColorDialogs::Request &) { return ColorDialogs::Answer{}; });
    options->ComboBox1->setCurrentIndex(16);
    emit options->ComboBox1->activated(16);
    QCOMPARE(form().doc().linkHighlightColor, 0x563412u);
    QCOMPARE(options->ComboBox1->currentText(), QStringLiteral("Custom"));

    // A plain entry: Lime.
    options->ComboBox1->setCurrentIndex(10);
    emit options->ComboBox1->activated(10);
    QCOMPARE(form().doc().linkHighlightColor, 0x00FF00u);

    // Reopened with a colour of neither list.
    session().CloseWindow(false);
    form().doc().FindItem(kLinkHighlightItem)->KeyColor = 0x0A0B0C;
    options = openOptions();
    QVERIFY(options);
    QCOMPARE(options->ComboBox1->currentIndex(), options->ComboBox1->count() - 1);
    QCOMPARE(options->ComboBox1->colour().value_or(0), 0x0A0B0Cu);
  }

  // Each online page shows the topic of what the mouse is over.
  void helpTopicsFollowTheMouse() {
    // Deployment options.
    TDeploy1 *options = openOptions();
    QVERIFY(options);
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    const QString start = text(2084) + QLatin1Char('\n') + texts({2085, 2086});
    QCOMPARE(options->RichEdit1->toPlainText(), start);
    struct Row {
      QWidget *widget;
      QString wanted;
    };
    const Row optionRows[] = {
        {options->CheckBox1, text(1786)},      {options->CheckBox3, text(1790)},
        {options->Label1, texts({2082, 2083})}, {options->Panel3, text(2188)},
        {options->Panel1, text(1794)},         {options->Image1, start},
    };
    for (const Row &row : optionRows) {
      hover(row.widget);
      QCOMPARE(options->RichEdit1->toPlainText(), row.wanted);
    }
    hover(options, QPoint(options->width() - 3, options->height() / 2));
    QCOMPARE(options->RichEdit1->toPlainText(), text(1794));
    session().CloseWindow(false);

    // Step 1: the sign-in button's topic stays when the mouse leaves it.
    form().navigationBar()->Deploy();
    TFrame21 *step = stepFrame();
    QCOMPARE(step->RichEdit1->toPlainText(), texts({280, 281}));
    hover(step->Panel2);
    QCOMPARE(step->RichEdit1->toPlainText(), texts({278, 279}));
    hover(step, QPoint(step->width() - 3, step->height() / 2));
    QCOMPARE(step->RichEdit1->toPlainText(), texts({278, 279}));
    hover(step->Panel1);
    QCOMPARE(step->RichEdit1->toPlainText(), text(282));

    // Step 2: empty at first, the button's topic, then the frame's own.
    TFrame31 *step2 = step->EnsureDeploymentView();
    QCoreApplication::processEvents();
    QVERIFY(step2->RichEdit1->toPlainText().isEmpty());
    hover(step2->Panel1);
    QCOMPARE(step2->RichEdit1->toPlainText(), texts({507, 508}));
    hover(step2, QPoint(step2->width() - 3, 3));
    QCOMPARE(step2->RichEdit1->toPlainText(), texts({505, 506}));

    // Deployment detail.
    page()->ShowDeploymentDetail();
    auto *detail = qobject_cast<TFrame23 *>(page()->detailFrame());
    QVERIFY(detail);
    QCoreApplication::processEvents();
    QCOMPARE(detail->RichEdit1->toPlainText(), texts({501, 502}));
    hover(detail->Panel2);
    QCOMPARE(detail->RichEdit1->toPlainText(), texts({503, 504, 1592}));
    hover(detail->Panel3);
    QCOMPARE(detail->RichEdit1->toPlainText(), texts({1590, 1591, 1592}));

    // Account detail: Register's topic also while it waits for input.
    page()->ShowAccountDetail(0);
    auto *account = qobject_cast<TFrame22 *>(page()->detailFrame());
    QVERIFY(account && !account->Panel1->buttonEnabled());
    QCoreApplication::processEvents();
    hover(account->Panel1);
    QCOMPARE(account->RichEdit1->toPlainText(), text(298));
  }
};

QTEST_MAIN(AccountChoiceAndHelpTest)
#include "AccountChoiceAndHelpTest.moc"
