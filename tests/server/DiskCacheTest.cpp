// The disk cache gives back exactly the bytes it was given, never bytes a
// change has dropped, and stays within its disk and index budgets, while a
// body already handed out stays readable after its segment is dropped.

#include "server/DiskCache.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace kelvo {
namespace {

using server::DiskCache;

constexpr std::size_t kSegment = 64 * 1024;

std::unique_ptr<DiskCache> open(const test::TempDir &dir, std::size_t diskBytes, std::size_t indexBytes) {
  std::string error;
  auto cache = DiskCache::Open(dir.path(), diskBytes, indexBytes, error, kSegment);
  EXPECT_TRUE(cache) << error;
  return cache;
}

// Bytes that differ from key to key and position to position.
std::string bytesOf(const std::string &key, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 131 + key.size() * 7 + static_cast<unsigned char>(key.back())) & 0xff);
  return bytes;
}

std::string read(const DiskCache &cache, const std::string &key) {
  const auto hit = cache.get(key);
  return hit ? hit->body.read() : std::string("(none)");
}

TEST(DiskCache, GivesBackWhatWasPutUnlessAChangeCameBetween) {
  test::TempDir dir;
  auto cache = open(dir, 1 << 20, 1 << 20);
  ASSERT_TRUE(cache);
  std::atomic<std::uint64_t> generation{5};
  const std::string card = bytesOf("ann\x01" "1", 18544);

  cache->put("ann\x01" "1", card, "\"A\"", generation, 5);
  ASSERT_EQ(read(*cache, "ann\x01" "1"), card);
  EXPECT_EQ(cache->get("ann\x01" "1")->etag, "\"A\"");
  // Read while a change was made: not kept.
  cache->put("ann\x01" "2", card, "\"B\"", generation, 4);
  EXPECT_FALSE(cache->get("ann\x01" "2"));
  // Offered: kept on the second offer only.
  cache->offer("bob\x01" "1", card, "\"C\"", generation, 5);
  EXPECT_FALSE(cache->get("bob\x01" "1"));
  cache->offer("bob\x01" "1", card, "\"C\"", generation, 5);
  EXPECT_EQ(read(*cache, "bob\x01" "1"), card);
  // The service's own ETags and short ones come back as they were given;
  // a long one of another form cannot be kept.
  const std::string digestEtag = "\"0123456789ABCDEF00FF7E80A5C3D2E1\"";
  cache->put("cat\x01" "1", card, digestEtag, generation, 5);
  ASSERT_TRUE(cache->get("cat\x01" "1"));
  EXPECT_EQ(cache->get("cat\x01" "1")->etag, digestEtag);
  cache->put("cat\x01" "2", card, "\"0123456789abcdef00ff7e80a5c3d2e1\"", generation, 5);
  EXPECT_FALSE(cache->get("cat\x01" "2"));
  // Too large for a segment, or empty: not kept.
  cache->put("big\x01" "1", std::string(kSegment + 1, 'x'), "\"D\"", generation, 5);
  cache->put("none\x01" "1", "", "\"E\"", generation, 5);
  EXPECT_FALSE(cache->get("big\x01" "1"));
  EXPECT_FALSE(cache->get("none\x01" "1"));
}

TEST(DiskCache, AGroupIsDroppedWholeAndOnlyItself) {
  test::TempDir dir;
  auto cache = open(dir, 1 << 20, 1 << 20);
  ASSERT_TRUE(cache);
  std::atomic<std::uint64_t> generation{0};
  // "an" is a prefix of "ann": groups end at the mark, not at a prefix.
  for (const char *key : {"ann\x01" "1\x01" "0", "ann\x01" "3\x01" "7", "an\x01" "1\x01" "0", "bob\x01" "1\x01" "0"})
    cache->put(key, bytesOf(key, 1000), "\"x\"", generation, 0);
  cache->eraseGroup("ann");
  EXPECT_FALSE(cache->get("ann\x01" "1\x01" "0"));
  EXPECT_FALSE(cache->get("ann\x01" "3\x01" "7"));
  EXPECT_EQ(read(*cache, "an\x01" "1\x01" "0"), bytesOf("an\x01" "1\x01" "0", 1000));
  EXPECT_EQ(read(*cache, "bob\x01" "1\x01" "0"), bytesOf("bob\x01" "1\x01" "0", 1000));
  EXPECT_EQ(cache->entries(), 2u);
  cache->eraseGroup("");
  EXPECT_EQ(cache->entries(), 0u);
  EXPECT_FALSE(cache->get("bob\x01" "1\x01" "0"));
}

TEST(DiskCache, StaysWithinItsBudgetsAndKeepsTheNewest) {
  const struct {
    const char *name;
    std::size_t diskBytes;
    std::size_t indexBytes;
    std::size_t valueBytes;
  } cases[] = {
      {"disk budget of four segments", 4 * kSegment, 1 << 20, 10000},
      {"disk budget of one segment", kSegment, 1 << 20, 10000},
      {"small index", 64 * kSegment, 16 * 1024, 300},
      {"values of a page and one byte", 4 * kSegment, 1 << 20, 4097},
  };
  for (const auto &c : cases) {
    test::TempDir dir;
    auto cache = open(dir, c.diskBytes, c.indexBytes);
    ASSERT_TRUE(cache) << c.name;
    std::atomic<std::uint64_t> generation{0};
    // Held past its segment's dropping, as a body being sent is.
    const std::string firstKey = "u0\x01" "1";
    cache->put(firstKey, bytesOf(firstKey, c.valueBytes), "\"0\"", generation, 0);
    const auto held = cache->get(firstKey);
    ASSERT_TRUE(held) << c.name;
    const int count = 400;
    for (int i = 1; i < count; ++i) {
      const std::string key = "u" + std::to_string(i) + "\x01" "1";
      cache->put(key, bytesOf(key, c.valueBytes), "\"" + std::to_string(i) + "\"", generation, 0);
      ASSERT_LE(cache->diskBytes(), std::max(c.diskBytes, kSegment)) << c.name << " after " << i;
      ASSERT_LE(cache->indexBytes(), c.indexBytes) << c.name << " after " << i;
    }
    const std::string last = "u" + std::to_string(count - 1) + "\x01" "1";
    EXPECT_EQ(read(*cache, last), bytesOf(last, c.valueBytes)) << c.name;
    EXPECT_FALSE(cache->get(firstKey)) << c.name;
    EXPECT_EQ(held->body.read(), bytesOf(firstKey, c.valueBytes)) << c.name;
    // Whatever is still kept is whole and its own.
    for (int i = 1; i < count; ++i) {
      const std::string key = "u" + std::to_string(i) + "\x01" "1";
      if (const auto hit = cache->get(key)) {
        ASSERT_EQ(hit->body.read(), bytesOf(key, c.valueBytes)) << c.name << " " << i;
        ASSERT_EQ(hit->etag, "\"" + std::to_string(i) + "\"") << c.name << " " << i;
      }
    }
  }
}

TEST(DiskCache, AFolderWithoutRoomForItsFilesIsReported) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(DiskCache::Open(dir.path() / "missing", 1 << 20, 1 << 20, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  // Nothing is left in the folder a cache was made in.
  {
    auto cache = open(dir, 1 << 20, 1 << 20);
    std::atomic<std::uint64_t> generation{0};
    cache->put("a\x01" "1", "bytes", "\"x\"", generation, 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace kelvo
