#include "server/HttpServer.h"

#include "core/online/ServiceBaseUrl.h"

#include "server/Service.h"
#include "server/Store.h"

#include "server/HttpRequest.h"
#include "server/RequestReader.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvo::server {

namespace {

std::filesystem::path defaultDataDir() {
  if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "kelvo-server";
  if (const char *home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/kelvo-server";
  return "kelvo-server-data";
}

// The time of a log line, formatted once per second and thread.
std::string timestamp() {
  thread_local std::time_t last = -1;
  thread_local std::string text;
  const std::time_t t = std::time(nullptr);
  if (t != last) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    text = buf;
    last = t;
  }
  return text;
}

std::mutex logMutex;

void logLine(const std::string &line) {
  std::lock_guard lock(logMutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Keeps a log value on one line and free of anything odd.
std::string clean(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 80))
    out.push_back(static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ? '?' : c);
  return out;
}

} // namespace

namespace {

// A database URL as it may be logged: a password in it is masked.
std::string WithoutPassword(std::string url) {
  for (auto p = url.find("password="); p != std::string::npos; p = url.find("password=", p + 1)) {
    const auto end = std::min(url.find('&', p), url.size());
    url.replace(p + 9, end - p - 9, "***");
  }
  const auto scheme = url.find("://");
  if (scheme == std::string::npos)
    return url;
  const auto hostStart = scheme + 3;
  const auto at = url.find('@', hostStart);
  const auto slash = url.find('/', hostStart);
  if (at == std::string::npos || (slash != std::string::npos && slash < at))
    return url;
  const auto colon = url.find(':', hostStart);
  if (colon == std::string::npos || colon > at)
    return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}

} // namespace

std::string ServerUsage() {
  return "Usage: kelvo-server [--listen ADDRESS] [--port N] [--data DIR] [--public-url URL]\n"
         "                    [--threads N] [--idle-timeout N] [--header-timeout N]\n"
         "                    [--body-min-rate N] [--max-connections N]\n"
         "                    [--max-connections-per-client N] [--body-memory-mb N]\n"
         "                    [--registrations-per-hour N] [--database URL]\n"
         "                    [--cache-mb N] [--disk-cache-mb N] [--disk-cache-dir DIR]\n"
         "                    [--trusted-proxy ADDRESS]... [--quiet]\n"
         "  --listen ADDRESS   address to listen on (default 127.0.0.1)\n"
         "  --port N           TCP port (default 8642; 0 picks a free one)\n"
         "  --data DIR         data folder holding kelvo.sqlite3 (default\n"
         "                     $XDG_DATA_HOME/kelvo-server or ~/.local/share/kelvo-server)\n"
         "  --database URL     where accounts and files are kept: sqlite:PATH (default\n"
         "                     sqlite:DIR/kelvo.sqlite3 of --data) or postgresql://...\n"
         "                     (several nodes may share one PostgreSQL database)\n"
         "  --cache-mb N       megabytes of images and layouts kept in memory between\n"
         "                     requests (default 64)\n"
         "  --disk-cache-mb N  megabytes of disk for images kept behind the memory cache\n"
         "                     and sent from there without reading the database (default\n"
         "                     4096; 0: none). The files have no name and go when the\n"
         "                     server ends; their index takes a quarter of --cache-mb\n"
         "  --disk-cache-dir DIR\n"
         "                     folder of those files, on a disk rather than tmpfs, which\n"
         "                     would hold them in memory (default /var/tmp; without\n"
         "                     room there the server runs without a disk cache)\n"
         "  --public-url URL   base URL the service is reached at, ending in /\n"
         "                     (default http://ADDRESS:PORT/)\n"
         "  --threads N        workers for sign-in and uploads (default 8)\n"
         "  --idle-timeout N   seconds a connection may send and receive nothing, between\n"
         "                     requests or inside one, before it is closed (default 30)\n"
         "  --max-connections N\n"
         "                     most connections open together; any more are closed on\n"
         "                     arrival (default: what the open-file limit allows, at\n"
         "                     most 20000)\n"
         "  --header-timeout N seconds a request head may take to arrive whole; a body\n"
         "                     gets as long again plus a second for every --body-min-rate\n"
         "                     bytes (default 10)\n"
         "  --body-min-rate N  bytes a second a request body must keep up (default 1024)\n"
         "  --max-connections-per-client N\n"
         "                     connections one client address may hold open; any more\n"
         "                     are closed on arrival (default 64)\n"
         "  --body-memory-mb N megabytes of upload bodies held at once; an upload beyond\n"
         "                     it is answered 503 (default 64)\n"
         "  --registrations-per-hour N\n"
         "                     new accounts one client address may ask for in an hour\n"
         "                     (default 10)\n"
         "  --trusted-proxy ADDRESS\n"
         "                     a proxy (nginx) in front of the service: for requests\n"
         "                     from it the client is the last X-Forwarded-For address,\n"
         "                     and its connections are not limited per address\n"
         "                     (repeat for several)\n"
         "  --quiet            no log line per request\n";
}

bool ParseServerArgs(int argc, char **argv, ServerConfig &config, std::string &message, bool &help) {
  help = false;
  config.dataDir = defaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string &out) {
      if (i + 1 >= argc) {
        message = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](int &out, int low, int high) {
      std::string v;
      if (!value(v))
        return false;
      char *end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < low || n > high) {
        message = arg + " needs a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
      }
      out = static_cast<int>(n);
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    } else if (arg == "--listen") {
      if (!value(config.listen))
        return false;
    } else if (arg == "--port") {
      if (!number(config.port, 0, 65535))
        return false;
    } else if (arg == "--data") {
      if (!value(text))
        return false;
      config.dataDir = text;
    } else if (arg == "--public-url") {
      if (!value(config.publicUrl))
        return false;
      if (config.publicUrl.rfind("http://", 0) != 0 && config.publicUrl.rfind("https://", 0) != 0) {
        message = "--public-url must start with http:// or https://";
        return false;
      }
      if (config.publicUrl.back() != '/')
        config.publicUrl += '/';
    } else if (arg == "--threads") {
      if (!number(config.threads, 1, 64))
        return false;
    } else if (arg == "--idle-timeout") {
      if (!number(config.idleTimeout, 1, 86400))
        return false;
    } else if (arg == "--max-connections") {
      if (!number(config.maxConnections, 1, 1000000))
        return false;
    } else if (arg == "--header-timeout") {
      if (!number(config.headerTimeout, 1, 3600))
        return false;
    } else if (arg == "--body-min-rate") {
      if (!number(config.bodyMinRate, 1, 1000000000))
        return false;
    } else if (arg == "--max-connections-per-client") {
      if (!number(config.maxConnectionsPerClient, 1, 1000000))
        return false;
    } else if (arg == "--body-memory-mb") {
      if (!number(config.bodyMemoryMb, 1, 65536))
        return false;
    } else if (arg == "--registrations-per-hour") {
      if (!number(config.registrationsPerHour, 1, 1000000))
        return false;
    } else if (arg == "--database") {
      if (!value(config.database))
        return false;
    } else if (arg == "--cache-mb") {
      if (!number(config.cacheMb, 1, 65536))
        return false;
    } else if (arg == "--disk-cache-mb") {
      if (!number(config.diskCacheMb, 0, 131072))
        return false;
    } else if (arg == "--disk-cache-dir") {
      if (!value(text))
        return false;
      config.diskCacheDir = text;
    } else if (arg == "--trusted-proxy") {
      if (!value(text))
        return false;
      const std::string address = ForwardedClient(text);
      if (address.empty()) {
        message = "--trusted-proxy needs an IPv4 or IPv6 address";
        return false;
      }
      config.trustedProxies.push_back(address);
    } else if (arg == "--quiet") {
      config.quiet = true;
    } else {
      message = "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// Open connections beyond the limit are closed at once. By default the limit
// is the open-file limit less a reserve for the server's own files (the
// database, the listening socket, the epoll and event descriptors, the log,
// the disk cache's segments), and never more than kMaxConnections (a bound
// on memory).
constexpr std::size_t kMaxConnections = 20000;
constexpr std::size_t kReservedFiles = 64 + DiskCache::kMaxSegments;
// When accept() fails for want of descriptors or memory, a loop stops
// watching the listening socket for this long: the socket stays readable
// while clients wait, so watching it would only wake the loop again at once.
// The waiting clients stay queued until connections close and make room.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// How often a loop looks at the deadlines of requests under way.
constexpr auto kDeadlineSweep = std::chrono::milliseconds(250);
// After an answer to a request refused from its head, what the client still
// sends is read and dropped for this long, up to kMaxDrainBytes, before the
// connection is closed: closing with unread bytes would reset it, and the
// client could lose the answer.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr std::size_t kMaxDrainBytes = 4 * 1024 * 1024;

// Holds back (or lets go) what is written to a socket until full packets
// can be sent.
void SetCork(int fd, bool on) {
  const int value = on ? 1 : 0;
  ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &value, sizeof value);
}

std::size_t connectionLimit(int configured) {
  if (configured > 0)
    return static_cast<std::size_t>(configured);
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
    return kMaxConnections;
  const auto open = static_cast<std::size_t>(files.rlim_cur);
  const std::size_t room = open > 2 * kReservedFiles ? open - kReservedFiles : open / 2;
  return std::clamp<std::size_t>(room, 1, kMaxConnections);
}

const char *reason(int status) {
  switch (status) {
  case 200: return "OK";
  case 302: return "Found";
  case 304: return "Not Modified";
  case 400: return "Bad Request";
  case 404: return "Not Found";
  case 408: return "Request Timeout";
  case 413: return "Payload Too Large";
  case 417: return "Expectation Failed";
  case 431: return "Request Header Fields Too Large";
  case 500: return "Internal Server Error";
  case 501: return "Not Implemented";
  case 503: return "Service Unavailable";
  case 505: return "HTTP Version Not Supported";
  default: return "Status";
  }
}

// A whole answer with a short HTML page that ends the connection.
std::string errorResponse(int status, const std::string &text) {
  const std::string body = "<!DOCTYPE html><html><body><h1>" + std::to_string(status) + " " + reason(status) +
                           "</h1><p>" + text + "</p></body></html>\n";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

struct Loop;

// One client connection. With EPOLLONESHOT exactly one thread owns it at a
// time: its event loop, or a pool thread running a slow request, which hands
// it back to the loop when the answer is ready.
struct Connection {
  int fd = -1;
  Loop *loop = nullptr; // the event loop it belongs to
  std::string remote;
  RequestReader reader{[](const HttpRequestHead &head) {
    const BodyRule rule = Service::BodyRuleOf(head.target);
    return BodyPolicy{rule.maxBody, rule.upload};
  }};
  std::string out;                         // head (and small bodies)
  std::shared_ptr<const std::string> outBody; // a cached file sent after it
  FileBody outFile;                        // or a file on disk sent after it
  std::size_t outPos = 0;                  // over out, then the body after it
  std::size_t bodySize() const { return outBody ? outBody->size() : outFile.fd >= 0 ? outFile.size : 0; }
  bool sending() const { return outPos < out.size() + bodySize(); }
  void dropBody() {
    outBody.reset();
    outFile = {};
  }
  bool closeAfterWrite = false;
  bool peerClosed = false; // the client sent its last bytes
  bool admitted = false;   // the pool admitted the body of an upload
  bool draining = false;   // answered and shut down; the rest of its input is dropped
  std::size_t drained = 0;
  // A request under way: when its first byte came, and when its body started.
  bool timing = false;
  Clock::time_point requestStart;
  std::optional<Clock::time_point> bodyStart;
  std::size_t reservedBody = 0; // bytes of the body memory budget held
  bool withPool = false;   // a pool thread is answering it
  // Its place in one of its loop's lists.
  Connection *prev = nullptr;
  Connection *next = nullptr;
  Clock::time_point lastTraffic; // bytes last received or sent
  // Bytes the kernel still held to send when the idle timeout last looked;
  // -1 after new traffic.
  int lastQueued = -1;
};

// A doubly linked list through the connections themselves: taking one out
// and putting one at the back cost nothing whatever the number.
struct ConnectionList {
  Connection *head = nullptr;
  Connection *tail = nullptr;

  void append(Connection *c) {
    c->prev = tail;
    c->next = nullptr;
    (tail ? tail->next : head) = c;
    tail = c;
  }
  void remove(Connection *c) {
    (c->prev ? c->prev->next : head) = c->next;
    (c->next ? c->next->prev : tail) = c->prev;
    c->prev = c->next = nullptr;
  }
};

// One event loop per core; all wait on the one listening socket
// (EPOLLEXCLUSIVE wakes one of them per new connection). Everything but
// `done` belongs to the loop's thread.
struct Loop {
  int epollFd = -1;
  int wakeFd = -1; // stop, or answers the pool has finished
  bool listening = true;
  bool acceptFailing = false; // logged once until an accept succeeds again
  Clock::time_point acceptAgainAt;
  Clock::time_point now; // when epoll_wait last returned
  // Connections the loop waits on, by the time of their last traffic, oldest
  // first: every one of them is closed when it goes quiet for the idle
  // timeout, so the loop only ever looks at the head.
  ConnectionList waiting;
  // Connections a pool thread is answering; no timeout runs for them.
  ConnectionList withPool;
  std::mutex doneMutex;
  std::vector<Connection *> done; // answered by the pool, to be sent
  // Connections inside a request, whose head or body has a deadline.
  std::unordered_set<Connection *> partial;
  Clock::time_point nextSweep;
};

class EventServer {
public:
  EventServer(Service &service, const ServerConfig &config)
      : service_(service), config_(config), idleTimeout_(std::chrono::seconds(config.idleTimeout)),
        headerTimeout_(std::chrono::seconds(config.headerTimeout)),
        maxConnections_(connectionLimit(config.maxConnections)),
        bodyBudget_(static_cast<std::size_t>(config.bodyMemoryMb) * 1024 * 1024) {}
  ~EventServer();

  // Binds the listening socket; returns the port or -1.
  int bind(const std::string &address, int port, std::string &error);
  // Serves until stop() is called.
  void run();
  void stop();
  std::size_t maxConnections() const { return maxConnections_; }

private:
  int openListener(const addrinfo *ai, std::string &error);
  void loop(Loop &l);
  void poolLoop();
  void acceptAll(Loop &l);
  bool trusted(const std::string &address) const;
  // The client a request comes from: the connection's peer, or for a
  // trusted proxy the address it forwards.
  std::string clientOf(const Connection *c, const HttpRequestHead &head) const;
  void pauseAccepting(Loop &l, int error);
  void resumeAccepting(Loop &l);
  // Milliseconds epoll_wait may sleep before a timeout or a paused accept
  // is due; -1 when nothing is.
  int waitMillis(const Loop &l) const;
  // Closes every connection quiet for the idle timeout.
  void closeQuiet(Loop &l);
  // Closes every connection whose request head or body is overdue.
  void closeOverdue(Loop &l);
  // Starts or ends the deadline of the request under way.
  void track(Connection *c);
  // Takes bytes of the body memory budget; false when they do not fit.
  bool reserveBody(std::size_t bytes);
  void releaseBody(Connection *c);
  // Hands the connection to the pool to run `job`, then back to its loop.
  void toPool(Connection *c, std::function<void()> job);
  void timeOut(Connection *c);
  // Sends the answers the pool has finished.
  void takeFinished(Loop &l);
  // Bytes went in or out: the idle timeout starts again.
  void touch(Connection *c);
  void onReadable(Connection *c);
  // Parses and answers what `in` holds; false when the connection is gone
  // or has been handed to the pool.
  bool serve(Connection *c);
  // Puts the answer into the connection's output; the caller sends it.
  void answer(Connection *c, const HttpRequestHead &head, std::string body,
              std::chrono::steady_clock::time_point start);
  // Puts a response into the connection's output (closing after it when
  // `close` is set) and logs it.
  void respond(Connection *c, const HttpRequestHead &head, Response response,
               std::chrono::steady_clock::time_point start, bool close);
  void errorAnswer(Connection *c, int status, const std::string &text);
  // Writes what it can; then re-arms or closes.
  void flush(Connection *c);
  void arm(Connection *c, std::uint32_t events);
  void close(Connection *c);

  Service &service_;
  const ServerConfig &config_;
  const Clock::duration idleTimeout_;
  const Clock::duration headerTimeout_;
  const std::size_t maxConnections_;
  const std::size_t bodyBudget_;
  std::atomic<std::size_t> bodyBytes_{0};
  // Open connections by client address.
  std::mutex clientsMutex_;
  std::unordered_map<std::string, int> clients_;
  std::vector<std::unique_ptr<Loop>> loops_;
  int listenFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> connectionCount_{0};
  // Slow requests (sign-in, registration, uploads) run here so that an
  // Argon2 check never holds up the image traffic.
  std::mutex jobsMutex_;
  std::condition_variable jobsReady_;
  std::deque<std::function<void()>> jobs_;
};

EventServer::~EventServer() {
  for (auto &l : loops_) {
    for (auto *list : {&l->waiting, &l->withPool})
      while (auto *c = list->head) {
        list->remove(c);
        ::close(c->fd);
        delete c;
      }
    ::close(l->epollFd);
    ::close(l->wakeFd);
  }
  if (listenFd_ >= 0)
    ::close(listenFd_);
}

int EventServer::openListener(const addrinfo *ai, std::string &error) {
  const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 4096) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

int EventServer::bind(const std::string &address, int port, std::string &error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo *found = nullptr;
  if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    error = "cannot resolve " + address;
    return -1;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  int result = -1;
  std::string why;
  for (const addrinfo *ai = found; ai && listenFd_ < 0; ai = ai->ai_next)
    listenFd_ = openListener(ai, why);
  ::freeaddrinfo(found);
  if (listenFd_ < 0) {
    error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + why;
    return -1;
  }
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&bound), &len);
  result = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in *>(&bound)->sin_port);
  for (unsigned i = 0; i < cores; ++i) {
    auto l = std::make_unique<Loop>();
    l->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    l->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLEXCLUSIVE;
    ev.data.ptr = nullptr; // the listening socket
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.ptr = &l->wakeFd;
    if (l->epollFd < 0 || l->wakeFd < 0 || ::epoll_ctl(l->epollFd, EPOLL_CTL_ADD, listenFd_, &ev) != 0 ||
        ::epoll_ctl(l->epollFd, EPOLL_CTL_ADD, l->wakeFd, &wake) != 0) {
      error = std::string("cannot start an event loop: ") + std::strerror(errno);
      if (l->epollFd >= 0)
        ::close(l->epollFd);
      if (l->wakeFd >= 0)
        ::close(l->wakeFd);
      return -1;
    }
    loops_.push_back(std::move(l));
  }
  return result;
}

void EventServer::run() {
  std::vector<std::thread> threads;
  for (auto &l : loops_)
    threads.emplace_back([this, l = l.get()] { loop(*l); });
  const int poolSize = std::max(2, std::min(config_.threads, 64));
  for (int i = 0; i < poolSize; ++i)
    threads.emplace_back([this] { poolLoop(); });
  for (auto &t : threads)
    t.join();
}

void EventServer::stop() {
  stopping_ = true;
  const std::uint64_t one = 1;
  for (auto &l : loops_)
    [[maybe_unused]] auto n = ::write(l->wakeFd, &one, sizeof one);
  jobsReady_.notify_all();
}

void EventServer::loop(Loop &l) {
  epoll_event events[64];
  l.now = Clock::now();
  while (!stopping_) {
    const int n = ::epoll_wait(l.epollFd, events, 64, waitMillis(l));
    l.now = Clock::now();
    // Traffic that arrived is taken before any timeout is judged, so a
    // loop that was held up never closes a connection with bytes waiting.
    for (int i = 0; i < n && !stopping_; ++i) {
      if (events[i].data.ptr == nullptr) {
        acceptAll(l);
        continue;
      }
      if (events[i].data.ptr == &l.wakeFd) {
        takeFinished(l);
        continue;
      }
      auto *c = static_cast<Connection *>(events[i].data.ptr);
      if (events[i].events & (EPOLLERR | EPOLLHUP)) {
        close(c);
        continue;
      }
      if (c->sending()) {
        flush(c);
        continue;
      }
      onReadable(c);
    }
    closeQuiet(l);
    if (l.now >= l.nextSweep) {
      closeOverdue(l);
      l.nextSweep = l.now + kDeadlineSweep;
    }
    if (!l.listening && l.now >= l.acceptAgainAt)
      resumeAccepting(l);
  }
}

int EventServer::waitMillis(const Loop &l) const {
  std::optional<Clock::time_point> due;
  if (l.waiting.head)
    due = l.waiting.head->lastTraffic + idleTimeout_;
  if (!l.listening && (!due || l.acceptAgainAt < *due))
    due = l.acceptAgainAt;
  if (!l.partial.empty() && (!due || l.nextSweep < *due))
    due = l.nextSweep;
  if (!due)
    return -1;
  // Rounded up: waking a little early would only find nothing due yet.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - l.now).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, 60 * 60 * 1000));
}

void EventServer::closeQuiet(Loop &l) {
  while (l.waiting.head && l.now - l.waiting.head->lastTraffic >= idleTimeout_) {
    Connection *c = l.waiting.head;
    // The kernel may still be sending what was written long ago; as long as
    // the client keeps taking it, the connection is not quiet.
    int queued = 0;
    if (::ioctl(c->fd, SIOCOUTQ, &queued) == 0 && queued > 0 && queued != c->lastQueued) {
      touch(c);
      c->lastQueued = queued;
      continue;
    }
    timeOut(c);
  }
}

void EventServer::closeOverdue(Loop &l) {
  std::vector<Connection *> overdue;
  const double rate = config_.bodyMinRate;
  std::vector<Connection *> drained;
  for (Connection *c : l.partial) {
    if (c->withPool)
      continue;
    if (c->draining) {
      if (l.now >= c->requestStart + kDrainTime)
        drained.push_back(c);
      continue;
    }
    Clock::time_point due = c->requestStart + headerTimeout_;
    if (c->bodyStart) {
      const auto allowance = std::chrono::duration<double>(static_cast<double>(c->reader.bodyReceived()) / rate);
      due = *c->bodyStart + headerTimeout_ + std::chrono::duration_cast<Clock::duration>(allowance);
    }
    if (l.now >= due)
      overdue.push_back(c);
  }
  for (Connection *c : overdue)
    timeOut(c);
  for (Connection *c : drained)
    close(c);
}

void EventServer::track(Connection *c) {
  Loop &l = *c->loop;
  if (!c->reader.started()) {
    if (c->timing) {
      l.partial.erase(c);
      c->timing = false;
      c->bodyStart.reset();
    }
    return;
  }
  if (!c->timing) {
    c->timing = true;
    c->requestStart = l.now;
    l.partial.insert(c);
  }
  if (c->reader.inBody() && !c->bodyStart)
    c->bodyStart = l.now;
}

bool EventServer::reserveBody(std::size_t bytes) {
  std::size_t held = bodyBytes_.load();
  do {
    if (bytes > bodyBudget_ || held > bodyBudget_ - bytes)
      return false;
  } while (!bodyBytes_.compare_exchange_weak(held, held + bytes));
  return true;
}

void EventServer::releaseBody(Connection *c) {
  if (c->reservedBody > 0) {
    bodyBytes_.fetch_sub(c->reservedBody);
    c->reservedBody = 0;
  }
}

void EventServer::toPool(Connection *c, std::function<void()> job) {
  Loop &l = *c->loop;
  l.waiting.remove(c);
  l.withPool.append(c);
  c->withPool = true;
  std::lock_guard lock(jobsMutex_);
  jobs_.push_back([c, &l, job = std::move(job)] {
    job();
    {
      std::lock_guard done(l.doneMutex);
      l.done.push_back(c);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(l.wakeFd, &one, sizeof one);
  });
  jobsReady_.notify_one();
}

void EventServer::timeOut(Connection *c) {
  if (c->draining) {
    close(c);
    return;
  }
  const bool sending = c->sending();
  // Line ends alone are what a client may send after a body; they start no
  // request. Anything else is a request that stopped arriving: it is told
  // so in one send that never waits. A client that stopped reading its
  // answer, or sent nothing, is simply closed.
  if (!sending && c->reader.started()) {
    static const std::string kTimedOut = errorResponse(408, "request timed out");
    [[maybe_unused]] auto n = ::send(c->fd, kTimedOut.data(), kTimedOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(c->fd, SHUT_WR);
    if (!config_.quiet)
      logLine(timestamp() + " " + clean(c->remote) + " - - - 408 request timed out\n");
  }
  close(c);
}

void EventServer::touch(Connection *c) {
  Loop &l = *c->loop;
  c->lastTraffic = l.now;
  c->lastQueued = -1;
  if (!c->withPool && l.waiting.tail != c) {
    l.waiting.remove(c);
    l.waiting.append(c);
  }
}

void EventServer::poolLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(jobsMutex_);
      jobsReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_)
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

void EventServer::takeFinished(Loop &l) {
  std::uint64_t count = 0;
  [[maybe_unused]] auto n = ::read(l.wakeFd, &count, sizeof count);
  std::vector<Connection *> done;
  {
    std::lock_guard lock(l.doneMutex);
    done.swap(l.done);
  }
  for (auto *c : done) {
    l.withPool.remove(c);
    c->withPool = false;
    c->lastTraffic = l.now;
    l.waiting.append(c);
    if (c->admitted) {
      // The upload's query was accepted: its body may come if the memory
      // budget holds it.
      c->admitted = false;
      const std::size_t bytes = c->reader.head().contentLength;
      if (!reserveBody(bytes)) {
        errorAnswer(c, 503, "too many uploads under way; try again later");
        continue;
      }
      c->reservedBody = bytes;
      c->reader.admit();
      track(c);
    }
    flush(c);
  }
}

void EventServer::acceptAll(Loop &l) {
  for (;;) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED)
        continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        pauseAccepting(l, errno);
      return;
    }
    l.acceptFailing = false;
    if (connectionCount_.fetch_add(1) >= maxConnections_) {
      connectionCount_.fetch_sub(1);
      ::close(fd);
      continue;
    }
    char host[INET6_ADDRSTRLEN] = "?";
    if (addr.ss_family == AF_INET)
      ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&addr)->sin_addr, host, sizeof host);
    else if (addr.ss_family == AF_INET6)
      ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_addr, host, sizeof host);
    if (!trusted(host)) {
      // One address holds only its share of the connections.
      std::lock_guard lock(clientsMutex_);
      int &open = clients_[host];
      if (open >= config_.maxConnectionsPerClient) {
        if (open == 0)
          clients_.erase(host);
        connectionCount_.fetch_sub(1);
        ::close(fd);
        continue;
      }
      ++open;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto *c = new Connection;
    c->fd = fd;
    c->loop = &l;
    c->remote = host;
    c->lastTraffic = l.now;
    l.waiting.append(c);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT | EPOLLRDHUP;
    ev.data.ptr = c;
    if (::epoll_ctl(l.epollFd, EPOLL_CTL_ADD, fd, &ev) != 0)
      close(c);
  }
}

void EventServer::pauseAccepting(Loop &l, int error) {
  ::epoll_ctl(l.epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
  l.listening = false;
  l.acceptAgainAt = l.now + kAcceptPause;
  if (!l.acceptFailing)
    logLine(timestamp() + " accepting paused: " + std::strerror(error) + "\n");
  l.acceptFailing = true;
}

void EventServer::resumeAccepting(Loop &l) {
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLEXCLUSIVE;
  ev.data.ptr = nullptr;
  if (::epoll_ctl(l.epollFd, EPOLL_CTL_ADD, listenFd_, &ev) == 0)
    l.listening = true;
  else
    l.acceptAgainAt = l.now + kAcceptPause;
}

bool EventServer::trusted(const std::string &address) const {
  return std::find(config_.trustedProxies.begin(), config_.trustedProxies.end(), address) !=
         config_.trustedProxies.end();
}

std::string EventServer::clientOf(const Connection *c, const HttpRequestHead &head) const {
  if (!trusted(c->remote))
    return c->remote;
  const std::string forwarded = ForwardedClient(head.header("X-Forwarded-For"));
  return forwarded.empty() ? c->remote : forwarded;
}

void EventServer::arm(Connection *c, std::uint32_t events) {
  epoll_event ev{};
  ev.events = events | EPOLLONESHOT;
  ev.data.ptr = c;
  ::epoll_ctl(c->loop->epollFd, EPOLL_CTL_MOD, c->fd, &ev);
}

void EventServer::close(Connection *c) {
  Loop &l = *c->loop;
  (c->withPool ? l.withPool : l.waiting).remove(c);
  l.partial.erase(c);
  releaseBody(c);
  connectionCount_.fetch_sub(1);
  {
    std::lock_guard lock(clientsMutex_);
    if (const auto it = clients_.find(c->remote); it != clients_.end() && --it->second <= 0)
      clients_.erase(it);
  }
  ::close(c->fd);
  delete c;
}

void EventServer::onReadable(Connection *c) {
  char buf[65536];
  if (c->draining) {
    for (;;) {
      const ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
      if (n > 0 && (c->drained += static_cast<std::size_t>(n)) <= kMaxDrainBytes)
        continue;
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        arm(c, EPOLLIN | EPOLLRDHUP);
        return;
      }
      close(c);
      return;
    }
  }
  for (;;) {
    // Only what the request under way may hold is read: a head, or the
    // admitted body; the rest waits in the socket.
    const std::size_t room = std::min(sizeof buf, c->reader.room());
    if (room == 0)
      break;
    const ssize_t n = ::recv(c->fd, buf, room, 0);
    if (n > 0) {
      touch(c);
      c->reader.append(std::string_view(buf, static_cast<std::size_t>(n)));
      // A short read drained the socket; anything later re-arms the event.
      if (static_cast<std::size_t>(n) < room)
        break;
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      break;
    if (n < 0) {
      close(c);
      return;
    }
    // End of input: requests received before it are still answered.
    c->peerClosed = true;
    break;
  }
  if (!serve(c))
    return;
  if (c->peerClosed) {
    close(c);
    return;
  }
  arm(c, EPOLLIN | EPOLLRDHUP);
}

bool EventServer::serve(Connection *c) {
  for (;;) {
    const auto event = c->reader.next();
    track(c);
    if (event == RequestReader::Event::NeedMore) {
      if (c->reader.wantsContinue()) {
        c->reader.continueSent();
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] auto n = ::send(c->fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
      }
      return true;
    }
    if (event == RequestReader::Event::Error) {
      errorAnswer(c, c->reader.errorStatus(), c->reader.error());
      return false;
    }
    const auto start = std::chrono::steady_clock::now();
    if (event == RequestReader::Event::CheckBody) {
      // The upload's query is checked (a password hash, perhaps) before a
      // byte of its body is read.
      Request probe;
      probe.method = c->reader.head().method;
      probe.target = c->reader.head().target;
      probe.client = clientOf(c, c->reader.head());
      toPool(c, [this, c, probe = std::move(probe), start] {
        auto refused = service_.admitUpload(probe);
        if (refused)
          respond(c, c->reader.head(), std::move(*refused), start, true);
        else
          c->admitted = true;
      });
      return false;
    }
    HttpRequestHead head;
    std::string body;
    c->reader.takeRequest(head, body);
    // A pipelined request after it has its own deadline.
    c->loop->partial.erase(c);
    c->timing = false;
    c->bodyStart.reset();
    track(c);
    // Sign-in, registration and uploads check a password hash: the pool.
    // The loop leaves the connection alone until the pool hands it back.
    const bool slow = head.method != "GET" && head.method != "HEAD";
    const bool signIn = head.target.find("register=") != std::string::npos ||
                        head.target.find("opaccnow=") != std::string::npos;
    if (slow || signIn) {
      toPool(c, [this, c, head = std::move(head), body = std::move(body), start]() mutable {
        answer(c, head, std::move(body), start);
        releaseBody(c);
      });
      return false;
    }
    answer(c, head, std::move(body), start);
    releaseBody(c);
    flush(c);
    return false;
  }
}

void EventServer::errorAnswer(Connection *c, int status, const std::string &text) {
  c->dropBody();
  c->out = errorResponse(status, text);
  c->outPos = 0;
  c->closeAfterWrite = true;
  if (!config_.quiet)
    logLine(timestamp() + " " + clean(c->remote) + " - - - " + std::to_string(status) + " " + clean(text) + "\n");
  flush(c);
}

void EventServer::answer(Connection *c, const HttpRequestHead &head, std::string body,
                         std::chrono::steady_clock::time_point start) {
  Request request;
  request.method = head.method == "HEAD" ? "GET" : head.method;
  request.target = head.target;
  request.body = std::move(body);
  request.ifNoneMatch = head.header("If-None-Match");
  request.accept = head.header("Accept");
  request.headerCount = head.headers.size();
  request.client = clientOf(c, head);
  Response response;
  try {
    response = service_.handle(request);
  } catch (const std::exception &) {
    response = Response{};
    response.status = 500;
    response.body = "-ERROR: internal error";
    response.note = "internal error";
  }
  request.body = std::string(); // the body's memory goes now, not after the answer is sent
  respond(c, head, std::move(response), start, false);
}

void EventServer::respond(Connection *c, const HttpRequestHead &head, Response response,
                          std::chrono::steady_clock::time_point start, bool close) {
  const std::size_t responseBodySize = Service::BodySize(response);
  // The head is written piece by piece into the connection's buffer, which
  // keeps its room from answer to answer: no allocation per line.
  std::string &out = c->out;
  out.clear();
  out.reserve(256 + response.body.size());
  char number[24];
  const auto append = [&](auto value) {
    out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
  };
  out += "HTTP/1.1 ";
  append(response.status);
  out += ' ';
  out += reason(response.status);
  out += "\r\n";
  if (response.status != 304) {
    out += "Content-Type: ";
    out += response.contentType;
    out += "\r\nContent-Length: ";
    append(responseBodySize);
    out += "\r\n";
  }
  for (const auto &[name, value] : response.headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  c->closeAfterWrite = close || !head.keepAlive || c->peerClosed || stopping_;
  out += c->closeAfterWrite ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
  const std::size_t bodyBytes = response.status == 304 ? 0 : responseBodySize;
  c->dropBody();
  if (head.method != "HEAD" && response.status != 304) {
    if (response.fileBody.fd >= 0)
      c->outFile = std::move(response.fileBody);
    else if (response.sharedBody)
      c->outBody = std::move(response.sharedBody);
    else
      out += response.body;
  }
  c->outPos = 0;
  if (!config_.quiet) {
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char buf[64];
    std::snprintf(buf, sizeof buf, " %d %zu %.1fms", response.status, bodyBytes, ms);
    logLine(timestamp() + " " + clean(clientOf(c, head)) + " " + clean(head.method) + " " +
            (response.command.empty() ? "-" : clean(response.command)) + " " +
            (response.user.empty() ? "-" : clean(response.user)) + buf +
            (response.note.empty() ? "" : " " + clean(response.note)) + "\n");
  }
}

void EventServer::flush(Connection *c) {
  for (;;) {
    const std::size_t headSize = c->out.size();
    const std::size_t total = headSize + c->bodySize();
    if (c->outPos >= total)
      break;
    ssize_t n;
    if (c->outFile.fd >= 0 && c->outPos >= headSize) {
      // A file of the disk cache goes from the page cache to the socket
      // without passing through this process.
      off_t at = static_cast<off_t>(c->outFile.offset + (c->outPos - headSize));
      n = ::sendfile(c->fd, c->outFile.fd, &at, total - c->outPos);
      if (n == 0) {
        // The file ended before its stated size: the answer cannot be
        // completed, and its length was already promised.
        close(c);
        return;
      }
    } else {
      iovec parts[2];
      int count = 0;
      if (c->outPos < headSize)
        parts[count++] = {c->out.data() + c->outPos, headSize - c->outPos};
      if (c->outBody) {
        const std::size_t from = c->outPos > headSize ? c->outPos - headSize : 0;
        if (from < c->outBody->size())
          parts[count++] = {const_cast<char *>(c->outBody->data()) + from, c->outBody->size() - from};
      }
      msghdr msg{};
      msg.msg_iov = parts;
      msg.msg_iovlen = static_cast<std::size_t>(count);
      // The head of a file sent from disk waits for the file's bytes, so
      // that head and file leave in as few packets as they fit in (measured:
      // about 2 % more random cards a second than sending the head alone
      // with MSG_MORE).
      if (c->outFile.fd >= 0 && c->outPos == 0)
        SetCork(c->fd, true);
      n = ::sendmsg(c->fd, &msg, MSG_NOSIGNAL);
    }
    if (n > 0) {
      // A slow reader that keeps taking its answer is not idle.
      touch(c);
      c->outPos += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      arm(c, EPOLLOUT | EPOLLRDHUP);
      return;
    }
    if (n < 0 && errno == EINTR)
      continue;
    close(c);
    return;
  }
  if (c->outFile.fd >= 0)
    SetCork(c->fd, false);
  c->dropBody();
  c->out.clear();
  c->outPos = 0;
  if (c->closeAfterWrite) {
    ::shutdown(c->fd, SHUT_WR);
    if (!c->peerClosed && c->reader.started()) {
      // A request refused part-way: its client may still be sending.
      Loop &l = *c->loop;
      c->draining = true;
      c->requestStart = l.now;
      c->timing = true;
      l.partial.insert(c);
      arm(c, EPOLLIN | EPOLLRDHUP);
      return;
    }
    close(c);
    return;
  }
  // Pipelined requests already received are answered before reading more.
  if (c->reader.buffered() > 0 && !serve(c))
    return;
  if (c->peerClosed) {
    close(c);
    return;
  }
  arm(c, EPOLLIN | EPOLLRDHUP);
}

} // namespace

int RunServer(const ServerConfig &config) {
  // SIGTERM and SIGINT are taken by one waiting thread, so every other
  // thread must block them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const std::string database = config.database.empty() ? DefaultDatabase(config.dataDir.string()) : config.database;
  std::string error;
  const auto store = OpenStore(database, error);
  if (!store) {
    std::fprintf(stderr, "kelvo-server: %s\n", error.c_str());
    return 1;
  }
  // The public URL names the port, which is known once the socket is bound.
  ServiceOptions options;
  options.publicUrl = config.publicUrl;
  // The personal page's map links go where the program's preview sends them.
  const char *mapSite = std::getenv(kMapSiteEnvironment);
  options.mapSite = ChooseMapSiteUrl("", mapSite ? mapSite : "");
  options.accounts.registrationsPerHour = config.registrationsPerHour;
  options.cacheBytes = static_cast<std::size_t>(config.cacheMb) * 1024 * 1024;
  const bool defaultDiskCacheDir = config.diskCacheDir.empty();
  const std::filesystem::path diskCacheDir = defaultDiskCacheDir ? kDefaultDiskCacheDir : config.diskCacheDir;
  std::string diskCacheNote = "no disk cache";
  if (config.diskCacheMb > 0) {
    options.diskCache = DiskCache::Open(diskCacheDir, static_cast<std::size_t>(config.diskCacheMb) * 1024 * 1024,
                                        ServiceOptions::DiskIndexBytes(options.cacheBytes), error);
    if (options.diskCache) {
      diskCacheNote = std::to_string(config.diskCacheMb) + " MB disk cache in " + diskCacheDir.string();
    } else if (defaultDiskCacheDir) {
      // A machine without the usual folder still gets a working service.
      diskCacheNote = "no disk cache (" + error + ")";
    } else {
      std::fprintf(stderr, "kelvo-server: %s (--disk-cache-dir, or --disk-cache-mb 0 for none)\n", error.c_str());
      return 1;
    }
  }
  auto service = std::make_unique<Service>(*store, options);
  auto server = std::make_unique<EventServer>(*service, config);
  const int port = server->bind(config.listen, config.port, error);
  if (port < 0) {
    std::fprintf(stderr, "kelvo-server: %s\n", error.c_str());
    return 1;
  }
  if (config.publicUrl.empty()) {
    const bool v6 = config.listen.find(':') != std::string::npos;
    service->setPublicUrl("http://" + (v6 ? "[" + config.listen + "]" : config.listen) + ":" +
                          std::to_string(port) + "/");
  }

  std::thread stopper([&server, stopSignals] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    logLine(timestamp() + " stopping on signal " + std::to_string(signalNumber) + "\n");
    server->stop();
  });

  logLine(timestamp() + " kelvo-server listening on " + config.listen + ":" + std::to_string(port) +
          ", public URL " + service->publicUrl() + ", database " + WithoutPassword(database) + ", " + std::to_string(config.cacheMb) +
          " MB cache, " +
          diskCacheNote +
          ", idle timeout " +
          std::to_string(config.idleTimeout) + " s, header timeout " + std::to_string(config.headerTimeout) +
          " s, at most " + std::to_string(server->maxConnections()) + " connections (" +
          std::to_string(config.maxConnectionsPerClient) + " per client), " + std::to_string(config.bodyMemoryMb) +
          " MB for upload bodies\n");
  server->run();
  stopper.join();
  server.reset();
  logLine(timestamp() + " kelvo-server stopped\n");
  return 0;
}

} // namespace kelvo::server
