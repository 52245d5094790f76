// A folder of scripts reads only files whose real path stays inside it.

#include "platform/lua/script_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"

namespace Platform::Lua {
namespace {

namespace fs = std::filesystem;

TEST(FolderScriptRootTest, HostilePathsAndLinksOutAreRefusedLinksInsideAreRead) {
  CommonLang::testing::TempDir dir;
  const fs::path base = dir.Path();
  const fs::path root = base / "root";
  fs::create_directories(root / "Scene");
  fs::create_directories(base / "Outside");
  std::ofstream(root / "Scene" / "9001.lua") << "x = 9001";
  std::ofstream(base / "secret.lua") << "x = -1";
  std::ofstream(base / "Outside" / "1.lua") << "x = -2";
  fs::create_symlink("9001.lua", root / "Scene" / "Alias.lua");
  fs::create_directory_symlink("Scene", root / "Same");
  fs::create_symlink("../../secret.lua", root / "Scene" / "Out.lua");
  fs::create_directory_symlink("../Outside", root / "Outside");
  ASSERT_EQ(::mkfifo((root / "Scene" / "Fifo.lua").c_str(), 0600), 0);

  const FolderScriptRoot scripts(root);
  for (const char* path : {"Scene/9001", "Scene/Alias", "Same/9001"}) EXPECT_EQ(scripts.Read(path), "x = 9001") << path;
  EXPECT_EQ(scripts.Read("Scene/9002"), std::nullopt);
  EXPECT_EQ(scripts.Read("Scene/Fifo"), std::nullopt);  // no script, and nothing waits on it

  struct Case {
    std::string path;
    const char* cause;
  };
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
      ADD_FAILURE() << "read '" << c.path << "'";
    } catch (const CommonLang::PathRefusedException& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("script path '", 0), 0u) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

// Counts what it is asked for.
class CountingRoot final : public ScriptRoot {
 public:
  mutable std::map<std::string, int> asked;
  std::map<std::string, std::string> files;

 protected:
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
  source->files["Scene/9001.lua"] = "x = 0";
  EXPECT_EQ(cached.Read("Scene/9001"), "x = 9001");
  EXPECT_EQ(source->asked["Scene/9001.lua"], 1);
  EXPECT_EQ(source->asked["Scene/9002.lua"], 1);
  // A failed read is not kept: the next read asks again.
  EXPECT_THROW((void)cached.Read("Broken"), CommonLang::IOException);
  EXPECT_THROW((void)cached.Read("Broken"), CommonLang::IOException);
  EXPECT_EQ(source->asked["Broken.lua"], 2);
  EXPECT_THROW((void)cached.Read("../secret"), CommonLang::PathRefusedException);
  EXPECT_EQ(source->asked.count("../secret.lua"), 0u);
}

}  // namespace
}  // namespace Platform::Lua
