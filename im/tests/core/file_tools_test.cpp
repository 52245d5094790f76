/*
 * Checks that the chat folders are laid out under the persistent data root, created on disk, and
 * forgotten again on Clear or after a failed creation. The root, the paths and the notice level
 * are process-wide, so the fixture saves the root and the level and puts them back around each
 * test. Paths read as empty until a user id is set, and a second id switches them without touching
 * the first user's folders.
 */
#include "im/core/file_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/screen.h"

namespace {

using CommonLang::Str;
using Platform::Engine::Application;

bool EndsWith(const Str& text, std::string_view tail) {
  return text.size() >= tail.size() && text.view().substr(text.size() - tail.size()) == tail;
}

class FileToolsTest : public ::testing::Test {
 protected:
  // The old values are read before the root is redirected; read afterwards, TearDown would restore
  // the temporary directory as the root.
  void SetUp() override {
    mOldRoot = Application::PersistentDataPath();
    mOldNotice = Fun::NoticeLv.load();
    Application::SetPersistentDataPath(mDir.Path().string());
    FileTools::ResetForTests();
  }
  void TearDown() override {
    FileTools::ResetForTests();
    Application::SetPersistentDataPath(mOldRoot);
    Fun::SetNoticeLv(mOldNotice);
  }

  CommonLang::testing::TempDir mDir;
  std::string mOldRoot;
  int32_t mOldNotice = 4;
};

void ExpectAllEmpty() {
  EXPECT_EQ(FileTools::Path_IM(), "");
  EXPECT_EQ(FileTools::Path_User(), "");
  EXPECT_EQ(FileTools::Path_DB(), "");
  EXPECT_EQ(FileTools::Path_Files(), "");
}

TEST_F(FileToolsTest, PathsAreEmptyUntilAUserIsSet) {
  ExpectAllEmpty();
}

TEST_F(FileToolsTest, LaysOutAndCreatesTheUserFolders) {
  // The level and the capture must both be in place before the paths are set, because the line
  // searched for below is logged during that call.
  Fun::SetNoticeLv(1);
  Platform::Engine::LogCapture capture;
  FileTools::InitlizedUserFilePath(42);

  // generic_string gives forward slashes on every platform, matching the separators in the
  // expected paths.
  const std::string root = mDir.Path().generic_string();
  EXPECT_EQ(FileTools::Path_IM(), Str(root + "/IM/"));
  EXPECT_EQ(FileTools::Path_User(), Str(root + "/IM/42/"));
  EXPECT_EQ(FileTools::Path_DB(), Str(root + "/IM/42/DB/"));
  EXPECT_EQ(FileTools::Path_Files(), Str(root + "/IM/42/files/"));
  for (const Str& path : {FileTools::Path_IM(), FileTools::Path_User(), FileTools::Path_DB(),
                          FileTools::Path_Files()}) {
    EXPECT_TRUE(EndsWith(path, "/")) << path;
    EXPECT_TRUE(std::filesystem::is_directory(path.str())) << path;
  }
  bool logged = false;
  for (const auto& line : capture.Lines()) {
    logged |= line.find("IM.FileTools  Path_IM = " + root + "/IM/") != std::string::npos;
  }
  EXPECT_TRUE(logged);

  // Another user replaces all four; the first user's folders stay on disk.
  FileTools::InitlizedUserFilePath(-7);
  EXPECT_EQ(FileTools::Path_User(), Str(root + "/IM/-7/"));
  EXPECT_EQ(FileTools::Path_Files(), Str(root + "/IM/-7/files/"));
  EXPECT_TRUE(std::filesystem::is_directory(root + "/IM/42/DB"));

  FileTools::Clear();
  ExpectAllEmpty();
}

TEST_F(FileToolsTest, AFolderThatCannotBeMadeFailsAndLeavesNoPaths) {
  // User 1 creates the IM folder that the blocking file needs and leaves paths set, so the empty
  // result shows that a failed switch drops the former user's paths too.
  FileTools::InitlizedUserFilePath(1);
  // A file where the next user's folder should go.
  std::ofstream(mDir.File("IM/2")) << "x";
  EXPECT_THROW(FileTools::InitlizedUserFilePath(2), CommonLang::IOException);
  ExpectAllEmpty();
}

}  // namespace
