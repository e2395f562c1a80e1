/*
 * Runs kelvo-server as a child process for the tests. Each start picks a loopback port and a
 * database URL, forks and execs the server with its output appended to the log file, then polls
 * until the port accepts connections. stop, kill9, pause and resume act on the stored pid by
 * signal, and pid_ is -1 whenever no child is known to be running, which running() and start()
 * rely on.
 */
#include "support/ServerProcess.h"

#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace kelvo::test {

namespace {

// Only checks that a connection is accepted; nothing is sent.
bool answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

} // namespace

std::string TestDatabaseUrl(const std::filesystem::path &dataDir) {
  const char *cluster = std::getenv(kPostgresTestEnvironment);
  if (!cluster || !*cluster)
    return "sqlite:" + (dataDir / "kelvo.sqlite3").string();
  // The name joins the test process's pid with a hash of the folder, so the same folder in the
  // same process always maps to the same database.
  const std::string name = "kelvo_" + std::to_string(::getpid()) + "_" +
                           std::to_string(std::hash<std::string>{}(dataDir.string()) % 1000000000);
  const std::string admin = std::string("host=") + cluster + " user=kelvo dbname=postgres";
  PGconn *conn = PQconnectdb(admin.c_str());
  // When the admin connection fails the URL is still returned, and the server meets the failure
  // itself.
  if (PQstatus(conn) == CONNECTION_OK) {
    // Fails harmlessly when the folder's database exists already.
    PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
  }
  PQfinish(conn);
  return "postgresql:///" + name + "?host=" + cluster + "&user=kelvo";
}

ServerProcess::ServerProcess() : ownDir_(std::make_unique<TempDir>()) {
  dataDir_ = ownDir_->path() / "data";
  logFile_ = ownDir_->path() / "server.log";
  start();
}

ServerProcess::ServerProcess(const std::filesystem::path &dataDir, std::vector<std::string> extraArgs)
    : ownDir_(std::make_unique<TempDir>()), dataDir_(dataDir), extraArgs_(std::move(extraArgs)) {
  logFile_ = ownDir_->path() / "server.log";
  start();
}

ServerProcess::~ServerProcess() { stop(); }

std::string ServerProcess::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string ServerProcess::log() const { return readFile(logFile_); }

// The port from freeLoopbackPort is free only until someone else binds it, so up to 5 attempts
// each take a fresh port. Each attempt waits at most 200 * 50 ms = 10 s.
bool ServerProcess::start() {
  if (pid_ > 0)
    return true;
  const std::string program = builtProgram("kelvo-server");
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = freeLoopbackPort();
    std::vector<std::string> args = {program, "--listen", "127.0.0.1", "--port", std::to_string(port_),
                                     "--data", dataDir_.string(), "--database", TestDatabaseUrl(dataDir_)};
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The server ends with the test that started it, even when the test
      // crashes, and never holds the test's own output open.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Appending keeps the output of earlier starts of the same object.
      const int log = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::close(log);
      }
      // argv points into the strings of `args`, which live in the child until execv replaces it.
      std::vector<char *> argv;
      for (auto &a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    if (pid < 0)
      return false;
    pid_ = pid;
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      // The child ended before answering, so the next attempt tries another port.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1; // exited: most likely the port was taken meanwhile
        break;
      }
      if (answers(port_))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Still running but not answering after 10 s: killed and given up without another attempt.
    if (pid_ > 0) {
      kill9();
      return false;
    }
  }
  return false;
}

// Waits up to 200 * 50 ms = 10 s, then kills. A server ended by SIGTERM returns 128 + 15 = 143.
int ServerProcess::stop() {
  if (pid_ <= 0)
    return -1;
  ::kill(pid_, SIGTERM);
  ::kill(pid_, SIGCONT); // a paused server must wake to see the SIGTERM
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill9();
  return 128 + SIGKILL;
}

void ServerProcess::pause() {
  if (pid_ > 0)
    ::kill(pid_, SIGSTOP);
}

void ServerProcess::resume() {
  if (pid_ > 0)
    ::kill(pid_, SIGCONT);
}

void ServerProcess::kill9() {
  if (pid_ <= 0)
    return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

} // namespace kelvo::test
