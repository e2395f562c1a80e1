/*
 * Sends a macro to the running program over a Unix stream socket and waits for its one-byte
 * acknowledgement. connectTo separates nobody listening from real errors, so a caller can tell a
 * missing program from a broken one. The peer's user id is checked before any byte goes out. One
 * deadline, taken after the connect, bounds both the sending and the wait for the answer, with
 * poll before each send and recv.
 */
#include "core/intake/TemplateHandOver.h"

#include "core/intake/IntakeMessage.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvo {

namespace {

using Clock = std::chrono::steady_clock;

void setError(std::string *error, const std::string &text) {
  if (error)
    *error = text;
}

// Owns one socket descriptor and closes it when destroyed. A failed socket() leaves fd_ negative,
// which connectTo reports as an error. Copies are deleted so the descriptor is closed only once.
class Socket {
public:
  Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Socket(const Socket &) = delete;
  Socket &operator=(const Socket &) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

enum class Connect { Connected, Nobody, Error };

Connect connectTo(const Socket &socket, const std::string &path, std::string *error) {
  if (socket.fd() < 0) {
    setError(error, std::string("cannot make a socket: ") + std::strerror(errno));
    return Connect::Error;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(address.sun_path)) {
    setError(error, "the socket path is empty or too long");
    return Connect::Error;
  }
  // The address was zeroed and the path is shorter than sun_path, so the copied path stays
  // zero-terminated.
  std::memcpy(address.sun_path, path.data(), path.size());
  int rc;
  do
    rc = ::connect(socket.fd(), reinterpret_cast<const sockaddr *>(&address), sizeof(address));
  while (rc != 0 && errno == EINTR);
  if (rc == 0)
    return Connect::Connected;
  // No socket file, or one that no process accepts on (such as one left by a crash), means no
  // program is running. ENOTDIR covers a part of the path that is not a folder.
  if (errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR)
    return Connect::Nobody;
  setError(error, "cannot reach " + path + ": " + std::strerror(errno));
  return Connect::Error;
}

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // A passed deadline gives 0, which makes poll return at once; a negative timeout would make it
  // wait forever.
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on the socket until the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int rc = ::poll(&p, 1, remainingMs(deadline));
    if (rc > 0)
      return true;
    // Only an interrupted poll is retried, with the time left computed again. A timeout or any
    // other error ends the wait.
    if (rc == 0 || errno != EINTR)
      return false;
  }
}

} // namespace

HandOverResult HandOverMacro(const std::string &socketPath, std::string_view macro, int timeoutMs,
                             std::string *error) {
  const std::string message = EncodeIntakeMessage(macro);
  if (message.empty()) {
    setError(error, "the template path is too long");
    return HandOverResult::Failed;
  }
  Socket socket;
  switch (connectTo(socket, socketPath, error)) {
  case Connect::Nobody:
    return HandOverResult::NoProgram;
  case Connect::Error:
    return HandOverResult::Failed;
  case Connect::Connected:
    break;
  }
  // Only a program of this same user may learn which file is opened.
  ucred peer{};
  socklen_t peerSize = sizeof(peer);
  // SO_PEERCRED gives the credentials of the listening process. Failing to read them is treated
  // the same as a listener owned by another user.
  if (::getsockopt(socket.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::getuid()) {
    setError(error, "the program listening on " + socketPath + " belongs to another user");
    return HandOverResult::Failed;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t sent = 0;
  while (sent < message.size()) {
    if (!waitFor(socket.fd(), POLLOUT, deadline)) {
      setError(error, "the running program did not take the template in time");
      return HandOverResult::Failed;
    }
    // MSG_NOSIGNAL makes a peer that has closed produce an error instead of a SIGPIPE that would
    // end this process.
    const ssize_t n = ::send(socket.fd(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (n <= 0) {
      setError(error, std::string("sending the template failed: ") + std::strerror(errno));
      return HandOverResult::Failed;
    }
    sent += static_cast<std::size_t>(n);
  }
  char answer = 0;
  for (;;) {
    if (!waitFor(socket.fd(), POLLIN, deadline)) {
      setError(error, "the running program did not answer in time");
      return HandOverResult::Failed;
    }
    const ssize_t n = ::recv(socket.fd(), &answer, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    // Any other byte, the peer closing (n == 0) or a recv error counts as a refusal.
    if (n == 1 && answer == kIntakeAcknowledge)
      return HandOverResult::Delivered;
    setError(error, "the running program refused the template");
    return HandOverResult::Failed;
  }
}

bool IntakeIsAnswering(const std::string &socketPath) {
  Socket socket;
  // Connects and closes again without sending anything; only whether the connect succeeded
  // matters.
  return connectTo(socket, socketPath, nullptr) == Connect::Connected;
}

} // namespace kelvo
