// Deploying through the program's own widgets (navigation bar, Step 2, the
// menus, the options and banner pages) against the real kelvo-server on a
// loopback port: pages freed while an upload chain runs, what Step 2 shows
// after a failed and a successful deployment, the highlight answers, the
// banner road, the start flags of a menu deployment, a late answer after a
// page was opened from the menu, the card image the editor leaves, what
// a sign-out forgets, and Banner Ad > Deploy with a card open.

#include "core/document/TUserInfo.h"
#include "core/platform/RecordingShell.h"
#include "core/service/ServiceRequest.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "support/ui/HttpFetch.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TDeploy1.h"
#include "ui/online/TDeployBanner1.h"
#include "ui/online/TDownload1.h"
#include "ui/online/TFrame21.h"
#include "ui/online/TFrame23.h"
#include "ui/online/TFrame31.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

constexpr int kWait = 20000;

using test::countInLog;
using test::Fetched;
using test::fetch;

QByteArray deadServiceUrl() {
  return QByteArrayLiteral("http://127.0.0.1:") + QByteArray::number(test::freeLoopbackPort()) + "/";
}

} // namespace

class DeploymentRoadTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::ServerProcess> server_;
  std::optional<test::MainWindowHarness> ui_;
  RecordingShell shell_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }
  OnlineSession &session() { return OnlineSession::of(formX()); }
  std::string log() { return server_->log(); }

  TFrame21 *stepFrame() { return TFrame21::of(form()); }
  TFrame31 *step2() { return stepFrame() ? stepFrame()->deploymentView() : nullptr; }

  bool messageShown(const char *text) {
    for (const auto &m : MessageBoxes::shown())
      if (m.text.contains(QLatin1String(text)))
        return true;
    return false;
  }

  void clickBar(PanelButton *button) {
    button->click();
    QCoreApplication::processEvents();
  }

  // Signs in through the sign-in page opened from the menu.
  void signInAsBob() {
    form().menuItem("SignIn1")->trigger();
    auto *page = qobject_cast<TDownload1 *>(formX().page());
    QVERIFY(page);
    page->Edit1->setText(QStringLiteral("bobgray"));
    page->Edit2->setText(QStringLiteral("Forest1"));
    page->Panel1->click();
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("bobgray"), kWait);
  }

  // A card with a name and a Web line (link 1).
  void fillCard(const char *name) {
    TUserInfo &doc = form().doc();
    struct Line {
      int number;
      const char *text;
      int left, top;
    } lines[] = {{1, name, 20, 20}, {73, "acme.example", 20, 60}};
    for (const Line &l : lines) {
      TCardItem *item = doc.SetItemText(l.number, l.text);
      QVERIFY(item);
      item->Left = l.left;
      item->Top = l.top;
      item->Hidden = false;
      item->Placed = true;
    }
    doc.clickPermissions = {true, true, true, true};
  }

  template <class Page> Page *waitForPage() {
    Page *page = nullptr;
    (void)QTest::qWaitFor([&] { return (page = qobject_cast<Page *>(formX().page())) != nullptr && formX().isVisible(); },
                    kWait);
    return page;
  }

  // The upload chain has run to its end (or a message said why not).
  void waitForChainEnd(const char *lastUpload, int before) {
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxes::shown().empty() ||
                                 (countInLog(log(), lastUpload) > before && session().pending() == 0 &&
                                  !session().Timer4.isActive() && !session().fr31_Timer2.isActive() &&
                                  !session().fr86_Timer2.isActive()),
                             kWait);
    // Let whatever follows the last answer run.
    QTest::qWait(700);
  }

  // Presses "Deploy the card" on the open options page and waits for the end.
  void deployOnOptionsPage() {
    auto *page = waitForPage<TDeploy1>();
    QVERIFY(page);
    const int infos = countInLog(log(), "gifinfo");
    page->Panel1->click();
    waitForChainEnd("gifinfo", infos);
  }

  bool step2ShowsDeployed() { return step2() && step2()->Panel1->caption().contains(QStringLiteral("Card deployed")); }

private slots:
  void initTestCase() {
    server_ = std::make_unique<test::ServerProcess>();
    QVERIFY(server_->start() || server_->running());
    qputenv("KELVO_SERVICE_URL", QByteArray::fromStdString(server_->baseUrl()));
    QStandardPaths::setTestModeEnabled(true);
    RegisterPages();
    const Fetched made = fetch(CommandUrl(server_->baseUrl(), ServiceCommand::Register, "bobgray", "Forest1", 0, 1));
    QVERIFY(made.body.startsWith("BOBGRAY"));
    const Fetched other = fetch(CommandUrl(server_->baseUrl(), ServiceCommand::Register, "carlfox", "River2", 0, 2));
    QVERIFY(other.body.startsWith("CARLFOX"));
  }

  void init() {
    qputenv("KELVO_SERVICE_URL", QByteArray::fromStdString(server_->baseUrl()));
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    session().setShell(&shell_);
    form().resize(900, 560);
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
  }

  void cleanup() {
    if (QTest::currentTestFailed()) {
      const std::string l = log();
      qWarning("server log tail:\n%s", l.substr(l.size() > 3000 ? l.size() - 3000 : 0).c_str());
      for (const auto &m : MessageBoxes::shown())
        qWarning("message: %s", qPrintable(m.text));
    }
    ui_.reset();
  }

  // Step 2 goes with the deployment page; a deployment started from the
  // menu afterwards must not reach the freed frame at its end.
  void menuDeploymentAfterStep2WasFreed() {
    signInAsBob();
    fillCard("Ann Lee");
    clickBar(form().navigationBar()->Panel4); // Deploy
    QCOMPARE(form().currentPage, 2);
    QVERIFY(step2());
    step2()->Panel1->click();
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(step2ShowsDeployed());

    clickBar(form().navigationBar()->Panel1); // Home
    QCOMPARE(form().currentPage, 1);
    QVERIFY(!form().deploymentPage());

    form().doc().FindItem(1)->Text = "Ann B. Lee";
    const int cards = countInLog(log(), "gifimage");
    form().menuItem("Deploy1")->trigger();
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(countInLog(log(), "gifimage"), cards + 1);
    QVERIFY(form().deployedSinceStartup);
    QVERIFY(!session().startedFromBar);
    QVERIFY(!session().startedFromMenu);
    QVERIFY(!formX().isVisible());
    // The program goes on: the deployment page opens again in its
    // deployed state.
    clickBar(form().navigationBar()->Panel4);
    QCOMPARE(form().currentPage, 2);
  }

  // "Card deployed" only after a deployment that succeeded in full.
  void step2AfterFailedAndSuccessfulDeployment() {
    signInAsBob();
    fillCard("Ann Lee");
    clickBar(form().navigationBar()->Panel4);
    step2()->Panel1->click();
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(step2ShowsDeployed());
    QVERIFY(test::saveScreenshot(form(), "deploy-step2-succeeded.png"));

    // The service is down now.
    qputenv("KELVO_SERVICE_URL", deadServiceUrl());
    step2()->Panel1->click();
    deployOnOptionsPage();
    QVERIFY(messageShown("Error deploying the card."));
    QVERIFY(step2());
    QVERIFY(!step2ShowsDeployed());
    QVERIFY(step2()->Panel1->caption().contains(QStringLiteral("Deploy the card")));
    QVERIFY(test::saveScreenshot(form(), "deploy-step2-failed.png"));

    // Back up: deploying again shows the card deployed.
    qputenv("KELVO_SERVICE_URL", QByteArray::fromStdString(server_->baseUrl()));
    MessageBoxes::shown().clear();
    step2()->Panel1->click();
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(step2ShowsDeployed());
  }

  // A highlight image the service refuses fails the deployment.
  void refusedHighlightFailsTheDeployment() {
    signInAsBob();
    fillCard("Ann Lee");
    clickBar(form().navigationBar()->Panel4);
    step2()->Panel1->click();
    auto *page = waitForPage<TDeploy1>();
    QVERIFY(page);
    QVERIFY(!session().highlights[1].empty());
    const int infos = countInLog(log(), "gifinfo");
    const int highlights = countInLog(log(), "hlight");
    page->Panel1->click();
    // What goes up as the Web line's highlight is no picture at all.
    session().highlights[1] = {'n', 'o', 't', ' ', 'a', ' ', 'G', 'I', 'F'};
    waitForChainEnd("gifinfo", infos);
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(log(), "hlight") > highlights, kWait);
    QVERIFY(messageShown("Error deploying the card."));
    QVERIFY(!step2ShowsDeployed());
    QVERIFY(!form().deployedSinceStartup);
  }

  // The highlight images of an earlier visit to the options page belong
  // to the card; a banner deployment sends none of them.
  void bannerDeploymentSendsNoCardHighlights() {
    signInAsBob();
    fillCard("Ann Lee");
    session().ShowMode(67);
    auto *options = waitForPage<TDeploy1>();
    QVERIFY(options);
    QVERIFY(!session().highlights[1].empty());
    options->Panel2->click(); // Cancel
    form().SetDocumentState(false, false);
    form().NewBanner();
    form().doc().SetItemText(1, "Big sale");
    const int highlights = countInLog(log(), "hlight");
    const int infos = countInLog(log(), "bannerinfo");
    form().menuItem("DeployBanner1")->trigger();
    auto *page = waitForPage<TDeployBanner1>();
    QVERIFY(page);
    page->Panel3->click();
    waitForChainEnd("bannerinfo", infos);
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(countInLog(log(), "bannerinfo"), infos + 1);
    QCOMPARE(countInLog(log(), "hlight"), highlights);
    // Done with, the menu's start flag cannot steer a later card deployment.
    QVERIFY(!session().startedFromMenu);
  }

  // With a banner ad open, the navigation bar's Deploy (and whatever the
  // card road offers on the way) leads to the banner deployment; the
  // card in the account stays as it was.
  void navigationBarDeploysABannerAsABanner() {
    signInAsBob();
    form().SetDocumentState(false, false);
    form().NewBanner();
    formX().hide();
    form().doc().SetItemText(1, "Big sale");
    const int cards = countInLog(log(), "gifimage");
    const int banners = countInLog(log(), "bannerimage");

    clickBar(form().navigationBar()->Panel4); // Deploy
    auto *page = waitForPage<TDeployBanner1>();
    QVERIFY(page);
    page->Panel4->click(); // Cancel
    QTRY_VERIFY(!formX().isVisible());

    // Signed out, Deploy leads through the sign-in and then Next to the
    // banner page as well, and so does Step 2's button.
    form().SignOut1Click();
    clickBar(form().navigationBar()->Panel4);
    QCOMPARE(form().currentPage, 2);
    signInAsBob();
    clickBar(form().navigationBar()->Panel3); // Next
    page = waitForPage<TDeployBanner1>();
    QVERIFY(page);
    page->Panel4->click();
    QTRY_VERIFY(!formX().isVisible());
    QVERIFY(step2());
    step2()->Panel1->click();
    page = waitForPage<TDeployBanner1>();
    QVERIFY(page);

    const int infos = countInLog(log(), "bannerinfo");
    page->Panel3->click();
    waitForChainEnd("bannerinfo", infos);
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(countInLog(log(), "bannerimage"), banners + 1);
    QCOMPARE(countInLog(log(), "gifimage"), cards);
    // The card road itself refuses to send a banner.
    session().RequestCardImage();
    QTest::qWait(700);
    QCOMPARE(countInLog(log(), "gifimage"), cards);
  }

  // Deploy from the menu: "started from the navigation bar" is cleared and
  // "started from a menu" set, so the end keeps the deployment detail.
  void menuDeploymentTakesTheMenuBranch() {
    signInAsBob();
    fillCard("Ann Lee");
    clickBar(form().navigationBar()->Panel4);
    form().deploymentPage()->ShowDeploymentDetail();
    // Left over from a Next on the navigation bar whose page was closed.
    session().startedFromBar = true;
    form().menuItem("Deploy1")->trigger();
    QVERIFY(!session().startedFromBar);
    QVERIFY(session().startedFromMenu);
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(!session().startedFromBar);
    QVERIFY(!session().startedFromMenu);
    QCOMPARE(form().deploymentPage()->detail(), TPage2::Detail::Deployment);
    QVERIFY(step2ShowsDeployed());
  }

  // A page opened from the menu drops the request still pending: its late
  // answer does not close the new page.
  void menuPageDropsAnOlderPendingRequest() {
    QTcpServer slow;
    QVERIFY(slow.listen(QHostAddress::LocalHost));
    qputenv("KELVO_SERVICE_URL", QByteArrayLiteral("http://127.0.0.1:") + QByteArray::number(slow.serverPort()) + "/");
    session().StartSignIn("annlee", "Forest1");
    QTRY_VERIFY_WITH_TIMEOUT(slow.hasPendingConnections(), kWait);
    QTcpSocket *peer = slow.nextPendingConnection();
    QVERIFY(peer);
    QTRY_VERIFY_WITH_TIMEOUT(peer->bytesAvailable() > 0, kWait);

    form().menuItem("SignIn1")->trigger();
    QVERIFY(qobject_cast<TDownload1 *>(formX().page()));
    peer->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\nConnection: close\r\n\r\n1653");
    peer->flush();
    QTest::qWait(1500);
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(formX().isVisible());
    QVERIFY(qobject_cast<TDownload1 *>(formX().page()));
    QCOMPARE(session().pending(), 0);
  }

  // Signing out forgets the card deployed in this session and its
  // picture: the next user to sign in does not see "Card deployed".
  void signOutForgetsTheDeployedCard() {
    signInAsBob();
    fillCard("Ann Lee");
    clickBar(form().navigationBar()->Panel4);
    step2()->Panel1->click();
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QVERIFY(step2ShowsDeployed());
    QVERIFY(!form().cardImage.empty());

    form().menuItem("SignOut1")->trigger();
    QVERIFY(!form().deployedSinceStartup);
    QVERIFY(form().cardImage.empty());

    // Another user signs in and goes to the deployment page.
    form().menuItem("SignIn1")->trigger();
    auto *signIn = qobject_cast<TDownload1 *>(formX().page());
    QVERIFY(signIn);
    signIn->Edit1->setText(QStringLiteral("carlfox"));
    signIn->Edit2->setText(QStringLiteral("River2"));
    signIn->Panel1->click();
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("carlfox"), kWait);
    clickBar(form().navigationBar()->Panel4);
    QCOMPARE(form().currentPage, 2);
    QVERIFY(step2());
    QVERIFY(!step2ShowsDeployed());
    QVERIFY(step2()->Panel1->caption().contains(QStringLiteral("Deploy the card")));
    QVERIFY(test::saveScreenshot(form(), "deploy-step2-next-user.png"));
  }

  // Banner Ad > Deploy with a card open leads to the card's deployment:
  // the banner road never sends a card as the banner.
  void bannerMenuWithACardOpenDeploysTheCard() {
    signInAsBob();
    fillCard("Ann Lee");
    const int banners = countInLog(log(), "bannerimage");
    const int bannerInfos = countInLog(log(), "bannerinfo");
    const int cards = countInLog(log(), "gifimage");
    form().menuItem("DeployBanner1")->trigger();
    QVERIFY(session().startedFromMenu);
    QVERIFY(!qobject_cast<TDeployBanner1 *>(formX().page()));
    deployOnOptionsPage();
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(countInLog(log(), "gifimage"), cards + 1);
    QVERIFY(form().deployedSinceStartup);

    // The banner uploads themselves refuse a card document.
    QVERIFY(!form().cardImage.empty());
    session().RequestBannerImage();
    QTest::qWait(700);
    session().RequestBannerInfo();
    QTest::qWait(700);
    QCOMPARE(countInLog(log(), "bannerimage"), banners);
    QCOMPARE(countInLog(log(), "bannerinfo"), bannerInfos);
    QVERIFY(messageShown("Error deploying the banner."));
  }

  // Closing the editor encodes the card as it is now: the deployment
  // detail shows the card just edited.
  void editorCloseEncodesTheCardImage() {
    auto detailPicture = [this]() -> QImage {
      form().deploymentPage()->ShowDeploymentDetail();
      auto *detail = qobject_cast<TFrame23 *>(form().deploymentPage()->detailFrame());
      return detail ? detail->Image1->pixmap().toImage() : QImage();
    };
    // The card drawn now, through the same GIF encoding.
    auto rendered = [this] {
      QImage card;
      gfx::RenderCard(form().doc(), card);
      const std::vector<std::uint8_t> gif = gfx::CardImageOf(card);
      QImage decoded;
      decoded.loadFromData(gif.data(), static_cast<int>(gif.size()), "GIF");
      return decoded.convertToFormat(QImage::Format_RGB32);
    };
    fillCard("Ann Lee");
    form().ShowDesignPage(1);
    form().doc().FindItem(1)->Text = "Zed Quill";
    clickBar(form().navigationBar()->Panel4);
    QCOMPARE(form().currentPage, 2);
    const QImage first = detailPicture();
    QVERIFY(!first.isNull());
    QCOMPARE(first.convertToFormat(QImage::Format_RGB32), rendered());

    clickBar(form().navigationBar()->Panel1); // Home
    form().doc().FindItem(1)->Text = "Ann B. Lee";
    clickBar(form().navigationBar()->Panel4);
    const QImage second = detailPicture();
    QCOMPARE(second.convertToFormat(QImage::Format_RGB32), rendered());
    QVERIFY(second != first);
  }
};

QTEST_MAIN(DeploymentRoadTest)
#include "DeploymentRoadTest.moc"
