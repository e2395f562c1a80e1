/*
 * Shared helpers for the tests: a language table built once, temporary folders removed with their
 * contents, whole-file reading and writing, a free loopback port, the path of a built program, and
 * a way to run a program with piped stdin, stdout and stderr. runProgram forks and execs the
 * child, then multiplexes all three pipes with poll so the child never blocks on a full pipe while
 * the test waits for it.
 */
#include "support/TestSupport.h"

#include "core/text/TLang.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

extern char **environ;

namespace kelvo::test {

const TLang &builtInLang() {
  // Built once on the first call by thread-safe static initialisation and never deleted, so the
  // reference stays valid for the whole test program.
  static const TLang *table = [] {
    auto *t = new TLang;
    t->LoadBuiltInTable();
    return t;
  }();
  return *table;
}


TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory fails on an existing name, so a collision just tries another random name;
  // after 100 failures it throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("kelvo-test-" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Removes the folder recursively and ignores errors, since a destructor must not throw.
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable or missing file gives an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reports. Once the socket is
  // closed, another process may take it.
  addr.sin_port = 0;
  int port = -1;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

std::string builtProgram(const std::string &name) {
  // Subfolders are tried in this order; when none holds the program, the path in the binary folder
  // is returned even though it does not exist.
  for (const char *sub : {"src/cli", "server", "src/app", ""}) {
    std::filesystem::path p = std::filesystem::path(KELVO_BINARY_DIR) / sub / name;
    if (std::filesystem::exists(p))
      return p.string();
  }
  return (std::filesystem::path(KELVO_BINARY_DIR) / name).string();
}

RunResult runProgram(const std::string &program, const std::vector<std::string> &args,
                     const std::vector<std::string> &env, const std::string &input) {
  RunResult result;
  int inPipe[2], outPipe[2], errPipe[2];
  // If any pipe cannot be made, the default result is returned.
  if (::pipe(inPipe) || ::pipe(outPipe) || ::pipe(errPipe))
    return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(inPipe[0], 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
      ::close(fd);
    for (const auto &e : env)
      ::putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const auto &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  std::size_t written = 0;
  ::fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
  // With no input, stdin is closed at once so the child reads end of file.
  if (input.empty()) {
    ::close(inPipe[1]);
    inPipe[1] = -1;
  }
  pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
  // Counts the open output pipes; the loop ends when both stdout and stderr have reached end of
  // file.
  int open = 2;
  char buf[65536];
  while (open > 0) {
    // Once stdin is closed it drops out of the poll set.
    const nfds_t n = inPipe[1] >= 0 ? 3 : 2;
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      // POLLHUP is included so that a closed pipe is read, returns 0 and gets closed.
      if (fds[k].fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP))) {
        const ssize_t r = ::read(fds[k].fd, buf, sizeof buf);
        if (r > 0) {
          (k == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(r));
        } else {
          ::close(fds[k].fd);
          fds[k].fd = -1;
          --open;
        }
      }
    }
    if (inPipe[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w = ::write(inPipe[1], input.data() + written, input.size() - written);
      if (w > 0)
        written += static_cast<std::size_t>(w);
      // A write error or complete input closes stdin, so the child sees end of file.
      if (w < 0 || written >= input.size()) {
        ::close(inPipe[1]);
        inPipe[1] = -1;
      }
    }
  }
  if (inPipe[1] >= 0)
    ::close(inPipe[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal number, as a shell reports it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

} // namespace kelvo::test
