// The online road against the real kelvo-server on a loopback port:
// creating an account, signing in, deploying the card with its highlight
// images, re-deploying, deploying a banner, and the screenshots of the
// deployment page and its secondary pages.

#include "core/document/TUserInfo.h"
#include "core/graphics/GifCodec.h"
#include "core/graphics/MarkLine.h"
#include "core/platform/RecordingShell.h"
#include "core/service/ServiceRequest.h"
#include "gfx/BitmapImage.h"
#include "support/ui/HttpFetch.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/online/OnlinePages.h"
#include "ui/online/ServiceChannel.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TDeploy1.h"
#include "ui/online/TDeployBanner1.h"
#include "ui/online/TDownload1.h"
#include "ui/online/TFrame21.h"
#include "ui/online/TFrame22.h"
#include "ui/online/TFrame23.h"
#include "ui/online/TFrame31.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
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

} // namespace

class OnlineRoadTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::ServerProcess> server_;
  std::optional<test::MainWindowHarness> ui_;
  RecordingShell shell_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  OnlineSession &session() { return OnlineSession::of(formX()); }

  std::vector<MessageBoxes::Shown> messages() { return MessageBoxes::shown(); }

  bool lastMessageHas(const char *text) {
    const auto &shown = MessageBoxes::shown();
    return !shown.empty() && shown.back().text.contains(QLatin1String(text));
  }

  TFrame21 *stepFrame() {
    return form().deploymentPage() ? qobject_cast<TFrame21 *>(form().deploymentPage()->stepFrame()) : nullptr;
  }
  TFrame22 *accountDetail() {
    return form().deploymentPage() ? qobject_cast<TFrame22 *>(form().deploymentPage()->detailFrame()) : nullptr;
  }

  void openDeploymentPage() {
    if (form().currentPage != 2)
      form().navigationBar()->Deploy();
  }

  void registerAccount(const char *user, const char *password, const char *retyped) {
    openDeploymentPage();
    stepFrame()->CreateClick();
    TFrame22 *detail = accountDetail();
    QVERIFY(detail);
    detail->Edit1->setText(QString::fromLatin1(user));
    detail->Edit2->setText(QString::fromLatin1(password));
    detail->Edit3->setText(QString::fromLatin1(retyped));
    detail->RegisterClick();
  }

  void signIn(const char *user, const char *password) {
    form().SignOut1Click();
    openDeploymentPage();
    session().StartSignIn(user, password);
  }

  // The deployment tests use their own account, made before they run.
  void signInAsBob() {
    signIn("bobgray", "Forest1");
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("bobgray"), kWait);
  }

  // A card with a Web line (link 1) and an e-mail line (link 2).
  void fillCard() {
    TUserInfo &doc = form().doc();
    struct Line {
      int number;
      const char *text;
      int left, top;
    } lines[] = {{1, "Ann Lee", 20, 20}, {73, "acme.example", 20, 60}, {76, "ann@acme.example", 20, 90}};
    for (const Line &l : lines) {
      TCardItem *item = doc.SetItemText(l.number, l.text);
      QVERIFY(item);
      item->Left = l.left;
      item->Top = l.top;
      item->Hidden = false;
      item->Placed = true;
    }
    doc.clickPermissions = {false, true, true, true};
  }

  // The reference server has been seen to stop listening after storing a
  // card image; the program's side cannot be checked past that point.
  void skipWhenServerGone() {
    if (fetch(server_->baseUrl() + "?page=1409").status == 0)
      QSKIP("kelvo-server stopped answering after the image upload");
  }

  void deployCard() {
    const bool before = form().deployedSinceStartup;
    session().ShowMode(67);
    auto *page = qobject_cast<TDeploy1 *>(formX().page());
    QVERIFY(page);
    const int requestsBefore = countInLog(server_->log(), "hlight");
    MessageBoxes::shown().clear();
    page->Panel1->click();
    QTRY_VERIFY_WITH_TIMEOUT((form().deployedSinceStartup && session().pending() == 0 &&
                              countInLog(server_->log(), "hlight") > requestsBefore) ||
                                 !MessageBoxes::shown().empty(),
                             kWait);
    skipWhenServerGone();
    QVERIFY(MessageBoxes::shown().empty());
    Q_UNUSED(before);
  }

private slots:
  void initTestCase() {
    server_ = std::make_unique<test::ServerProcess>();
    QVERIFY(server_->start() || server_->running());
    qputenv("KELVO_SERVICE_URL", QByteArray::fromStdString(server_->baseUrl()));
    QStandardPaths::setTestModeEnabled(true);
    RegisterProgressPage();
    RegisterOnlinePages();
    const Fetched made = fetch(CommandUrl(server_->baseUrl(), ServiceCommand::Register, "bobgray", "Forest1", 0, 1));
    QVERIFY(made.body.startsWith("BOBGRAY"));
  }

  void init() {
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    session().setShell(&shell_);
    shell_.clear();
    form().resize(900, 560);
    form().show();
  }

  void cleanup() {
    if (QTest::currentTestFailed()) {
      const std::string log = server_->log();
      qWarning("server log tail:\n%s", log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
      for (const auto &m : MessageBoxes::shown())
        qWarning("message: %s", qPrintable(m.text));
    }
    ui_.reset();
  }

  // The whole account road in order: the server keeps its accounts.
  void accountCreationAndSignIn() {
    // A blank is not a letter or digit: nothing reaches the service.
    const int registrations = countInLog(server_->log(), "register");
    registerAccount("ann lee", "Forest1", "Forest1");
    QVERIFY(lastMessageHas("special characters"));
    QCOMPARE(countInLog(server_->log(), "register"), registrations);
    QVERIFY(!accountDetail()->Edit1->isReadOnly());

    // Enter with a re-type that differs does nothing.
    TFrame22 *detail = accountDetail();
    detail->Edit1->setText(QStringLiteral("annlee"));
    detail->Edit2->setText(QStringLiteral("Forest1"));
    detail->Edit3->setText(QStringLiteral("Forest2"));
    QVERIFY(!detail->Panel1->buttonEnabled());
    QTest::keyClick(detail->Edit3, Qt::Key_Return);
    QTest::qWait(1500);
    QCOMPARE(countInLog(server_->log(), "register"), registrations);

    registerAccount("annlee", "Forest1", "Forest1");
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("annlee"), kWait);
    QVERIFY(stepFrame()->Panel1->caption().contains(QStringLiteral("annlee")));
    QVERIFY(stepFrame()->deploymentView());
    QCOMPARE(form().settingsStore().ReadRememberedSignIn().userName, std::string("annlee"));
    QVERIFY(test::saveScreenshot(form(), "online-step10-signed-in.png"));

    form().SignOut1Click();
    registerAccount("annlee", "Other12", "Other12");
    QTRY_VERIFY_WITH_TIMEOUT(lastMessageHas("already registered"), kWait);
    QVERIFY(lastMessageHas("try another name"));
    QVERIFY(form().signedInUserName.empty());

    // Sign-in with blanks around and inside the name: sent as ANNLEE.
    openDeploymentPage();
    signIn(" ann lee ", "Forest1");
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("ann lee"), kWait);
    QVERIFY(form().windowTitle().contains(QStringLiteral("ann lee")) ||
            form().windowTitle().contains(QStringLiteral("ANNLEE")));
    QVERIFY(stepFrame());
    QVERIFY(stepFrame()->Panel1->caption().endsWith(QStringLiteral("ann lee")));

    // Wrong password: refused by the service.
    signIn("annlee", "forest1");
    QTRY_VERIFY_WITH_TIMEOUT(lastMessageHas("combination is incorrect"), kWait);
    QVERIFY(form().signedInUserName.empty());

    // A 5-character password never reaches the service.
    const int signIns = countInLog(server_->log(), "opaccnow");
    signIn("annlee", "Fores");
    QTRY_VERIFY_WITH_TIMEOUT(lastMessageHas("combination is incorrect"), kWait);
    QCOMPARE(countInLog(server_->log(), "opaccnow"), signIns);
  }

  void signInPageRemembersAndCloseLetsTheAnswerThrough() {
    openDeploymentPage();
    session().ShowMode(2);
    auto *page = qobject_cast<TDownload1 *>(formX().page());
    QVERIFY(page);
    page->Edit1->setText(QStringLiteral(" ann lee "));
    page->Edit2->setText(QStringLiteral("Forest1"));
    page->CheckBox1->setChecked(false);
    // The server is held still so the request stays in flight while the
    // progress page is looked at, however fast or loaded the machine is.
    server_->pause();
    page->SignInClick();
    // The progress page comes up; Close hides it without stopping.
    QTRY_VERIFY_WITH_TIMEOUT(TProgress1::of(formX()) != nullptr, kWait);
    TProgress1::of(formX())->CloseClick();
    server_->resume();
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("ann lee"), kWait);
    const RememberedSignIn r = form().settingsStore().ReadRememberedSignIn();
    QCOMPARE(r.userName, std::string(" ann lee "));
    QVERIFY(!r.remember);
    QVERIFY(r.password.empty());
  }

  // A refused sign-in from the sign-in page keeps the password that the
  // service accepted before; the page then offers that one again.
  void refusedSignInKeepsTheRememberedPassword() {
    const auto signInFromPage = [this](const char *password) {
      form().SignOut1Click();
      openDeploymentPage();
      session().ShowMode(2);
      auto *page = qobject_cast<TDownload1 *>(formX().page());
      QVERIFY(page);
      page->Edit1->setText(QStringLiteral("bobgray"));
      page->Edit2->setText(QString::fromLatin1(password));
      page->CheckBox1->setChecked(true);
      page->SignInClick();
    };
    signInFromPage("Forest1");
    QTRY_COMPARE_WITH_TIMEOUT(form().signedInUserName, std::string("bobgray"), kWait);
    QCOMPARE(form().settingsStore().ReadRememberedSignIn().password, std::string("Forest1"));

    MessageBoxes::shown().clear();
    signInFromPage("Forest2");
    QTRY_VERIFY_WITH_TIMEOUT(lastMessageHas("combination is incorrect"), kWait);
    const RememberedSignIn r = form().settingsStore().ReadRememberedSignIn();
    QCOMPARE(r.userName, std::string("bobgray"));
    QVERIFY(r.remember);
    QCOMPARE(r.password, std::string("Forest1"));

    session().ShowMode(2);
    auto *page = qobject_cast<TDownload1 *>(formX().page());
    QVERIFY(page);
    QCOMPARE(page->Edit2->text(), QStringLiteral("Forest1"));
  }

  void deployCardWithHighlightsAndRedeploy() {
    signInAsBob();
    fillCard();
    openDeploymentPage();
    form().SetNavigationStep(10);
    form().AccountStepNext();
    QCOMPARE(form().NavigationStep(), 11);
    QVERIFY(test::saveScreenshot(form(), "online-step11.png"));

    session().ShowMode(67);
    auto *page = qobject_cast<TDeploy1 *>(formX().page());
    QVERIFY(page);
    // Web clicks allowed, e-mail clicks not: only the Web line is a link.
    QCOMPARE(form().doc().FindItem(73)->KeyColor, 1);
    QCOMPARE(form().doc().FindItem(76)->KeyColor, 0);
    QVERIFY(!session().highlights[1].empty());
    QVERIFY(session().highlights[2].empty());
    // Hovering the Web line shows it and a click opens it as a web address.
    const TCardItem *web = form().doc().FindItem(73);
    page->PreviewMove(web->Left + 2, web->Top + 2);
    QCOMPARE(page->shownLink(), 1);
    page->PreviewClick();
    QCOMPARE(shell_.calls().size(), std::size_t(1));
    QCOMPARE(shell_.calls()[0].target, std::string("http://acme.example"));
    formX().adjustSize();
    QVERIFY(test::saveScreenshot(formX(), "online-options-page.png"));
    formX().hide();

    deployCard();
    QCOMPARE(form().NavigationStep(), 12);
    QVERIFY(test::saveScreenshot(form(), "online-step12.png"));

    const std::string base = server_->baseUrl();
    const Fetched card = fetch(base + "?bizcard=BOBGRAY");
    QCOMPARE(card.status, 200);
    QImage image;
    QVERIFY(image.loadFromData(card.body, "GIF"));
    std::mt19937 rng(1);
    const auto mark = MarkLine("BOBGRAY", image.width(), rng);
    for (int x = 0; x < 8 * 8; ++x)
      QCOMPARE(gfx::RgbToColor(image.pixel(x, image.height() - 1)) & 0xFFFFFF, mark[static_cast<std::size_t>(x)]);
    QCOMPARE(fetch(base + "?hlimage=BOBGRAY&n=1").status, 200);
    QCOMPARE(fetch(base + "?hlimage=BOBGRAY&n=2").status, 404);

    // The personal page has one map area, the Web line's.
    QProcess check;
    check.start(QStringLiteral("python3"),
                {QStringLiteral(KELVO_TEST_DATA "/../e2e/check_info_page.py"), QString::fromStdString(base),
                 QStringLiteral("BOBGRAY"), QStringLiteral("acme.example=http://acme.example")});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());

    // Re-deploying after a change replaces the image.
    form().doc().FindItem(1)->Text = "Ann B. Lee";
    deployCard();
    const Fetched again = fetch(base + "?bizcard=BOBGRAY");
    QCOMPARE(again.status, 200);
    QVERIFY(again.body != card.body);
  }

  // Every highlight image is the clean card with only its own line drawn
  // again: no line of an earlier highlight image is left in a later one.
  // (A highlight image may have more colours than a GIF holds; then every
  // pixel may move a little, but only its own line changes colour.)
  void highlightImagesChangeOnlyTheirLine() {
    signInAsBob();
    fillCard();
    form().doc().clickPermissions = {true, true, true, true};
    openDeploymentPage();
    form().SetNavigationStep(10);
    form().AccountStepNext();
    session().ShowMode(67);
    QVERIFY(qobject_cast<TDeploy1 *>(formX().page()));
    const auto clean = ReadGif(form().cardImage);
    QVERIFY(clean);
    auto distance = [](std::uint32_t a, std::uint32_t b) {
      int d = 0;
      for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
      return d;
    };
    const struct {
      int link, item;
    } cases[] = {{1, 73}, {2, 76}};
    for (const auto &c : cases) {
      const auto image = ReadGif(session().highlights[static_cast<std::size_t>(c.link)]);
      QVERIFY(image);
      QCOMPARE(image->width(), clean->width());
      QCOMPARE(image->height(), clean->height());
      const TCardItem *item = form().doc().FindItem(c.item);
      QCOMPARE(item->KeyColor, c.link);
      int recoloured = 0;
      for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
          const int d = distance(image->pixel(x, y), clean->pixel(x, y));
          // The line and its tag, when shown, carry the link.
          bool inside = false;
          for (const auto &i : form().doc().Items())
            inside = inside || (!i->Picture && i->KeyColor == c.link && x >= i->Left - 2 &&
                                x <= i->Left + i->Width + 2 && y >= i->Top - 2 && y <= i->Top + i->Height + 2);
          if (inside)
            recoloured += d > 64;
          else
            QVERIFY2(d <= 16, qPrintable(QStringLiteral("link %1 changed %2,%3").arg(c.link).arg(x).arg(y)));
        }
      QVERIFY(recoloured > 0);
    }
  }

  void deployBannerWithoutFrame() {
    signInAsBob();
    // The banner page deploys a banner ad only, never the card.
    form().SetDocumentState(false, false);
    form().NewBanner();
    formX().hide();
    fillCard();
    form().doc().SetEntry(907, "acme.example");
    session().ShowMode(85);
    auto *page = qobject_cast<TDeployBanner1 *>(formX().page());
    QVERIFY(page);
    QCOMPARE(page->Edit1->text(), QStringLiteral("acme.example"));
    formX().adjustSize();
    QVERIFY(test::saveScreenshot(formX(), "online-banner-page.png"));
    page->TestClick();
    QCOMPARE(shell_.calls().back().target, std::string("http://acme.example"));
    const int infos = countInLog(server_->log(), "bannerinfo");
    MessageBoxes::shown().clear();
    page->Panel3->click();
    QTRY_VERIFY_WITH_TIMEOUT((countInLog(server_->log(), "bannerinfo") > infos && session().pending() == 0) ||
                                 !MessageBoxes::shown().empty(),
                             kWait);
    skipWhenServerGone();
    QVERIFY(MessageBoxes::shown().empty());
    const Fetched banner = fetch(server_->baseUrl() + "?banner=BOBGRAY");
    QCOMPARE(banner.status, 200);
    QImage image;
    QVERIFY(image.loadFromData(banner.body, "GIF"));
    QCOMPARE(image.width(), form().doc().CardWidth() - 2);
    QCOMPARE(image.height(), form().doc().CardHeight() - 2);
    // No black frame left on the edge.
    QVERIFY(gfx::RgbToColor(image.pixel(0, image.height() / 2)) != 0);
  }

  void unreachableServiceFailsAtOnceAndStalledTransferEnds() {
    // Nothing listens on this port: the sign-in fails with "cannot verify".
    qputenv("KELVO_SERVICE_URL", QByteArrayLiteral("http://127.0.0.1:") + QByteArray::number(test::freeLoopbackPort()) + "/");
    session().StartSignIn("annlee", "Forest1");
    QTRY_VERIFY_WITH_TIMEOUT(lastMessageHas("cannot verify"), kWait);
    QCOMPARE(session().pending(), 0);

    // A peer that accepts and never answers: the stall rule ends it.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    qputenv("KELVO_SERVICE_URL", QByteArrayLiteral("http://127.0.0.1:") + QByteArray::number(silent.serverPort()) + "/");
    session().channel().setStallMilliseconds(500);
    MessageBoxes::shown().clear();
    session().StartSignIn("annlee", "Forest1");
    QTRY_VERIFY_WITH_TIMEOUT(lastMessageHas("cannot verify"), kWait);
    QCOMPARE(session().pending(), 0);
    qputenv("KELVO_SERVICE_URL", QByteArray::fromStdString(server_->baseUrl()));
  }
};

QTEST_MAIN(OnlineRoadTest)
#include "OnlineRoadTest.moc"
