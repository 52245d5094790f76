// Resources read by path: confined to their root, absent when missing,
// capped in size; a folder root and a memory root agree on paths.

#include "platform/engine/resource_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "tolvane_paths.h"

namespace Platform::Engine {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, as opening a file for writing does not make them. Binary mode
// keeps the byte count equal to the text's length, which the size limit test depends on.
void WriteResourceFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read right after.
  std::ofstream(path, std::ios::binary) << text;
}

// Returns the refusal's message, or "" when `read` does not throw one.
template <class F>
std::string RefusalOf(F&& read) {
  // Just the path refusal is caught. Another exception, such as one for an oversized resource,
  // passes through and fails the calling test.
  try {
    read();
  } catch (const CommonLang::PathRefusedException& e) {
    return e.what();
  }
  return "";
}

// The path is a std::string because one case has a NUL in the middle: "a.txt", the NUL and "b"
// make the 7 bytes given as its length. A C string would end at "a.txt" and look like a good path.
struct ResourcePathCase {
  std::string path;
  // The full text of the refusal, in which the NUL is spelled out as a backslash and a zero.
  std::string message;
};

// Refused by every root, whatever is on disk.
const ResourcePathCase kRefusedResourcePaths[] = {
    {"", "resource path '' is empty"},
    {"../secret.txt", "resource path '../secret.txt' leaves the resource folder"},
    {"Scene/../../secret.txt", "resource path 'Scene/../../secret.txt' leaves the resource folder"},
    {"/etc/passwd", "resource path '/etc/passwd' is absolute"},
    {"C:secret.txt", "resource path 'C:secret.txt' has a drive or scheme prefix"},
    {"Scene\\a.txt", "resource path 'Scene\\a.txt' contains a backslash"},
    {std::string("a.txt\0b", 7), "resource path 'a.txt\\0b' contains NUL"},
    {"Scene//a.txt", "resource path 'Scene//a.txt' has an empty segment"},
    {"./a.txt", "resource path './a.txt' has a '.' segment"},
};

TEST(ResourceRootTest, FolderRootReadsInsideAndRefusesHostilePathsAndLinksOut) {
  CommonLang::testing::TempDir dir;
  // The root is a subfolder of the temporary folder, so that real files lie next to it for the
  // outward links to reach.
  const fs::path root = dir.Path() / "res";
  WriteResourceFile(root / "Scene" / "a.txt", "inside");
  WriteResourceFile(dir.Path() / "secret.txt", "outside");
  WriteResourceFile(dir.Path() / "Outside" / "b.txt", "outside too");
  // Link targets are relative to the folder that holds the link. This one and the next stay inside
  // the root and must work.
  fs::create_symlink("a.txt", root / "Scene" / "Alias.txt");
  fs::create_directory_symlink("Scene", root / "Same");
  fs::create_symlink("../../secret.txt", root / "Scene" / "Out.txt");
  fs::create_directory_symlink("../Outside", root / "Outside");
  fs::create_symlink("nothing.txt", root / "Scene" / "Dangling.txt");
  // Opening a FIFO for reading normally blocks until a writer comes, so a root that simply opened
  // it would hang the test.
  ASSERT_EQ(::mkfifo((root / "Scene" / "Fifo.txt").c_str(), 0600), 0);

  const FolderResourceRoot resources(root);
  for (const char* path : {"Scene/a.txt", "Scene/Alias.txt", "Same/a.txt"}) {
    EXPECT_EQ(resources.ReadText(path), "inside") << path;
    EXPECT_TRUE(resources.Exists(path)) << path;
  }
  // Nothing there, or nothing a resource is: absent, and a FIFO is never waited on.
  for (const char* path : {"Scene/b.txt", "Nowhere/a.txt", "Scene/Dangling.txt", "Scene/Fifo.txt", "Scene"}) {
    // Absence is a plain result, not an exception. A dangling link and a folder count as absent
    // too, and Exists has to agree with ReadText.
    EXPECT_EQ(resources.ReadText(path), std::nullopt) << path;
    EXPECT_FALSE(resources.Exists(path)) << path;
  }
  // These are judged by the text of the path, so the message is the same whether or not a file is
  // there.
  for (const ResourcePathCase& c : kRefusedResourcePaths)
    EXPECT_EQ(RefusalOf([&] { (void)resources.ReadText(c.path); }), c.message);
  // The text of these paths is fine, and they are refused for where their links lead. The files
  // exist, so reporting them as absent would hide the reason.
  for (const char* path : {"Scene/Out.txt", "Outside/b.txt"}) {
    const std::string message = RefusalOf([&] { (void)resources.ReadText(path); });
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The resolved path contains the temporary folder's name and differs between runs, so the
    // fixed parts are compared instead of the whole message.
    EXPECT_EQ(message.rfind("resource path '" + std::string(path) + "' resolves to '", 0), 0u) << message;
    EXPECT_NE(message.find("outside the resource folder"), std::string::npos) << message;
  }
}

TEST(ResourceRootTest, MemoryRootRefusesTheSamePathsOnAddAndRead) {
  MemoryResourceRoot resources;
  resources.Add("Scene/a.txt", "inside");
  EXPECT_EQ(resources.ReadText("Scene/a.txt"), "inside");
  EXPECT_EQ(resources.ReadText("Scene/b.txt"), std::nullopt);
  for (const ResourcePathCase& c : kRefusedResourcePaths) {
    EXPECT_EQ(RefusalOf([&] { (void)resources.ReadText(c.path); }), c.message);
    // Adding is checked like reading, so a path that could not be read back is not stored in the
    // first place.
    EXPECT_EQ(RefusalOf([&] { resources.Add(c.path, "x"); }), c.message);
    // The message quotes the path as the caller gave it, without the extension that LoadText would
    // add.
    EXPECT_EQ(RefusalOf([&] { (void)resources.LoadText(c.path); }), c.message);
  }
}

// The limit is inclusive: with a limit of 8, "12345678" is read and "123456789" is refused.
TEST(ResourceRootTest, BothRootsReadUpToTheLimitAndRefuseOneByteMore) {
  CommonLang::testing::TempDir dir;
  WriteResourceFile(dir.Path() / "fits.txt", "12345678");
  WriteResourceFile(dir.Path() / "big.txt", "123456789");
  const FolderResourceRoot folder(dir.Path(), 8);
  MemoryResourceRoot memory(8);
  memory.Add("fits.txt", "12345678");
  // The memory root accepts the oversized text here and applies its limit on reading, so both
  // roots fail at the same call.
  memory.Add("big.txt", "123456789");
  // The casts give both pointers one type, which the braced list needs, and the same checks then
  // run through the base class.
  for (const ResourceRoot* resources : {static_cast<const ResourceRoot*>(&folder),
                                        static_cast<const ResourceRoot*>(&memory)}) {
    EXPECT_EQ(resources->MaxBytes(), 8u);
    EXPECT_EQ(resources->ReadText("fits.txt"), "12345678");
    try {
      (void)resources->ReadText("big.txt");
      // Reached when no exception came; an oversized resource must neither be cut short nor be
      // reported as absent.
      ADD_FAILURE() << "read past the limit";
    } catch (const CommonLang::IOException& e) {
      EXPECT_STREQ(e.what(), "resource 'big.txt' is larger than the 8 bytes a resource may hold");
    }
    // LoadText finds big.txt by its extension and passes the failure on instead of trying the next
    // extension.
    EXPECT_THROW((void)resources->LoadText("big"), CommonLang::IOException);
  }
}

// The files are added in a different order from the one they are tried in: .lua comes first here,
// yet .json wins. So the extension decides, not the time of adding.
TEST(ResourceRootTest, LoadTextTriesTheTextExtensionsInOrder) {
  MemoryResourceRoot resources;
  resources.Add("Config/Lang.lua", "lua");
  resources.Add("Config/Lang.json", "json");
  resources.Add("Config/Lang.bytes", "bytes");
  resources.Add("Config/Data.bytes", "data");
  resources.Add("Config/Plain", "no extension");
  EXPECT_EQ(resources.LoadText("Config/Lang"), "json");
  EXPECT_EQ(resources.LoadText("Config/Data"), "data");
  EXPECT_EQ(resources.LoadText("Config/Plain"), std::nullopt);  // the extension is the root's to add
  EXPECT_EQ(resources.LoadText("Config/Missing"), std::nullopt);
  // A .txt added later wins over the .json already returned for the same name, so the earlier
  // answer is not remembered.
  resources.Add("Config/Lang.txt", "txt");
  EXPECT_EQ(resources.LoadText("Config/Lang"), "txt");
}

TEST(ResourceRootTest, ClientResourceFolderHoldsTheDemoTemplate) {
  const FolderResourceRoot resources(fs::path(tolvane::paths::Testdata()) / "app" / "res");
  const auto text = resources.LoadText("Templates/Demo");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("\"DemoPanel\""), std::string::npos);
  // LoadText must have picked the .json file, since both calls give the same text.
  EXPECT_EQ(resources.ReadText("Templates/Demo.json"), text);
}

}  // namespace
}  // namespace Platform::Engine
