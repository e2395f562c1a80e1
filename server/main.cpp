// kelvo-server: the reference service the program deploys cards to.

#include "server/HttpServer.h"

#include <cstdio>

int main(int argc, char **argv) {
  kelvo::server::ServerConfig config;
  std::string message;
  bool help = false;
  // Bad arguments exit 2 with the message and usage on stderr; help prints the usage and exits 0
  // before any server runs.
  if (!kelvo::server::ParseServerArgs(argc, argv, config, message, help)) {
    std::fprintf(stderr, "kelvo-server: %s\n%s", message.c_str(), kelvo::server::ServerUsage().c_str());
    return 2;
  }
  if (help) {
    std::printf("%s", kelvo::server::ServerUsage().c_str());
    return 0;
  }
  return kelvo::server::RunServer(config);
}
