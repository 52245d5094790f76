// The default resource loader opens files inside a declared data folder,
// or found under its root, only where their real path stays inside.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/files/confined_folder.h"
#include "base/io/default_resource_loader.h"
#include "base/io/resource.h"
#include "base/lang/console.h"
#include "base/tests/support/linked_tree.h"
#include "base/tests/support/temp_dir.h"

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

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
    root = testing::MakeLinkedTree(base, ".xml");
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

// A data folder's real path is taken on its first lookup and kept: a
// folder swapped for a link elsewhere afterwards confines to where it was.
TEST_F(ResourceConfinementTest, ADataFolderConfinesToWhereItWasAtItsFirstLookup) {
  fs::create_directory_symlink(root, base / "alias");
  Resource::AddDataFolder(Str((base / "alias").string()));
  EXPECT_EQ(Resource::LoadAllText(Str((base / "alias" / "a.xml").string())), "a");
  fs::remove(base / "alias");
  fs::create_directory_symlink(base / "outside", base / "alias");
  EXPECT_THROW((void)Resource::LoadData(Str((base / "alias" / "x.xml").string())), PathRefusedException);
  EXPECT_EQ(Resource::LoadData(Str((base / "alias" / "a.xml").string())), nullptr);  // not in the new target
}

}  // namespace
}  // namespace CommonLang
