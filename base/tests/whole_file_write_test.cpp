// A whole-file write replaces the target or leaves it as it was, and never
// leaves a temporary file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/files/whole_file_write.h"
#include "base/tests/support/temp_dir.h"

namespace {

std::string WholeFileWriteRead(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t WholeFileWriteEntries(const std::filesystem::path& folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

TEST(WholeFileWriteTest, ReplacesTheTargetAndMakesItsFolders) {
  CommonLang::testing::TempDir temp;
  const auto file = temp.Path() / "a" / "b" / "v.dat";
  EXPECT_EQ(CommonLang::WriteFileWhole(file, std::string("one\0two", 7)), "");
  EXPECT_EQ(WholeFileWriteRead(file), std::string("one\0two", 7));
  EXPECT_EQ(CommonLang::WriteFileWhole(file, "x"), "");
  EXPECT_EQ(WholeFileWriteRead(file), "x");
  EXPECT_EQ(WholeFileWriteEntries(temp.Path()), 1u);
}

TEST(WholeFileWriteTest, AFailureSaysWhyAndKeepsTheOldFile) {
  CommonLang::testing::TempDir temp;
  const auto blocker = temp.Path() / "blocker";
  std::ofstream(blocker) << "keep";
  // A folder cannot be made where a file is, and a folder cannot be
  // replaced by a file.
  EXPECT_NE(CommonLang::WriteFileWhole(blocker / "v.dat", "x"), "");
  std::filesystem::create_directories(temp.Path() / "dir" / "inner");
  EXPECT_NE(CommonLang::WriteFileWhole(temp.Path() / "dir", "x"), "");
  EXPECT_NE(CommonLang::WriteFileWhole("", "x"), "");
  EXPECT_EQ(WholeFileWriteRead(blocker), "keep");
  EXPECT_EQ(WholeFileWriteEntries(temp.Path()), 1u);
}

TEST(WholeFileWriteTest, ASingleWritersTemporaryNameIsFixedAndFoldersCanBeRequired) {
  CommonLang::testing::TempDir temp;
  const auto file = temp.Path() / "v.dat";
  const CommonLang::WholeFileWrite single{.makeFolders = false, .uniqueTemporary = false};
  std::filesystem::create_directories(temp.Path() / "v.dat.tmp" / "x");  // in the way of the fixed name
  EXPECT_NE(CommonLang::WriteFileWhole(file, "x", single), "");
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(temp.Path() / "v.dat.tmp");
  EXPECT_EQ(CommonLang::WriteFileWhole(file, "x", single), "");
  EXPECT_NE(CommonLang::WriteFileWhole(temp.Path() / "gone" / "v.dat", "x", single), "");
  EXPECT_EQ(WholeFileWriteEntries(temp.Path()), 1u);
}

// A link planted under the temporary name (or one in the target's place)
// is never written through: the file it points at keeps its bytes.
TEST(WholeFileWriteTest, ALinkInTheWayIsReplacedNeverFollowed) {
  CommonLang::testing::TempDir temp;
  const auto outside = temp.Path() / "outside";
  std::ofstream(outside) << "keep";
  std::filesystem::create_directories(temp.Path() / "in");
  const auto file = temp.Path() / "in" / "v.dat";
  std::filesystem::create_symlink(outside, temp.Path() / "in" / "v.dat.tmp");
  EXPECT_EQ(CommonLang::WriteFileWhole(file, "x", {.makeFolders = false, .uniqueTemporary = false}), "");
  std::filesystem::create_symlink(outside, temp.Path() / "in" / "w.dat");
  EXPECT_EQ(CommonLang::WriteFileWhole(temp.Path() / "in" / "w.dat", "y"), "");
  EXPECT_EQ(WholeFileWriteRead(outside), "keep");
  EXPECT_EQ(WholeFileWriteRead(file), "x");
  EXPECT_FALSE(std::filesystem::is_symlink(temp.Path() / "in" / "w.dat"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp.Path() / "in" / "v.dat.tmp")));
}

}  // namespace
