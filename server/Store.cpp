#include "server/Store.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

#include <filesystem>

namespace kelvo::server {

std::string DefaultDatabase(const std::string &dataDir) {
  return "sqlite:" + (std::filesystem::path(dataDir) / "kelvo.sqlite3").string();
}

std::unique_ptr<Store> OpenStore(const std::string &database, std::string &error) {
  static constexpr std::string_view kSqlite = "sqlite:";
  // rfind with start position 0 matches only at the beginning, so this tests for a prefix.
  if (database.rfind(kSqlite, 0) == 0) {
    const std::string file = database.substr(kSqlite.size());
    if (file.empty()) {
      error = "sqlite: needs the path of the database file";
      return nullptr;
    }
    auto store = std::make_unique<SqliteStore>();
    // open() has already set `error`, and the store is destroyed on return.
    if (!store->open(file, error))
      return nullptr;
    return store;
  }
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
    auto store = std::make_unique<PostgresStore>();
    if (!store->open(database, error))
      return nullptr;
    return store;
  }
  error = "the database URL must start with sqlite: or postgresql://";
  return nullptr;
}

} // namespace kelvo::server
