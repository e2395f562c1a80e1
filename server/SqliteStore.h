#pragma once
// The store in one SQLite file (WAL journal, full sync). Each thread gets a
// connection of its own with its statements prepared once, so readers never
// wait on each other nor on a writer (WAL lets a reader see the last commit
// while a write is under way); writers of this process take turns on a
// mutex rather than on SQLite's busy sleep.

#include "server/Store.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace kelvo::server {

class SqliteStore final : public Store {
public:
  SqliteStore();
  ~SqliteStore() override;
  SqliteStore(const SqliteStore &) = delete;
  SqliteStore &operator=(const SqliteStore &) = delete;

  // Opens (creating when needed) the database file, creating its folder,
  // and brings its tables to the newest version.
  bool open(const std::filesystem::path &file, std::string &error);

  AddResult addAccount(const Account &account) override;
  std::optional<Account> account(const std::string &user) override;
  bool putBlob(const std::string &user, BlobKind kind, int slot, std::string_view data,
               const std::string &etag, std::optional<BlobKind> clearKind = std::nullopt) override;
  std::optional<Blob> blob(const std::string &user, BlobKind kind, int slot = 0) override;
  std::vector<std::string> usersWith(BlobKind kind, int limit) override;
  std::int64_t lastUpdate(const std::string &user, BlobKind kind) override;
  bool addAccountsWithFiles(const std::vector<AccountWithFile> &batch) override;
  std::int64_t lockedUntil(const std::string &key) override;
  bool countFailure(const std::string &key, int freeFailures, int maxLockSeconds, std::int64_t nowMs) override;
  bool clearFailures(const std::string &key) override;
  bool addKnownClient(const std::string &user, const std::string &client, std::int64_t nowMs, int keep) override;
  bool isKnownClient(const std::string &user, const std::string &client) override;
  bool takeToken(const std::string &client, double perHour, std::int64_t nowMs) override;
  void forgetThrottlesBefore(std::int64_t beforeMs) override;
  bool checkIntegrity(std::string &error) override;

  // The version the tables are at (the newest migration applied).
  int schemaVersion();

private:
  struct Connection;
  // This thread's connection; nothing when it cannot be opened.
  Connection *connection();
  Connection *openConnection(std::string &error);

  const std::uint64_t id_; // tells this store's connections from others' in a thread
  std::string file_;
  std::mutex connectionsMutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::mutex writeMutex_;
};

} // namespace kelvo::server
