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

} // namespace
} // namespace kelvo
