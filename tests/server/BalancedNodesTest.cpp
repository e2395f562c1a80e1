// Two service nodes on one PostgreSQL database behind nginx with TLS and
// HTTP/2, configured by the files in deploy/nginx with a self-signed
// certificate made here: everything works through nginx, each node serves
// what the other stored, and when a node is killed during a load run no
// acknowledged upload is lost and every read after the kill is answered by
// the node still running.

#include "TestImages.h"

#include "core/service/Scrambler.h"
#include "core/service/ServiceAnswer.h"
#include "server/Store.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

std::string findNginx() {
  for (const char *p : {"/usr/sbin/nginx", "/usr/bin/nginx"})
    if (::access(p, X_OK) == 0)
      return p;
  return {};
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The deployed site file, pointed at this test's nodes, certificate and
// port: only addresses and paths change, every directive stays.
std::string siteForTest(const std::string &site, int nodeA, int nodeB, int port, const fs::path &tmp) {
  std::string s = site;
  // The plain-http server only redirects; the test needs no port 80.
  const auto plain = s.find("server {\n  listen 80;");
  const auto tls = s.find("server {\n  listen 443");
  if (plain != std::string::npos && tls != std::string::npos && plain < tls)
    s.erase(plain, tls - plain);
  s = replaceAll(s, "  listen [::]:443 ssl http2;\n", "");
  s = replaceAll(s, "listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(port) + " ssl http2;");
  s = replaceAll(s, "127.0.0.1:8642", "127.0.0.1:" + std::to_string(nodeA));
  s = replaceAll(s, "127.0.0.1:8643", "127.0.0.1:" + std::to_string(nodeB));
  s = replaceAll(s, "/etc/letsencrypt/live/card.example.org/fullchain.pem", (tmp / "cert.pem").string());
  s = replaceAll(s, "/etc/letsencrypt/live/card.example.org/privkey.pem", (tmp / "key.pem").string());
  s = replaceAll(s, "/etc/nginx/kelvo/kelvo-proxy.conf",
                 (fs::path(KELVO_SOURCE_DIR) / "deploy/nginx/kelvo-proxy.conf").string());
  return s;
}

struct Reply {
  int status = 0;
  std::string version; // "2" for HTTP/2
  std::string body;
  std::string headers;
};

// One request through nginx with curl (TLS, HTTP/2 when offered).
Reply curl(const fs::path &tmp, const std::string &name, const std::string &url,
           const std::vector<std::string> &extra = {}) {
  const fs::path body = tmp / (name + ".body"), head = tmp / (name + ".head");
  std::string command = "curl -sk --http2 --max-time 20 -o '" + body.string() + "' -D '" + head.string() +
                        "' -w '%{http_code} %{http_version}'";
  for (const auto &e : extra)
    command += " '" + e + "'";
  command += " '" + url + "'";
  Reply r;
  if (FILE *p = ::popen(command.c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, p)) {
      char version[16] = {};
      if (std::sscanf(line, "%d %15s", &r.status, version) == 2)
        r.version = version;
    }
    ::pclose(p);
  }
  r.body = test::readFile(body);
  r.headers = test::readFile(head);
  return r;
}

std::string headerValue(const std::string &headers, const std::string &name) {
  std::string lower;
  for (char c : headers)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto at = lower.find("\n" + name + ":");
  if (at == std::string::npos)
    return {};
  auto start = at + name.size() + 2;
  while (start < headers.size() && headers[start] == ' ')
    ++start;
  return headers.substr(start, headers.find('\r', start) - start);
}

class BalancedNodes : public ::testing::Test {
protected:
  void SetUp() override {
    const char *cluster = std::getenv(test::kPostgresTestEnvironment);
    if (!cluster || !*cluster)
      GTEST_SKIP() << "nodes share a database only in PostgreSQL";
    nginx_ = findNginx();
    ASSERT_FALSE(nginx_.empty()) << "nginx is not installed (scripts/install-deps.sh installs it)";
    port_ = test::freeLoopbackPort();
    const fs::path tmp = dir_.path();
    const std::string publicUrl = "https://127.0.0.1:" + std::to_string(port_) + "/";
    const std::vector<std::string> args = {"--trusted-proxy", "127.0.0.1", "--public-url", publicUrl, "--quiet"};
    a_ = std::make_unique<test::ServerProcess>(tmp / "data", args);
    b_ = std::make_unique<test::ServerProcess>(tmp / "data", args);
    ASSERT_TRUE(a_->running() && b_->running()) << a_->log() << b_->log();

    const std::string openssl = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                                (tmp / "key.pem").string() + "' -out '" + (tmp / "cert.pem").string() +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(openssl.c_str()), 0);
    const std::string site = test::readFile(fs::path(KELVO_SOURCE_DIR) / "deploy/nginx/kelvo-site.conf");
    ASSERT_FALSE(site.empty());
    for (const char *d : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      fs::create_directories(tmp / "nginx" / d);
    const std::string t = (tmp / "nginx").string();
    test::writeFile(tmp / "nginx.conf",
                    "daemon off;\nworker_processes 2;\npid " + t + "/nginx.pid;\nerror_log " + t +
                        "/error.log warn;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
                        "  client_body_temp_path " + t + "/client_body;\n  proxy_temp_path " + t + "/proxy;\n"
                        "  fastcgi_temp_path " + t + "/fastcgi;\n  uwsgi_temp_path " + t + "/uwsgi;\n"
                        "  scgi_temp_path " + t + "/scgi;\n" +
                        siteForTest(site, a_->port(), b_->port(), port_, tmp) + "}\n");
    nginxPid_ = ::fork();
    if (nginxPid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const std::string conf = (tmp / "nginx.conf").string();
      ::execl(nginx_.c_str(), nginx_.c_str(), "-p", t.c_str(), "-c", conf.c_str(), static_cast<char *>(nullptr));
      ::_exit(127);
    }
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i) {
      up = curl(tmp, "probe", url("")).status == 200;
      if (!up)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(up) << test::readFile(tmp / "nginx" / "error.log");
  }
  void TearDown() override {
    if (nginxPid_ > 0) {
      ::kill(nginxPid_, SIGTERM);
      ::waitpid(nginxPid_, nullptr, 0);
    }
  }
  std::string url(const std::string &query) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + (query.empty() ? "" : "?" + query);
  }
  static std::string id(const std::string &user) { return ScrambleHex("secret1", user); }
  Reply upload(const std::string &name, const std::string &word, const std::string &user, const std::string &bytes) {
    const fs::path file = dir_.path() / (name + ".upload");
    test::writeFile(file, bytes);
    return curl(dir_.path(), name, url(word + "=" + user + "&id=" + id(user)),
                {"-H", "Content-Type: application/x-www-form-urlencoded", "--data-binary", "@" + file.string()});
  }

  test::TempDir dir_;
  std::string nginx_;
  int port_ = 0;
  std::unique_ptr<test::ServerProcess> a_, b_;
  pid_t nginxPid_ = -1;
};

TEST_F(BalancedNodes, ServesThroughNginxAndSurvivesAKilledNode) {
  const fs::path tmp = dir_.path();
  const std::vector<std::string> users = {"ANNLEE", "BOBROSS"};
  for (const auto &user : users) {
    const auto reg = curl(tmp, "reg", url("register=" + user + "&id=" + id(user) + "&fc=1"));
    ASSERT_EQ(reg.status, 200);
    EXPECT_EQ(reg.version, "2");
    ASSERT_TRUE(AnswerStartsWithUser(reg.body, user)) << reg.body;
    // The profile answer names the public address, as nginx serves it.
    ASSERT_EQ(upload("first", "gifimage", user, test::CardGif(336, 192, user, 0)).body, user);
  }
  // Each node serves what was stored through the other.
  for (auto *node : {a_.get(), b_.get()})
    EXPECT_EQ(test::rawHttp(node->port(), "GET", "/?bizcard=ANNLEE").body, test::CardGif(336, 192, "ANNLEE", 0));

  // Revalidation passes through: the ETag comes back, If-None-Match gets 304.
  const auto card = curl(tmp, "etag", url("bizcard=ANNLEE"));
  ASSERT_EQ(card.status, 200);
  const std::string etag = headerValue(card.headers, "etag");
  ASSERT_FALSE(etag.empty()) << card.headers;
  EXPECT_EQ(curl(tmp, "etag2", url("bizcard=ANNLEE"), {"-H", "If-None-Match: " + etag}).status, 304);
  // Bodies above the largest upload stop at nginx.
  EXPECT_EQ(upload("big", "tpinfo", "ANNLEE", std::string(5 * 1024 * 1024, 'x')).status, 413);

  // The load run: each user uploads card after card while a reader reads;
  // node A is killed part-way.
  std::atomic<bool> killed{false};
  std::atomic<bool> done{false};
  std::array<std::atomic<int>, 2> acknowledged{}, attempted{};
  std::vector<std::thread> uploaders;
  constexpr int kUploads = 40;
  constexpr int kKillAt = 12; // uploads of the first user before the kill
  for (std::size_t u = 0; u < users.size(); ++u)
    uploaders.emplace_back([&, u] {
      for (int i = 1; i <= kUploads; ++i) {
        attempted[u] = i;
        const auto r = upload("up" + std::to_string(u), "gifimage", users[u], test::CardGif(336, 192, users[u], i));
        if (r.body == users[u])
          acknowledged[u] = i;
      }
    });
  std::atomic<int> readsAfterKill{0}, failedReadsAfterKill{0};
  std::string failure;
  std::thread reader([&] {
    while (!done) {
      const bool after = killed;
      const auto r = curl(tmp, "read", url("bizcard=BOBROSS"));
      if (!after)
        continue;
      ++readsAfterKill;
      if (r.status != 200 || r.body.compare(0, 4, "GIF8") != 0) {
        ++failedReadsAfterKill;
        failure = std::to_string(r.status) + " " + r.body.substr(0, 200);
      }
    }
  });
  while (acknowledged[0] < kKillAt && attempted[0] < kUploads)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  a_->kill9();
  killed = true;
  for (auto &t : uploaders)
    t.join();
  // A few reads more after the uploads, all on the surviving node.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  done = true;
  reader.join();

  EXPECT_GT(readsAfterKill, 0);
  EXPECT_EQ(failedReadsAfterKill, 0) << failure;
  for (std::size_t u = 0; u < users.size(); ++u) {
    const int last = acknowledged[u];
    // Uploads after the kill went to the other node and were acknowledged.
    EXPECT_EQ(acknowledged[u], kUploads) << users[u];
    const std::string served = test::rawHttp(b_->port(), "GET", "/?bizcard=" + users[u]).body;
    EXPECT_EQ(served, test::CardGif(336, 192, users[u], last)) << users[u];
    EXPECT_EQ(curl(tmp, "final", url("bizcard=" + users[u])).body, served) << users[u];
  }

  // The database's own checks find nothing wrong.
  std::string error;
  const auto store = server::OpenStore(test::TestDatabaseUrl(tmp / "data"), error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(store->checkIntegrity(error)) << error;
  for (const auto &user : users)
    EXPECT_TRUE(store->account(user)) << user;
}

} // namespace
} // namespace kelvo
