// Replacing files in one step: folder rules, permissions, and that a failed
// write leaves the target and no temporary file behind.

#include "core/platform/AtomicFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

} // namespace
} // namespace kelvo
