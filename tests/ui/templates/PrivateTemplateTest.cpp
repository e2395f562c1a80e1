// Template > Deploy Private Template and Show Private Template against the
// real kelvo-server on loopback: the size mode stored before the upload,
// the two uploads with the progress page, the template on the owner's page
// and not in the gallery; and an answer that does not start with the user,
// which shows the error and sends nothing more.

#include "core/document/DesignFile.h"
#include "core/platform/RecordingShell.h"
#include "core/service/ServiceRequest.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"
#include "support/ui/HttpFetch.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/MessageBoxes.h"
#include "ui/online/OnlineSession.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Starts one real test::ServerProcess for all slots and registers one account on it in
// initTestCase. Before each slot, init points KELVO_SERVICE_URL at that server and builds a fresh
// harness whose shell calls go to a RecordingShell. Each deploy slot signs in with
// signedInWithACard, triggers one size-mode menu item, then watches the server log, the progress
// page in TFormX and the message boxes. Where an answer must be controlled, AnsweringService
// replaces the service: it replies to every complete request with one fixed body and keeps the
// request lines. kWait bounds each asynchronous wait.
constexpr int kWait = 20000;

// A service that answers every request with the same body and keeps the
// request lines it was sent.
class AnsweringService : public QObject {
public:
  // Listens on a loopback port the system picks. Every accepted socket then calls read on each
  // readyRead.
  explicit AnsweringService(QByteArray body) : body_(std::move(body)) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      // Drains all pending connections on each signal, since several may queue before it is
      // handled.
      while (QTcpSocket *s = server_.nextPendingConnection())
        connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
    });
  }
  QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + "/"; }
  const QList<QByteArray> &requests() const { return requests_; }

private:
  // Buffers each socket's data until the header end and the whole body have arrived, then records
  // the request line and replies once. For example, a header ending at offset 120 with
  // Content-Length 30 needs 120 + 4 + 30 = 154 bytes before a reply.
  void read(QTcpSocket *s) {
    QByteArray &buffer = buffers_[s];
    buffer += s->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
      return;
    qsizetype length = 0;
    // Header names are matched case-insensitively, and mid(15) skips the 15 characters of
    // "content-length:".
    for (const QByteArray &line : buffer.left(end).split('\n'))
      if (line.toLower().startsWith("content-length:"))
        length = line.mid(15).trimmed().toLongLong();
    if (buffer.size() < end + 4 + length)
      return;
    requests_ << buffer.left(buffer.indexOf("\r\n"));
    // Connection: close and disconnectFromHost end each exchange, so each socket carries one
    // request.
    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
    s->disconnectFromHost();
  }

  QTcpServer server_;
  QByteArray body_;
  QList<QByteArray> requests_;
  std::map<QTcpSocket *, QByteArray> buffers_;
};

} // namespace

class PrivateTemplateTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::ServerProcess> server_;
  // Held in an optional so init can build a new harness per slot and cleanup can destroy it before
  // the next one.
  std::optional<test::MainWindowHarness> ui_;
  RecordingShell shell_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  // Signs in by setting the credentials and menu state directly, with no login request. The card
  // gets a company line and a name so the stored template can later be shown to hold neither.
  void signedInWithACard() {
    form().signedInUserName = "bobgray";
    form().signedInPassword = "Forest1";
    form().SetSignedInMenus(true);
    TUserInfo &doc = form().doc();
    doc.SetEntry(7, "Gray Carpentry");
    QVERIFY(doc.SetItemText(7, "Gray Carpentry"));
    QVERIFY(doc.SetItemText(1, "Bob Gray"));
    form().SetDocumentState(false, false);
  }

private slots:
  void initTestCase() {
    server_ = std::make_unique<test::ServerProcess>();
    // start() may fail when a server is already running; either way, one must be available.
    QVERIFY(server_->start() || server_->running());
    RegisterPages();
    const test::Fetched made =
        test::fetch(CommandUrl(server_->baseUrl(), ServiceCommand::Register, "bobgray", "Forest1", 0, 1));
    QVERIFY(made.body.startsWith("BOBGRAY"));
  }

  void init() {
    qputenv("KELVO_SERVICE_URL", QByteArray::fromStdString(server_->baseUrl()));
    shell_.clear();
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    OnlineSession::of(formX()).setShell(&shell_);
  }

  void cleanup() {
    // When a test has failed, any message texts shown are printed to help explain it.
    if (QTest::currentTestFailed())
      for (const auto &m : MessageBoxes::shown())
        qWarning("message: %s", qPrintable(m.text));
    ui_.reset();
  }

  void fixedSizeTemplateOnTheOwnersPageOnly() {
    signedInWithACard();
    const int infos = test::countInLog(server_->log(), "tpinfo");
    // fizeds1 writes 1603 into item 902 synchronously, so the check below runs before any upload.
    form().menuItem("fizeds1")->trigger();
    // The size mode is in the card before the picture leaves.
    QVERIFY(form().doc().FindItem(902));
    QCOMPARE(form().doc().FindItem(902)->Text, std::string("1603"));
    QCOMPARE(formX().mode(), 45);
    QVERIFY(TProgress1::of(formX()));
    QCOMPARE(formX().windowTitle(), QStringLiteral("Deploying the template..."));
    QVERIFY(test::saveScreenshot(formX(), "private-template-progress.png"));
    // The tpinfo count taken before the trigger makes this wait for a new log entry, not one left
    // by an earlier slot.
    QTRY_VERIFY_WITH_TIMEOUT(test::countInLog(server_->log(), "tpinfo") > infos, kWait);
    // The deploy is done when the progress window has hidden and its page is released.
    QTRY_VERIFY_WITH_TIMEOUT(!formX().isVisible() && formX().page() == nullptr, kWait);
    QVERIFY(MessageBoxes::shown().empty());

    const test::Fetched own = test::fetch(server_->baseUrl() + "?templateinfo=bobgray");
    QVERIFY2(own.body.contains("?tplimage=BOBGRAY"), own.body.constData());
    // The gallery page must not list the private template.
    const test::Fetched gallery = test::fetch(server_->baseUrl() + "?page=1200");
    QCOMPARE(gallery.status, 200);
    QVERIFY(!gallery.body.contains("BOBGRAY"));
    // The stored template keeps its own size and none of Bob's data.
    const test::Fetched file = test::fetch(server_->baseUrl() + "?template=BOBGRAY");
    test::TempDir dir;
    test::writeFile(dir.path() / "bob.kt", file.body.toStdString());
    const auto dump = test::runProgram(test::builtProgram("kelvo-cli"), {"design", "dump", dir.file("bob.kt")});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY(dump.out.find("\"text\": \"1603\"") != std::string::npos);
    QVERIFY(dump.out.find("Gray Carpentry") == std::string::npos);

    // Show Private Template opens the owner's info page through the shell, using the user name in
    // upper case.
    form().menuItem("showTemplate1")->trigger();
    QVERIFY(shell_.calls() == std::vector<RecordingShell::Call>(
                                  {{RecordingShell::Kind::Url, server_->baseUrl() + "?templateinfo=BOBGRAY"}}));
  }

  void answerOfAnotherUserStopsAfterThePicture() {
    AnsweringService other("SOMEBODYELSE");
    // Set after init, so this slot's requests reach the fixed-answer service instead of the real
    // server.
    qputenv("KELVO_SERVICE_URL", other.url());
    signedInWithACard();
    // variables1 writes 1601 into item 902 before the upload starts.
    form().menuItem("variables1")->trigger();
    QCOMPARE(form().doc().FindItem(902)->Text, std::string("1601"));
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxes::shown().empty(), kWait);
    QCOMPARE(MessageBoxes::shown()[0].text, QStringLiteral("Error deploying the template."));
    QVERIFY(!formX().isVisible());
    QTRY_VERIFY(formX().page() == nullptr);
    QTest::qWait(1200); // the design would follow 500 ms after an accepted picture
    // Exactly one request arrives, the picture upload; the design upload never follows.
    QCOMPARE(other.requests().size(), 1);
    QVERIFY(other.requests()[0].startsWith("POST /?tpimage=BOBGRAY&id="));
  }

  void unreachableServiceShowsTheError() {
    // A free port with nothing listening, so the upload cannot connect.
    qputenv("KELVO_SERVICE_URL", "http://127.0.0.1:" + QByteArray::number(test::freeLoopbackPort()) + "/");
    signedInWithACard();
    form().menuItem("userunits1")->trigger();
    QCOMPARE(form().doc().FindItem(902)->Text, std::string("1602"));
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxes::shown().empty(), kWait);
    QCOMPARE(MessageBoxes::shown()[0].text, QStringLiteral("Error deploying the template."));
    QTRY_VERIFY(formX().page() == nullptr);
  }

  void menusFollowTheSignIn() {
    // In the fresh harness from init, both items start disabled.
    for (const char *item : {"DeployTp1", "showTemplate1"})
      QVERIFY2(!form().menuItem(item)->isEnabled(), item);
    signedInWithACard();
    for (const char *item : {"DeployTp1", "showTemplate1"})
      QVERIFY2(form().menuItem(item)->isEnabled(), item);
  }
};

QTEST_MAIN(PrivateTemplateTest)
#include "PrivateTemplateTest.moc"
