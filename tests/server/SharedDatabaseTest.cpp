// Two service nodes on one PostgreSQL database answer alike: what one
// stores the other serves, also after it had cached the older file.

#include "TestImages.h"

#include "core/service/Scrambler.h"
#include "core/service/ServiceAnswer.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kelvo {
namespace {

using test::postAsProgram;
using test::rawHttp;

std::string target(const std::string &word, const std::string &user = "ANNLEE") {
  return "/?" + word + "=" + user + "&id=" + ScrambleHex("secret1", user);
}

// Whether B keeps the card in memory or, with too little memory for a card
// of this size, in its disk cache, A's change drops it there.
TEST(SharedDatabase, EveryNodeServesTheNewestCard) {
  const char *cluster = std::getenv(test::kPostgresTestEnvironment);
  if (!cluster || !*cluster)
    GTEST_SKIP() << "nodes share a database only in PostgreSQL";
  const struct {
    const char *name;
    std::vector<std::string> bArgs;
    bool large; // a card too large for B's memory
  } cases[] = {
      {"kept in memory", {}, false},
      {"kept on disk", {"--cache-mb", "1", "--disk-cache-mb", "16"}, true},
  };
  for (const auto &c : cases) {
    test::TempDir dir;
    test::ServerProcess a(dir.path() / "data");
    std::vector<std::string> bArgs = {"--disk-cache-dir", dir.path().string()};
    bArgs.insert(bArgs.end(), c.bArgs.begin(), c.bArgs.end());
    test::ServerProcess b(dir.path() / "data", bArgs);
    ASSERT_TRUE(a.running() && b.running()) << a.log() << b.log();

    const auto reg = rawHttp(a.port(), "GET", target("register") + "&fc=1");
    ASSERT_TRUE(AnswerStartsWithUser(reg.body, "ANNLEE")) << reg.body;
    // Signing in on the other node works with what the first stored.
    EXPECT_TRUE(AnswerStartsWithUser(rawHttp(b.port(), "GET", target("opaccnow") + "&fc=1").body, "ANNLEE"));

    for (int variant : {1, 2, 3}) {
      const std::string card = c.large ? test::NoisyCardGif(560 + variant, 560, "ANNLEE")
                                       : test::CardGif(336, 192, "ANNLEE", variant);
      ASSERT_EQ(postAsProgram(a.port(), target("gifimage"), card).body, "ANNLEE") << c.name;
      // B holds the previous card in its cache (from the round before);
      // the change notice reaches it within moments.
      std::string served;
      for (int i = 0; i < 250 && served != card; ++i) {
        served = rawHttp(b.port(), "GET", "/?bizcard=ANNLEE").body;
        if (served != card)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_EQ(served, card) << c.name << ", variant " << variant;
      EXPECT_EQ(rawHttp(a.port(), "GET", "/?bizcard=ANNLEE").body, card) << c.name;
      // Asked for again, B keeps it for the next round to replace.
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(rawHttp(b.port(), "GET", "/?bizcard=ANNLEE").body, card) << c.name;
    }
  }
}

// Failed sign-ins count on every node: three wrong passwords through one
// node lock that address out on the other as well.
TEST(SharedDatabase, FailuresOnOneNodeLockOnTheOther) {
  const char *cluster = std::getenv(test::kPostgresTestEnvironment);
  if (!cluster || !*cluster)
    GTEST_SKIP() << "nodes share a database only in PostgreSQL";
  test::TempDir dir;
  test::ServerProcess a(dir.path() / "data");
  test::ServerProcess b(dir.path() / "data");
  ASSERT_TRUE(a.running() && b.running()) << a.log() << b.log();
  ASSERT_TRUE(AnswerStartsWithUser(rawHttp(a.port(), "GET", target("register") + "&fc=1").body, "ANNLEE"));
  const std::string wrong = "/?opaccnow=ANNLEE&id=" + ScrambleHex("wrong99", "ANNLEE") + "&fc=1";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(rawHttp(a.port(), "GET", wrong).body, "1653");
  EXPECT_EQ(rawHttp(b.port(), "GET", target("opaccnow") + "&fc=1").body, "1653");
  // Another address is not locked out.
  EXPECT_TRUE(AnswerStartsWithUser(test::rawHttpFrom("127.0.0.2", b.port(), "GET", target("opaccnow") + "&fc=1").body,
                                   "ANNLEE"));
}

} // namespace
} // namespace kelvo
