// The default resource loader opens files inside a declared data folder,
// or found under its root, only where their real path stays inside.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/files/confined_folder.h"
#include "base/io/default_resource_loader.h"
#include "base/io/resource.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadAll(const Ref<Stream>& s) {
  std::string out;
  uint8_t buf[16];
  for (int32_t n; (n = s->Read(buf)) > 0;) out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
  return out;
}

class ResourceConfinementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resource::SetLoader(nullptr);
    base = dir.Path();
    root = base / "root";
    Write(base / "secret.xml", "secret");
    Write(base / "outside" / "x.xml", "outside");
    Write(root / "a.xml", "a");
    Write(root / "sub" / "b.xml", "b");
    fs::create_symlink("sub/b.xml", root / "in.xml");
    fs::create_symlink("../secret.xml", root / "out.xml");
    fs::create_directory_symlink("../outside", root / "outdir");
    ASSERT_EQ(::mkfifo((root / "fifo.xml").c_str(), 0600), 0);
    Resource::AddDataFolder(Str(root.string()));
  }
  void TearDown() override {
    DefaultResourceLoader::SetRoot(".");
    Resource::SetLoader(nullptr);
  }
  Str At(const std::string& name) const { return Str((root / name).string()); }

  testing::TempDir dir;
  fs::path base;
  fs::path root;
};

TEST_F(ResourceConfinementTest, FilesInsideADataFolderMayBeLinksThatStayInside) {
  EXPECT_EQ(Resource::DataFolderOf((root / "a.xml").string()), root);
  EXPECT_EQ(Resource::LoadAllText(At("a.xml")), "a");
  EXPECT_EQ(Resource::LoadAllText(At("in.xml")), "b");
  auto stream = Resource::LoadDataAsStream(At("in.xml"));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(stream), "b");
  // A FIFO is no data: not found, and nothing waits on it.
  EXPECT_FALSE(Resource::ExistData(At("fifo.xml")));
  EXPECT_EQ(Resource::LoadData(At("fifo.xml")), nullptr);
  // A path outside every data folder keeps the plain rule.
  EXPECT_EQ(Resource::DataFolderOf((base / "secret.xml").string()), fs::path());
  EXPECT_EQ(Resource::LoadAllText(Str((base / "secret.xml").string())), "secret");
}

TEST_F(ResourceConfinementTest, ALinkOutOfADataFolderIsRefusedNamingThePath) {
  Resource::AddDataFolder(Str(base.string()));  // the innermost folder confines
  for (const std::string name : {"out.xml", "outdir/x.xml"}) {
    SCOPED_TRACE(name);
    const Str path = At(name);
    try {
      (void)Resource::LoadData(path);
      ADD_FAILURE() << "read";
    } catch (const PathRefusedException& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("data path '" + path.str() + "' resolves to '", 0), 0u) << message;
      EXPECT_NE(message.find("outside the data folder '" + fs::canonical(root).string() + "'"), std::string::npos)
          << message;
    }
    EXPECT_THROW((void)Resource::ExistData(path), PathRefusedException);
    EXPECT_THROW((void)Resource::LoadDataAsStream(path), PathRefusedException);
    EXPECT_THROW((void)Resource::LoadAllText(Str("file://" + path.str())), PathRefusedException);
  }
}

TEST_F(ResourceConfinementTest, UnderTheRootALinkOutIsLoggedAndMissing) {
  DefaultResourceLoader::SetRoot(Str(root.string()));
  EXPECT_EQ(Resource::LoadAllText("file://in.xml"), "b");
  ScopedConsoleCapture capture;
  EXPECT_FALSE(Resource::ExistData("file://out.xml"));
  EXPECT_EQ(Resource::LoadDataAsStream("file://outdir/x.xml"), nullptr);
  const auto lines = capture.TakeLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("out.xml' resolves to '"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace CommonLang
