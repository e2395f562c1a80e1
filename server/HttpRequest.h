#pragma once
// Reading one HTTP/1.1 request from the bytes received on a connection:
// the request line, the header lines and a Content-Length body. Chunked
// request bodies are not taken (the program never sends them).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::server {

inline constexpr std::size_t kMaxRequestHead = 16 * 1024;
inline constexpr std::size_t kMaxHeaderLines = 100;

struct HttpRequestHead {
  std::string method;
  std::string target;
  int minorVersion = 1;
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t contentLength = 0;
  bool keepAlive = true;
  bool expectContinue = false;

  // The first header of that name (case-insensitive), or empty.
  std::string header(std::string_view name) const;
};

// The client address a trusted proxy names: the last entry of its
// X-Forwarded-For header (the address the proxy itself saw; entries before
// it are whatever the client claimed), as a plain IPv4 or IPv6 address.
// Empty when that entry is no address.
std::string ForwardedClient(std::string_view forwardedFor);

enum class HeadStatus { NeedMore, Done, Error };

// Reads the head at the start of `buffer`. Done: `headLength` is the size of
// the head including its blank line; the body (contentLength bytes) follows.
// Error: `errorStatus` is the status to answer (400, 413, 431, 501, 505) and
// `error` a short reason. Bodies larger than `maxBody` are an error.
HeadStatus ParseRequestHead(std::string_view buffer, std::size_t maxBody, HttpRequestHead &head,
                            std::size_t &headLength, int &errorStatus, std::string &error);

} // namespace kelvo::server
