// The service keeps a card in memory, and in its disk cache when it has
// one, once it has been asked for a second time, not on the first request,
// and drops it when its owner uploads a new one. Whether the card was kept
// shows when the store changes behind the service's back: a kept card is
// still served as it was. With memory too small for a card, a kept card is
// sent from the disk cache's file.

#include "core/service/Scrambler.h"
#include "server/Service.h"
#include "server/Store.h"
#include "support/TestSupport.h"
#include "TestImages.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using server::BlobKind;

server::Request get(const std::string &target) {
  server::Request r;
  r.method = "GET";
  r.target = target;
  r.client = "127.0.0.1";
  return r;
}

TEST(CardCache, ACardIsKeptFromItsSecondRequestOnAndDroppedByAnUpload) {
  const std::string id = ScrambleHex("secret1", "ANNLEE");
  const std::string first = test::CardGif(336, 192, "ANNLEE", 0);
  const std::string second = test::CardGif(336, 192, "ANNLEE", 1);
  ASSERT_NE(first, second);
  const struct {
    const char *name;
    int requests;      // of the card before it changes
    bool upload;       // changed by an upload (else in the store alone)
    bool servedSecond; // the next request gets the new card
    bool disk;         // with a disk cache, and memory too small for the card
  } cases[] = {
      {"asked once, changed in the store", 1, false, true, false},
      {"asked twice, changed in the store", 2, false, false, false},
      {"asked three times, changed in the store", 3, false, false, false},
      {"asked twice, then uploaded anew", 2, true, true, false},
      {"on disk: asked once, changed in the store", 1, false, true, true},
      {"on disk: asked twice, changed in the store", 2, false, false, true},
      {"on disk: asked twice, then uploaded anew", 2, true, true, true},
  };
  for (const auto &c : cases) {
    test::TempDir dir;
    std::string error;
    // SQLite whatever the other tests use: a PostgreSQL store announces
    // its own changes, which would drop the card however it was kept.
    const auto store = server::OpenStore("sqlite:" + (dir.path() / "kelvo.sqlite3").string(), error);
    ASSERT_TRUE(store) << error;
    server::ServiceOptions options;
    if (c.disk) {
      // Too little memory to keep a card (at most an eighth of its share).
      options.cacheBytes = 1024;
      options.diskCache = server::DiskCache::Open(dir.path(), 1 << 20, 1 << 20, error, 64 * 1024);
      ASSERT_TRUE(options.diskCache) << error;
    }
    server::Service service(*store, options);
    ASSERT_EQ(service.handle(get("/?register=ANNLEE&id=" + id + "&fc=1")).status, 200) << c.name;
    auto upload = get("/?gifimage=ANNLEE&id=" + id);
    upload.method = "POST";
    upload.body = first;
    ASSERT_EQ(service.handle(upload).body, "ANNLEE") << c.name;

    for (int i = 0; i < c.requests; ++i)
      ASSERT_EQ(server::Service::BodyBytes(service.handle(get("/?bizcard=ANNLEE"))), first) << c.name;
    if (c.disk && c.requests >= 2) {
      const auto fromDisk = service.handle(get("/?bizcard=ANNLEE"));
      EXPECT_GE(fromDisk.fileBody.fd, 0) << c.name;
      EXPECT_EQ(server::Service::BodyBytes(fromDisk), first) << c.name;
    }
    if (c.upload) {
      upload.body = second;
      ASSERT_EQ(service.handle(upload).body, "ANNLEE") << c.name;
    } else {
      ASSERT_TRUE(store->putBlob("ANNLEE", BlobKind::Card, 0, second, "\"changed\"")) << c.name;
    }
    EXPECT_EQ(server::Service::BodyBytes(service.handle(get("/?bizcard=ANNLEE"))), c.servedSecond ? second : first)
        << c.name;
  }
}

} // namespace
} // namespace kelvo
