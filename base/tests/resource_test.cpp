/*
 * Checks how the static Resource calls turn a path into bytes, a stream or text, first through the
 * default loader and then through a replaced one. Loader and root are shared by the whole process,
 * so the fixture sets both before each of its tests and resets them afterwards. Tests that need
 * files of their own write them into a temporary folder and reach them by absolute path or by
 * moving the root. A failed lookup shows as false, a null reference or a null text; malformed
 * paths also leave console lines, which the tests count.
 */
#include "base/io/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/io/default_resource_loader.h"
#include "base/io/memory_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "tolvane_paths.h"

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

// The environment variable wins over the path compiled in. Only an unset variable falls back; one
// set to empty text is used as it is.
std::string ResRoot() {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::string(env != nullptr ? env : TOLVANE_TESTDATA) + "/base/res";
}

// The parent folders must exist first, since ofstream does not create them. The temporary stream
// closes at the end of its statement, so the content is on disk when this returns.
void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadAll(Stream& s) {
  std::string out;
  uint8_t buf[16];
  // Reads in pieces of at most 16 bytes until Read gives 0 or less, so longer content also
  // exercises repeated reads.
  for (int32_t n; (n = s.Read(buf)) > 0;)
    out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
  return out;
}

// Sets the shared root for one test and puts "." back afterwards.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resource::SetLoader(nullptr);
    DefaultResourceLoader::SetRoot(Str(ResRoot()));
  }
  void TearDown() override {
    DefaultResourceLoader::SetRoot(".");
    Resource::SetLoader(nullptr);
  }
};

TEST_F(ResourceTest, MissingDataIsNullNotEmpty) {
  EXPECT_FALSE(Resource::ExistData("no/such/file.txt"));
  EXPECT_EQ(Resource::LoadData("no/such/file.txt"), nullptr);
  EXPECT_EQ(Resource::LoadDataAsStream("file://no/such/file.txt"), nullptr);
  // Text needs IsNull here, because comparing with "" would blur a missing file with an empty one.
  EXPECT_TRUE(Resource::LoadAllText("no/such/file.txt").IsNull());
}

TEST_F(ResourceTest, FilePrefixLooksInTheWorkingDirectoryThenUnderTheRoot) {
  // data/a.xml exists only under the root.
  ASSERT_FALSE(fs::exists("data/a.xml"));
  EXPECT_TRUE(Resource::ExistData("file://data/a.xml"));
  EXPECT_EQ(Resource::LoadAllText("file://data/a.xml"), "<root name=\"under-root\" />\n");
  // A plain path never consults the root.
  EXPECT_FALSE(Resource::ExistData("data/a.xml"));
  EXPECT_EQ(Resource::LoadData("data/a.xml"), nullptr);

  // A file that exists at the path itself comes first (here an absolute
  // path; a relative one is taken from the working directory).
  testing::TempDir dir;
  // The content differs from the file under the root, so the text read back tells which of the two
  // places answered.
  WriteFile(dir.Path() / "data" / "a.xml", "from cwd");
  const std::string rel = (dir.Path() / "data" / "a.xml").string();
  EXPECT_EQ(Resource::LoadAllText(Str("file://" + rel)), "from cwd");
  EXPECT_EQ(Resource::LoadAllText(Str(rel)), "from cwd");
  auto stream = Resource::LoadDataAsStream(Str("file://" + rel));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(*stream), "from cwd");
}

TEST_F(ResourceTest, RootJoinIsTextualAndSharedByAllLoaders) {
  testing::TempDir dir;
  WriteFile(dir.Path() / "cfg" / "x.txt", "x");
  // Another loader's constructor moves the root of every default loader.
  DefaultResourceLoader other(Str(dir.Path().string()));
  EXPECT_EQ(DefaultResourceLoader::Root(), Str(dir.Path().string()));
  EXPECT_TRUE(Resource::ExistData("file://cfg/x.txt"));
  // "file://" + an absolute path that does not exist lands under the root.
  EXPECT_TRUE(Resource::ExistData("file:///cfg/x.txt"));
  // The normalised path would be cfg/x.txt, which exists; the ".." alone makes the lookup fail.
  EXPECT_FALSE(Resource::ExistData("file://cfg/../cfg/x.txt"));  // never steps out, even to come back
  // A folder is not data.
  EXPECT_FALSE(Resource::ExistData("file://cfg"));
}

TEST_F(ResourceTest, ResPrefixIsNeverFound) {
  // Proves the file is there, so the misses below come from the prefix and not from absent test
  // data.
  ASSERT_TRUE(fs::exists(ResRoot() + "/res_named.txt"));
  EXPECT_FALSE(Resource::ExistData("res://res_named.txt"));
  EXPECT_FALSE(Resource::ExistData(Str("res://" + ResRoot() + "/res_named.txt")));
  EXPECT_EQ(Resource::LoadData("res://res_named.txt"), nullptr);
  EXPECT_EQ(Resource::LoadDataAsStream("res://res_named.txt"), nullptr);
}

TEST_F(ResourceTest, PathsWithNulAreMissingAndLogged) {
  ScopedConsoleCapture capture;
  const Str bad(std::string("file://data/a.xml\0.txt", 22));
  EXPECT_FALSE(Resource::ExistData(bad));
  EXPECT_EQ(Resource::LoadData(bad), nullptr);
  EXPECT_EQ(Resource::LoadDataAsStream(bad), nullptr);
  const auto lines = capture.TakeLines();
  ASSERT_EQ(lines.size(), 4u);  // the stream form asks for the bytes too
  for (const auto& line : lines)
    EXPECT_EQ(
        line.rfind(
            "DefaultResourceLoader - Illegal characters in path. : Illegal characters in path.", 0),
        0u)
        << line;
  EXPECT_THROW(Resource::ExistData(Str()), ArgumentNullException);
}

TEST_F(ResourceTest, PathsThatStepOutOfTheirFolderAreMissingAndLogged) {
  ScopedConsoleCapture capture;
  for (const char* path : {"file://../res/data/a.xml", "data/../data/a.xml", "file://data\\..\\x"}) {
    EXPECT_FALSE(Resource::ExistData(Str(path))) << path;
  }
  const auto lines = capture.TakeLines();
  // One line for each of the three paths. The last one uses backslashes, so they count as
  // separators when looking for "..".
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("DefaultResourceLoader - Path leaves its folder: file://../res/data/a.xml", 0), 0u)
      << lines[0];
}

TEST_F(ResourceTest, TextIsDecodedAsUtf8KeepingTheMark) {
  testing::TempDir dir;
  // The literal is split because a hex escape swallows every hex digit after it: "\xBFa" and
  // "\xFFb" would each be read as one escape. The lone 0xFF comes back as U+FFFD, bytes EF BF BD.
  WriteFile(dir.Path() / "t.txt", std::string("\xEF\xBB\xBF"
                                              "a\xFF"
                                              "b"));
  const Str text = Resource::LoadAllText(Str((dir.Path() / "t.txt").string()));
  EXPECT_EQ(text,
            "\xEF\xBB\xBF"
            "a\xEF\xBF\xBD"
            "b");
}

// Answers every path with fixed bytes and never with a stream.
class BytesOnlyLoader : public IResourceLoader {
 public:
  bool ExistData(const Str& path) override { return path == "known"; }
  Ref<ByteArray> LoadData(const Str& path) override {
    if (path != "known") return nullptr;
    return New<ByteArray>(std::initializer_list<uint8_t>{'h', 'i'});
  }
  Ref<Stream> LoadDataAsStream(const Str&) override { return nullptr; }
};

TEST_F(ResourceTest, ReplacedLoaderServesEveryCallAndStreamsFallBackToBytes) {
  Resource::SetLoader(std::make_shared<BytesOnlyLoader>());
  EXPECT_TRUE(Resource::ExistData("known"));
  EXPECT_FALSE(Resource::ExistData("file://data/a.xml"));
  auto stream = Resource::LoadDataAsStream("known");
  ASSERT_NE(stream, nullptr);
  // The loader gave no stream, so this one was built by Resource from the bytes of LoadData. It
  // has to start at position 0 to be readable from the first byte.
  EXPECT_NE(std::dynamic_pointer_cast<MemoryStream>(stream), nullptr);
  EXPECT_EQ(stream->Position(), 0);
  EXPECT_EQ(ReadAll(*stream), "hi");
  EXPECT_EQ(Resource::LoadDataAsStream("other"), nullptr);
  EXPECT_EQ(Resource::LoadAllText("known"), "hi");
}

TEST(ResourcePathTest, FormatPathTurnsBackslashesIntoSlashes) {
  EXPECT_EQ(Resource::FormatPath("a\\b\\c.txt"), "a/b/c.txt");
  EXPECT_EQ(Resource::FormatPath("a/b"), "a/b");
  EXPECT_TRUE(Resource::FormatPath(Str()).IsNull());
}

}  // namespace
}  // namespace CommonLang
