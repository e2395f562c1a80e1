#pragma once
// The store in a PostgreSQL database, shared by any number of service
// nodes. Each thread gets a connection of its own with its statements
// prepared once; a connection that broke is opened again on next use.
// Every stored change sends a notification naming the user, which the
// other nodes' watches turn into dropping what their caches hold of it.

#include "server/Store.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace kelvo::server {

class PostgresStore final : public Store {
public:
  PostgresStore();
  ~PostgresStore() override;
  PostgresStore(const PostgresStore &) = delete;
  PostgresStore &operator=(const PostgresStore &) = delete;

  // Connects to the database a postgresql:// URL names and brings its
  // tables to the newest version (nodes starting together take turns).
  bool open(const std::string &url, std::string &error);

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
  void watchChanges(ChangeWatch watch) override;

  int schemaVersion();

private:
  struct Connection;
  Connection *connection();
  void listen();

  const std::uint64_t id_;
  std::string url_;
  std::mutex connectionsMutex_;
  std::vector<std::unique_ptr<Connection>> connections_;

  std::mutex watchMutex_; // held while the watch runs, so it can be taken away safely
  ChangeWatch watch_;
  std::atomic<bool> stopListening_{false};
  std::thread listener_;
};

} // namespace kelvo::server
