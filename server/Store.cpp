#include "server/Store.h"

#include <sqlite3.h>

#include <ctime>

namespace kelvo::server {

namespace {

// A prepared statement that finalises itself.
class Statement {
public:
  Statement(sqlite3 *db, const char *sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt *get() const { return stmt_; }

  void text(int index, std::string_view value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  void blob(int index, std::string_view value) {
    sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  void integer(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
  int step() { return sqlite3_step(stmt_); }
  std::string columnText(int column) const {
    const auto *p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(static_cast<const char *>(p), static_cast<std::size_t>(n)) : std::string();
  }
  std::int64_t columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
  sqlite3_stmt *stmt_ = nullptr;
};

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace

Store::~Store() {
  if (db_)
    sqlite3_close(db_);
}

bool Store::exec(const char *sql, std::string &error) {
  char *message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "database error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool Store::open(const std::filesystem::path &dataDir, std::string &error) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = "cannot create the data folder " + dataDir.string() + ": " + ec.message();
    return false;
  }
  const auto file = (dataDir / "kelvo.sqlite3").string();
  if (sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  return exec("PRAGMA journal_mode=WAL;"
              "PRAGMA synchronous=FULL;"
              "PRAGMA foreign_keys=ON;"
              "CREATE TABLE IF NOT EXISTS accounts("
              "  user TEXT PRIMARY KEY,"
              "  password_hash TEXT NOT NULL,"
              "  created INTEGER NOT NULL);"
              "CREATE TABLE IF NOT EXISTS blobs("
              "  user TEXT NOT NULL REFERENCES accounts(user),"
              "  kind INTEGER NOT NULL,"
              "  slot INTEGER NOT NULL,"
              "  data BLOB NOT NULL,"
              "  etag TEXT NOT NULL,"
              "  updated INTEGER NOT NULL,"
              "  PRIMARY KEY(user, kind, slot));"
              "CREATE INDEX IF NOT EXISTS blobs_by_kind ON blobs(kind, updated);",
              error);
}

Store::AddResult Store::addAccount(const Account &account) {
  std::lock_guard lock(mutex_);
  Statement st(db_, "INSERT OR IGNORE INTO accounts(user, password_hash, created) VALUES(?,?,?)");
  if (!st)
    return AddResult::Failed;
  st.text(1, account.user);
  st.text(2, account.passwordHash);
  st.integer(3, account.created);
  if (st.step() != SQLITE_DONE)
    return AddResult::Failed;
  return sqlite3_changes(db_) == 1 ? AddResult::Added : AddResult::Taken;
}

std::optional<Account> Store::account(const std::string &user) {
  std::lock_guard lock(mutex_);
  Statement st(db_, "SELECT user, password_hash, created FROM accounts WHERE user = ?");
  if (!st)
    return std::nullopt;
  st.text(1, user);
  if (st.step() != SQLITE_ROW)
    return std::nullopt;
  return Account{st.columnText(0), st.columnText(1), st.columnInt(2)};
}

bool Store::putBlob(const std::string &user, BlobKind kind, int slot, std::string_view data,
                    const std::string &etag, std::optional<BlobKind> clearKind) {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!exec("BEGIN IMMEDIATE", error))
    return false;
  bool ok = true;
  if (clearKind) {
    Statement del(db_, "DELETE FROM blobs WHERE user = ? AND kind = ?");
    ok = static_cast<bool>(del);
    if (ok) {
      del.text(1, user);
      del.integer(2, static_cast<int>(*clearKind));
      ok = del.step() == SQLITE_DONE;
    }
  }
  if (ok) {
    Statement st(db_, "INSERT OR REPLACE INTO blobs(user, kind, slot, data, etag, updated) "
                      "VALUES(?,?,?,?,?,?)");
    ok = static_cast<bool>(st);
    if (ok) {
      st.text(1, user);
      st.integer(2, static_cast<int>(kind));
      st.integer(3, slot);
      st.blob(4, data);
      st.text(5, etag);
      st.integer(6, now());
      ok = st.step() == SQLITE_DONE;
    }
  }
  if (!ok) {
    exec("ROLLBACK", error);
    return false;
  }
  return exec("COMMIT", error);
}

std::optional<Blob> Store::blob(const std::string &user, BlobKind kind, int slot) {
  std::lock_guard lock(mutex_);
  Statement st(db_, "SELECT data, etag, updated FROM blobs WHERE user = ? AND kind = ? AND slot = ?");
  if (!st)
    return std::nullopt;
  st.text(1, user);
  st.integer(2, static_cast<int>(kind));
  st.integer(3, slot);
  if (st.step() != SQLITE_ROW)
    return std::nullopt;
  return Blob{st.columnText(0), st.columnText(1), st.columnInt(2)};
}

std::vector<std::string> Store::usersWith(BlobKind kind, int limit) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> users;
  Statement st(db_, "SELECT user FROM blobs WHERE kind = ? ORDER BY updated DESC, user LIMIT ?");
  if (!st)
    return users;
  st.integer(1, static_cast<int>(kind));
  st.integer(2, limit);
  while (st.step() == SQLITE_ROW)
    users.push_back(st.columnText(0));
  return users;
}

std::int64_t Store::lastUpdate(const std::string &user, BlobKind kind) {
  std::lock_guard lock(mutex_);
  Statement st(db_, "SELECT MAX(updated) FROM blobs WHERE user = ? AND kind = ?");
  if (!st)
    return 0;
  st.text(1, user);
  st.integer(2, static_cast<int>(kind));
  return st.step() == SQLITE_ROW ? st.columnInt(0) : 0;
}

} // namespace kelvo::server
