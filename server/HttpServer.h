#pragma once
// The HTTP side of kelvo-server: an epoll event loop per core reads
// HTTP/1.1 requests (keep-alive, pipelining) and answers pages and images
// at once; sign-in, registration and uploads, which check a password hash,
// run on a small worker pool. A connection that neither sends nor receives
// anything for the idle timeout is closed, whether it waits between
// requests or stalled inside one; a request head must arrive whole within
// the header timeout and a body at a minimum rate. One client address holds
// at most a bounded number of connections. An upload's query (command, user,
// scrambled password) is checked before its body is read, each command's
// body is bounded, and all upload bodies in flight share one memory budget. One log line per request (command, user,
// status; never a password or H value); SIGTERM or SIGINT stop it cleanly.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvo::server {

// Where the disk cache's files go unless --disk-cache-dir says otherwise;
// without room there the server runs without a disk cache and says so.
inline constexpr const char *kDefaultDiskCacheDir = "/var/tmp";

struct ServerConfig {
  std::string listen = "127.0.0.1";
  int port = 8642;
  std::filesystem::path dataDir;
  std::string database;  // empty: sqlite:DATADIR/kelvo.sqlite3
  int cacheMb = 64;      // memory for files and layouts kept between requests
  int diskCacheMb = 4096; // disk for files kept behind the memory cache; 0: none
  std::filesystem::path diskCacheDir; // where those files are; empty: kDefaultDiskCacheDir
  std::string publicUrl; // empty: http://LISTEN:PORT/
  int threads = 8;       // workers for sign-in, registration and uploads
  bool quiet = false;    // no per-request log lines
  int idleTimeout = 30;  // seconds a connection may go without any traffic
  int maxConnections = 0; // open at once; 0: what the open-file limit allows
  int headerTimeout = 10;  // seconds a request head may take to arrive whole
  int bodyMinRate = 1024;  // bytes a second a body must keep up after that
  int maxConnectionsPerClient = 64; // open at once from one address
  int bodyMemoryMb = 64;   // upload bodies held at once, all connections together
  int registrationsPerHour = 10; // new accounts from one address
  // Addresses of proxies (nginx) whose X-Forwarded-For names the client;
  // their own connections are not limited per address.
  std::vector<std::string> trustedProxies;
};

// Reads the command line. False with a message for bad usage; `help` is
// set for --help.
bool ParseServerArgs(int argc, char **argv, ServerConfig &config, std::string &message, bool &help);
std::string ServerUsage();

// Runs until SIGTERM or SIGINT; returns the process exit code.
int RunServer(const ServerConfig &config);

} // namespace kelvo::server
