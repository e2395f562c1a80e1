#pragma once
// A plain HTTP/1.1 client over one loopback connection, for tests that must
// see exactly what the service sends: no redirects followed, no caching.

#include <string>
#include <utility>
#include <vector>

namespace kelvo::test {

struct HttpReply {
  int status = 0;   // 0 when the connection failed
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The first header of that name (case-insensitive), or empty.
  std::string header(const std::string &name) const;
};

// Sends `method target` to 127.0.0.1:port with the given extra header lines
// ("Name: value") and body, "Connection: close", and reads the reply.
HttpReply rawHttp(int port, const std::string &method, const std::string &target,
                  const std::string &body = {}, const std::vector<std::string> &headers = {});
// The same from another loopback address (such as "127.0.0.2"), as a
// second client machine would connect.
HttpReply rawHttpFrom(const std::string &from, int port, const std::string &method, const std::string &target,
                      const std::string &body = {}, const std::vector<std::string> &headers = {});

// A POST as the program sends it: binary body, form content type.
HttpReply postAsProgram(int port, const std::string &target, const std::string &body);

} // namespace kelvo::test
