// The counted bundle layer: dependency references, the idle unload queue
// and its time-out, the full queue, preload bundles, reload, and bundle
// files that are missing or unlisted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "platform/assets/asset_bundle.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Assets::BundleBuilder;
using ResourceStackTest::AssetPathOf;

class AssetBundleManagerTest : public ResourceStackTest::Fixture {
 protected:
  // Bundle `name` holding one text asset `shortPath`; returns its hash.
  uint64_t TextBundle(const std::string& name, const std::string& shortPath,
                      const std::vector<std::string>& depends = {}, bool preload = false) {
    const std::string path = AssetPathOf(shortPath, "txt");
    AddBundle(name, BundleBuilder().AddText(path, shortPath), preload);
    return AddAsset(path, name, depends);
  }
};

TEST_F(AssetBundleManagerTest, DependenciesAreCountedAsListedAndGivenBack) {
  const uint64_t a = TextBundle("x.ab", "UI/A", {"y.ab", "y.ab"});
  AddBundle("y.ab", BundleBuilder().AddText("Assets/ABResource/Y/T.txt", "t"));
  const uint64_t none = ResourceStackTest::HashOf("Assets/ABResource/Nowhere.txt");
  Install();

  const auto bundle = Bundles()->Load(a);
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->Contains(AssetPathOf("UI/A", "txt")));
  EXPECT_EQ(BundleRefs("x.ab"), 1);
  EXPECT_EQ(BundleRefs("y.ab"), 2);

  EXPECT_EQ(Bundles()->Load(none), nullptr);  // no bundle: no count moves
  Bundles()->Unload(none);
  EXPECT_EQ(BundleRefs("y.ab"), 2);

  Bundles()->Unload(a);
  EXPECT_EQ(BundleRefs("x.ab"), 0);
  EXPECT_EQ(BundleRefs("y.ab"), 0);
  EXPECT_EQ(Bundles()->TEST_UnloadQueue(), (std::vector<std::string>{"y.ab", "x.ab"}));
  Bundles()->Unload(a);  // a count of 0 stays 0
  EXPECT_EQ(BundleRefs("x.ab"), 0);
}

TEST_F(AssetBundleManagerTest, IdleBundleLeavesAtTheFirstFrameAfterItsTimeOut) {
  struct Case {
    const char* name;
    int64_t reloadAfterMs;  // -1: never taken again
    int64_t stillLoadedAtMs;
    int64_t goneAtMs;  // measured from the first release
  };
  const Case cases[] = {
      {"released once", -1, 30000, 30001},
      {"taken again after 10 s", 10000, 40000, 40001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const uint64_t a = TextBundle("x.ab", "UI/A");
    Install();
    Bundles()->Load(a);
    Step();
    const int64_t start = ResourceClock::Now();
    auto at = [&](int64_t ms) {
      const int64_t target = start + (ms * ResourceManualClock::kFrequency + 999) / 1000;
      mClock->AdvanceTicks(target - ResourceClock::Now());
      Step();
    };
    Bundles()->Unload(a);
    if (c.reloadAfterMs >= 0) {
      at(c.reloadAfterMs);
      Bundles()->Load(a);
      Step();  // the stale name leaves the queue
      EXPECT_TRUE(Bundles()->TEST_UnloadQueue().empty());
      Bundles()->Unload(a);
    }
    at(c.stillLoadedAtMs);
    EXPECT_TRUE(BundleLoaded("x.ab"));
    at(c.goneAtMs);
    EXPECT_EQ(BundleRefs("x.ab"), -1);
    EXPECT_TRUE(Bundles()->TEST_UnloadQueue().empty());
  }
}

TEST_F(AssetBundleManagerTest, NamesBehindAnOldestThatHasNotTimedOutWait) {
  const uint64_t a = TextBundle("a.ab", "UI/A");
  const uint64_t b = TextBundle("b.ab", "UI/B");
  Install();
  Bundles()->Load(a);
  Bundles()->Load(b);
  Bundles()->Unload(a);
  mClock->AdvanceMilliseconds(20000);
  Bundles()->Unload(b);
  Bundles()->Load(a);  // a stays first in the queue while it is held
  mClock->AdvanceMilliseconds(15000);
  Step();  // a is taken: its name leaves; b is not looked at this frame
  EXPECT_EQ(Bundles()->TEST_UnloadQueue(), std::vector<std::string>{"b.ab"});
  EXPECT_TRUE(BundleLoaded("b.ab"));
  mClock->AdvanceMilliseconds(16000);
  Step();
  EXPECT_EQ(BundleRefs("b.ab"), -1);
  EXPECT_TRUE(BundleLoaded("a.ab"));
}

TEST_F(AssetBundleManagerTest, TheTwentyFirstReleaseForcesTheOldestOut) {
  std::vector<uint64_t> hashes;
  for (int i = 0; i < 21; ++i) {
    hashes.push_back(TextBundle("b" + std::to_string(i) + ".ab", "UI/A" + std::to_string(i)));
  }
  Install();
  for (const uint64_t hash : hashes) Bundles()->Load(hash);
  for (const uint64_t hash : hashes) Bundles()->Unload(hash);
  const std::vector<std::string> queue = Bundles()->TEST_UnloadQueue();
  ASSERT_EQ(queue.size(), 20u);
  EXPECT_EQ(queue.front(), "b1.ab");
  EXPECT_EQ(queue.back(), "b20.ab");
  EXPECT_EQ(BundleRefs("b0.ab"), -1);
  EXPECT_TRUE(BundleLoaded("b20.ab"));
}

TEST_F(AssetBundleManagerTest, PreloadBundlesStayAndReloadDropsTheRest) {
  const uint64_t p = TextBundle("pre.ab", "UI/P", {}, true);
  const uint64_t a = TextBundle("x.ab", "UI/A");
  Install();
  EXPECT_EQ(BundleRefs("pre.ab"), 1);  // loaded by Init
  Bundles()->Load(p);
  Bundles()->Load(a);
  Bundles()->Unload(p);
  EXPECT_TRUE(Bundles()->TEST_UnloadQueue().empty());
  mClock->AdvanceMilliseconds(60000);
  Step(2);
  EXPECT_TRUE(BundleLoaded("pre.ab"));
  EXPECT_EQ(BundleRefs("pre.ab"), 1);

  const auto before = Bundles()->TEST_GetBundleData("x.ab")->GetAssetBundle();
  Bundles()->ReloadAssetBundle();
  EXPECT_TRUE(before->IsUnloaded());
  EXPECT_EQ(BundleRefs("x.ab"), -1);
  EXPECT_EQ(BundleRefs("pre.ab"), 1);  // a new record for the preload bundle
  EXPECT_TRUE(BundleLoaded("pre.ab"));
}

TEST_F(AssetBundleManagerTest, UnreadableAndUnlistedBundles) {
  const std::string path = AssetPathOf("UI/A", "txt");
  ListBundle("gone.ab");  // listed, no file yet
  const uint64_t missing = AddAsset(path, "gone.ab");
  const uint64_t unlisted = AddAsset(AssetPathOf("UI/U", "txt"), "unlisted.ab");
  WriteBundle("unlisted.ab", BundleBuilder().AddText(AssetPathOf("UI/U", "txt"), "u"));
  ListBundle("bad.ab");
  const uint64_t damaged = AddAsset(AssetPathOf("UI/D", "txt"), "bad.ab");
  std::ofstream((ResourceStackTest::BundleFolder() / "bad.ab").string(), std::ios::binary) << "not a bundle at all";
  ListBundle("../out.ab");
  const uint64_t escaping = AddAsset(AssetPathOf("UI/E", "txt"), "../out.ab");
  Install();
  const std::string goneUrl = (ResourceStackTest::BundleFolder() / "gone.ab").string();
  const std::string badUrl = (ResourceStackTest::BundleFolder() / "bad.ab").string();

  // A missing file: logged, no record, and the next load reads it again.
  EXPECT_EQ(Bundles()->Load(missing), nullptr);
  EXPECT_EQ(Count("Error: [AssetBundleData] load asset bundle failed, url=" + goneUrl), 1);
  EXPECT_EQ(BundleRefs("gone.ab"), -1);
  Bundles()->Unload(missing);
  WriteBundle("gone.ab", BundleBuilder().AddText(path, "back"));
  EXPECT_NE(Bundles()->Load(missing), nullptr);
  EXPECT_EQ(BundleRefs("gone.ab"), 1);

  // Unlisted in the bundle set, or refused by the engine: a record without
  // a bundle that counts like any other.
  EXPECT_EQ(Bundles()->Load(unlisted), nullptr);
  EXPECT_EQ(Count("Error: [AssetBundleData] bundleState not found bundleId=0."), 1);
  EXPECT_EQ(BundleRefs("unlisted.ab"), 1);
  EXPECT_EQ(Bundles()->Load(damaged), nullptr);
  EXPECT_EQ(Count("Error: [AssetBundleData] load asset bundle failed, url=" + badUrl), 1);
  EXPECT_EQ(BundleRefs("bad.ab"), 1);

  // A name that would leave the bundle folder is never opened.
  EXPECT_EQ(Bundles()->Load(escaping), nullptr);
  EXPECT_EQ(Count("Error: [AssetBundleData] load asset bundle failed, url=../out.ab"), 1);
  EXPECT_EQ(BundleRefs("../out.ab"), -1);
}

// A bundle file whose real path leaves the bundle folder is refused with
// the file named, through the stream and without it; a link that stays
// inside is read as its target.
TEST_F(AssetBundleManagerTest, ABundleFileThatLinksOutIsRefused) {
  namespace fs = std::filesystem;
  const CommonLang::testing::TempDir outside;
  const fs::path folder = ResourceStackTest::BundleFolder();
  const std::string outPath = AssetPathOf("UI/Out", "txt");
  const std::string inPath = AssetPathOf("UI/In", "txt");
  ListBundle("out.ab");
  ListBundle("in.ab");
  const uint64_t out = AddAsset(outPath, "out.ab");
  const uint64_t in = AddAsset(inPath, "in.ab");
  WriteBundle("target.ab", BundleBuilder().AddText(inPath, "in"));
  fs::copy_file(folder / "target.ab", outside.Path() / "secret.ab");
  fs::create_symlink(outside.Path() / "secret.ab", folder / "out.ab");
  fs::create_symlink("target.ab", folder / "in.ab");
  Install();
  for (const bool stream : {true, false}) {
    SCOPED_TRACE(stream);
    AssetBundleData::UseStream = stream;
    mLog.Clear();
    EXPECT_EQ(Bundles()->Load(out), nullptr);
    EXPECT_EQ(BundleRefs("out.ab"), -1);
    bool named = false;
    for (const std::string& line : mLog.Lines())
      named = named || (line.find("bundle file '" + (folder / "out.ab").string() + "' resolves to") != std::string::npos &&
                        line.find("outside the bundle folder") != std::string::npos);
    EXPECT_TRUE(named) << ::testing::PrintToString(mLog.Lines());
    if (stream) {
      ASSERT_NE(Bundles()->Load(in), nullptr);
      EXPECT_TRUE(BundleLoaded("in.ab"));
    }
  }
}

TEST_F(AssetBundleManagerTest, PlainFilesLoadWithoutTheStream) {
  const std::string path = AssetPathOf("UI/A", "txt");
  ListBundle("plain.ab");
  const uint64_t a = AddAsset(path, "plain.ab");
  const std::vector<uint8_t> bytes = BundleBuilder().AddText(path, "plain").Build();
  std::ofstream((ResourceStackTest::BundleFolder() / "plain.ab").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Install();
  AssetBundleData::UseStream = false;
  const auto bundle = Bundles()->Load(a);
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->Contains(path));
}

}  // namespace
