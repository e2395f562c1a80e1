// The service's memory cache stays within its byte budget and keeps what is
// asked for rather than dropping everything at once.

#include "server/ByteBudgetCache.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using Cache = server::ByteBudgetCache<std::string>;

std::shared_ptr<const std::string> value(std::size_t bytes) { return std::make_shared<const std::string>(bytes, 'x'); }

TEST(ByteBudgetCache, HoldsNoMoreThanItsBudgetAndKeepsWhatIsInUse) {
  const struct {
    std::size_t budget;
    std::size_t valueBytes;
    int inserts;
  } cases[] = {
      {64 * 1024, 1000, 2000},   // many small entries
      {1024 * 1024, 20000, 500}, // card-sized images
      {16 * 1024, 500, 200},     // tiny budget
  };
  for (const auto &c : cases) {
    Cache cache(c.budget);
    cache.put("hot", value(c.valueBytes), c.valueBytes);
    for (int i = 0; i < c.inserts; ++i) {
      cache.put("k" + std::to_string(i), value(c.valueBytes), c.valueBytes);
      EXPECT_LE(cache.heldBytes(), c.budget) << c.budget << " after " << i;
      // A value asked for all along is never the one dropped.
      ASSERT_TRUE(cache.get("hot")) << c.budget << " after " << i;
    }
    // The newest entry is still there, the oldest untouched one is gone.
    EXPECT_TRUE(cache.get("k" + std::to_string(c.inserts - 1))) << c.budget;
    EXPECT_FALSE(cache.get("k0")) << c.budget;
  }
}

TEST(ByteBudgetCache, ValuesTooLargeForTheBudgetAreNotKept) {
  Cache cache(80 * 1024);
  cache.put("small", value(100), 100);
  cache.put("big", value(20000), 20000);
  EXPECT_FALSE(cache.get("big"));
  EXPECT_TRUE(cache.get("small"));
  // Replacing a key with a value too large drops the old value too.
  cache.put("small", value(20000), 20000);
  EXPECT_FALSE(cache.get("small"));
  EXPECT_EQ(cache.heldBytes(), 0u);
}

TEST(ByteBudgetCache, ReplacingAndErasingKeepTheCountRight) {
  Cache cache(1024 * 1024);
  cache.put("ANN\x01" "1", value(1000), 1000);
  cache.put("ANN\x01" "1", value(3000), 3000);
  cache.put("ANN\x01" "2", value(1000), 1000);
  cache.put("ANNA\x01" "1", value(1000), 1000);
  EXPECT_EQ(*cache.get("ANN\x01" "1"), std::string(3000, 'x'));
  cache.eraseByPrefix("ANN\x01");
  EXPECT_FALSE(cache.get("ANN\x01" "1"));
  EXPECT_FALSE(cache.get("ANN\x01" "2"));
  EXPECT_TRUE(cache.get("ANNA\x01" "1"));
  EXPECT_EQ(cache.heldBytes(), 1000 + std::string("ANNA\x01" "1").size() + Cache::kEntryOverhead);
  cache.eraseByPrefix("");
  EXPECT_EQ(cache.heldBytes(), 0u);
}

// offer() lets a value in on the second miss of its key within the recent
// window only, so that a stream of keys each asked for once leaves what is
// cached alone.
TEST(ByteBudgetCache, OfferKeepsAValueOnItsSecondMissOnly) {
  constexpr std::size_t kBudget = 16 * 1024 * 1024; // a window of 1024 keys
  constexpr std::size_t kBytes = 1000;
  const struct {
    const char *name;
    int offers;         // of "card" in a row
    int othersBetween;  // distinct other keys offered once before the last offer
    bool kept;
  } cases[] = {
      {"offered once", 1, 0, false},
      {"offered twice", 2, 0, true},
      {"offered twice, a few others between", 2, 8, true},
      {"offered twice, far apart", 2, 50000, false},
  };
  for (const auto &c : cases) {
    Cache cache(kBudget);
    for (int i = 0; i < c.offers; ++i) {
      if (i == c.offers - 1) {
        for (int k = 0; k < c.othersBetween; ++k) {
          EXPECT_FALSE(cache.offer("other" + std::to_string(k), value(kBytes), kBytes)) << c.name;
        }
      }
      cache.offer("card", value(kBytes), kBytes);
    }
    EXPECT_EQ(static_cast<bool>(cache.get("card")), c.kept) << c.name;
    // The keys offered once took no room.
    EXPECT_EQ(cache.heldBytes(), c.kept ? kBytes + 4 + Cache::kEntryOverhead : 0u) << c.name;
  }
}

TEST(ByteBudgetCache, OfferedValuesStayWithinTheBudget) {
  Cache cache(256 * 1024);
  // Every key asked for twice in a row: each gets in, the oldest go.
  for (int i = 0; i < 2000; ++i) {
    const std::string key = "k" + std::to_string(i);
    cache.offer(key, value(20000), 20000);
    EXPECT_TRUE(cache.offer(key, value(20000), 20000)) << i;
    EXPECT_TRUE(cache.get(key)) << i;
    ASSERT_LE(cache.heldBytes(), cache.budget()) << i;
  }
  // Erasing forgets what was kept; a key needs two misses again.
  cache.eraseByPrefix("");
  EXPECT_FALSE(cache.offer("k1999", value(20000), 20000));
  EXPECT_FALSE(cache.get("k1999"));
}

} // namespace
} // namespace kelvo
