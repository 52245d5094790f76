// A folder of scripts reads only files whose real path stays inside it.

#include "platform/lua/script_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"

namespace Platform::Lua {
namespace {

namespace fs = std::filesystem;

TEST(FolderScriptRootTest, HostilePathsAndLinksOutAreRefusedLinksInsideAreRead) {
  CommonLang::testing::TempDir dir;
  const fs::path base = dir.Path();
  // The root is a subfolder, so secret.lua and Outside lie beside it, within reach of ".." but not
  // inside it.
  const fs::path root = base / "root";
  fs::create_directories(root / "Scene");
  fs::create_directories(base / "Outside");
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything reads it.
  std::ofstream(root / "Scene" / "9001.lua") << "x = 9001";
  std::ofstream(base / "secret.lua") << "x = -1";
  std::ofstream(base / "Outside" / "1.lua") << "x = -2";
  fs::create_symlink("9001.lua", root / "Scene" / "Alias.lua");
  fs::create_directory_symlink("Scene", root / "Same");
  // A relative link target starts from the folder holding the link: from root/Scene, two steps up
  // lead to the secret file beside the root.
  fs::create_symlink("../../secret.lua", root / "Scene" / "Out.lua");
  fs::create_directory_symlink("../Outside", root / "Outside");
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that simply
  // opened it would hang this test.
  ASSERT_EQ(::mkfifo((root / "Scene" / "Fifo.lua").c_str(), 0600), 0);

  const FolderScriptRoot scripts(root);
  // The same file is reached directly, through a file link and through a folder link; links are
  // fine as long as their target is inside the root.
  for (const char* path : {"Scene/9001", "Scene/Alias", "Same/9001"}) EXPECT_EQ(scripts.Read(path), "x = 9001") << path;
  EXPECT_EQ(scripts.Read("Scene/9002"), std::nullopt);
  EXPECT_EQ(scripts.Read("Scene/Fifo"), std::nullopt);  // no script, and nothing waits on it

  struct Case {
    std::string path;
    const char* cause;
  };
  // Each path is paired with the part of the message that names its cause. The explicit length of
  // 12 keeps the NUL and the x after it; without it the string would end at the NUL and become the
  // valid path Scene/9001.
  const Case refused[] = {
      {"../secret", "leaves the script folder"},
      {"Scene/../../secret", "leaves the script folder"},
      {(base / "secret").string(), "is absolute"},
      {"C:secret", "has a drive or scheme prefix"},
      {std::string("Scene/9001\0x", 12), "contains NUL"},
      {"Scene/Out", "resolves to '"},
      {"Outside/1", "resolves to '"},
  };
  for (const Case& c : refused) {
    try {
      (void)scripts.Read(c.path);
      // This failure does not stop the loop, so the remaining paths are still tried.
      ADD_FAILURE() << "read '" << c.path << "'";
    } catch (const CommonLang::PathRefusedException& e) {
      const std::string message = e.what();
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(message.rfind("script path '", 0), 0u) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

// Counts what it is asked for.
class CountingRoot final : public ScriptRoot {
 public:
  // Mutable because ReadChecked is const and still has to count.
  mutable std::map<std::string, int> asked;
  std::map<std::string, std::string> files;

 protected:
  // Gets the file name with .lua already added. The count goes up before the throw, so failed
  // reads are counted as well.
  std::optional<std::string> ReadChecked(const std::string& fileName) const override {
    ++asked[fileName];
    if (fileName == "Broken.lua") throw CommonLang::IOException("cannot read Broken.lua");
    const auto it = files.find(fileName);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

TEST(CachedScriptRootTest, AsksItsSourceOnceAFileAndStillRefusesHostilePaths) {
  auto source = std::make_shared<CountingRoot>();
  source->files["Scene/9001.lua"] = "x = 9001";
  const CachedScriptRoot cached(source);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cached.Read("Scene/9001"), "x = 9001");
    EXPECT_EQ(cached.Read("Scene/9002"), std::nullopt);  // no file is an answer kept too
  }
  // Changing the source behind the cache shows that the next read is answered from the kept text.
  source->files["Scene/9001.lua"] = "x = 0";
  EXPECT_EQ(cached.Read("Scene/9001"), "x = 9001");
  EXPECT_EQ(source->asked["Scene/9001.lua"], 1);
  EXPECT_EQ(source->asked["Scene/9002.lua"], 1);
  // A failed read is not kept: the next read asks again.
  EXPECT_THROW((void)cached.Read("Broken"), CommonLang::IOException);
  EXPECT_THROW((void)cached.Read("Broken"), CommonLang::IOException);
  EXPECT_EQ(source->asked["Broken.lua"], 2);
  // The path is refused before the source hears of it. The check below uses count() because
  // operator[] would itself create an entry.
  EXPECT_THROW((void)cached.Read("../secret"), CommonLang::PathRefusedException);
  EXPECT_EQ(source->asked.count("../secret.lua"), 0u);
}

// Threads that read and keep files at once, past several growths of the
// kept tables, all see one text and one compiled form a file.
TEST(CachedScriptRootTest, ThreadsSideBySideShareOneKeptTextAndCompiledFormAFile) {
  constexpr int kFiles = 100, kThreads = 8;
  auto source = std::make_shared<MemoryScriptRoot>();
  // Only even numbers get a file, so half of the reads must give text and the other half nullopt.
  for (int f = 0; f < kFiles; f += 2) source->Add("S/" + std::to_string(f) + ".lua", "x = " + std::to_string(f));
  const CachedScriptRoot cached(source);
  // Each thread writes only its own row here and its own element of wrong, so neither needs a
  // lock.
  std::vector<std::vector<const std::string*>> compiled(kThreads, std::vector<const std::string*>(kFiles));
  std::vector<int> wrong(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The first round collects the pointers; the second must meet the same ones, even though the
      // tables have grown meanwhile.
      for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kFiles; ++i) {
          // Thread t starts at file 13 * t, so thread 7 begins at 91 while thread 0 begins at 0.
          const int f = (i + 13 * t) % kFiles;  // each thread in its own order
          const std::string path = "S/" + std::to_string(f);
          const auto text = cached.Read(path);
          if (text != (f % 2 == 0 ? std::optional<std::string>("x = " + std::to_string(f)) : std::nullopt))
            ++wrong[t];
          const std::string* kept = cached.Compiled(path);
          // Several threads can find nothing kept and offer their own text for one file. The call
          // has to return the form that was kept, not the one offered, or the rows would differ.
          if (kept == nullptr) kept = cached.KeepCompiled(path, "compiled " + std::to_string(f) + " by " + std::to_string(t));
          if (round == 1 && kept != compiled[t][f]) ++wrong[t];
          compiled[t][f] = kept;
        }
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(wrong[t], 0) << t;
    for (int f = 0; f < kFiles; ++f) {
      ASSERT_NE(compiled[t][f], nullptr);
      // Comparing addresses, not text, proves that all threads share a single kept object.
      EXPECT_EQ(compiled[t][f], compiled[0][f]) << t << " " << f;
      // Which thread got in first is open, so only the part before its number is checked.
      EXPECT_EQ(compiled[t][f]->rfind("compiled " + std::to_string(f) + " by ", 0), 0u);
    }
  }
  EXPECT_EQ(cached.Compiled("S/missing"), nullptr);
}

}  // namespace
}  // namespace Platform::Lua
