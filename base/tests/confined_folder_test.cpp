#include "base/files/confined_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/tests/support/linked_tree.h"
#include "base/tests/support/temp_dir.h"

namespace CommonLang {
namespace {

namespace fs = std::filesystem;

std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// The linked tree of base/tests/support/linked_tree.h with ".txt" files,
// and three more links:
//   base/root/insub -> sub                 (a folder, stays inside)
//   base/root/abs.txt -> /abs/of/secret    (absolute, leads out)
//   base/root/dangling.txt -> nowhere
class ConfinedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = dir.Path();
    root = testing::MakeLinkedTree(base, ".txt");
    fs::create_directory_symlink("sub", root / "insub");
    fs::create_symlink(base / "secret.txt", root / "abs.txt");
    fs::create_symlink("nowhere", root / "dangling.txt");
  }

  testing::TempDir dir;
  fs::path base;
  fs::path root;
};

TEST(ConfinedNameTest, OnlyRelativeNamesThatStayInsideAreTaken) {
  for (const std::string name : {"a.txt", "sub/b.txt", "a..b.txt", "..a", "a/..b/c", "a/x:y"}) {
    EXPECT_NO_THROW(CheckConfinedName(name, NameForm::Path)) << name;
  }
  struct Case {
    std::string name;
    NameForm form;
    const char* cause;
  };
  const Case refused[] = {
      {"", NameForm::Path, "is empty"},
      {std::string("a\0b", 3), NameForm::Path, "contains NUL"},
      {"a\\b", NameForm::Path, "contains a backslash"},
      {"/etc/passwd", NameForm::Path, "is absolute"},
      {"C:/x", NameForm::Path, "has a drive or scheme prefix"},
      {"C:x", NameForm::Path, "has a drive or scheme prefix"},
      {"file://x", NameForm::Path, "has a drive or scheme prefix"},
      {"..", NameForm::Path, "leaves the test folder"},
      {"../a.txt", NameForm::Path, "leaves the test folder"},
      {"sub/../../a.txt", NameForm::Path, "leaves the test folder"},
      {"sub/..", NameForm::Path, "leaves the test folder"},
      {"./a.txt", NameForm::Path, "has a '.' segment"},
      {"a//b", NameForm::Path, "has an empty segment"},
      {"sub/", NameForm::Path, "has an empty segment"},
      {"sub/b.txt", NameForm::PlainName, "contains a separator"},
  };
  for (const Case& c : refused) {
    try {
      CheckConfinedName(c.name, c.form, "test path", "the test folder");
      ADD_FAILURE() << "accepted '" << c.name << "'";
    } catch (const PathRefusedException& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("test path '", 0), 0u) << message;
      // The cause follows the name, so a NUL in the name must not end the text.
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

TEST_F(ConfinedFolderTest, LinksMayMoveInsideButNeverLeadOut) {
  const ConfinedFolder folder(root, "the data folder", "data path");
  EXPECT_EQ(Text(folder.ReadFile("a.txt")), "a");
  EXPECT_EQ(Text(folder.ReadFile("in.txt")), "b");
  EXPECT_EQ(Text(folder.ReadFile("insub/b.txt")), "b");
  EXPECT_EQ(folder.Resolve("in.txt"), fs::canonical(root / "sub" / "b.txt"));

  for (const char* name : {"out.txt", "outdir/x.txt", "abs.txt", "outdir"}) {
    SCOPED_TRACE(name);
    try {
      (void)folder.ReadFile(name);
      ADD_FAILURE() << "read";
    } catch (const PathRefusedException& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(std::string("data path '") + name + "' resolves to '", 0), 0u) << message;
      EXPECT_NE(message.find("outside the data folder"), std::string::npos) << message;
    }
    EXPECT_THROW((void)folder.Resolve(name), PathRefusedException);
  }
  // Names are checked before the file system is asked.
  EXPECT_THROW((void)folder.ReadFile("../secret.txt"), PathRefusedException);
  EXPECT_THROW((void)folder.ReadFile((base / "secret.txt").string()), PathRefusedException);
}

TEST_F(ConfinedFolderTest, WhatIsNoRegularFileInsideReadsAsMissing) {
  const ConfinedFolder folder(root);
  for (const char* name : {"missing.txt", "dangling.txt", "sub", "fifo.txt", "a.txt/x", "sub/missing/x"}) {
    EXPECT_FALSE(folder.ReadFile(name).has_value()) << name;
  }
  EXPECT_FALSE(folder.Resolve("missing.txt").has_value());
  EXPECT_TRUE(folder.Resolve("fifo.txt").has_value());  // an entry, but no data file
  EXPECT_FALSE(ConfinedFolder(base / "no_such_root").ReadFile("a.txt").has_value());
}

TEST_F(ConfinedFolderTest, AFolderReachedThroughALinkConfinesToItsTarget) {
  fs::create_directory_symlink(root, base / "alias");
  const ConfinedFolder folder(base / "alias");
  EXPECT_EQ(Text(folder.ReadFile("in.txt")), "b");
  EXPECT_THROW((void)folder.ReadFile("out.txt"), PathRefusedException);
  // A joined path inside the alias resolves the same way.
  EXPECT_EQ(Text(folder.ReadPath(base / "alias" / "sub" / "b.txt")), "b");
  EXPECT_THROW((void)folder.ReadPath(base / "alias" / "outdir" / "x.txt"), PathRefusedException);
}

// The folder's real path is taken when it is made: a link swapped to lead
// elsewhere afterwards does not move the confinement with it, a removed
// root has nothing inside, and a root that was missing is found once it
// appears.
TEST_F(ConfinedFolderTest, TheRootIsResolvedWhenTheFolderIsMade) {
  fs::create_directory_symlink(root, base / "alias");
  const ConfinedFolder swapped(base / "alias");
  EXPECT_EQ(Text(swapped.ReadFile("a.txt")), "a");
  fs::remove(base / "alias");
  fs::create_directory_symlink(base / "outside", base / "alias");
  EXPECT_THROW((void)swapped.ReadFile("x.txt"), PathRefusedException);
  EXPECT_THROW((void)swapped.Resolve("x.txt"), PathRefusedException);
  EXPECT_FALSE(swapped.ReadFile("a.txt").has_value());  // not in the new target
  EXPECT_EQ(Text(ConfinedFolder(base / "alias").ReadFile("x.txt")), "outside");  // made after the swap

  testing::WriteText(base / "gone" / "g.txt", "g");
  const ConfinedFolder removed(base / "gone");
  EXPECT_EQ(Text(removed.ReadFile("g.txt")), "g");
  fs::remove_all(base / "gone");
  EXPECT_FALSE(removed.ReadFile("g.txt").has_value());
  EXPECT_FALSE(removed.Resolve("g.txt").has_value());

  const ConfinedFolder later(base / "later");
  EXPECT_FALSE(later.ReadFile("l.txt").has_value());
  testing::WriteText(base / "later" / "l.txt", "l");
  EXPECT_EQ(Text(later.ReadFile("l.txt")), "l");
}

// A writer's place: folders that exist are taken at their real path and
// must lie inside; what is missing below them is made there; a link at the
// entry is followed only while it stays inside.
TEST_F(ConfinedFolderTest, AWriterIsPlacedInsideOrRefused) {
  const ConfinedFolder folder(root, "the data folder", "data path");
  const fs::path real = fs::canonical(root);
  EXPECT_EQ(folder.WritablePath("new.txt"), real / "new.txt");
  EXPECT_EQ(folder.WritablePath("a.txt"), real / "a.txt");
  EXPECT_EQ(folder.WritablePath("insub/new/deeper.txt"), real / "sub" / "new" / "deeper.txt");
  EXPECT_EQ(folder.WritablePath("in.txt"), real / "sub" / "b.txt");  // a link inside is followed
  EXPECT_EQ(folder.WritablePathOf(root / "sub" / "n.txt"), real / "sub" / "n.txt");
  struct Case {
    const char* name;
    const char* cause;
  } refused[] = {
      {"out.txt", "outside the data folder"},       {"abs.txt", "outside the data folder"},
      {"outdir/new.txt", "outside the data folder"}, {"outdir/a/b/c.txt", "outside the data folder"},
      {"dangling.txt", "is a link to nothing"},      {"../new.txt", "leaves the data folder"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      (void)folder.WritablePath(c.name);
      ADD_FAILURE() << "placed";
    } catch (const PathRefusedException& e) {
      EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  // A root still to be made has no links inside to follow.
  EXPECT_EQ(ConfinedFolder(base / "later").WritablePath("x/y.txt"), base / "later" / "x" / "y.txt");
}

TEST_F(ConfinedFolderTest, AnOpenFileIsCheckedWhereItReallyIs) {
  const ConfinedFolder folder(root, "the data folder", "data path");
  const int inside = ::open((root / "a.txt").c_str(), O_RDONLY | O_CLOEXEC);
  const int outside = ::open((base / "secret.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(inside, 0);
  ASSERT_GE(outside, 0);
  EXPECT_NO_THROW(folder.CheckOpened(inside, "a.txt"));
  EXPECT_THROW(folder.CheckOpened(outside, "out.txt"), PathRefusedException);
  ::close(inside);
  ::close(outside);
  EXPECT_THROW((void)folder.ReadFile("a.txt", NameForm::Path, 0), IOException);  // over its size bound
}

// A copy keeps the links that stay inside as links within the copy, leaves
// FIFOs out, and stops at a link that leads out, naming it.
TEST_F(ConfinedFolderTest, ACopyRefusesALinkOutAndKeepsTheLinksInside) {
  fs::remove(root / "out.txt");
  fs::remove(root / "outdir");
  fs::remove(root / "abs.txt");
  fs::remove(root / "dangling.txt");
  const ConfinedFolder folder(root, "the data folder", "data path");
  folder.CopyTree(base / "copy");
  EXPECT_EQ(Text(ConfinedFolder(base / "copy").ReadFile("a.txt")), "a");
  EXPECT_EQ(Text(ConfinedFolder(base / "copy").ReadFile("in.txt")), "b");
  EXPECT_EQ(Text(ConfinedFolder(base / "copy").ReadFile("insub/b.txt")), "b");
  EXPECT_TRUE(fs::is_symlink(base / "copy" / "in.txt"));
  EXPECT_EQ(fs::read_symlink(base / "copy" / "in.txt"), fs::path("sub/b.txt"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(base / "copy" / "fifo.txt")));

  for (const char* link : {"sub/leak.txt", "dangling.txt"}) {
    SCOPED_TRACE(link);
    if (std::string(link) == "dangling.txt") {
      fs::remove(root / "sub" / "leak.txt");
      fs::create_symlink("nowhere", root / link);
    } else {
      fs::create_symlink(base / "secret.txt", root / link);
    }
    try {
      folder.CopyTree(base / "copy2");
      ADD_FAILURE() << "copied";
    } catch (const PathRefusedException& e) {
      EXPECT_NE(std::string(e.what()).find((root / link).string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(base / "copy2" / link)));
  }
}

TEST(LexicallyInsideTest, ComparesWholeSegmentsOfNormalisedPaths) {
  EXPECT_TRUE(LexicallyInside("/a/b", "/a/b/c"));
  EXPECT_TRUE(LexicallyInside("/a/b/", "/a/b/c"));
  EXPECT_TRUE(LexicallyInside("/a/b", "/a/b"));
  EXPECT_TRUE(LexicallyInside("/a/b", "/a/x/../b/c"));
  EXPECT_FALSE(LexicallyInside("/a/b", "/a/bc"));
  EXPECT_FALSE(LexicallyInside("/a/b", "/a/b/../c"));
  EXPECT_FALSE(LexicallyInside("/a/b", "/a"));
}

}  // namespace
}  // namespace CommonLang
