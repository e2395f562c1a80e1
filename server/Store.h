#pragma once
// The service's store: one SQLite database (WAL journal) in the data
// folder, holding accounts and every uploaded file. An upload is answered
// only after its transaction has committed, so a crash never loses an
// upload the program was told about.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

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

class Store {
public:
  Store() = default;
  ~Store();
  Store(const Store &) = delete;
  Store &operator=(const Store &) = delete;

  // Opens (creating when needed) DIR/kelvo.sqlite3 and its tables.
  bool open(const std::filesystem::path &dataDir, std::string &error);

  enum class AddResult { Added, Taken, Failed };
  AddResult addAccount(const Account &account);
  std::optional<Account> account(const std::string &user);

  // Replaces one file; when `clearKind` is given, every file of that kind
  // of the user is removed in the same transaction first.
  bool putBlob(const std::string &user, BlobKind kind, int slot, std::string_view data,
               const std::string &etag, std::optional<BlobKind> clearKind = std::nullopt);
  std::optional<Blob> blob(const std::string &user, BlobKind kind, int slot = 0);
  // Users holding a file of this kind, newest first, at most `limit`.
  std::vector<std::string> usersWith(BlobKind kind, int limit);
  std::int64_t lastUpdate(const std::string &user, BlobKind kind);

private:
  bool exec(const char *sql, std::string &error);

  std::mutex mutex_;
  sqlite3 *db_ = nullptr;
};

} // namespace kelvo::server
