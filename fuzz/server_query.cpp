// Feeds arbitrary bytes to the service's request reading: the HTTP request
// head parser, then the query parser on the target it found (or on the raw
// bytes when there is no complete head), and the forwarded client address
// of the head's X-Forwarded-For (or of the raw bytes).

#include "server/HttpRequest.h"
#include "server/Query.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  kelvo::server::HttpRequestHead head;
  std::size_t headLength = 0;
  int status = 0;
  std::string error;
  const auto state = kelvo::server::ParseRequestHead(bytes, 1 << 20, head, headLength, status, error);
  kelvo::server::Query query;
  if (state == kelvo::server::HeadStatus::Done) {
    if (headLength > bytes.size())
      __builtin_trap();
    kelvo::server::ParseTarget(head.target, query, error);
    kelvo::server::ForwardedClient(head.header("X-Forwarded-For"));
  } else {
    kelvo::server::ParseTarget(bytes, query, error);
    kelvo::server::ForwardedClient(bytes);
  }
  return 0;
}
