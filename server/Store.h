#pragma once
// The service's store: accounts and every uploaded file, behind one
// interface with two implementations of the same behaviour: SQLite (one
// file, the default for a person or a small office) and PostgreSQL (several
// stateless nodes sharing one database). An upload is answered only after
// its transaction has committed, so a crash never loses an upload the
// program was told about. Every method may be called from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::server {

// What an uploaded file is; the numbers are stored in the database.
enum class BlobKind : int {
  Card = 1,           // the card image (GIF)
  CardLayout = 2,     // the card's layout block
  Highlight = 3,      // a highlight image; slot = link number
  Banner = 4,         // the banner image (GIF)
  BannerLayout = 5,   // the banner's layout block
  TemplateImage = 6,  // the private template's image (GIF)
  TemplateDesign = 7, // the private template's design file bytes
};

struct Blob {
  std::string data;
  std::string etag;     // quoted, as sent in the ETag header
  std::int64_t updated = 0; // seconds since the epoch
};

struct Account {
  std::string user; // normalised user name
  std::string passwordHash;
  std::int64_t created = 0;
};

// An account with one file, for loading many at once.
struct AccountWithFile {
  Account account;
  BlobKind kind = BlobKind::Card;
  std::string data;
  std::string etag;
};

class Store {
public:
  virtual ~Store() = default;

  enum class AddResult { Added, Taken, Failed };
  virtual AddResult addAccount(const Account &account) = 0;
  virtual std::optional<Account> account(const std::string &user) = 0;

  // Replaces one file; when `clearKind` is given, every file of that kind
  // of the user is removed in the same transaction first.
  virtual bool putBlob(const std::string &user, BlobKind kind, int slot, std::string_view data,
                       const std::string &etag, std::optional<BlobKind> clearKind = std::nullopt) = 0;
  virtual std::optional<Blob> blob(const std::string &user, BlobKind kind, int slot = 0) = 0;
  // Users holding a file of this kind, newest first, at most `limit`.
  virtual std::vector<std::string> usersWith(BlobKind kind, int limit) = 0;
  // When the newest file of this kind of the user was stored; 0: none.
  virtual std::int64_t lastUpdate(const std::string &user, BlobKind kind) = 0;

  // Adds accounts (skipping names taken) and stores their files, all in one
  // transaction: loading many accounts costs one commit instead of two each.
  virtual bool addAccountsWithFiles(const std::vector<AccountWithFile> &batch) = 0;

  // Sign-in throttling, kept here so that every node of the service counts
  // alike. Times are milliseconds since the epoch (nodes share a clock, not
  // a process). Failures are counted under a key; from the
  // `freeFailures`-th on each failure locks the key for
  // 2^(failures - freeFailures) seconds, at most `maxLockSeconds`.
  virtual std::int64_t lockedUntil(const std::string &key) = 0; // 0: not locked
  virtual bool countFailure(const std::string &key, int freeFailures, int maxLockSeconds, std::int64_t nowMs) = 0;
  virtual bool clearFailures(const std::string &key) = 0;
  // Addresses an account was signed in from: the newest `keep` are kept.
  virtual bool addKnownClient(const std::string &user, const std::string &client, std::int64_t nowMs, int keep) = 0;
  virtual bool isKnownClient(const std::string &user, const std::string &client) = 0;
  // Takes a token from the client's bucket, which holds at most `perHour`
  // and refills at `perHour` an hour; false when it holds less than one.
  virtual bool takeToken(const std::string &client, double perHour, std::int64_t nowMs) = 0;
  // Drops throttling rows not changed since `beforeMs` whose locks ended.
  virtual void forgetThrottlesBefore(std::int64_t beforeMs) = 0;

  // The database's own consistency check; false with what it found.
  virtual bool checkIntegrity(std::string &error) = 0;

  // Called with a user whose files another process (another node of the
  // service) changed, and with "" when changes may have been missed (the
  // watch was lost for a while), so that caches can drop what they hold.
  // A store that only this process writes never calls it. Empty: no watch.
  using ChangeWatch = std::function<void(const std::string &user)>;
  virtual void watchChanges(ChangeWatch watch) { (void)watch; }
};

// The database a service uses when none is named: DIR/kelvo.sqlite3.
std::string DefaultDatabase(const std::string &dataDir);

// Opens the store a database URL names: "sqlite:PATH" or
// "postgresql://..." (also "postgres://..."), creating or migrating its
// tables as needed. Nothing with `error` set when it cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string &database, std::string &error);

} // namespace kelvo::server
