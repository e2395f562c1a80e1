// Replacing files in one step: folder rules, permissions, and that a failed
// write leaves the target and no temporary file behind.

#include "core/platform/AtomicFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kelvo {
namespace {

unsigned permissions(const std::filesystem::path &p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 0777;
}

TEST(AtomicFile, MissingFoldersAreCreatedOnlyWhenAsked) {
  test::TempDir dir;
  std::string error;
  const auto settings = dir.path() / "config" / "kelvo" / "settings.reg";
  EXPECT_TRUE(writeFileAtomically(settings, "a", error));
  EXPECT_EQ(test::readFile(settings), "a");
  const auto design = dir.path() / "gone" / "card.biz";
  EXPECT_FALSE(writeFileAtomically(design, "b", error, 0666, MissingFolders::Fail));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
}

TEST(AtomicFile, NewFileTakesTheModeReplacedFileKeepsItsOwn) {
  test::TempDir dir;
  std::string error;
  const auto file = dir.path() / "hive.reg";
  ASSERT_TRUE(writeFileAtomically(file, "one", error, 0600));
  EXPECT_EQ(permissions(file), 0600u);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(writeFileAtomically(file, "two", error, 0600));
  EXPECT_EQ(permissions(file), 0640u);
  EXPECT_EQ(test::readFile(file), "two");
}

TEST(AtomicFile, FailedReplaceLeavesTargetAndNoTemporary) {
  test::TempDir dir;
  std::string error;
  // A folder in the way of the rename.
  const auto target = dir.path() / "taken";
  std::filesystem::create_directories(target / "inside");
  EXPECT_FALSE(writeFileAtomically(target, "x", error));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  int entries = 0;
  for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1);
}

// The id of a process that has ended.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(AtomicFile, SaveRemovesOnlyStaleTemporariesOfItsTarget) {
  test::TempDir dir;
  const std::string dead = std::to_string(endedProcess());
  const std::string alive = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const auto at = [&](const std::string &name) { return dir.path() / name; };
  const struct {
    std::string name;
    bool removed;
  } rows[] = {
      {"card.kc.tmp-" + dead + "-0", true},
      {"card.kc.tmp-" + dead + "-17", true},
      {"card.kc.tmp-" + alive + "-0", false},   // its writer still runs
      {"card.kc.tmp-" + self + "-999", false},  // this process's own
      {"card.kc.tmp-" + dead + "-3-x", false},  // not a name a save makes
      {"card.kc.tmp-" + dead, false},
      {"card.kc.tmp-abc-0", false},
      {"card.kc.tmp-0-0", false},
      {"other.kc.tmp-" + dead + "-0", false},   // another target
      {"card.kc.tmp-" + dead + "-5", false},    // locked below: in use elsewhere
  };
  for (const auto &r : rows)
    test::writeFile(at(r.name), "part of a save");
  std::filesystem::create_directories(at("card.kc.tmp-" + dead + "-8"));
  const int held = ::open(at("card.kc.tmp-" + dead + "-5").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  // The lock belongs to another open file, as another process's would.
  std::string error;
  ASSERT_TRUE(writeFileAtomically(at("card.kc"), "card", error));
  ::close(held);
  EXPECT_EQ(test::readFile(at("card.kc")), "card");
  for (const auto &r : rows)
    EXPECT_EQ(std::filesystem::exists(at(r.name)), !r.removed) << r.name;
  EXPECT_TRUE(std::filesystem::is_directory(at("card.kc.tmp-" + dead + "-8")));
}

} // namespace
} // namespace kelvo
