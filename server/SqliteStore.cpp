/*
 * Implements the store on one SQLite file. open() must be called once before anything else: it
 * records the file name, makes its folder, sets the page size and WAL journal, and applies any
 * missing schema steps. After that, each thread that calls a method gets its own connection from
 * connection(). On first use, a connection prepares each statement of kSql, and the Use guard
 * resets the statement after every call. Methods that write hold writeMutex_. A write of several
 * rows runs inside BEGIN IMMEDIATE and is closed by Connection::finish(). Reads take no lock.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <unordered_map>

namespace kelvo::server {

namespace {

// The schema, one step per version; a database at version N gets the steps
// after N, each in its own transaction with PRAGMA user_version. The first
// step also fits files made before the schema was versioned.
constexpr const char *kMigrations[] = {
    // 1: accounts and uploaded files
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
    // 2: sign-in throttling, shared by whoever uses the file
    "CREATE TABLE throttles("
    "  key TEXT PRIMARY KEY,"
    "  failures INTEGER NOT NULL,"
    "  locked_until INTEGER NOT NULL,"
    "  updated INTEGER NOT NULL);"
    "CREATE TABLE known_clients("
    "  user TEXT NOT NULL,"
    "  client TEXT NOT NULL,"
    "  seen INTEGER NOT NULL,"
    "  PRIMARY KEY(user, client));"
    "CREATE TABLE registration_buckets("
    "  client TEXT PRIMARY KEY,"
    "  tokens REAL NOT NULL,"
    "  updated INTEGER NOT NULL);",
};
// The version is the number of steps, so a database with user_version N has had steps 0 to N-1
// applied, and appending a step raises the target version by one.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));
// Bytes of a page of a new database: a row of up to about this size lives
// on one page.
constexpr int kPageBytes = 65536;
// Address space (not memory) for the memory map of the database file.
constexpr std::int64_t kMapBytes = std::int64_t(1) << 34;

// Indexes into kSql and into each connection's statement array; the order of the enumerators must
// match the order of the strings in kSql.
enum Sql : std::size_t {
  InsertAccount,
  SelectAccount,
  DeleteKind,
  UpsertBlob,
  SelectBlob,
  UsersWith,
  LastUpdate,
  LockedUntil,
  CountFailure,
  ClearFailures,
  AddKnownClient,
  TrimKnownClients,
  IsKnownClient,
  TakeToken,
  ForgetThrottles,
  ForgetBuckets,
  Begin,
  Commit,
  Rollback,
  SqlCount
};
// One SQL text for each Sql value, in the same order; Connection::use() prepares each one on first
// use and keeps it for the life of the connection.
constexpr std::array<const char *, SqlCount> kSql = {
    "INSERT OR IGNORE INTO accounts(user, password_hash, created) VALUES(?,?,?)",
    "SELECT user, password_hash, created FROM accounts WHERE user = ?",
    "DELETE FROM blobs WHERE user = ? AND kind = ?",
    "INSERT OR REPLACE INTO blobs(user, kind, slot, data, etag, updated) VALUES(?,?,?,?,?,?)",
    "SELECT data, etag, updated FROM blobs WHERE user = ? AND kind = ? AND slot = ?",
    "SELECT user FROM blobs WHERE kind = ? ORDER BY updated DESC, user LIMIT ?",
    "SELECT MAX(updated) FROM blobs WHERE user = ? AND kind = ?",
    "SELECT locked_until FROM throttles WHERE key = ?1",
    // ?1 key, ?2 free failures, ?3 longest lock in seconds, ?4 now
    "INSERT INTO throttles(key, failures, locked_until, updated) "
    "VALUES(?1, 1, CASE WHEN 1 >= ?2 THEN ?4 + MIN(1 << MIN(1 - ?2, 9), ?3) * 1000 ELSE 0 END, ?4) "
    "ON CONFLICT(key) DO UPDATE SET failures = failures + 1, "
    "locked_until = CASE WHEN failures + 1 >= ?2 THEN ?4 + MIN(1 << MIN(failures + 1 - ?2, 9), ?3) * 1000 "
    "ELSE locked_until END, updated = ?4",
    "DELETE FROM throttles WHERE key = ?1",
    "INSERT INTO known_clients(user, client, seen) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(user, client) DO UPDATE SET seen = excluded.seen",
    "DELETE FROM known_clients WHERE user = ?1 AND client NOT IN "
    "(SELECT client FROM known_clients WHERE user = ?1 ORDER BY seen DESC, client LIMIT ?2)",
    "SELECT 1 FROM known_clients WHERE user = ?1 AND client = ?2",
    // ?1 client, ?2 tokens an hour, ?3 now
    "INSERT INTO registration_buckets(client, tokens, updated) VALUES(?1, ?2 - 1, ?3) "
    "ON CONFLICT(client) DO UPDATE SET tokens = MIN(?2, tokens + ?2 * (?3 - updated) / 3600000.0) - 1, "
    "updated = ?3 WHERE MIN(?2, tokens + ?2 * (?3 - updated) / 3600000.0) >= 1",
    "DELETE FROM throttles WHERE updated < ?1 AND locked_until < ?1",
    "DELETE FROM registration_buckets WHERE updated < ?1",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// Seconds since the epoch, used for a file's updated column. The throttling methods instead take
// milliseconds from the caller.
std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Each SqliteStore takes the next number, starting at 1, so two stores in one process never share
// a key in a thread's connection map.
std::atomic<std::uint64_t> nextStoreId{1};

// A cached statement in use: bound, stepped, and reset when it goes away
// so that it holds no read transaction open.
class Use {
public:
  explicit Use(sqlite3_stmt *stmt) : stmt_(stmt) {}
  // The reset ends any read the statement holds open, and clearing the bindings drops the pointers
  // bound with SQLITE_STATIC, so the cached statement keeps nothing that points into the caller's
  // strings.
  ~Use() {
    if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Use(const Use &) = delete;
  Use &operator=(const Use &) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }

  // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so the string bound
  // here must stay alive until the statement has been stepped.
  void text(int index, std::string_view value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  }
  void blob(int index, std::string_view value) {
    sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  }
  void integer(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
  void real(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
  int step() { return sqlite3_step(stmt_); }
  // Read as a blob with an explicit length so that bytes containing zeros come back whole; a NULL
  // or zero-length column gives an empty string.
  std::string columnText(int column) const {
    const auto *p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(static_cast<const char *>(p), static_cast<std::size_t>(n)) : std::string();
  }
  std::int64_t columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
  sqlite3_stmt *stmt_;
};

// Runs one or more statements with no results; on failure it copies SQLite's message into `error`
// and frees it, or uses a generic text when no message came back.
bool exec(sqlite3 *db, const std::string &sql, std::string &error) {
  char *message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "database error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

} // namespace

// One thread's handle on the database, with its statements prepared lazily; it is owned by
// SqliteStore::connections_ and used only by the thread that opened it.
struct SqliteStore::Connection {
  sqlite3 *db = nullptr;
  std::array<sqlite3_stmt *, SqlCount> statements{};

  ~Connection() {
    for (auto *s : statements)
      sqlite3_finalize(s);
    sqlite3_close(db);
  }
  // The statement, prepared on first use; null when it cannot be.
  Use use(Sql which) {
    // A slot whose preparation failed stays null, so the next call tries again. The PERSISTENT
    // flag tells SQLite the statement will be kept and reused.
    auto &s = statements[which];
    if (!s && sqlite3_prepare_v3(db, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
      s = nullptr;
    return Use(s);
  }
  // Writes one stored file, replacing what the same user, kind and slot held.
  bool upsertBlob(std::string_view user, BlobKind kind, int slot, std::string_view data, std::string_view etag) {
    auto st = use(UpsertBlob);
    if (!st)
      return false;
    st.text(1, user);
    st.integer(2, static_cast<int>(kind));
    st.integer(3, slot);
    st.blob(4, data);
    st.text(5, etag);
    st.integer(6, now());
    return st.step() == SQLITE_DONE;
  }
  // Ends the transaction begun with Begin: commits when every step went
  // well, otherwise rolls back. True when the changes were committed.
  bool finish(bool ok) {
    // When the commit step fails, ok becomes false and the rollback below runs.
    if (ok) {
      auto commit = use(Commit);
      ok = commit && commit.step() == SQLITE_DONE;
    }
    // sqlite3_get_autocommit returns zero while a transaction is still open, so a rollback is
    // issued only when something is left to undo.
    if (!ok && !sqlite3_get_autocommit(db)) {
      std::string error;
      exec(db, "ROLLBACK", error);
    }
    return ok;
  }
};

// The store's id, drawn from the global counter.
SqliteStore::SqliteStore() : id_(nextStoreId++) {}

SqliteStore::~SqliteStore() = default;

SqliteStore::Connection *SqliteStore::openConnection(std::string &error) {
  auto c = std::make_unique<Connection>();
  // NOMUTEX turns off SQLite's own locking of the handle; that is enough only because each
  // connection is used by the thread that opened it.
  if (sqlite3_open_v2(file_.c_str(), &c->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // A null handle means SQLite could not allocate one. When the handle exists, `c` is destroyed
    // on return and its destructor closes it.
    error = "cannot open " + file_ + ": " + (c->db ? sqlite3_errmsg(c->db) : "out of memory");
    return nullptr;
  }
  // Another process (a backup, a second server by mistake) may hold the
  // write lock for a moment.
  sqlite3_busy_timeout(c->db, 5000);
  // Reads go through a memory map of the file (the kernel's page cache)
  // rather than a read call per page: a card spans several pages.
  if (!exec(c->db, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA mmap_size=" + std::to_string(kMapBytes) + ";", error))
    return nullptr;
  // Threads may open connections at the same moment. Each Connection is held by a unique_ptr, so
  // the pointer returned stays valid when the vector grows.
  std::lock_guard lock(connectionsMutex_);
  connections_.push_back(std::move(c));
  return connections_.back().get();
}

SqliteStore::Connection *SqliteStore::connection() {
  // Keyed by the store's id, never reused, so a connection of a store that
  // is gone is never looked up again.
  thread_local std::unordered_map<std::uint64_t, Connection *> mine;
  // A failed open is not stored, so the thread tries again on its next call.
  if (const auto it = mine.find(id_); it != mine.end())
    return it->second;
  std::string error;
  Connection *c = openConnection(error);
  if (c)
    mine.emplace(id_, c);
  return c;
}

bool SqliteStore::open(const std::filesystem::path &file, std::string &error) {
  std::error_code ec;
  // The error code is set only by create_directories, so it stays clear for a bare file name.
  if (file.has_parent_path())
    std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create the data folder " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  file_ = file.string();
  // This connection is used only for setup. schemaVersion() below reads through the calling
  // thread's own connection, which connection() opens now that file_ is set.
  Connection *c = openConnection(error);
  // A new database gets pages large enough to hold a typical card whole,
  // so that reading one hands back its bytes from the mapped page instead
  // of assembling them from a chain of overflow pages. The page size only
  // takes effect before the first table is made: an existing database
  // keeps its own.
  if (!c || !exec(c->db, "PRAGMA page_size=" + std::to_string(kPageBytes) + "; PRAGMA journal_mode=WAL;", error))
    return false;
  std::lock_guard write(writeMutex_);
  // Each pass applies step `version` and sets user_version to version + 1 inside one transaction;
  // for example, a file at version 1 gets only kMigrations[1] and ends at 2. Holding writeMutex_
  // keeps this process's writers out while the steps run.
  for (int version = schemaVersion(); version < kSchemaVersion; ++version) {
    const std::string step = std::string("BEGIN IMMEDIATE;") + kMigrations[version] +
                             "PRAGMA user_version=" + std::to_string(version + 1) + ";COMMIT;";
    if (!exec(c->db, step.c_str(), error)) {
      std::string ignored;
      // When exec stops partway, the BEGIN may have left a transaction open; it is rolled back
      // before the error is reported.
      exec(c->db, "ROLLBACK", ignored);
      error = "cannot bring " + file_ + " to version " + std::to_string(version + 1) + ": " + error;
      return false;
    }
  }
  return true;
}

int SqliteStore::schemaVersion() {
  Connection *c = connection();
  if (!c)
    return -1;
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v2(c->db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK)
    return -1;
  const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return version;
}

Store::AddResult SqliteStore::addAccount(const Account &account) {
  Connection *c = connection();
  if (!c)
    return AddResult::Failed;
  std::lock_guard write(writeMutex_);
  auto st = c->use(InsertAccount);
  if (!st)
    return AddResult::Failed;
  st.text(1, account.user);
  st.text(2, account.passwordHash);
  st.integer(3, account.created);
  if (st.step() != SQLITE_DONE)
    return AddResult::Failed;
  // INSERT OR IGNORE changes no row when the name already exists, so a count of one change on this
  // connection means Added and zero means Taken.
  return sqlite3_changes(c->db) == 1 ? AddResult::Added : AddResult::Taken;
}

std::optional<Account> SqliteStore::account(const std::string &user) {
  Connection *c = connection();
  if (!c)
    return std::nullopt;
  auto st = c->use(SelectAccount);
  if (!st)
    return std::nullopt;
  st.text(1, user);
  if (st.step() != SQLITE_ROW)
    return std::nullopt;
  return Account{st.columnText(0), st.columnText(1), st.columnInt(2)};
}

bool SqliteStore::putBlob(const std::string &user, BlobKind kind, int slot, std::string_view data,
                          const std::string &etag, std::optional<BlobKind> clearKind) {
  Connection *c = connection();
  if (!c)
    return false;
  std::lock_guard write(writeMutex_);
  // BEGIN IMMEDIATE takes the database's write lock at once, so the delete and the write below are
  // never interleaved with another writer. When the BEGIN fails, nothing has started and nothing
  // needs undoing.
  if (auto begin = c->use(Begin); !begin || begin.step() != SQLITE_DONE)
    return false;
  bool ok = true;
  // With clearKind equal to kind, every slot of that kind is removed before the one new file is
  // written, so only the new one remains after the commit.
  if (clearKind) {
    auto del = c->use(DeleteKind);
    ok = static_cast<bool>(del);
    if (ok) {
      del.text(1, user);
      del.integer(2, static_cast<int>(*clearKind));
      ok = del.step() == SQLITE_DONE;
    }
  }
  ok = ok && c->upsertBlob(user, kind, slot, data, etag);
  return c->finish(ok);
}

// Each account's file is stored at slot 0. The first failed step ends the loop, and finish() then
// rolls back the whole batch, including accounts already added in it.
bool SqliteStore::addAccountsWithFiles(const std::vector<AccountWithFile> &batch) {
  Connection *c = connection();
  if (!c)
    return false;
  std::lock_guard write(writeMutex_);
  if (auto begin = c->use(Begin); !begin || begin.step() != SQLITE_DONE)
    return false;
  bool ok = true;
  for (const auto &a : batch) {
    auto add = c->use(InsertAccount);
    ok = ok && add;
    if (!ok)
      break;
    add.text(1, a.account.user);
    add.text(2, a.account.passwordHash);
    add.integer(3, a.account.created);
    ok = add.step() == SQLITE_DONE;
    if (!ok)
      break;
    if (sqlite3_changes(c->db) != 1)
      continue; // the name was taken: its files are not ours to replace
    ok = c->upsertBlob(a.account.user, a.kind, 0, a.data, a.etag);
  }
  return c->finish(ok);
}

std::optional<Blob> SqliteStore::blob(const std::string &user, BlobKind kind, int slot) {
  Connection *c = connection();
  if (!c)
    return std::nullopt;
  auto st = c->use(SelectBlob);
  if (!st)
    return std::nullopt;
  st.text(1, user);
  st.integer(2, static_cast<int>(kind));
  st.integer(3, slot);
  if (st.step() != SQLITE_ROW)
    return std::nullopt;
  // The columns come back in SelectBlob's order: data, etag, updated.
  return Blob{st.columnText(0), st.columnText(1), st.columnInt(2)};
}

// Newest first by updated; users with equal times are ordered by name.
std::vector<std::string> SqliteStore::usersWith(BlobKind kind, int limit) {
  std::vector<std::string> users;
  Connection *c = connection();
  if (!c)
    return users;
  auto st = c->use(UsersWith);
  if (!st)
    return users;
  st.integer(1, static_cast<int>(kind));
  st.integer(2, limit);
  while (st.step() == SQLITE_ROW)
    users.push_back(st.columnText(0));
  return users;
}

std::int64_t SqliteStore::lastUpdate(const std::string &user, BlobKind kind) {
  Connection *c = connection();
  if (!c)
    return 0;
  auto st = c->use(LastUpdate);
  if (!st)
    return 0;
  st.text(1, user);
  st.integer(2, static_cast<int>(kind));
  // MAX over no rows still gives one row holding NULL, and that reads as 0, which matches the "0:
  // none" rule.
  return st.step() == SQLITE_ROW ? st.columnInt(0) : 0;
}

std::int64_t SqliteStore::lockedUntil(const std::string &key) {
  Connection *c = connection();
  if (!c)
    return 0;
  auto st = c->use(LockedUntil);
  if (!st)
    return 0;
  st.text(1, key);
  // Milliseconds since the epoch; 0 when the key has no row or the query cannot run.
  return st.step() == SQLITE_ROW ? st.columnInt(0) : 0;
}

// With freeFailures 3, the 3rd failure locks the key for 1<<0 = 1 second, the 4th for 2 and the
// 5th for 4. The exponent is capped at 9, so no lock is longer than 512 seconds, and none is
// longer than maxLockSeconds. Failures below the threshold keep the existing locked_until.
bool SqliteStore::countFailure(const std::string &key, int freeFailures, int maxLockSeconds, std::int64_t nowMs) {
  Connection *c = connection();
  if (!c)
    return false;
  std::lock_guard write(writeMutex_);
  auto st = c->use(CountFailure);
  if (!st)
    return false;
  st.text(1, key);
  st.integer(2, freeFailures);
  st.integer(3, maxLockSeconds);
  st.integer(4, nowMs);
  return st.step() == SQLITE_DONE;
}

// Deleting the row starts the count over and ends any lock.
bool SqliteStore::clearFailures(const std::string &key) {
  Connection *c = connection();
  if (!c)
    return false;
  std::lock_guard write(writeMutex_);
  auto st = c->use(ClearFailures);
  if (!st)
    return false;
  st.text(1, key);
  return st.step() == SQLITE_DONE;
}

bool SqliteStore::addKnownClient(const std::string &user, const std::string &client, std::int64_t nowMs, int keep) {
  Connection *c = connection();
  if (!c)
    return false;
  std::lock_guard write(writeMutex_);
  {
    auto st = c->use(AddKnownClient);
    if (!st)
      return false;
    st.text(1, user);
    st.text(2, client);
    st.integer(3, nowMs);
    if (st.step() != SQLITE_DONE)
      return false;
  }
  // Keeps the `keep` rows with the newest seen time, with ties broken by client; for example, with
  // keep 3 and four addresses, the one seen longest ago is deleted.
  auto trim = c->use(TrimKnownClients);
  if (!trim)
    return false;
  trim.text(1, user);
  trim.integer(2, keep);
  return trim.step() == SQLITE_DONE;
}

bool SqliteStore::isKnownClient(const std::string &user, const std::string &client) {
  Connection *c = connection();
  if (!c)
    return false;
  auto st = c->use(IsKnownClient);
  if (!st)
    return false;
  st.text(1, user);
  st.text(2, client);
  return st.step() == SQLITE_ROW;
}

// A new client starts with perHour - 1 tokens. For an existing client, the stored count is
// refilled by perHour times the elapsed hours, capped at perHour, and one token is taken only when
// the refilled count is at least 1. For example, with perHour 6, 0 tokens and 30 minutes since the
// last take, the count refills to 3 and 2 are stored. A refusal updates no row, so the change
// count is 0 and the result is false; updated also stays as it was, so the refill keeps accruing.
bool SqliteStore::takeToken(const std::string &client, double perHour, std::int64_t nowMs) {
  Connection *c = connection();
  if (!c)
    return false;
  std::lock_guard write(writeMutex_);
  auto st = c->use(TakeToken);
  if (!st)
    return false;
  st.text(1, client);
  st.real(2, perHour);
  st.integer(3, nowMs);
  return st.step() == SQLITE_DONE && sqlite3_changes(c->db) == 1;
}

void SqliteStore::forgetThrottlesBefore(std::int64_t beforeMs) {
  Connection *c = connection();
  if (!c)
    return;
  std::lock_guard write(writeMutex_);
  // A throttle row goes only when it is both unchanged and unlocked since beforeMs; a bucket goes
  // when it is unchanged since beforeMs. The result of each step is not checked.
  for (Sql which : {ForgetThrottles, ForgetBuckets}) {
    auto st = c->use(which);
    if (!st)
      return;
    st.integer(1, beforeMs);
    st.step();
  }
}

bool SqliteStore::checkIntegrity(std::string &error) {
  Connection *c = connection();
  if (!c) {
    error = "cannot open " + file_;
    return false;
  }
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v2(c->db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(c->db);
    return false;
  }
  std::string found;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto *line = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
    found += line ? line : "";
    found += '\n';
  }
  sqlite3_finalize(stmt);
  // SQLite answers a single row "ok" when it finds nothing; any other rows are joined one per line
  // and returned as the error.
  if (found != "ok\n") {
    error = found.empty() ? "no answer to the integrity check" : found;
    return false;
  }
  return true;
}

} // namespace kelvo::server
