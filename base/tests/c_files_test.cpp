#include "base/files/c_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/support/temp_dir.h"

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Paths relative to `root`, in the listed order.
std::vector<std::string> Relative(const List<fs::path>& list, const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p.lexically_relative(root).generic_string());
  return out;
}

class CFilesTest : public ::testing::Test {
 protected:
  testing::TempDir tmp;
  fs::path Root() const { return tmp.Path(); }
};

TEST_F(CFilesTest, ListAllFilesGoesDepthFirstAfterEachDirectorysFiles) {
  Write(Root() / "t/a.txt", "a");
  Write(Root() / "t/b.txt", "b");
  Write(Root() / "t/sub/c.txt", "c");
  Write(Root() / "t/sub/deep/d.txt", "d");
  Write(Root() / "t/other/e.txt", "e");
  fs::create_directories(Root() / "t/empty");
  const auto files = Relative(*CFiles::listAllFiles(Root() / "t"), Root() / "t");
  ASSERT_EQ(files.size(), 5u);
  // The top directory's files come first, in listing order.
  EXPECT_EQ(std::set<std::string>(files.begin(), files.begin() + 2),
            (std::set<std::string>{"a.txt", "b.txt"}));
  // Each subtree is contiguous, its own files before its subdirectories'.
  const auto at = [&](const std::string& name) {
    return std::find(files.begin(), files.end(), name) - files.begin();
  };
  EXPECT_EQ(at("sub/deep/d.txt"), at("sub/c.txt") + 1);
  EXPECT_TRUE(at("other/e.txt") == 2 || at("other/e.txt") == 4);

  List<fs::path> appended{Root() / "x"};
  CFiles::listAllFiles(appended, Root() / "t/sub");
  EXPECT_EQ(Relative(appended, Root()),
            (std::vector<std::string>{"x", "t/sub/c.txt", "t/sub/deep/d.txt"}));
}

TEST_F(CFilesTest, ListAllFilesOfEmptyDirectoryIsEmptyAndMissingOneFails) {
  fs::create_directories(Root() / "empty");
  EXPECT_EQ(CFiles::listAllFiles(Root() / "empty")->Count(), 0);
  EXPECT_THROW(CFiles::listAllFiles(Root() / "missing"), IOException);
}

TEST_F(CFilesTest, WalksDoNotFollowDirectoryLinks) {
  Write(Root() / "t/a.txt", "a");
  fs::create_directory_symlink(Root() / "t", Root() / "t/loop");
  EXPECT_EQ(Relative(*CFiles::listAllFiles(Root() / "t"), Root() / "t"),
            std::vector<std::string>{"a.txt"});
  AtomicInteger progress(0);
  CFiles::DirectoryCopy(Root() / "t", Root() / "copy", true, nullptr, progress);
  EXPECT_EQ(progress.Value(), 1);
  EXPECT_FALSE(fs::exists(Root() / "copy/loop"));
}

TEST_F(CFilesTest, CreateDirMakesEveryMissingParent) {
  fs::create_directory(Root() / "a");
  CFiles::createDir(Root() / "a/b/c");
  EXPECT_TRUE(fs::is_directory(Root() / "a/b/c"));
  CFiles::createDir(Root() / "a/b/c");  // existing: nothing happens
  Write(Root() / "file", "x");
  EXPECT_THROW(CFiles::createDir(Root() / "file/sub"), IOException);
  EXPECT_THROW(CFiles::createDir(Root() / "file"), IOException);
}

TEST_F(CFilesTest, CreateFileOnlyMakesItsDirectory) {
  CFiles::createFile(Root() / "x/y/z.txt");
  EXPECT_TRUE(fs::is_directory(Root() / "x/y"));
  EXPECT_FALSE(fs::exists(Root() / "x/y/z.txt"));
}

TEST_F(CFilesTest, FileEqualsComparesFullPathsExactly) {
  EXPECT_TRUE(CFiles::fileEquals(Root() / "a.txt", Root() / "sub/../a.txt"));
  EXPECT_FALSE(CFiles::fileEquals(Root() / "a.txt", Root() / "A.txt"));
  EXPECT_TRUE(CFiles::fileEquals(fs::current_path() / "rel.txt", "rel.txt"));
}

TEST_F(CFilesTest, FileCopyCreatesTheChainAndRespectsOverwrite) {
  Write(Root() / "src.txt", "one");
  CFiles::FileCopy(Root() / "src.txt", Root() / "d1/d2/dst.txt", false);
  EXPECT_EQ(Read(Root() / "d1/d2/dst.txt"), "one");
  Write(Root() / "src.txt", "two");
  EXPECT_THROW(CFiles::FileCopy(Root() / "src.txt", Root() / "d1/d2/dst.txt", false), IOException);
  EXPECT_EQ(Read(Root() / "d1/d2/dst.txt"), "one");
  CFiles::FileCopy(Root() / "src.txt", Root() / "d1/d2/dst.txt", true);
  EXPECT_EQ(Read(Root() / "d1/d2/dst.txt"), "two");
  EXPECT_THROW(CFiles::FileCopy(Root() / "none.txt", Root() / "n.txt", true), IOException);
}

TEST_F(CFilesTest, DirectoryCopyCountsSkippedFilesToo) {
  Write(Root() / "s/keep1.txt", "1");
  Write(Root() / "s/skip.txt", "2");
  Write(Root() / "s/keep2.txt", "3");
  AtomicInteger progress(0);
  const CFiles::Filter filter = [](const fs::path& f, bool& ignore) {
    ignore = f.filename() == "skip.txt";
  };
  CFiles::DirectoryCopy(Root() / "s", Root() / "d", true, filter, progress);
  EXPECT_EQ(progress.Value(), 3);
  EXPECT_EQ(Read(Root() / "d/keep1.txt"), "1");
  EXPECT_EQ(Read(Root() / "d/keep2.txt"), "3");
  EXPECT_FALSE(fs::exists(Root() / "d/skip.txt"));
}

TEST_F(CFilesTest, DirectoryCopyOfSubdirectoriesOnlyWhenAsked) {
  Write(Root() / "s/top.txt", "t");
  Write(Root() / "s/sub/inner.txt", "i");
  Write(Root() / "s/sub/deeper/leaf.txt", "l");
  AtomicInteger flat(0);
  CFiles::DirectoryCopy(Root() / "s", Root() / "flat", false, nullptr, flat);
  EXPECT_EQ(flat.Value(), 1);
  EXPECT_TRUE(fs::exists(Root() / "flat/top.txt"));
  EXPECT_FALSE(fs::exists(Root() / "flat/sub"));

  AtomicInteger deep(0);
  CFiles::DirectoryCopy(Root() / "s", Root() / "deep", true, nullptr, deep);
  EXPECT_EQ(deep.Value(), 3);
  EXPECT_EQ(Read(Root() / "deep/sub/deeper/leaf.txt"), "l");
}

TEST_F(CFilesTest, DirectoryCopyOfMissingSourceFailsAndCreatesNothing) {
  AtomicInteger progress(0);
  const fs::path missing = Root() / "nope";
  try {
    CFiles::DirectoryCopy(missing, Root() / "dst", true, nullptr, progress);
    FAIL() << "no throw";
  } catch (const DirectoryNotFoundException& e) {
    EXPECT_EQ(e.Message(),
              "Source directory does not exist or could not be found: " + missing.string());
  }
  EXPECT_FALSE(fs::exists(Root() / "dst"));
  EXPECT_EQ(progress.Value(), 0);
}

TEST_F(CFilesTest, DirectoryCopyStopsAtAnExistingFileAndKeepsEarlierCopies) {
  Write(Root() / "s/a.txt", "new");
  Write(Root() / "s/b.txt", "new");
  Write(Root() / "d/a.txt", "old");
  Write(Root() / "d/b.txt", "old");
  AtomicInteger progress(0);
  EXPECT_THROW(CFiles::DirectoryCopy(Root() / "s", Root() / "d", true, nullptr, progress),
               IOException);
  EXPECT_EQ(progress.Value(), 0);
  EXPECT_EQ(Read(Root() / "d/a.txt"), "old");
  EXPECT_EQ(Read(Root() / "d/b.txt"), "old");
}

TEST_F(CFilesTest, ProgressCanBeWatchedFromAnotherThread) {
  constexpr int kFiles = 200;
  for (int i = 0; i < kFiles; ++i)
    Write(Root() / "s" / ("d" + std::to_string(i % 4)) / ("f" + std::to_string(i)), "x");
  AtomicInteger progress(0);
  std::atomic<bool> done{false};
  std::thread copier([&] {
    CFiles::DirectoryCopy(Root() / "s", Root() / "d", true, nullptr, progress);
    done = true;
  });
  int last = 0;
  bool monotonic = true;
  while (!done) {
    const int now = progress.Value();
    monotonic = monotonic && now >= last && now <= kFiles;
    last = now;
    std::this_thread::yield();
  }
  copier.join();
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(progress.Value(), kFiles);
  EXPECT_EQ(CFiles::listAllFiles(Root() / "d")->Count(), kFiles);
}

}  // namespace
}  // namespace CommonLang
