// The store's behaviour, the same for every backend: this program runs once
// with SQLite files and once more against a PostgreSQL test cluster.

#include "server/SqliteStore.h"
#include "server/Store.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelvo {
namespace {

using server::BlobKind;
using server::Store;

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    store = server::OpenStore(url(), error);
    ASSERT_TRUE(store) << error;
  }
  std::string url() const { return test::TestDatabaseUrl(dir.path() / "data"); }
  void addUser(const std::string &user) {
    ASSERT_EQ(store->addAccount({user, "hash of " + user, 1700000000}), Store::AddResult::Added);
  }
  test::TempDir dir;
  std::unique_ptr<Store> store;
};

TEST_F(StoreTest, AccountsAreAddedOnceAndReadBack) {
  addUser("ANNLEE");
  EXPECT_EQ(store->addAccount({"ANNLEE", "another hash", 5}), Store::AddResult::Taken);
  const auto ann = store->account("ANNLEE");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->user, "ANNLEE");
  EXPECT_EQ(ann->passwordHash, "hash of ANNLEE");
  EXPECT_EQ(ann->created, 1700000000);
  EXPECT_FALSE(store->account("annlee"));
  EXPECT_FALSE(store->account("BOBROSS"));
}

// File bytes come back exactly, whatever they hold (NUL, high bytes,
// nothing at all); a replaced file replaces the old one.
TEST_F(StoreTest, FilesComeBackByteForByte) {
  addUser("ANNLEE");
  const struct {
    BlobKind kind;
    int slot;
    std::string data;
  } cases[] = {
      {BlobKind::Card, 0, std::string("GIF89a\0\xff\x80\x01", 10)},
      {BlobKind::Highlight, 73, std::string(70000, '\0') + "end"},
      {BlobKind::CardLayout, 0, ""},
      {BlobKind::TemplateDesign, 0, "\\x00 'quoted' \"doubly\" ; DROP TABLE blobs; --"},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(store->putBlob("ANNLEE", c.kind, c.slot, c.data, "\"E" + std::to_string(c.slot) + "\""));
    const auto back = store->blob("ANNLEE", c.kind, c.slot);
    ASSERT_TRUE(back) << static_cast<int>(c.kind);
    EXPECT_EQ(back->data, c.data) << static_cast<int>(c.kind);
    EXPECT_EQ(back->etag, "\"E" + std::to_string(c.slot) + "\"");
    EXPECT_GT(back->updated, 0);
  }
  ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, "second", "\"2\""));
  EXPECT_EQ(store->blob("ANNLEE", BlobKind::Card, 0)->data, "second");
  EXPECT_FALSE(store->blob("ANNLEE", BlobKind::Card, 1));
  EXPECT_FALSE(store->blob("ANNLEE", BlobKind::Banner, 0));
}

TEST_F(StoreTest, FileOfAnUnknownAccountIsRefused) {
  EXPECT_FALSE(store->putBlob("NOBODY", BlobKind::Card, 0, "GIF", "\"1\""));
  EXPECT_FALSE(store->blob("NOBODY", BlobKind::Card, 0));
  // Refused on a connection of another thread as well.
  bool stored = true;
  std::thread([&] { stored = store->putBlob("NOBODY", BlobKind::Card, 0, "GIF", "\"1\""); }).join();
  EXPECT_FALSE(stored);
}

TEST_F(StoreTest, ClearingAKindRemovesOnlyThatKindOfThatUser) {
  addUser("ANNLEE");
  addUser("BOBROSS");
  for (int slot : {1, 2, 1001})
    ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Highlight, slot, "hl", "\"h\""));
  ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, "card", "\"c\""));
  ASSERT_TRUE(store->putBlob("BOBROSS", BlobKind::Highlight, 1, "bob", "\"b\""));
  ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::CardLayout, 0, "layout", "\"l\"", BlobKind::Highlight));
  for (int slot : {1, 2, 1001})
    EXPECT_FALSE(store->blob("ANNLEE", BlobKind::Highlight, slot)) << slot;
  EXPECT_TRUE(store->blob("ANNLEE", BlobKind::Card, 0));
  EXPECT_TRUE(store->blob("ANNLEE", BlobKind::CardLayout, 0));
  EXPECT_TRUE(store->blob("BOBROSS", BlobKind::Highlight, 1));
}

TEST_F(StoreTest, UsersWithAFileNewestFirstAndLastUpdate) {
  EXPECT_TRUE(store->usersWith(BlobKind::TemplateDesign, 10).empty());
  for (const char *user : {"CARLA", "ANNLEE", "BOBROSS"}) {
    addUser(user);
    ASSERT_TRUE(store->putBlob(user, BlobKind::TemplateDesign, 0, "t", "\"t\""));
  }
  ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, "c", "\"c\""));
  // Stored within the same second: the names decide, in byte order.
  EXPECT_EQ(store->usersWith(BlobKind::TemplateDesign, 10), (std::vector<std::string>{"ANNLEE", "BOBROSS", "CARLA"}));
  EXPECT_EQ(store->usersWith(BlobKind::TemplateDesign, 2), (std::vector<std::string>{"ANNLEE", "BOBROSS"}));
  EXPECT_EQ(store->usersWith(BlobKind::Card, 10), (std::vector<std::string>{"ANNLEE"}));
  EXPECT_GT(store->lastUpdate("ANNLEE", BlobKind::Card), 0);
  EXPECT_EQ(store->lastUpdate("BOBROSS", BlobKind::Card), 0);
  EXPECT_EQ(store->lastUpdate("NOBODY", BlobKind::Card), 0);
}

// A batch skips names already taken (their account and file stay as they
// were) and stores the rest with their files.
TEST_F(StoreTest, BatchOfAccountsWithFiles) {
  addUser("BOBROSS");
  ASSERT_TRUE(store->putBlob("BOBROSS", BlobKind::Card, 0, "bob's own", "\"b\""));
  std::vector<server::AccountWithFile> batch;
  for (const char *user : {"ANNLEE", "BOBROSS", "CARLA"})
    batch.push_back({{user, "batch hash", 7}, BlobKind::Card, std::string("card of ") + user, "\"x\""});
  ASSERT_TRUE(store->addAccountsWithFiles(batch));
  EXPECT_EQ(store->account("ANNLEE")->passwordHash, "batch hash");
  EXPECT_EQ(store->blob("CARLA", BlobKind::Card, 0)->data, "card of CARLA");
  EXPECT_EQ(store->account("BOBROSS")->passwordHash, "hash of BOBROSS");
  EXPECT_EQ(store->blob("BOBROSS", BlobKind::Card, 0)->data, "bob's own");
}

// The throttling counts every node shares: a growing lock from the third
// failure on (at most 300 s), the newest addresses of an account, and a
// token bucket that refills over the hour.
TEST_F(StoreTest, ThrottlingCountsLocksAndRefills) {
  const std::int64_t t = 1700000000000;
  const struct {
    int failure;
    std::int64_t lockedFor; // ms after t; 0: not locked
  } failures[] = {{1, 0}, {2, 0}, {3, 1000}, {4, 2000}, {5, 4000}, {11, 256000}, {12, 300000}, {13, 300000}};
  int counted = 0;
  for (const auto &f : failures) {
    for (; counted < f.failure; ++counted)
      ASSERT_TRUE(store->countFailure("p ANNLEE 10.0.0.1", 3, 300, t)) << counted;
    EXPECT_EQ(store->lockedUntil("p ANNLEE 10.0.0.1"), f.lockedFor ? t + f.lockedFor : 0) << f.failure;
  }
  EXPECT_EQ(store->lockedUntil("p ANNLEE 10.0.0.2"), 0);
  ASSERT_TRUE(store->clearFailures("p ANNLEE 10.0.0.1"));
  EXPECT_EQ(store->lockedUntil("p ANNLEE 10.0.0.1"), 0);
  // Forgotten only once the lock is over.
  ASSERT_TRUE(store->countFailure("a ANNLEE", 1, 300, t));
  store->forgetThrottlesBefore(t + 500);
  EXPECT_EQ(store->lockedUntil("a ANNLEE"), t + 1000);
  store->forgetThrottlesBefore(t + 1001);
  EXPECT_EQ(store->lockedUntil("a ANNLEE"), 0);

  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(store->addKnownClient("ANNLEE", "10.0.0." + std::to_string(i), t + i, 2));
  EXPECT_FALSE(store->isKnownClient("ANNLEE", "10.0.0.1"));
  EXPECT_TRUE(store->isKnownClient("ANNLEE", "10.0.0.2"));
  EXPECT_TRUE(store->isKnownClient("ANNLEE", "10.0.0.3"));
  EXPECT_FALSE(store->isKnownClient("BOBROSS", "10.0.0.3"));

  const struct {
    std::int64_t at; // ms after t
    bool taken;
  } tokens[] = {{0, true}, {0, true}, {0, false}, {1000, false}, {1800000, true}, {1800000, false}, {9000000, true},
                {9000000, true}, {9000000, false}};
  for (const auto &k : tokens)
    EXPECT_EQ(store->takeToken("10.0.0.1", 2, t + k.at), k.taken) << k.at;
  EXPECT_TRUE(store->takeToken("10.0.0.2", 2, t));
}

// Readers on other threads (each with a connection of its own) see every
// commit, and a store opened again finds everything and stays at its version.
TEST_F(StoreTest, OtherThreadsAndReopenedStoresSeeCommits) {
  addUser("ANNLEE");
  ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, "one", "\"1\""));
  std::string seen;
  std::thread([&] { seen = store->blob("ANNLEE", BlobKind::Card, 0)->data; }).join();
  EXPECT_EQ(seen, "one");
  ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, "two", "\"2\""));
  std::thread([&] { seen = store->blob("ANNLEE", BlobKind::Card, 0)->data; }).join();
  EXPECT_EQ(seen, "two");

  store.reset();
  std::string error;
  store = server::OpenStore(url(), error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->blob("ANNLEE", BlobKind::Card, 0)->data, "two");
  EXPECT_TRUE(store->account("ANNLEE"));
  std::string problem;
  EXPECT_TRUE(store->checkIntegrity(problem)) << problem;
}

// A store sharing the database with another hears of the other's changes;
// a store alone in its file has nobody else to hear from.
TEST_F(StoreTest, ChangesOfAnotherNodeAreAnnounced) {
  if (url().rfind("sqlite:", 0) == 0)
    GTEST_SKIP() << "one process per SQLite file";
  std::string error;
  auto other = server::OpenStore(url(), error);
  ASSERT_TRUE(other) << error;
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> heard;
  other->watchChanges([&](const std::string &user) {
    std::lock_guard lock(m);
    heard.push_back(user);
    cv.notify_all();
  });
  addUser("ANNLEE");
  // The watch connects in the background; keep changing until it hears.
  std::unique_lock lock(m);
  bool got = false;
  for (int i = 0; i < 100 && !got; ++i) {
    lock.unlock();
    ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, "card " + std::to_string(i), "\"c\""));
    lock.lock();
    got = cv.wait_for(lock, std::chrono::milliseconds(100),
                      [&] { return std::find(heard.begin(), heard.end(), "ANNLEE") != heard.end(); });
  }
  EXPECT_TRUE(got);
  lock.unlock();
  other->watchChanges(nullptr);
}

// A file made before the schema carried a version is taken as it is.
TEST(SqliteStoreTest, UnversionedFileIsBroughtToTheNewestVersion) {
  test::TempDir dir;
  const auto file = dir.path() / "kelvo.sqlite3";
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE accounts(user TEXT PRIMARY KEY, password_hash TEXT NOT NULL,"
                         " created INTEGER NOT NULL);"
                         "CREATE TABLE blobs(user TEXT NOT NULL REFERENCES accounts(user), kind INTEGER NOT NULL,"
                         " slot INTEGER NOT NULL, data BLOB NOT NULL, etag TEXT NOT NULL, updated INTEGER NOT NULL,"
                         " PRIMARY KEY(user, kind, slot));"
                         "INSERT INTO accounts VALUES('OLDUSER', 'h', 5);"
                         "INSERT INTO blobs VALUES('OLDUSER', 1, 0, 'GIF', '\"o\"', 6);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  server::SqliteStore store;
  std::string error;
  ASSERT_TRUE(store.open(file, error)) << error;
  server::SqliteStore fresh;
  ASSERT_TRUE(fresh.open(dir.path() / "fresh.sqlite3", error)) << error;
  EXPECT_GT(store.schemaVersion(), 0);
  EXPECT_EQ(store.schemaVersion(), fresh.schemaVersion());
  EXPECT_EQ(store.blob("OLDUSER", BlobKind::Card, 0)->data, "GIF");
  EXPECT_EQ(store.lastUpdate("OLDUSER", BlobKind::Card), 6);
}

// A new file gets pages that hold a card whole; a file made with smaller
// pages keeps them and works as before, cards across several pages.
TEST(SqliteStoreTest, NewFilesHoldACardOnOnePageOldFilesKeepTheirPages) {
  const struct {
    const char *name;
    int madeWithPageSize; // 0: made by the store
    int pageSize;
  } cases[] = {
      {"new file", 0, 65536},
      {"file with 4 KB pages", 4096, 4096},
  };
  const std::string card(30000, 'c');
  for (const auto &c : cases) {
    test::TempDir dir;
    const auto file = dir.path() / "kelvo.sqlite3";
    if (c.madeWithPageSize) {
      sqlite3 *db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      const std::string sql = "PRAGMA page_size=" + std::to_string(c.madeWithPageSize) +
                              "; PRAGMA journal_mode=WAL; CREATE TABLE other(x);";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
      sqlite3_close(db);
    }
    {
      server::SqliteStore store;
      std::string error;
      ASSERT_TRUE(store.open(file, error)) << c.name << ": " << error;
      ASSERT_EQ(store.addAccount({"ANNLEE", "h", 1}), Store::AddResult::Added) << c.name;
      ASSERT_TRUE(store.putBlob("ANNLEE", BlobKind::Card, 0, card, "\"c\"")) << c.name;
      EXPECT_EQ(store.blob("ANNLEE", BlobKind::Card, 0)->data, card) << c.name;
      EXPECT_TRUE(store.checkIntegrity(error)) << c.name << ": " << error;
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), c.pageSize) << c.name;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
}

TEST(OpenStoreTest, BadUrlsAreRefused) {
  for (const char *url : {"", "sqlite:", "mysql://host/db", "/tmp/kelvo.sqlite3",
                          "postgresql:///kelvo?host=/nonexistent-folder&connect_timeout=2"}) {
    std::string error;
    EXPECT_FALSE(server::OpenStore(url, error)) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
}

} // namespace
} // namespace kelvo
