// Tests of what one client alone must not be able to do to kelvo-server:
// hold requests open by trickling bytes, take every connection, fill memory
// with bodies, lock an owner out, register without end, and read from the
// pages more than a card shows. Each runs a real server on loopback and
// shows another client being served meanwhile. Other clients use other
// loopback addresses (127.0.0.2, ...), as other machines would.

#include "TestImages.h"

#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/service/Scrambler.h"
#include "core/service/ServiceAnswer.h"
#include "core/text/TLang.h"
#include "server/Store.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace kelvo {
namespace {

using namespace std::chrono_literals;
using test::rawHttp;
using test::rawHttpFrom;
using test::ServerProcess;
using test::TempDir;
using Clock = std::chrono::steady_clock;

// Generous bounds for what the server is told to do in a second or two.
constexpr auto kBound = 10s;

std::string h(const std::string &password, const std::string &user = "ANNLEE") {
  return ScrambleHex(password, user);
}
std::string signIn(const char *word, const std::string &user, const std::string &password) {
  return std::string("/?") + word + "=" + user + "&id=" + h(password, user) + "&fc=1";
}
std::string upload(const std::string &word, const std::string &password = "secret1") {
  return "/?" + word + "=ANNLEE&id=" + h(password);
}
std::string bytesOf(const std::vector<std::uint8_t> &v) { return std::string(v.begin(), v.end()); }

// One connection from a loopback address, driven byte by byte.
class Client {
public:
  explicit Client(int port, const char *from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
      return;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&source), sizeof source) == 0 &&
                 ::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  }
  ~Client() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Client(const Client &) = delete;
  Client &operator=(const Client &) = delete;
  bool connected() const { return connected_; }

  bool send(const std::string &bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Reads what arrives before the deadline: the count, 0 when the server
  // closed, -1 when nothing came in time.
  ssize_t readSome(std::string &got, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0)
      return -1;
    char buf[65536];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n < 0)
      return errno == ECONNRESET ? 0 : -1;
    got.append(buf, static_cast<std::size_t>(n));
    return n;
  }
  // Reads until the server closes (true) or the bound passes (false).
  bool readUntilClosed(std::string &got) {
    const auto deadline = Clock::now() + kBound;
    for (;;) {
      const ssize_t n = readSome(got, deadline);
      if (n == 0)
        return true;
      if (n < 0)
        return false;
    }
  }
  // Reads until `text` has arrived (true) or the server closed or the bound passed.
  bool readUntil(std::string &got, const std::string &text) {
    const auto deadline = Clock::now() + kBound;
    while (got.find(text) == std::string::npos)
      if (readSome(got, deadline) <= 0)
        return false;
    return true;
  }

private:
  int fd_ = -1;
  bool connected_ = false;
};

int statusOf(const std::string &got) { return got.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(got.c_str() + 9) : 0; }

void registerAnn(int port) {
  const auto r = rawHttp(port, "GET", signIn("register", "ANNLEE", "secret1"));
  ASSERT_TRUE(AnswerStartsWithUser(r.body, "ANNLEE")) << r.body;
}

// A request head must arrive whole within the header timeout and a body at
// the minimum rate, however steadily the bytes trickle in; meanwhile the
// server answers others.
TEST(ServerLimits, TricklingRequestsAreClosed) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--header-timeout", "1", "--body-min-rate", "100"});
  ASSERT_TRUE(server.running()) << server.log();
  struct Case {
    const char *name;
    std::string start;   // sent at once
    std::string trickle; // then one byte every 200 ms
  };
  const Case cases[] = {
      {"head", "GET /?info=ANNLEE HTTP/1.1\r\n", "X-Padding: " + std::string(200, 'a')},
      {"body", "GET / HTTP/1.1\r\nContent-Length: 10000\r\n\r\n", std::string(200, 'b')},
  };
  std::vector<std::unique_ptr<Client>> clients;
  for (const auto &c : cases) {
    clients.push_back(std::make_unique<Client>(server.port()));
    ASSERT_TRUE(clients.back()->connected() && clients.back()->send(c.start)) << c.name;
  }
  std::vector<bool> closed(std::size(cases), false);
  std::vector<std::string> got(std::size(cases));
  const auto deadline = Clock::now() + kBound;
  for (std::size_t byte = 0; Clock::now() < deadline; ++byte) {
    bool allClosed = true;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      if (closed[i])
        continue;
      if (byte < cases[i].trickle.size() && !clients[i]->send(cases[i].trickle.substr(byte, 1)))
        closed[i] = true;
      if (clients[i]->readSome(got[i], Clock::now()) == 0)
        closed[i] = true;
      allClosed = allClosed && closed[i];
    }
    if (allClosed)
      break;
    // Another client is answered while the tricklers hold on.
    if (byte % 5 == 0) {
      EXPECT_EQ(rawHttpFrom("127.0.0.2", server.port(), "GET", "/").status, 200);
    }
    std::this_thread::sleep_for(200ms);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(closed[i]) << cases[i].name << ": still open";
    EXPECT_EQ(statusOf(got[i]), 408) << cases[i].name << ": " << got[i];
  }
  EXPECT_EQ(rawHttp(server.port(), "GET", "/").status, 200);
}

// One address holds at most --max-connections-per-client connections (64
// unless told); more from it are closed at once while another address is
// served and the held ones keep working.
TEST(ServerLimits, OneAddressHoldsOnlyItsShareOfConnections) {
  rlimit files{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
  if (files.rlim_cur < 512) {
    files.rlim_cur = std::min<rlim_t>(512, files.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.log();
  // Each held connection is answered before the next is opened, so that the
  // server has counted it. One may be refused while the start-up check's
  // connection is still counted: it is opened again.
  std::vector<std::unique_ptr<Client>> held;
  int refusedOnTheWay = 0;
  while (held.size() < 64 && refusedOnTheWay < 5) {
    auto c = std::make_unique<Client>(server.port());
    std::string got;
    if (c->send("GET / HTTP/1.1\r\nHost: x\r\n\r\n") && c->readUntil(got, "</html>") && statusOf(got) == 200)
      held.push_back(std::move(c));
    else
      ++refusedOnTheWay;
  }
  ASSERT_EQ(held.size(), 64u);
  for (int i = 0; i < 3; ++i) {
    Client extra(server.port());
    std::string got;
    EXPECT_TRUE(extra.readUntilClosed(got)) << "extra connection " << i << " stays open";
    EXPECT_TRUE(got.empty()) << got;
  }
  EXPECT_EQ(rawHttpFrom("127.0.0.2", server.port(), "GET", "/?page=1200").status, 200);
  std::string got;
  ASSERT_TRUE(held[10]->send("GET /?page=1409 HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_TRUE(held[10]->readUntil(got, "</html>"));
  EXPECT_EQ(statusOf(got), 200);
}

// An upload's query is checked before its body is read: wrong credentials
// and bodies larger than the command takes are answered at once, from the
// head alone, and no body is waited for.
TEST(ServerLimits, UploadsAreJudgedByTheirHead) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.log();
  registerAnn(server.port());
  struct Case {
    const char *name;
    std::string head;
    int status;
    std::string body; // what the answer's body starts with
    std::size_t sent = 0; // body bytes sent right after the head, as the program does
  };
  const Case cases[] = {
      {"wrong password", "POST " + upload("gifimage", "wrong12") + " HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n",
       200, "1653"},
      {"unknown user", "POST /?gifimage=NOBODY&id=" + h("secret1", "NOBODY") +
                           " HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n",
       200, "1653"},
      {"card image above its limit", "POST " + upload("gifimage") + " HTTP/1.1\r\nContent-Length: 2097153\r\n\r\n",
       413, ""},
      {"layout above its limit", "POST " + upload("gifinfo") + " HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n",
       413, ""},
      {"template above its limit", "POST " + upload("tpinfo") + " HTTP/1.1\r\nContent-Length: 4194305\r\n\r\n",
       413, ""},
      {"page with a large body", "GET /?page=1200 HTTP/1.1\r\nContent-Length: 100000\r\n\r\n", 413, ""},
      // The answer is not lost to a reset while the client is still sending.
      {"wrong password, body sent at once",
       "POST " + upload("gifimage", "wrong12") + " HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n", 200, "1653",
       1000000},
  };
  for (const auto &c : cases) {
    Client client(server.port());
    ASSERT_TRUE(client.connected() && client.send(c.head)) << c.name;
    EXPECT_TRUE(client.send(std::string(c.sent, 'x'))) << c.name;
    std::string got;
    EXPECT_TRUE(client.readUntilClosed(got)) << c.name << ": waits for the body";
    EXPECT_EQ(statusOf(got), c.status) << c.name << ": " << got;
    const auto bodyAt = got.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos) << c.name;
    EXPECT_EQ(got.compare(bodyAt + 4, c.body.size(), c.body), 0) << c.name << ": " << got;
    EXPECT_EQ(rawHttpFrom("127.0.0.2", server.port(), "GET", "/").status, 200) << c.name;
  }
  // The right credentials still upload.
  EXPECT_EQ(test::postAsProgram(server.port(), upload("gifimage"), test::CardGif(336, 192, "ANNLEE")).body, "ANNLEE");
}

// Upload bodies in flight share one memory budget: beyond it an upload is
// answered 503 before its body, while the one admitted goes through and
// others are served.
TEST(ServerLimits, UploadBodiesShareOneBudget) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--body-memory-mb", "1"});
  ASSERT_TRUE(server.running()) << server.log();
  registerAnn(server.port());
  const std::string card = test::NoisyCardGif(800, 800, "ANNLEE");
  ASSERT_GT(card.size(), 600'000u);
  ASSERT_LT(card.size(), 1'000'000u);
  auto head = [&](std::size_t length) {
    return "POST " + upload("gifimage") + " HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
  };
  Client first(server.port());
  ASSERT_TRUE(first.send(head(card.size())));
  std::string firstGot;
  ASSERT_TRUE(first.readUntil(firstGot, "100 Continue")) << firstGot;

  Client second(server.port(), "127.0.0.2");
  ASSERT_TRUE(second.send(head(card.size())));
  std::string secondGot;
  EXPECT_TRUE(second.readUntilClosed(secondGot));
  EXPECT_EQ(statusOf(secondGot), 503) << secondGot;
  EXPECT_EQ(rawHttpFrom("127.0.0.3", server.port(), "GET", "/").status, 200);

  ASSERT_TRUE(first.send(card));
  ASSERT_TRUE(first.readUntil(firstGot, "ANNLEE")) << firstGot;
  // The budget is free again.
  EXPECT_EQ(test::postAsProgram(server.port(), upload("gifimage"), card).body, "ANNLEE");
}

// Failures from one address lock the account for that address only: the
// owner signs in and uploads from theirs during a stranger's brute force.
TEST(ServerLimits, StrangersCannotLockTheOwnerOut) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.log();
  registerAnn(server.port());
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(rawHttpFrom("127.0.0.2", server.port(), "GET", signIn("opaccnow", "ANNLEE", "guess" + std::to_string(i)))
                  .body,
              "1653");
  // The stranger's address is locked: even the right password is refused there.
  EXPECT_EQ(rawHttpFrom("127.0.0.2", server.port(), "GET", signIn("opaccnow", "ANNLEE", "secret1")).body, "1653");
  // The owner is not.
  EXPECT_TRUE(AnswerStartsWithUser(rawHttp(server.port(), "GET", signIn("opaccnow", "ANNLEE", "secret1")).body, "ANNLEE"));
  EXPECT_EQ(test::postAsProgram(server.port(), upload("gifimage"), test::CardGif(336, 192, "ANNLEE")).body, "ANNLEE");
}

// A name without an account is throttled like one with a wrong password, so
// the answers and the lock do not tell who has an account.
TEST(ServerLimits, UnknownNamesAnswerLikeWrongPasswords) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.log();
  registerAnn(server.port());
  for (const char *user : {"ANNLEE", "NOBODY"}) {
    std::vector<std::string> answers;
    for (int i = 0; i < 5; ++i)
      answers.push_back(rawHttpFrom("127.0.0.2", server.port(), "GET", signIn("opaccnow", user, "guess" + std::to_string(i))).body);
    EXPECT_EQ(answers, std::vector<std::string>(5, "1653")) << user;
  }
  // Both names were locked after the same number of failures.
  auto locks = [log = server.log()](const std::string &user) {
    int n = 0;
    std::size_t from = 0;
    for (auto end = log.find('\n'); end != std::string::npos; from = end + 1, end = log.find('\n', from)) {
      const std::string line = log.substr(from, end - from);
      n += line.find("opaccnow " + user + " ") != std::string::npos && line.find("locked after failures") != std::string::npos;
    }
    return n;
  };
  EXPECT_EQ(locks("ANNLEE"), 2);
  EXPECT_EQ(locks("NOBODY"), 2);
}

// Registrations are throttled per address; another address still registers.
TEST(ServerLimits, RegistrationsAreThrottledPerAddress) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--registrations-per-hour", "5"});
  ASSERT_TRUE(server.running()) << server.log();
  for (int i = 0; i < 5; ++i) {
    const std::string user = "USER" + std::to_string(i);
    EXPECT_TRUE(AnswerStartsWithUser(rawHttp(server.port(), "GET", signIn("register", user, "secret1")).body, user)) << user;
  }
  const auto refused = rawHttp(server.port(), "GET", signIn("register", "USER5", "secret1"));
  EXPECT_EQ(refused.body.rfind("-REFUSED", 0), 0u) << refused.body;
  EXPECT_TRUE(AnswerStartsWithUser(rawHttpFrom("127.0.0.2", server.port(), "GET", signIn("register", "OTHER1", "secret1")).body,
                                   "OTHER1"));
  // The refused name was not taken.
  EXPECT_TRUE(AnswerStartsWithUser(rawHttpFrom("127.0.0.2", server.port(), "GET", signIn("register", "USER5", "secret1")).body,
                                   "USER5"));
}

// Behind a trusted proxy every request comes from the proxy's address: the
// address it forwards is the one throttled. A proxy not trusted cannot
// name another address, and neither can a client before the proxy's entry.
TEST(ServerLimits, ClientsBehindATrustedProxyAreThrottledApart) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--registrations-per-hour", "1", "--trusted-proxy", "127.0.0.1"});
  ASSERT_TRUE(server.running()) << server.log();
  auto reg = [&](const std::string &from, const std::string &forwarded, const std::string &user) {
    return rawHttpFrom(from, server.port(), "GET", signIn("register", user, "secret1"), {},
                       {"X-Forwarded-For: " + forwarded})
        .body;
  };
  const struct {
    const char *from;
    const char *forwarded;
    const char *user;
    bool registered;
  } steps[] = {
      {"127.0.0.1", "10.0.0.1", "FIRST1", true},
      {"127.0.0.1", "10.0.0.1", "FIRST2", false},          // the same client again
      {"127.0.0.1", "10.0.0.2", "SECOND1", true},          // another client
      {"127.0.0.1", "10.0.0.3, 10.0.0.1", "FIRST3", false}, // claims another address first
      {"127.0.0.1", "not an address", "PROXY1", true},     // the proxy's own address
      {"127.0.0.2", "10.0.0.9", "UNTRUSTED1", true},       // not a trusted proxy: its own address
      {"127.0.0.2", "10.0.0.8", "UNTRUSTED2", false},
  };
  for (const auto &step : steps) {
    const std::string body = reg(step.from, step.forwarded, step.user);
    EXPECT_EQ(AnswerStartsWithUser(body, step.user), step.registered) << step.user << ": " << body;
  }
}

// A card with personal entries and item texts sent as a template.
std::string fullCardDesign() {
  FixedTextMetrics metrics;
  TUserInfo doc(test::builtInLang(), metrics);
  doc.SetEntry(2, "Ann");
  doc.SetEntry(4, "Lee");
  doc.SetEntry(73, "ann@example.com");
  doc.SetItemText(1, "Ann Lee");
  doc.SetItemText(73, "ann@example.com");
  doc.SetItemText(902, "1603");
  return bytesOf(BuildDesignBytes(doc, false));
}

void expectNoPersonalData(const std::string &file) {
  const DesignContent c = ParseDesignContent(
      {reinterpret_cast<const std::uint8_t *>(file.data()), file.size()}, false);
  ASSERT_TRUE(c.ok) << c.error;
  for (const auto &e : c.entries)
    EXPECT_TRUE(TUserInfo::TemplateKeeps(e.Number)) << "entry " << e.Number << " = " << e.Text;
  for (const auto &item : c.items)
    if (item.Number >= 1 && item.Number <= kTemplateEmptyTextLast) {
      EXPECT_EQ(item.Text, "") << "item " << item.Number;
    }
  EXPECT_EQ(file.find("ann@example.com"), std::string::npos);
  EXPECT_EQ(file.find("Ann"), std::string::npos);
}

// The service keeps only what a template may hold, whatever it is sent, and
// filters templates stored before it did when it shows them.
TEST(ServerLimits, TemplatesArePublishedWithoutPersonalData) {
  TempDir dir;
  {
    // A template stored whole, as an older service kept it.
    std::string error;
    const auto store = server::OpenStore(test::TestDatabaseUrl(dir.path() / "data"), error);
    ASSERT_TRUE(store) << error;
    const std::string full = fullCardDesign();
    ASSERT_EQ(store->addAccount({"OLDUSER", "no password", 1}), server::Store::AddResult::Added);
    ASSERT_TRUE(store->putBlob("OLDUSER", server::BlobKind::TemplateDesign, 0, full, "\"x\"", std::nullopt));
  }
  ServerProcess server(dir.path() / "data");
  ASSERT_TRUE(server.running()) << server.log();
  const auto old = rawHttp(server.port(), "GET", "/?template=OLDUSER");
  ASSERT_EQ(old.status, 200);
  expectNoPersonalData(old.body);

  registerAnn(server.port());
  ASSERT_EQ(test::postAsProgram(server.port(), upload("tpinfo"), fullCardDesign()).body, "ANNLEE");
  const auto file = rawHttpFrom("127.0.0.2", server.port(), "GET", "/?template=ANNLEE");
  ASSERT_EQ(file.status, 200);
  expectNoPersonalData(file.body);
  // The layout of the card is kept.
  const DesignContent c = ParseDesignContent(
      {reinterpret_cast<const std::uint8_t *>(file.body.data()), file.body.size()}, false);
  bool sizeMode = false;
  for (const auto &item : c.items)
    sizeMode = sizeMode || (item.Number == 902 && item.Text == "1603");
  EXPECT_TRUE(sizeMode);
}

// The vCard and the personal page show only the lines the card shows.
TEST(ServerLimits, PagesShowOnlyWhatTheCardShows) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.log();
  registerAnn(server.port());
  FixedTextMetrics metrics;
  TUserInfo doc(test::builtInLang(), metrics);
  doc.SetEntry(2, "Ann");
  doc.SetEntry(4, "Lee");
  doc.SetItemText(1, "Ann Lee");
  auto place = [&](int number, const std::string &text, int top, int link, bool hidden) {
    doc.SetEntry(number, text);
    auto *item = doc.SetItemText(number, text);
    item->Left = 10, item->Top = top, item->Width = 120, item->Height = 12, item->KeyColor = link;
    item->Hidden = hidden;
  };
  place(73, "ann@example.com", 60, 1, false);
  place(76, "www.hidden-site.example", 80, 2, true);
  place(39, "555-0100", 90, 0, true);
  doc.SetEntry(45, "555-0199"); // on no line of the card at all
  place(18, "Boston", 100, 1001, false);
  doc.SetEntry(20, "MA");
  const std::string layout = bytesOf(BuildLayoutBlock(doc));
  ASSERT_EQ(test::postAsProgram(server.port(), upload("gifimage"), test::CardGif(336, 192, "ANNLEE")).body, "ANNLEE");
  ASSERT_EQ(test::postAsProgram(server.port(), upload("gifinfo"), layout).body, "ANNLEE");

  const auto vcard = rawHttpFrom("127.0.0.2", server.port(), "GET", "/?vcard=ANNLEE");
  ASSERT_EQ(vcard.status, 200);
  EXPECT_NE(vcard.body.find("EMAIL;TYPE=INTERNET,WORK:ann@example.com"), std::string::npos) << vcard.body;
  EXPECT_NE(vcard.body.find("Boston;MA"), std::string::npos) << vcard.body;
  EXPECT_NE(vcard.body.find("N:Lee;Ann;"), std::string::npos) << vcard.body;
  for (const char *hidden : {"hidden-site", "555-0100", "555-0199"})
    EXPECT_EQ(vcard.body.find(hidden), std::string::npos) << hidden << " in\n" << vcard.body;
  const auto info = rawHttp(server.port(), "GET", "/?info=ANNLEE");
  ASSERT_EQ(info.status, 200);
  EXPECT_NE(info.body.find("mailto:ann@example.com"), std::string::npos);
  for (const char *hidden : {"hidden-site", "555-0100", "555-0199"})
    EXPECT_EQ(info.body.find(hidden), std::string::npos) << hidden;
}

} // namespace
} // namespace kelvo
