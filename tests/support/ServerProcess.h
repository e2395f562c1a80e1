#pragma once
// Starts the built kelvo-server on a free loopback port with a data folder
// (a fresh temporary one unless given), waits until it answers, and stops
// it again (SIGTERM, then SIGKILL) when the object goes away. The server's
// output goes to a log file; it is killed when the starting thread ends, so
// create the object on the thread that runs the test.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kelvo::test {

class TempDir;

// The environment variable naming the socket folder of a PostgreSQL test
// cluster; when it is set, servers keep their data there instead of in a
// SQLite file in their data folder.
inline constexpr const char *kPostgresTestEnvironment = "KELVO_TEST_POSTGRES";

// The database URL of a data folder: sqlite:DIR/kelvo.sqlite3, or under a
// PostgreSQL test cluster a database of its own there (created when new),
// the same one for the same folder within a test program.
std::string TestDatabaseUrl(const std::filesystem::path &dataDir);

class ServerProcess {
public:
  // A server on a fresh temporary data folder.
  ServerProcess();
  // A server on an existing data folder (to test restarts).
  explicit ServerProcess(const std::filesystem::path &dataDir, std::vector<std::string> extraArgs = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess &) = delete;
  ServerProcess &operator=(const ServerProcess &) = delete;

  // Starts (again, after stop or kill) and waits until the port answers.
  bool start();
  // SIGTERM and wait; returns the exit code (-1 when it was not running).
  int stop();
  // SIGKILL without any chance to clean up.
  void kill9();
  // SIGSTOP / SIGCONT: a paused server accepts nothing and answers nothing,
  // so a test can look at the program while a request is surely in flight.
  void pause();
  void resume();
  bool running() const { return pid_ > 0; }

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;
  const std::filesystem::path &dataDir() const { return dataDir_; }
  // Everything the server wrote to stderr so far (its request log).
  std::string log() const;

private:
  std::unique_ptr<TempDir> ownDir_;
  std::filesystem::path dataDir_;
  std::filesystem::path logFile_;
  std::vector<std::string> extraArgs_;
  pid_t pid_ = -1;
  int port_ = -1;
};

} // namespace kelvo::test
