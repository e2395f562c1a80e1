// Drives one connection of kelvo-server without a socket: arbitrary bytes,
// split into arbitrary pieces, go through the connection's request reader
// exactly as the event loop feeds it (never more than it has room for), and
// every request it yields is dispatched to the service on a scratch store.
// A reader that has no room yet waits for nothing would stall a connection
// for good, so that aborts, as does an answer without a valid status.

#include "server/RequestReader.h"
#include "server/Service.h"
#include "server/SqliteStore.h"

#include <sodium.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace kelvo::server;

Service &service() {
  static Service *s = [] {
    char folder[] = "/tmp/fuzz-server-connection-XXXXXX";
    if (!::mkdtemp(folder))
      std::abort();
    static SqliteStore store;
    std::string error;
    if (!store.open(std::string(folder) + "/kelvo.sqlite3", error))
      std::abort();
    ServiceOptions options;
    options.accounts.registrationsPerHour = 1000000;
    options.accounts.hashOps = crypto_pwhash_OPSLIMIT_MIN;
    options.accounts.hashMemory = crypto_pwhash_MEMLIMIT_MIN;
    return new Service(store, options);
  }();
  return *s;
}

void check(const Response &r) {
  if (r.status < 100 || r.status > 599)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  RequestReader reader([](const HttpRequestHead &head) {
    const BodyRule rule = Service::BodyRuleOf(head.target);
    return BodyPolicy{rule.maxBody, rule.upload};
  });
  // Each piece: one length byte, then that many bytes (what one recv gives).
  std::string socket; // bytes sent but not yet taken by the reader
  std::size_t at = 0;
  for (;;) {
    if (at < size) {
      const std::size_t piece = std::min<std::size_t>(data[at] + 1u, size - at - 1);
      socket.append(reinterpret_cast<const char *>(data) + at + 1, piece);
      at += 1 + piece;
    } else if (socket.empty()) {
      return 0;
    }
    const std::size_t take = std::min(socket.size(), reader.room());
    reader.append(std::string_view(socket).substr(0, take));
    socket.erase(0, take);
    for (;;) {
      const auto event = reader.next();
      if (event == RequestReader::Event::NeedMore) {
        if (reader.room() == 0)
          std::abort();
        break;
      }
      if (event == RequestReader::Event::Error) {
        if (reader.errorStatus() < 400 || reader.errorStatus() > 599)
          std::abort();
        return 0; // the server answers and closes
      }
      if (event == RequestReader::Event::CheckBody) {
        Request probe;
        probe.method = reader.head().method;
        probe.target = reader.head().target;
        probe.client = "127.0.0.1";
        if (auto refused = service().admitUpload(probe)) {
          check(*refused);
          return 0; // answered before the body, then closed
        }
        reader.admit();
        continue;
      }
      HttpRequestHead head;
      std::string body;
      reader.takeRequest(head, body);
      if (body.size() != head.contentLength)
        std::abort();
      Request request;
      request.method = head.method == "HEAD" ? "GET" : head.method;
      request.target = head.target;
      request.body = std::move(body);
      request.ifNoneMatch = head.header("If-None-Match");
      request.accept = head.header("Accept");
      request.headerCount = head.headers.size();
      request.client = "127.0.0.1";
      check(service().handle(request));
    }
    if (at >= size && reader.room() == 0)
      return 0;
  }
}
