/*
 * Implements the Store interface over PostgreSQL through libpq. open() migrates the schema on a
 * short-lived connection of its own and then prepares the kSql statements on the calling thread's
 * connection. Every later call goes through connection(), which gives each thread its own
 * Connection, and through Connection::run, which runs a statement by its index in the Sql enum
 * with parameters gathered in Params. Every blob write sends a pg_notify on one channel inside its
 * transaction. listen() holds a separate connection that LISTENs on that channel and hands each
 * user name to the installed watch.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <ctime>
#include <unordered_map>

namespace kelvo::server {

namespace {

// The schema, one step per version, applied in one transaction under an
// advisory lock so that nodes starting together do not race.
constexpr const char *kMigrations[] = {
    // 1: accounts and uploaded files. Images are compressed already, so
    // their bytes are stored without another compression attempt.
    "CREATE TABLE accounts("
    "  user_name TEXT PRIMARY KEY,"
    "  password_hash TEXT NOT NULL,"
    "  created BIGINT NOT NULL);"
    "CREATE TABLE blobs("
    "  user_name TEXT NOT NULL REFERENCES accounts(user_name),"
    "  kind INTEGER NOT NULL,"
    "  slot INTEGER NOT NULL,"
    "  data BYTEA NOT NULL,"
    "  etag TEXT NOT NULL,"
    "  updated BIGINT NOT NULL,"
    "  PRIMARY KEY(user_name, kind, slot));"
    "ALTER TABLE blobs ALTER COLUMN data SET STORAGE EXTERNAL;"
    "CREATE INDEX blobs_by_kind ON blobs(kind, updated);",
    // 2: sign-in throttling, shared by every node
    "CREATE TABLE throttles("
    "  key TEXT PRIMARY KEY,"
    "  failures INTEGER NOT NULL,"
    "  locked_until BIGINT NOT NULL,"
    "  updated BIGINT NOT NULL);"
    "CREATE TABLE known_clients("
    "  user_name TEXT NOT NULL,"
    "  client TEXT NOT NULL,"
    "  seen BIGINT NOT NULL,"
    "  PRIMARY KEY(user_name, client));"
    "CREATE TABLE registration_buckets("
    "  client TEXT PRIMARY KEY,"
    "  tokens DOUBLE PRECISION NOT NULL,"
    "  updated BIGINT NOT NULL);",
};
// Each entry of kMigrations raises the schema by one version, so the newest version is the entry
// count. Entries are applied starting at the version a database records, so an entry already
// applied is never run again and new steps can only take effect when appended at the end.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));
// A transaction-scoped advisory lock on a fixed key, released by COMMIT or ROLLBACK. A second
// node's open() waits on it until the first has finished migrating, and then reads the new
// version.
constexpr const char *kMigrationLock = "SELECT pg_advisory_xact_lock(4242000001)";
// Must match the channel named in the Notify statement, since listen() subscribes to this name.
constexpr const char *kChannel = "kelvo_changes";

// Indexes into kSql, kept in the same order. ready() prepares entry i under the name "k" followed
// by i, and run() rebuilds that name from the enumerator.
enum Sql : std::size_t {
  InsertAccount,
  SelectAccount,
  DeleteKind,
  UpsertBlob,
  SelectBlob,
  UsersWith,
  LastUpdate,
  Notify,
  LockedUntil,
  CountFailure,
  ClearFailures,
  AddKnownClient,
  TrimKnownClients,
  IsKnownClient,
  TakeToken,
  ForgetThrottles,
  ForgetBuckets,
  SqlCount
};
// Statements are prepared without parameter types, so the server infers them; the explicit casts
// in CountFailure and TakeToken fix the types of parameters used in arithmetic.
constexpr std::array<const char *, SqlCount> kSql = {
    "INSERT INTO accounts(user_name, password_hash, created) VALUES($1,$2,$3) ON CONFLICT (user_name) DO NOTHING",
    "SELECT user_name, password_hash, created FROM accounts WHERE user_name = $1",
    "DELETE FROM blobs WHERE user_name = $1 AND kind = $2",
    "INSERT INTO blobs(user_name, kind, slot, data, etag, updated) VALUES($1,$2,$3,$4,$5,$6) "
    "ON CONFLICT (user_name, kind, slot) DO UPDATE SET data = EXCLUDED.data, etag = EXCLUDED.etag, "
    "updated = EXCLUDED.updated",
    "SELECT data, etag, updated FROM blobs WHERE user_name = $1 AND kind = $2 AND slot = $3",
    "SELECT user_name FROM blobs WHERE kind = $1 ORDER BY updated DESC, user_name COLLATE \"C\" LIMIT $2",
    "SELECT COALESCE(MAX(updated), 0)::BIGINT FROM blobs WHERE user_name = $1 AND kind = $2",
    "SELECT pg_notify('kelvo_changes', $1)",
    "SELECT locked_until FROM throttles WHERE key = $1",
    // $1 key, $2 free failures, $3 longest lock in seconds, $4 now
    "INSERT INTO throttles AS t(key, failures, locked_until, updated) "
    "VALUES($1, 1, CASE WHEN 1 >= $2::int THEN $4::bigint + LEAST(1 << LEAST(1 - $2::int, 9), $3::int) * 1000 "
    "ELSE 0 END, $4::bigint) "
    "ON CONFLICT(key) DO UPDATE SET failures = t.failures + 1, "
    "locked_until = CASE WHEN t.failures + 1 >= $2::int "
    "THEN $4::bigint + LEAST(1 << LEAST(t.failures + 1 - $2::int, 9), $3::int) * 1000 "
    "ELSE t.locked_until END, updated = $4::bigint",
    "DELETE FROM throttles WHERE key = $1",
    "INSERT INTO known_clients(user_name, client, seen) VALUES($1, $2, $3) "
    "ON CONFLICT(user_name, client) DO UPDATE SET seen = EXCLUDED.seen",
    "DELETE FROM known_clients WHERE user_name = $1 AND client NOT IN "
    "(SELECT client FROM known_clients WHERE user_name = $1 ORDER BY seen DESC, client COLLATE \"C\" LIMIT $2)",
    "SELECT 1 FROM known_clients WHERE user_name = $1 AND client = $2",
    // $1 client, $2 tokens an hour, $3 now
    "INSERT INTO registration_buckets AS b(client, tokens, updated) VALUES($1, $2::float8 - 1, $3::bigint) "
    "ON CONFLICT(client) DO UPDATE SET "
    "tokens = LEAST($2::float8, b.tokens + $2::float8 * ($3::bigint - b.updated) / 3600000.0) - 1, "
    "updated = $3::bigint WHERE LEAST($2::float8, b.tokens + $2::float8 * ($3::bigint - b.updated) / 3600000.0) >= 1",
    "DELETE FROM throttles WHERE updated < $1 AND locked_until < $1",
    "DELETE FROM registration_buckets WHERE updated < $1",
};

// Seconds since the epoch from the C clock, used as the updated time of stored blobs.
std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Gives every PostgresStore a distinct id that is never reused, so a thread-local entry left
// behind by a destroyed store is never found by a later one.
std::atomic<std::uint64_t> nextStoreId{1};

struct ResultFree {
  void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// A null result counts as failure. Writes and transaction control yield COMMAND_OK; anything
// returning rows, including SELECT pg_notify, yields TUPLES_OK.
bool commandOk(const Result &r) { return r && PQresultStatus(r.get()) == PGRES_COMMAND_OK; }
bool tuplesOk(const Result &r) { return r && PQresultStatus(r.get()) == PGRES_TUPLES_OK; }

// A column of a binary result row: the bytes as they are, and a BIGINT
// from its 8 big-endian bytes (0 for any other length).
std::string bytesAt(const PGresult *r, int row, int column) {
  // A NULL column and an empty one both give an empty string. Text columns in a binary result are
  // their raw bytes, so no decoding is needed.
  if (PQgetisnull(r, row, column))
    return {};
  const int n = PQgetlength(r, row, column);
  return n > 0 ? std::string(PQgetvalue(r, row, column), static_cast<std::size_t>(n)) : std::string();
}
std::int64_t bigintAt(const PGresult *r, int row, int column) {
  if (PQgetisnull(r, row, column) || PQgetlength(r, row, column) != 8)
    return 0;
  // Binary results carry a BIGINT in network byte order; for example, the bytes 00 00 00 00 00 00
  // 01 02 give 258.
  const auto *p = reinterpret_cast<const unsigned char *>(PQgetvalue(r, row, column));
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v = v << 8 | p[i];
  return static_cast<std::int64_t>(v);
}

// The parameters of one statement: values as text, except those marked
// binary (file bytes), which go as they are.
class Params {
public:
  // Keeps its own copy of the value in owned_ and points the parameter at it, so the argument may
  // be a temporary. Once filled, a Params must not be copied or moved, since the copy's pointers
  // would still refer to the original's strings.
  Params &text(std::string value) {
    owned_[count_] = std::move(value);
    view(owned_[count_], 0);
    return *this;
  }
  Params &number(std::int64_t value) { return text(std::to_string(value)); }
  // Only a view is kept, so the bytes must stay alive until the statement has run; format 1 sends
  // them unchanged rather than as text.
  Params &binary(std::string_view value) {
    view(value, 1);
    return *this;
  }
  int count() const { return count_; }
  const char *const *values() const { return values_.data(); }
  const int *lengths() const { return lengths_.data(); }
  const int *formats() const { return formats_.data(); }

private:
  // Appends one parameter with no bound check, so a statement may take at most kMax (8)
  // parameters; the largest here, UpsertBlob, takes six.
  void view(std::string_view v, int format) {
    values_[count_] = v.data();
    lengths_[count_] = static_cast<int>(v.size());
    formats_[count_] = format;
    ++count_;
  }
  static constexpr int kMax = 8;
  int count_ = 0;
  std::array<std::string, kMax> owned_;
  std::array<const char *, kMax> values_{};
  std::array<int, kMax> lengths_{};
  std::array<int, kMax> formats_{};
};

Result exec(PGconn *conn, const char *sql) { return Result(PQexec(conn, sql)); }

// Connects to the URL; a connection attempt gives up after a few seconds
// unless the URL sets connect_timeout itself (it is read after this one).
PGconn *connectTo(const std::string &url) {
  // The final 1 (expand_dbname) makes libpq read the dbname value as a full connection string or
  // URL.
  const char *const keywords[] = {"connect_timeout", "dbname", nullptr};
  const char *const values[] = {"5", url.c_str(), nullptr};
  return PQconnectdbParams(keywords, values, 1);
}

std::string errorOf(PGconn *conn) {
  // A null connection means libpq could not allocate one. Trailing newlines and blanks of libpq's
  // message are trimmed, and an empty message becomes a generic text.
  std::string e = conn ? PQerrorMessage(conn) : "out of memory";
  while (!e.empty() && (e.back() == '\n' || e.back() == ' '))
    e.pop_back();
  return e.empty() ? "database error" : e;
}

} // namespace

struct PostgresStore::Connection {
  PGconn *conn = nullptr;
  bool prepared = false;

  ~Connection() { PQfinish(conn); }

  // Usable, connected again and its statements prepared when it broke.
  bool ready() {
    if (!conn)
      return false;
    // PQreset reconnects synchronously with the same parameters. Prepared statements belong to the
    // server session, so they are gone after a reset and must be prepared again.
    if (PQstatus(conn) != CONNECTION_OK) {
      PQreset(conn);
      prepared = false;
      if (PQstatus(conn) != CONNECTION_OK)
        return false;
    }
    // If any PQprepare fails, prepared stays false and the whole set is prepared again on the next
    // call.
    if (!prepared) {
      for (std::size_t i = 0; i < SqlCount; ++i) {
        const std::string name = "k" + std::to_string(i);
        if (!commandOk(Result(PQprepare(conn, name.c_str(), kSql[i], 0, nullptr))))
          return false;
      }
      prepared = true;
    }
    return true;
  }

  // Runs a prepared statement; rows come back in binary. A read is tried a
  // second time when the connection broke under it (the database restarted).
  Result run(Sql which, const Params &p, bool retry = false) {
    // With retry, a statement gets two attempts, and a failed ready() also uses one up.
    for (int attempt = 0; attempt < (retry ? 2 : 1); ++attempt) {
      if (!ready())
        continue;
      const std::string name = "k" + std::to_string(which);
      Result r(PQexecPrepared(conn, name.c_str(), p.count(), p.values(), p.lengths(), p.formats(), 1));
      // Rows are asked for in binary (the final 1), which bytesAt and bigintAt expect.
      if (r && (PQresultStatus(r.get()) == PGRES_TUPLES_OK || PQresultStatus(r.get()) == PGRES_COMMAND_OK))
        return r;
      // The statement failed on a live connection, for example through a constraint or an SQL
      // error. That error result is returned without a retry; only a broken connection leads to
      // another attempt.
      if (PQstatus(conn) == CONNECTION_OK)
        return r;
    }
    // nullptr when no attempt reached a usable connection or the connection broke on the last one;
    // callers treat it like any failed result.
    return nullptr;
  }
};

PostgresStore::PostgresStore() : id_(nextStoreId++) {}

// Stops listen() and waits for it; the thread notices the flag within one poll or sleep period of
// at most 200 ms. The Connections are closed afterwards, when connections_ is destroyed.
PostgresStore::~PostgresStore() {
  stopListening_ = true;
  if (listener_.joinable())
    listener_.join();
}

PostgresStore::Connection *PostgresStore::connection() {
  // One map per thread, from store id to that thread's Connection. The pointer is owned by
  // connections_, so it stays valid as long as the store does.
  thread_local std::unordered_map<std::uint64_t, Connection *> mine;
  if (const auto it = mine.find(id_); it != mine.end())
    return it->second;
  auto c = std::make_unique<Connection>();
  c->conn = connectTo(url_);
  // A connection that cannot be made or prepared is dropped and not remembered, so the caller gets
  // nullptr.
  if (!c->ready())
    return nullptr; // tried again on the next call
  // connections_ is shared by every thread that uses the store, so only the append is locked; the
  // thread-local map needs no lock.
  std::lock_guard lock(connectionsMutex_);
  connections_.push_back(std::move(c));
  mine.emplace(id_, connections_.back().get());
  return connections_.back().get();
}

bool PostgresStore::open(const std::string &url, std::string &error) {
  url_ = url;
  PGconn *conn = connectTo(url_);
  if (PQstatus(conn) != CONNECTION_OK) {
    error = "cannot connect to the database: " + errorOf(conn);
    PQfinish(conn);
    return false;
  }
  // Used on every migration failure: it records the libpq error, rolls the transaction back and
  // closes the migration connection.
  auto finish = [&](bool ok) {
    if (!ok) {
      error = "cannot bring the database to version " + std::to_string(kSchemaVersion) + ": " + errorOf(conn);
      exec(conn, "ROLLBACK");
    }
    PQfinish(conn);
    return ok;
  };
  // Notices such as "relation already exists, skipping" are not for the log.
  PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
  // The advisory lock is taken before the version table is created or read, so a concurrent node
  // migrates only after this transaction ends.
  if (!commandOk(exec(conn, "BEGIN")) || !tuplesOk(exec(conn, kMigrationLock)) ||
      !commandOk(exec(conn, "CREATE TABLE IF NOT EXISTS kelvo_schema(version INTEGER NOT NULL)")))
    return finish(false);
  const Result current = exec(conn, "SELECT COALESCE(MAX(version), 0) FROM kelvo_schema");
  if (!tuplesOk(current) || PQntuples(current.get()) != 1)
    return finish(false);
  // exec returns text results, so the version is read as a decimal string; 0 means a fresh
  // database.
  const int version = std::atoi(PQgetvalue(current.get(), 0, 0));
  // A database recorded beyond what kMigrations reaches is left untouched: the connection is
  // closed without applying or recording anything.
  if (version > kSchemaVersion) {
    PQfinish(conn);
    error = "the database is at version " + std::to_string(version) + ", newer than this service knows (" +
            std::to_string(kSchemaVersion) + ")";
    return false;
  }
  // Applies only the steps after the recorded version; for example, a database at version 1 runs
  // kMigrations[1] alone and is then recorded as 2.
  for (int v = version; v < kSchemaVersion; ++v)
    if (!commandOk(exec(conn, kMigrations[v])))
      return finish(false);
  // kelvo_schema keeps a single row holding the current version.
  if (version < kSchemaVersion) {
    const std::string record = "DELETE FROM kelvo_schema; INSERT INTO kelvo_schema VALUES(" +
                               std::to_string(kSchemaVersion) + ")";
    if (!commandOk(exec(conn, record.c_str())))
      return finish(false);
  }
  if (!commandOk(exec(conn, "COMMIT")))
    return finish(false);
  PQfinish(conn);
  // With the schema connection closed, the opening thread gets its first per-thread connection
  // here, which also shows that the statements prepare against the migrated tables.
  if (!connection()) {
    error = "cannot prepare the statements";
    return false;
  }
  return true;
}

int PostgresStore::schemaVersion() {
  Connection *c = connection();
  if (!c)
    return -1;
  // Uses exec rather than a prepared statement, so the result is text; -1 stands for no connection
  // or a failed query.
  const Result r = exec(c->conn, "SELECT MAX(version) FROM kelvo_schema");
  return tuplesOk(r) && PQntuples(r.get()) == 1 ? std::atoi(PQgetvalue(r.get(), 0, 0)) : -1;
}

Store::AddResult PostgresStore::addAccount(const Account &account) {
  Connection *c = connection();
  if (!c)
    return AddResult::Failed;
  const Result r = c->run(InsertAccount, Params().text(account.user).text(account.passwordHash).number(account.created));
  if (!commandOk(r))
    return AddResult::Failed;
  // ON CONFLICT DO NOTHING makes the insert report 0 rows for a name that exists, so any count
  // other than "1" means Taken.
  return std::string(PQcmdTuples(r.get())) == "1" ? AddResult::Added : AddResult::Taken;
}

std::optional<Account> PostgresStore::account(const std::string &user) {
  Connection *c = connection();
  if (!c)
    return std::nullopt;
  // Reads pass retry=true, because running them again after the connection broke changes nothing.
  const Result r = c->run(SelectAccount, Params().text(user), true);
  if (!tuplesOk(r) || PQntuples(r.get()) != 1)
    return std::nullopt;
  return Account{bytesAt(r.get(), 0, 0), bytesAt(r.get(), 0, 1), bigintAt(r.get(), 0, 2)};
}

bool PostgresStore::putBlob(const std::string &user, BlobKind kind, int slot, std::string_view data,
                            const std::string &etag, std::optional<BlobKind> clearKind) {
  Connection *c = connection();
  // ready() is checked first because BEGIN goes through exec on the raw connection, which does not
  // reconnect.
  if (!c || !c->ready())
    return false;
  if (!commandOk(exec(c->conn, "BEGIN")))
    return false;
  bool ok = true;
  // With clearKind, every slot of that kind for the user is deleted in the same transaction, so
  // the deletion and the new blob commit together.
  if (clearKind)
    ok = commandOk(c->run(DeleteKind, Params().text(user).number(static_cast<int>(*clearKind))));
  ok = ok && commandOk(c->run(UpsertBlob, Params()
                                              .text(user)
                                              .number(static_cast<int>(kind))
                                              .number(slot)
                                              .binary(data)
                                              .text(etag)
                                              .number(now())));
  // Delivered to the other nodes when the transaction commits.
  ok = ok && tuplesOk(c->run(Notify, Params().text(user)));
  ok = ok && commandOk(exec(c->conn, "COMMIT"));
  // Rolls back only when the connection is alive and still inside the transaction, so later
  // statements on this connection do not run in an aborted transaction.
  if (!ok && PQstatus(c->conn) == CONNECTION_OK && PQtransactionStatus(c->conn) != PQTRANS_IDLE)
    exec(c->conn, "ROLLBACK");
  return ok;
}

// The whole batch runs in one transaction, so either every new account is stored with its file or
// none is.
bool PostgresStore::addAccountsWithFiles(const std::vector<AccountWithFile> &batch) {
  Connection *c = connection();
  if (!c || !c->ready() || !commandOk(exec(c->conn, "BEGIN")))
    return false;
  bool ok = true;
  for (const auto &a : batch) {
    const Result added =
        c->run(InsertAccount, Params().text(a.account.user).text(a.account.passwordHash).number(a.account.created));
    ok = commandOk(added);
    // A name that exists reports "0"; its account and files are left as they are and the batch
    // goes on. New accounts always get their file in slot 0.
    if (ok && std::string(PQcmdTuples(added.get())) != "1")
      continue; // the name was taken: its files are not ours to replace
    ok = ok && commandOk(c->run(UpsertBlob, Params()
                                                .text(a.account.user)
                                                .number(static_cast<int>(a.kind))
                                                .number(0)
                                                .binary(a.data)
                                                .text(a.etag)
                                                .number(now())));
    // One notification per added user, delivered when the batch commits.
    ok = ok && tuplesOk(c->run(Notify, Params().text(a.account.user)));
    if (!ok)
      break;
  }
  ok = ok && commandOk(exec(c->conn, "COMMIT"));
  if (!ok && PQstatus(c->conn) == CONNECTION_OK && PQtransactionStatus(c->conn) != PQTRANS_IDLE)
    exec(c->conn, "ROLLBACK");
  return ok;
}

std::optional<Blob> PostgresStore::blob(const std::string &user, BlobKind kind, int slot) {
  Connection *c = connection();
  if (!c)
    return std::nullopt;
  const Result r =
      c->run(SelectBlob, Params().text(user).number(static_cast<int>(kind)).number(slot), true);
  if (!tuplesOk(r) || PQntuples(r.get()) != 1)
    return std::nullopt;
  return Blob{bytesAt(r.get(), 0, 0), bytesAt(r.get(), 0, 1), bigintAt(r.get(), 0, 2)};
}

std::vector<std::string> PostgresStore::usersWith(BlobKind kind, int limit) {
  std::vector<std::string> users;
  Connection *c = connection();
  if (!c)
    return users;
  // At most limit names, newest update first, with ties in byte order of the name. An error or a
  // missing connection gives an empty list.
  const Result r = c->run(UsersWith, Params().number(static_cast<int>(kind)).number(limit), true);
  if (!tuplesOk(r))
    return users;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    users.push_back(bytesAt(r.get(), i, 0));
  return users;
}

std::int64_t PostgresStore::lastUpdate(const std::string &user, BlobKind kind) {
  Connection *c = connection();
  if (!c)
    return 0;
  // COALESCE makes a user with no blob of the kind yield 0, the same value a failure gives.
  const Result r = c->run(LastUpdate, Params().text(user).number(static_cast<int>(kind)), true);
  return tuplesOk(r) && PQntuples(r.get()) == 1 ? bigintAt(r.get(), 0, 0) : 0;
}

std::int64_t PostgresStore::lockedUntil(const std::string &key) {
  Connection *c = connection();
  if (!c)
    return 0;
  const Result r = c->run(LockedUntil, Params().text(key), true);
  // 0 means no throttle row exists, or the read failed.
  return tuplesOk(r) && PQntuples(r.get()) == 1 ? bigintAt(r.get(), 0, 0) : 0;
}

// CountFailure adds one failure to the key's row in a single upsert, creating the row at 1. Once
// failures reaches freeFailures, locked_until becomes nowMs plus 2^(failures - freeFailures)
// seconds, with the exponent capped at 9 and the seconds at maxLockSeconds. Below that,
// locked_until keeps its old value. For example, with freeFailures 3 and maxLockSeconds 60, the
// third failure locks for 1 s, the fourth for 2 s, the seventh for 16 s and the ninth for 60 s.
bool PostgresStore::countFailure(const std::string &key, int freeFailures, int maxLockSeconds, std::int64_t nowMs) {
  Connection *c = connection();
  return c && commandOk(c->run(CountFailure, Params().text(key).number(freeFailures).number(maxLockSeconds).number(nowMs)));
}

bool PostgresStore::clearFailures(const std::string &key) {
  Connection *c = connection();
  return c && commandOk(c->run(ClearFailures, Params().text(key)));
}

// The trim keeps only the keep most recently seen clients of the user, with ties broken by client
// in byte order; keep 0 removes them all. The two statements are separate, so the add stands even
// when the trim fails.
bool PostgresStore::addKnownClient(const std::string &user, const std::string &client, std::int64_t nowMs, int keep) {
  Connection *c = connection();
  return c && commandOk(c->run(AddKnownClient, Params().text(user).text(client).number(nowMs))) &&
         commandOk(c->run(TrimKnownClients, Params().text(user).number(keep)));
}

bool PostgresStore::isKnownClient(const std::string &user, const std::string &client) {
  Connection *c = connection();
  if (!c)
    return false;
  const Result r = c->run(IsKnownClient, Params().text(user).text(client), true);
  return tuplesOk(r) && PQntuples(r.get()) == 1;
}

// TakeToken keeps a token bucket per client. Stored tokens grow by perHour for each hour since
// updated, capped at perHour, and one token is taken when at least one is there. Otherwise the ON
// CONFLICT WHERE leaves the row alone and reports 0 rows, so the result is false. A new client
// starts with perHour - 1 tokens. For example, with perHour 4 and 0.5 tokens stored 30 minutes
// ago, 0.5 + 4 × 0.5 = 2.5 tokens are there and 1.5 remain.
bool PostgresStore::takeToken(const std::string &client, double perHour, std::int64_t nowMs) {
  Connection *c = connection();
  if (!c)
    return false;
  // perHour goes as decimal text through std::to_string, which writes six decimals, and the
  // statement casts it to float8.
  const Result r = c->run(TakeToken, Params().text(client).text(std::to_string(perHour)).number(nowMs));
  return commandOk(r) && std::string(PQcmdTuples(r.get())) == "1";
}

// A throttle row goes only when both its last failure and its lock are older than the cutoff, so a
// lock still running is kept. Buckets go by last use alone.
void PostgresStore::forgetThrottlesBefore(std::int64_t beforeMs) {
  Connection *c = connection();
  if (!c)
    return;
  c->run(ForgetThrottles, Params().number(beforeMs));
  c->run(ForgetBuckets, Params().number(beforeMs));
}

bool PostgresStore::checkIntegrity(std::string &error) {
  Connection *c = connection();
  if (!c) {
    error = "cannot connect to the database";
    return false;
  }
  // Rows the constraints should make impossible, then the B-tree indexes'
  // own check where the amcheck extension can be had.
  const Result orphans = exec(c->conn, "SELECT count(*) FROM blobs b LEFT JOIN accounts a "
                                       "ON a.user_name = b.user_name WHERE a.user_name IS NULL");
  // exec returns text, so the count is compared with "0"; an orphan row and a failed query both
  // end the check with an error.
  if (!tuplesOk(orphans) || std::string(PQgetvalue(orphans.get(), 0, 0)) != "0") {
    error = tuplesOk(orphans) ? "files without an account" : errorOf(c->conn);
    return false;
  }
  // When the extension cannot be created, the check stops here and reports success on the orphan
  // test alone.
  if (!commandOk(exec(c->conn, "CREATE EXTENSION IF NOT EXISTS amcheck")))
    return true;
  // bt_index_check with true also verifies that every table row has its index entry. It raises an
  // error on corruption, which shows up as a failed result.
  const Result checked = exec(c->conn, "SELECT bt_index_check(i.indexrelid, true) FROM pg_index i "
                                       "JOIN pg_class t ON t.oid = i.indrelid "
                                       "WHERE t.relname IN ('accounts', 'blobs')");
  if (!tuplesOk(checked)) {
    error = errorOf(c->conn);
    return false;
  }
  return true;
}

void PostgresStore::watchChanges(ChangeWatch watch) {
  {
    std::lock_guard lock(watchMutex_);
    watch_ = std::move(watch);
  }
  // The listener thread starts once, on the first non-empty watch. Later calls only replace the
  // function it calls, and an empty watch silences it without stopping the thread.
  if (!listener_.joinable() && watch_)
    listener_ = std::thread([this] { listen(); });
}

void PostgresStore::listen() {
  // Runs the watch under watchMutex_, so watchChanges cannot replace it mid-call; an empty user
  // name means anything may have changed.
  auto tell = [&](const std::string &user) {
    std::lock_guard lock(watchMutex_);
    if (watch_)
      watch_(user);
  };
  PGconn *conn = nullptr;
  while (!stopListening_) {
    // Uses a dedicated connection apart from the per-thread ones, because notifications arrive
    // only on the session that ran LISTEN.
    if (!conn) {
      conn = connectTo(url_);
      const std::string listen = std::string("LISTEN ") + kChannel;
      if (PQstatus(conn) != CONNECTION_OK || !commandOk(exec(conn, listen.c_str()))) {
        PQfinish(conn);
        conn = nullptr;
        // After a failed connect or LISTEN, waits about one second in 100 ms steps, so the
        // destructor is not held up.
        for (int i = 0; i < 10 && !stopListening_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      // Whatever changed while nobody listened is unknown.
      tell("");
    }
    // Polls for at most 200 ms, so stopListening_ is read at least five times a second; a failed
    // poll just goes round again.
    pollfd pfd{PQsocket(conn), POLLIN, 0};
    if (::poll(&pfd, 1, 200) < 0)
      continue;
    // False from PQconsumeInput means the connection is lost. It is dropped, the watch hears that
    // anything may have changed, and the next round reconnects.
    if (!PQconsumeInput(conn)) {
      PQfinish(conn);
      conn = nullptr;
      tell("");
      continue;
    }
    // Drains every notification received so far; the payload is the user name that putBlob and
    // addAccountsWithFiles pass to pg_notify.
    while (PGnotify *n = PQnotifies(conn)) {
      tell(n->extra ? n->extra : "");
      PQfreemem(n);
    }
  }
  PQfinish(conn);
}

} // namespace kelvo::server
