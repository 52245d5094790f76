// The asset cache: synchronous and asynchronous loads, one request per
// hash, cleared handles, unloading, atlases, the built-in fallback and the
// frame's loading budget shared by the loaders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_bundle.h"
#include "platform/assets/builtin_resources.h"
#include "resources/resource_atlas_handle.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_time_control.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Assets::AssetKind;
using Platform::Assets::BundleBuilder;
using ResourceStackTest::AssetPathOf;

// Each test describes its content first, calls Install, then moves time forward only through Step,
// so an asynchronous load advances when the test says so. The checks read counts through AssetRefs
// and BundleRefs: a positive number is references held, 0 is a record nobody holds, and -1 is no
// record at all. An asset record holds one reference on its bundle however many callers share it,
// so the two counts are checked apart. Log lines are counted as well, because several failures
// show only there.
class ResourceDataManagerTest : public ResourceStackTest::Fixture {
 protected:
  // "ui.ab": texts A and B, and the atlas Common with sprites icon and star.
  void UiBundle() {
    // AddAsset lists a path in the manifest and returns its hash, which the loads below take as
    // their key. Listing is separate from AddBundle, which decides what the bundle really holds.
    mA = AddAsset(AssetPathOf("UI/A", "txt"), "ui.ab");
    mB = AddAsset(AssetPathOf("UI/B", "txt"), "ui.ab");
    mAtlas = AddAsset(AssetPathOf("UIAtlas/Common/Common", "png"), "ui.ab");
    mLost = AddAsset(AssetPathOf("UI/Lost", "txt"), "ui.ab");  // listed, not in the bundle
    AddBundle("ui.ab", BundleBuilder()
                           .AddText(AssetPathOf("UI/A", "txt"), "alpha")
                           .AddText(AssetPathOf("UI/B", "txt"), "beta")
                           .AddTexture(AssetPathOf("UIAtlas/Common/Common", "png"), 64, 64, {"icon", "star"}));
  }
  // Steps until `done` holds, at most 8 frames.
  template <class F>
  bool StepUntil(F done) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // limit of 8 turns a load that never finishes into a failed check instead of an endless loop.
    for (int i = 0; i < 8 && !done(); ++i) Step();
    // Asked once more here, so a condition met by the eighth frame still counts.
    return done();
  }

  // Path hashes, 0 until UiBundle fills them, so a test that uses them has to call it first.
  uint64_t mA = 0;
  uint64_t mB = 0;
  uint64_t mAtlas = 0;
  uint64_t mLost = 0;
};

// Loads of one hash asked before any frame has run join a single request. Each handle is still
// served on its own, in the order of the calls, and takes its own reference.
TEST_F(ResourceDataManagerTest, ThreeCallersShareOneRequest) {
  UiBundle();
  Install();
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<ResourceLoadHandle>> handles;
  for (int i = 0; i < 3; ++i) {
    handles.push_back(Data()->LoadAsync(mA, AssetKind::Text, LoadingPriority::Normal));
    // The index is captured by value because the callbacks run after the loop has moved on; the
    // list is captured by reference and outlives the frames stepped below.
    handles.back()->callback = [&calls, i](std::shared_ptr<Platform::Assets::Asset> asset) {
      calls.push_back(std::to_string(i) + ":" + (asset ? asset->GetName() : "none"));
    };
  }
  EXPECT_EQ(Data()->TEST_Loader()->RequestCount(), 1u);
  ASSERT_TRUE(StepUntil([&] { return handles[2]->isDone; }));
  const std::string name = AssetPathOf("UI/A", "txt");
  EXPECT_EQ(calls, (std::vector<std::string>{"0:" + name, "1:" + name, "2:" + name}));
  // One asset reference for each of the three handles, but a single bundle reference for the
  // record they share.
  EXPECT_EQ(AssetRefs(mA), 3);
  EXPECT_EQ(BundleRefs("ui.ab"), 1);
  EXPECT_EQ(Data()->TEST_Loader()->RequestCount(), 0u);

  // A cached asset: done at once, one more reference; another type is
  // logged and served all the same.
  const auto cached = Data()->LoadAsync(mA, AssetKind::Texture, LoadingPriority::High);
  // No frame is stepped between the call and this check, so the cached path has to finish inside
  // LoadAsync.
  EXPECT_TRUE(cached->isDone);
  EXPECT_EQ(cached->progress, 1.0f);
  EXPECT_EQ(cached->asset()->GetName(), name);
  EXPECT_EQ(cached->asset(), nullptr);  // taken out by the first read
  // The three from the shared request plus this one; the type mismatch does not stop the count.
  EXPECT_EQ(AssetRefs(mA), 4);
  EXPECT_EQ(Count("Error: resourceData.type = Text type = Texture hash = " + std::to_string(mA)), 1);
}

// Clearing a handle does not cancel the request behind it. The asset still arrives and is
// recorded, but with no caller left its count stays at 0 and the bundle stays held until the
// sweep.
TEST_F(ResourceDataManagerTest, ClearedHandlesLeaveARecordAtZeroUntilTheSweep) {
  UiBundle();
  Install();
  const auto first = Data()->LoadAsync(mA, AssetKind::Text, LoadingPriority::Normal);
  const auto second = Data()->LoadAsync(mA, AssetKind::Text, LoadingPriority::Normal);
  bool called = false;
  second->callback = [&called](std::shared_ptr<Platform::Assets::Asset>) { called = true; };
  first->Clear();
  second->Clear();
  EXPECT_TRUE(first->isInterrupt);
  // Waits on the request count, because a cleared handle never turns isDone and waiting on that
  // would use up all the frames.
  ASSERT_TRUE(StepUntil([&] { return Data()->TEST_Loader()->RequestCount() == 0; }));
  EXPECT_FALSE(called);
  EXPECT_FALSE(second->isDone);
  // Zero and not -1: the record exists, and the path list below still names it.
  EXPECT_EQ(AssetRefs(mA), 0);
  EXPECT_EQ(BundleRefs("ui.ab"), 1);
  EXPECT_EQ(Data()->GetResourcePathList(), std::vector<uint64_t>{mA});

  // The sweep drops the record at zero, which also gives back its bundle reference: the asset goes
  // from 0 to -1 and the bundle from 1 to 0.
  Data()->UnloadUnusedAssets();
  EXPECT_EQ(AssetRefs(mA), -1);
  EXPECT_EQ(BundleRefs("ui.ab"), 0);
  EXPECT_TRUE(Data()->GetResourcePathList().empty());
}

// Unlike a record left at zero by cleared handles, one brought to zero by Unload goes at once,
// with no sweep.
TEST_F(ResourceDataManagerTest, UnloadGivesBackAndASecondUnloadWarns) {
  UiBundle();
  Install();
  const auto asset = Data()->Load(mA, AssetKind::Text);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(Data()->Load(mA, AssetKind::Texture), asset);  // whatever type it was loaded as
  // A hit takes a reference like a load does, so the count of 3 below is two Loads and this call.
  // A caller has to pair it with an Unload.
  EXPECT_EQ(Data()->TryGetAsset(mA), asset);
  EXPECT_EQ(Data()->TryGetAsset(mB), nullptr);  // never loads
  EXPECT_EQ(AssetRefs(mA), 3);
  // Two of the three references go here, 3 to 2 to 1, so the asset must still be usable.
  Data()->Unload(asset);
  Data()->Unload(asset);
  EXPECT_FALSE(asset->IsUnloaded());
  Data()->Unload(asset);
  EXPECT_TRUE(asset->IsUnloaded());
  EXPECT_EQ(AssetRefs(mA), -1);
  EXPECT_EQ(BundleRefs("ui.ab"), 0);
  // The test still holds the object, so its name can be read for the message, but the cache has no
  // record of it any more.
  Data()->Unload(asset);
  EXPECT_EQ(Count("Warning: [ResourceDataManager]Unload Failed to get resource data for asset(" + asset->GetName() +
                  ")"),
            1);

  // An asset missing from its bundle: nothing, and the bundle reference
  // stays taken.
  EXPECT_EQ(Data()->Load(mLost, AssetKind::Text), nullptr);
  // The bundle count was 0 before this load, so the 1 comes from the failed attempt alone.
  EXPECT_EQ(BundleRefs("ui.ab"), 1);
  EXPECT_EQ(AssetRefs(mLost), -1);
}

// An atlas has a record of its own with its own count, and its texture and sprites live and go
// together with it.
TEST_F(ResourceDataManagerTest, AtlasLoadedOnceAndUnloadedOnceIsGone) {
  UiBundle();
  Install();
  const auto sprites = Data()->LoadAtlasAllSprites(mAtlas);
  ASSERT_EQ(sprites.size(), 3u);  // the texture, then its sprites
  EXPECT_EQ(sprites[1]->GetName(), "icon");
  // The second load hands out the same assets and raises only the atlas count to 2; the bundle
  // count stays at 1.
  EXPECT_EQ(Data()->LoadAtlasAllSprites(mAtlas), sprites);
  EXPECT_EQ(Data()->_GetResourceAtlasData(mAtlas)->RefCount(), 2u);
  EXPECT_EQ(BundleRefs("ui.ab"), 1);
  Data()->UnloadAtlas(mAtlas);
  EXPECT_FALSE(sprites[0]->IsUnloaded());
  Data()->UnloadAtlas(mAtlas);
  // The second unload takes the count from 2 to 0: the record goes, all three assets are unloaded
  // and the bundle is given back.
  EXPECT_EQ(Data()->_GetResourceAtlasData(mAtlas), nullptr);
  for (const auto& sprite : sprites) EXPECT_TRUE(sprite->IsUnloaded()) << sprite->GetName();
  EXPECT_EQ(BundleRefs("ui.ab"), 0);
  Data()->UnloadAtlas(mAtlas);  // none: nothing

  // Asynchronously: the handle gets the same assets; an atlas no bundle
  // holds finishes with none and adds no record.
  const auto handle = Data()->LoadAtlasAsync(mAtlas, LoadingPriority::Normal);
  const uint64_t nowhere = ResourceStackTest::HashOf(AssetPathOf("UIAtlas/None/None", "png"));
  const auto empty = Data()->LoadAtlasAsync(nowhere, LoadingPriority::Normal);
  // Starts at a value no load here gives, so the 0 checked below can only have been written by the
  // callback.
  size_t emptyCount = 99;
  empty->atlasCallback = [&emptyCount](ResourceAtlasHandle::AssetList assets) { emptyCount = assets.size(); };
  ASSERT_TRUE(StepUntil([&] { return handle->isDone && empty->isDone; }));
  EXPECT_EQ(handle->Assets().size(), 3u);
  EXPECT_EQ(emptyCount, 0u);
  // The earlier record was dropped at zero, so the asynchronous load starts a new one at 1.
  EXPECT_EQ(Data()->_GetResourceAtlasData(mAtlas)->RefCount(), 1u);
  EXPECT_EQ(Data()->_GetResourceAtlasData(nowhere), nullptr);
}

// Loading an asset with its sub-assets records each one under the given folder plus its name, so a
// sprite can later be found by its own hash without going through the atlas.
TEST_F(ResourceDataManagerTest, SubAssetsAreRecordedUnderTheirOwnPaths) {
  UiBundle();
  Install();
  const auto assets = Data()->LoadAssetWithSubAssets(mAtlas, "Assets/ABResource/UIAtlas/Common", AssetKind::Any);
  ASSERT_EQ(assets.size(), 3u);
  // The folder passed to the load, a slash and the sprite's name make up the path that is hashed.
  const uint64_t icon = ResourceStackTest::HashOf("Assets/ABResource/UIAtlas/Common/icon");
  EXPECT_EQ(AssetRefs(icon), 1);
  EXPECT_EQ(Data()->TryGetAsset(icon), assets[1]);
  EXPECT_EQ(Data()->_GetResourceAtlasData(mAtlas), nullptr);  // no atlas record
  Data()->LoadAssetWithSubAssets(mAtlas, "Assets/ABResource/UIAtlas/Common", AssetKind::Any);
  // One from the first load, one from TryGetAsset and one from this second load.
  EXPECT_EQ(AssetRefs(icon), 3);  // merged into the record
}

TEST_F(ResourceDataManagerTest, AssetsWithoutABundleComeFromTheBuiltInResources) {
  CommonLang::testing::TempDir builtins;
  std::filesystem::create_directories(builtins.Path() / "Assets/ABResource/Config");
  // The path under the folder repeats the asset path. The unnamed stream closes at the end of the
  // statement, so the file is complete before anything reads it.
  std::ofstream(builtins.Path() / "Assets/ABResource/Config/Table.json", std::ios::binary) << "[1,2]";
  ResourceManager::SetBuiltinResources(Platform::Assets::BuiltinResources::FromFolder(builtins.Path()));
  // Both paths are listed in the manifest, but only Table has a file behind it, so Absent fails at
  // the load and not at the lookup.
  const uint64_t table = AddAsset(AssetPathOf("Config/Table", "json"), "");
  const uint64_t absent = AddAsset(AssetPathOf("Config/Absent", "json"), "");
  Install();

  const auto bytes = Data()->LoadStream(table);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "[1,2]");
  // Reading the bytes leaves the asset cached with a reference, although the caller was handed no
  // asset to unload.
  EXPECT_EQ(AssetRefs(table), 1);
  EXPECT_FALSE(Data()->LoadStream(absent).has_value());

  const auto loaded = Data()->TryGetAsset(table);
  // LoadStream and TryGetAsset took one reference each, so two unloads empty the cache, and the
  // LoadAsync below has to start a real request.
  Data()->Unload(loaded);
  Data()->Unload(loaded);
  EXPECT_EQ(AssetRefs(table), -1);
  const auto later = Data()->LoadAsync(table, AssetKind::Text, LoadingPriority::Low);
  const auto never = Data()->LoadAsync(absent, AssetKind::Text, LoadingPriority::Low);
  ASSERT_TRUE(StepUntil([&] { return later->isDone && never->isDone; }));
  // A cached asset would have finished with progress at exactly 1.0, as in
  // ThreeCallersShareOneRequest.
  EXPECT_FALSE(later->progress == 1.0f);  // served by a request
  EXPECT_NE(later->asset(), nullptr);
  EXPECT_EQ(never->asset(), nullptr);
  // Absent was asked for twice by now, by LoadStream and by LoadAsync, yet this line was logged
  // once.
  EXPECT_EQ(Count("Error: [ResourceDataManager]Invalid resource data."), 1);

  // With no built-in resources nothing can start: logged, and the handle
  // still finishes, with nothing, at a later frame.
  ResourceManager::SetBuiltinResources(nullptr);
  const auto served = Data()->TryGetAsset(table);
  // The finished request holds one reference and TryGetAsset added a second, so again two unloads
  // are needed before the next load can miss the cache.
  Data()->Unload(served);
  Data()->Unload(served);
  EXPECT_EQ(AssetRefs(table), -1);
  const auto unstarted = Data()->LoadAsync(table, AssetKind::Text, LoadingPriority::Low);
  ASSERT_TRUE(StepUntil([&] { return unstarted->isDone; }));
  EXPECT_EQ(unstarted->asset(), nullptr);
  EXPECT_EQ(Count("Error: [RequestLoader] TryLoad Failed pathHash=" + std::to_string(table) + "."), 1);
}

// The loaders and any registered updater share one budget per frame. When it is used up each
// loader still starts one item, so work goes on slowly instead of stopping.
TEST_F(ResourceDataManagerTest, ALoaderThatUsesTheBudgetLeavesTheOthersOneStartEach) {
  UiBundle();
  Install();
  ResourceUpdater* updater = ResourceUpdater::Instance();
  ASSERT_NE(updater, nullptr);
  int hogRuns = 0;
  // Kept in a variable so that the same owner and key can be handed to UnRegisterUpdater later.
  // Each run moves the test clock by 12 ms, above the 10 ms that Normal priority allows, without
  // any real waiting.
  const ResourceUpdater::UpdaterDelegate hog(&hogRuns, "hog", [&] {
    ++hogRuns;
    mClock->AdvanceMilliseconds(12);
  });
  updater->RegisterUpdater(hog);
  const auto a = Data()->LoadAsync(mA, AssetKind::Text, LoadingPriority::Normal);
  const auto b = Data()->LoadAsync(mB, AssetKind::Text, LoadingPriority::Normal);
  const auto atlas = Data()->LoadAtlasAsync(mAtlas, LoadingPriority::Normal);
  Step(4);
  EXPECT_EQ(hogRuns, 4);
  EXPECT_FALSE(a->isDone || b->isDone || atlas->isDone);
  // Both text requests have started after four frames, but with the budget gone none is moved on
  // to the loaded list, so no handle finishes.
  EXPECT_EQ(Data()->TEST_Loader()->TEST_Loading().size(), 2u);  // one start a frame
  EXPECT_TRUE(Data()->TEST_Loader()->TEST_Loaded().empty());
  // The atlas loader keeps its own list, and its single start does not count against the text
  // loader's.
  EXPECT_EQ(Data()->TEST_AtlasLoader().TEST_Loading().size(), 1u);

  updater->UnRegisterUpdater(hog);
  ASSERT_TRUE(StepUntil([&] { return a->isDone && b->isDone && atlas->isDone; }));
  // Still 4 after more frames, so the delegate really was taken out.
  EXPECT_EQ(hogRuns, 4);
}

// The budget is a limit that may be reached but not passed. With Low, 1 ms elapsed is still in
// time and 2 ms is over.
TEST_F(ResourceDataManagerTest, BudgetFollowsTheBackLoadingPriority) {
  struct Case {
    BackLoadingPriority priority;
    int64_t budgetMs;
  };
  // Normal stands last because the priority is static: the final check expects it, and tests that
  // run later find it set.
  const Case cases[] = {{BackLoadingPriority::Low, 1},
                        {BackLoadingPriority::BelowNormal, 5},
                        {BackLoadingPriority::High, 100},
                        {BackLoadingPriority::Normal, 10}};
  for (const Case& c : cases) {
    ResourceTimeControl::SetBackLoadingPriority(c.priority);
    EXPECT_EQ(ResourceTimeControl::GetTimeOut(), c.budgetMs);
    // Measuring starts at this call, so it has to come before the clock is moved.
    ResourceTimeControl::Reset();
    mClock->AdvanceMilliseconds(c.budgetMs);
    EXPECT_FALSE(ResourceTimeControl::TimeOut());
    mClock->AdvanceMilliseconds(1);
    EXPECT_TRUE(ResourceTimeControl::TimeOut());
  }
  EXPECT_EQ(ResourceTimeControl::GetBackLoadingPriority(), BackLoadingPriority::Normal);
}

}  // namespace
