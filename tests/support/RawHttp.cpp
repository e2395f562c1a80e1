/*
 * Speaks HTTP/1.1 over one TCP connection to the loopback server: it writes the request line,
 * headers and body, reads until the server closes, then splits the status, headers and body. Every
 * failure, whether socket, bind, connect or a reply that does not parse, gives a reply with status
 * 0.
 */
#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>

namespace kelvo::test {

namespace {
std::string lower(std::string s) {
  for (auto &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
} // namespace

// A linear scan, so the first of several headers with the same name wins.
std::string HttpReply::header(const std::string &name) const {
  const std::string want = lower(name);
  for (const auto &[n, v] : headers)
    if (lower(n) == want)
      return v;
  return {};
}

HttpReply rawHttp(int port, const std::string &method, const std::string &target, const std::string &body,
                  const std::vector<std::string> &headers) {
  return rawHttpFrom("127.0.0.1", port, method, target, body, headers);
}

HttpReply rawHttpFrom(const std::string &from, int port, const std::string &method, const std::string &target,
                      const std::string &body, const std::vector<std::string> &headers) {
  HttpReply reply;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return reply;
  // Binding the source address before connecting lets a test appear as another loopback client;
  // the port is left 0, so one is chosen for it.
  sockaddr_in source{};
  source.sin_family = AF_INET;
  if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr *>(&source), sizeof source) != 0) {
    ::close(fd);
    return reply;
  }
  // With a 30 s receive timeout a silent server ends the read loop instead of hanging, and
  // whatever arrived is parsed.
  timeval tv{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return reply;
  }
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n";
  for (const auto &h : headers)
    request += h + "\r\n";
  // Every POST carries a Content-Length, so an empty POST sends "Content-Length: 0".
  if (!body.empty() || method == "POST")
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "\r\n" + body;
  std::size_t sent = 0;
  while (sent < request.size()) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A send error stops sending, but the
    // reply is still read.
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      break;
    sent += static_cast<std::size_t>(n);
  }
  std::string raw;
  char buf[65536];
  // Reads until the server closes the connection, as the request asked, or until an error or the
  // timeout.
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0)
      break;
    raw.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const auto headEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos)
    return reply;
  // Offset 9 skips "HTTP/1.x ", so "HTTP/1.1 200 OK" gives 200.
  reply.status = std::atoi(raw.c_str() + 9);
  std::size_t pos = raw.find("\r\n") + 2;
  while (pos < headEnd) {
    const auto end = raw.find("\r\n", pos);
    const std::string line = raw.substr(pos, end - pos);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      // Leading spaces are stripped from the value; trailing ones stay.
      while (!value.empty() && value.front() == ' ')
        value.erase(0, 1);
      reply.headers.emplace_back(line.substr(0, colon), value);
    }
    pos = end + 2;
  }
  // The body is every byte after the blank line, with no chunked decoding and no check against
  // Content-Length.
  reply.body = raw.substr(headEnd + 4);
  return reply;
}

HttpReply postAsProgram(int port, const std::string &target, const std::string &body) {
  return rawHttp(port, "POST", target, body, {"Content-Type: application/x-www-form-urlencoded"});
}

} // namespace kelvo::test
