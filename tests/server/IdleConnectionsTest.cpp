// Tests of how the running kelvo-server treats connections that go quiet:
// idle between requests, stalled inside one, or reading their answer slowly,
// and how it copes when it runs out of connections or file descriptors.

#include "TestImages.h"

#include "core/service/Scrambler.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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
using test::ServerProcess;
using test::TempDir;
using Clock = std::chrono::steady_clock;

// Generous: the server is told to close quiet connections after a second or
// two, and a loaded machine may be slow to let it.
constexpr auto kCloseBound = 10s;

// One client connection to the server, driven byte by byte.
class Client {
public:
  // `receiveBuffer` and `segment` (when not 0) make the client a slow
  // taker: small buffers on its side and small segments from the server.
  explicit Client(int port, int receiveBuffer = 0, int segment = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
      return;
    if (receiveBuffer > 0)
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (segment > 0)
      ::setsockopt(fd_, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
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

  // Reads at most `most` bytes that arrive before `deadline`: the count, 0
  // when the server closed the connection, -1 when nothing came in time.
  ssize_t readSome(std::string &got, Clock::time_point deadline, std::size_t most = 65536) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0)
      return -1;
    std::string buf(most, '\0');
    const ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
    if (n < 0)
      return errno == ECONNRESET ? 0 : -1;
    got.append(buf.data(), static_cast<std::size_t>(n));
    return n;
  }

  // Reads until the server closes the connection (true) or kCloseBound
  // passes (false).
  bool readUntilClosed(std::string &got) {
    const auto deadline = Clock::now() + kCloseBound;
    for (;;) {
      const ssize_t n = readSome(got, deadline);
      if (n == 0)
        return true;
      if (n < 0)
        return false;
    }
  }

  // One answer on a kept-alive connection: its head and Content-Length body.
  std::string readAnswer() {
    std::string got;
    const auto deadline = Clock::now() + kCloseBound;
    std::size_t headEnd;
    while ((headEnd = got.find("\r\n\r\n")) == std::string::npos)
      if (readSome(got, deadline) <= 0)
        return got;
    const auto at = got.find("Content-Length: ");
    const std::size_t length = at < headEnd ? std::stoul(got.substr(at + 16)) : 0;
    while (got.size() < headEnd + 4 + length)
      if (readSome(got, deadline) <= 0)
        break;
    return got;
  }

  // True while the server keeps the connection open and has sent nothing.
  bool openAndQuiet() {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
  }

private:
  int fd_ = -1;
  bool connected_ = false;
};

// The status of every answer in what a connection received, in order.
std::vector<int> statusesIn(const std::string &got) {
  std::vector<int> statuses;
  for (auto at = got.find("HTTP/1.1 "); at != std::string::npos; at = got.find("HTTP/1.1 ", at + 1))
    statuses.push_back(std::atoi(got.c_str() + at + 9));
  return statuses;
}

std::string uploadTarget(const std::string &word) {
  return "/?" + word + "=ANNLEE&id=" + ScrambleHex("secret1", "ANNLEE");
}

// The server sends nothing and simply closes a connection that sent nothing
// for the timeout, or only line ends after an answer; a request that stopped
// arriving part-way is answered 408 first.
TEST(IdleConnections, QuietConnectionsAreClosed) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--idle-timeout", "1"});
  ASSERT_TRUE(server.running()) << server.log();
  // The uploads' credentials are good, so their bodies are waited for.
  ASSERT_TRUE(test::rawHttp(server.port(), "GET", "/?register=ANNLEE&id=" + ScrambleHex("secret1", "ANNLEE") + "&fc=1")
                  .body.starts_with("ANNLEE"));
  const std::string get = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string post = "POST " + uploadTarget("gifimage") + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n";
  struct Case {
    const char *name;
    std::string sent;
    std::vector<int> statuses; // the answers received before the close
  };
  const Case cases[] = {
      {"nothing sent", "", {}},
      {"request line only", "GET /?info=ANNLEE HTTP/1.1\r\n", {408}},
      {"head cut inside a header line", "GET / HTTP/1.1\r\nHost: x\r\nIf-None-Ma", {408}},
      {"head without its body", post + "\r\n" + std::string(40, 'x'), {408}},
      {"body awaited after 100 Continue", post + "Expect: 100-continue\r\n\r\n", {100, 408}},
      {"idle after a kept-alive answer", get, {200}},
      {"line end after a kept-alive answer", get + "\r\n", {200}},
      {"second request cut after an answer", get + "GET / HTTP/1.1\r\nHo", {200, 408}},
  };
  // All at once: each waits for the same timeout.
  std::vector<std::unique_ptr<Client>> clients;
  for (const auto &c : cases) {
    clients.push_back(std::make_unique<Client>(server.port()));
    ASSERT_TRUE(clients.back()->connected()) << c.name;
    ASSERT_TRUE(clients.back()->send(c.sent)) << c.name;
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string got;
    EXPECT_TRUE(clients[i]->readUntilClosed(got)) << cases[i].name << ": still open";
    EXPECT_EQ(statusesIn(got), cases[i].statuses) << cases[i].name << ":\n" << got;
  }
  EXPECT_NE(server.log().find("408 request timed out"), std::string::npos) << server.log();
  // The server itself carries on.
  EXPECT_EQ(test::rawHttp(server.port(), "GET", "/").status, 200);
}

// Each request starts the timeout again: a connection used every half
// second serves on long past the two-second timeout.
TEST(IdleConnections, KeptAliveConnectionServesWhileInUse) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--idle-timeout", "2"});
  ASSERT_TRUE(server.running()) << server.log();
  Client client(server.port());
  ASSERT_TRUE(client.connected());
  for (int i = 0; i < 8; ++i) {
    if (i > 0)
      std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(client.send("GET /?page=1200 HTTP/1.1\r\nHost: x\r\n\r\n")) << "request " << i;
    const std::string answer = client.readAnswer();
    ASSERT_EQ(statusesIn(answer), std::vector<int>{200}) << "request " << i << ":\n" << answer;
  }
  std::string rest;
  EXPECT_TRUE(client.readUntilClosed(rest));
  EXPECT_TRUE(rest.empty()) << rest;
}

// Stalled and idle connections take nothing from the others: with the
// default timeout they stay open while requests are answered beside them.
TEST(IdleConnections, StalledConnectionsDoNotHoldUpOthers) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.log();
  std::vector<std::unique_ptr<Client>> stalled;
  for (int i = 0; i < 30; ++i) {
    stalled.push_back(std::make_unique<Client>(server.port()));
    ASSERT_TRUE(stalled.back()->connected());
    ASSERT_TRUE(stalled.back()->send(i % 3 == 0 ? "" : i % 3 == 1 ? "GET / HTTP/1.1\r\nHost" : "POST / HTTP/1.1\r\n"));
  }
  for (const char *target : {"/", "/?page=1200", "/?info=NOBODY"})
    EXPECT_NE(test::rawHttp(server.port(), "GET", target).status, 0) << target;
  EXPECT_EQ(test::rawHttp(server.port(), "GET", "/").status, 200);
  for (std::size_t i = 0; i < stalled.size(); ++i)
    EXPECT_TRUE(stalled[i]->openAndQuiet()) << "connection " << i;
}

// A large answer to a client that takes it slowly: the server waits on a
// full socket again and again, yet each bit taken is traffic, so a reader
// that keeps reading gets all of it; one that stops reading is closed. The
// same whether the card is sent from memory or from the disk cache's file.
TEST(IdleConnections, SlowReaderGetsItsAnswerAndStalledReaderIsClosed) {
  const struct {
    const char *name;
    std::vector<std::string> args;
  } cases[] = {
      {"from memory", {}},
      // Too little memory to keep the card: it is kept on disk only.
      {"from the disk cache", {"--cache-mb", "1", "--disk-cache-mb", "16"}},
  };
  for (const auto &c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"--idle-timeout", "1", "--disk-cache-dir", dir.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ServerProcess server(dir.path() / "data", args);
    ASSERT_TRUE(server.running()) << server.log();
    ASSERT_TRUE(test::rawHttp(server.port(), "GET", "/?register=ANNLEE&id=" + ScrambleHex("secret1", "ANNLEE") +
                                                        "&fc=1")
                    .body.starts_with("ANNLEE"));
    const std::string card = test::NoisyCardGif(560, 560, "ANNLEE");
    ASSERT_GT(card.size(), 100'000u);
    ASSERT_EQ(test::postAsProgram(server.port(), uploadTarget("gifimage"), card).body, "ANNLEE");
    const std::string request = "GET /?bizcard=ANNLEE HTTP/1.1\r\nHost: x\r\n\r\n";
    // Asked for twice, the card is kept.
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(test::rawHttp(server.port(), "GET", "/?bizcard=ANNLEE").body, card) << c.name;

    Client slow(server.port(), 4096, 1024);
    ASSERT_TRUE(slow.connected()) << c.name;
    ASSERT_TRUE(slow.send(request)) << c.name;
    std::string got;
    const auto start = Clock::now();
    for (;;) {
      const auto headEnd = got.find("\r\n\r\n");
      if (headEnd != std::string::npos && got.size() >= headEnd + 4 + card.size())
        break;
      if (slow.readSome(got, Clock::now() + kCloseBound, 4096) <= 0)
        break;
      std::this_thread::sleep_for(40ms);
    }
    const auto headEnd = got.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos) << c.name << ": " << got.substr(0, 200);
    EXPECT_EQ(statusesIn(got.substr(0, headEnd)), std::vector<int>{200}) << c.name;
    EXPECT_TRUE(got.substr(headEnd + 4) == card)
        << c.name << ": " << got.size() - headEnd - 4 << " of " << card.size() << " bytes after "
        << std::chrono::duration<double>(Clock::now() - start).count() << " s";

    Client stopped(server.port(), 4096, 1024);
    ASSERT_TRUE(stopped.connected()) << c.name;
    ASSERT_TRUE(stopped.send(request)) << c.name;
    std::this_thread::sleep_for(3s);
    std::string part;
    EXPECT_TRUE(stopped.readUntilClosed(part)) << c.name;
    EXPECT_LT(part.size(), card.size()) << c.name;
  }
}

// Connections beyond --max-connections are closed at once; the ones held
// keep working, and a place that comes free is taken again.
TEST(IdleConnections, ConnectionsBeyondTheLimitAreClosed) {
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--max-connections", "3"});
  ASSERT_TRUE(server.running()) << server.log();
  // Each held connection is answered before the next is opened. One may
  // still be refused while the server has yet to see the start-up check's
  // connection end: it is opened again then.
  std::vector<std::unique_ptr<Client>> held;
  while (held.size() < 3) {
    const auto deadline = Clock::now() + kCloseBound;
    std::vector<int> statuses;
    while (statuses.empty() && Clock::now() < deadline) {
      held.push_back(std::make_unique<Client>(server.port()));
      if (held.back()->send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"))
        statuses = statusesIn(held.back()->readAnswer());
      if (statuses.empty())
        held.pop_back();
    }
    ASSERT_EQ(statuses, std::vector<int>{200}) << "connection " << held.size();
  }
  Client extra(server.port());
  std::string got;
  EXPECT_TRUE(extra.readUntilClosed(got));
  EXPECT_TRUE(got.empty()) << got;
  ASSERT_TRUE(held[1]->send("GET /?page=1200 HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(statusesIn(held[1]->readAnswer()), std::vector<int>{200});

  held.pop_back();
  int status = 0;
  for (const auto deadline = Clock::now() + kCloseBound; status != 200 && Clock::now() < deadline;) {
    status = test::rawHttp(server.port(), "GET", "/").status;
    if (status != 200)
      std::this_thread::sleep_for(40ms);
  }
  EXPECT_EQ(status, 200);
}

// Out of file descriptors, the server stops taking connections until the
// idle timeout frees some, and then serves the clients that waited.
TEST(IdleConnections, ServesAgainAfterRunningOutOfDescriptors) {
  // The server inherits a small open-file limit; the test's own is given
  // back as soon as it runs.
  rlimit own{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
  rlimit small = own;
  small.rlim_cur = 40;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
  TempDir dir;
  ServerProcess server(dir.path() / "data", {"--idle-timeout", "1", "--max-connections", "1000"});
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
  ASSERT_TRUE(server.running()) << server.log();

  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < 60; ++i) {
    idle.push_back(std::make_unique<Client>(server.port()));
    ASSERT_TRUE(idle.back()->connected());
  }
  Client waiting(server.port());
  ASSERT_TRUE(waiting.connected());
  ASSERT_TRUE(waiting.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  std::string got;
  EXPECT_TRUE(waiting.readUntilClosed(got));
  EXPECT_EQ(statusesIn(got), std::vector<int>{200}) << got;
  EXPECT_NE(server.log().find("accepting paused: "), std::string::npos) << server.log();
  EXPECT_EQ(test::rawHttp(server.port(), "GET", "/").status, 200);
}

} // namespace
} // namespace kelvo
