#pragma once
// The HTTP side of kelvo-server: listens, hands every request to the
// Service, writes one log line per request (command, user, status; never a
// password or H value), and stops cleanly on SIGTERM or SIGINT.

#include <filesystem>
#include <string>

namespace kelvo::server {

struct ServerConfig {
  std::string listen = "127.0.0.1";
  int port = 8642;
  std::filesystem::path dataDir;
  std::string publicUrl; // empty: http://LISTEN:PORT/
  int threads = 256;     // one per open connection
  bool quiet = false;    // no per-request log lines
};

// Reads the command line. False with a message for bad usage; `help` is
// set for --help.
bool ParseServerArgs(int argc, char **argv, ServerConfig &config, std::string &message, bool &help);
std::string ServerUsage();

// Runs until SIGTERM or SIGINT; returns the process exit code.
int RunServer(const ServerConfig &config);

} // namespace kelvo::server
