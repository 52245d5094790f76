// The facade in both modes, the updater's registration and guarded pass,
// and the handles' give-back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/ab_res_map.h"
#include "resources/res_file_codec.h"
#include "resources/resource_atlas_handle.h"
#include "resources/resource_config.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_spawn_handle.h"
#include "resources/resource_stream_handle.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Assets::BundleBuilder;
using ResManagerTestText = Platform::Assets::TextAsset;
using ResManagerTestTexture = Platform::Assets::Texture;
using ResourceStackTest::AssetPathOf;

// Runs ResourceManager against a small bundle or a temporary folder, depending on the mode. Tests
// that call Install go through the manifest, the bundles and the reference counts, while those
// that set a local folder read files directly and leave the bundle managers alone. The remaining
// tests cover the frame updater, the singleton base and the handles, which give back what they
// hold. Results are checked through the return values, the counts and the captured log together,
// because a failed load can still change the last two.
class ResourceManagerTest : public ResourceStackTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // NoticeLv is global, so the old value is taken in the same step that sets 0 and is put back
    // in TearDown.
    mNotice = Fun::NoticeLv.exchange(0);
  }
  void TearDown() override {
    Fun::NoticeLv.store(mNotice);
    Fixture::TearDown();
  }

  void UiBundle() {
    mA = AddAsset(AssetPathOf("UI/A", "txt"), "ui.ab");
    mAtlas = AddAsset(AssetPathOf("UIAtlas/Common/Common", "png"), "ui.ab");
    AddBundle("ui.ab", BundleBuilder()
                           .AddText(AssetPathOf("UI/A", "txt"), "alpha")
                           .AddTexture(AssetPathOf("UIAtlas/Common/Common", "png"), 8, 8, {"icon", "star"}));
  }
  // How many log lines contain `text`.
  int64_t Containing(const std::string& text) const {
    int64_t n = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    for (const std::string& line : mLog.Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  // Replaced in SetUp by the level found there.
  int32_t mNotice = 4;
  uint64_t mA = 0;
  uint64_t mAtlas = 0;
};

// Loads by short path, by hash, as a stream and by handle all end at one cached asset, and each
// adds to the same count.
TEST_F(ResourceManagerTest, BundleModeLoadsThroughTheManifestsPaths) {
  UiBundle();
  Install();
  // The short path has no folder prefix and no extension; the manifest supplies both.
  const auto text = ResourceManager::Load<ResManagerTestText>("UI/A");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "alpha");
  // Asset is the base type, so it matches whatever kind the cache holds.
  EXPECT_EQ(ResourceManager::Load<Platform::Assets::Asset>(mA), text);
  EXPECT_EQ(AssetRefs(mA), 2);
  // Another type: nothing, and its reference stays taken.
  EXPECT_EQ(ResourceManager::TryLoad<ResManagerTestTexture>("UI/A"), nullptr);
  EXPECT_EQ(AssetRefs(mA), 3);
  EXPECT_EQ(ResourceManager::Load<ResManagerTestTexture>(mA), nullptr);
  // The message names what the caller passed: the hash here, the short path in the check further
  // down.
  EXPECT_EQ(Count("Error: [ResourceManager]Failed to load(" + std::to_string(mA) + ", Texture)"), 1);
  EXPECT_EQ(ResourceManager::Load<ResManagerTestText>("UI/Missing"), nullptr);
  EXPECT_EQ(Containing("[ResourceManager]Failed to load(UI/Missing, TextAsset)"), 1);

  const auto stream = ResourceManager::LoadStream("UI/A");
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(std::string(stream->begin(), stream->end()), "alpha");
  // Bundle mode gives no handle at all for asynchronous streams, so a caller has to test for null.
  // LocalModeServesTheDevelopmentFolder shows the mode that does return one.
  EXPECT_EQ(ResourceManager::LoadStreamAsync("UI/A"), nullptr);
  EXPECT_TRUE(ResourceManager::IsExist(ResourceManager::FullPath("UI/A")));
  EXPECT_FALSE(ResourceManager::IsExist("UI/A"));  // wants the prefix
  EXPECT_TRUE(ResourceManager::IsBundleExist(AssetPathOf("UI/A", "txt")));

  const auto handle = ResourceManager::LoadAsync<ResManagerTestText>("UI/A");
  EXPECT_TRUE(handle->isDone);  // cached
  // Two matching loads make 2, TryLoad as a texture 3, Load as a texture 4, LoadStream 5 and the
  // handle 6. The missing path and the null stream handle add nothing.
  EXPECT_EQ(AssetRefs(mA), 6);  // every load above took one, mismatches included
  // Exactly as many unloads as references. Callers whose load returned null because of the type
  // never had an asset to give back, so the test does it for them.
  for (int i = 0; i < 6; ++i) ResourceManager::Unload(text);
  EXPECT_EQ(AssetRefs(mA), -1);
  EXPECT_TRUE(text->IsUnloaded());
  EXPECT_EQ(BundleRefs("ui.ab"), 0);
}

// A template the code builds answers in bundle mode too, though no
// bundle lists it: loaded as a template, spawned by copy, destroyed when
// given back, and gone once removed.
TEST_F(ResourceManagerTest, ACodeTemplateAnswersInBundleModeOutsideTheBundles) {
  UiBundle();
  Install();
  Platform::Engine::ObjectDescription frame;
  frame.name = "Frame";
  // emplace_back returns the new child, so it can be named in the same statement.
  frame.children.emplace_back().name = "Grid";
  // The description is copied into a shared constant object, so later changes to frame would not
  // reach the template.
  ResourceManager::SetCodeTemplate("Prefabs/Map/Frame", std::make_shared<const Platform::Engine::ObjectDescription>(frame));
  EXPECT_TRUE(ResourceManager::HasCodeTemplate("Prefabs/Map/Frame"));
  EXPECT_NE(ResourceManager::Load<Platform::Assets::ObjectTemplate>("Prefabs/Map/Frame"), nullptr);
  const ResourceManager::GameObject made = ResourceManager::Spawn("Prefabs/Map/Frame");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->GetTransform().Find("Grid"));
  const auto later = ResourceManager::SpawnAsync("Prefabs/Map/Frame", LoadingPriority::Normal);
  // No frame has been stepped since the call, so spawning from a code template finishes inside
  // SpawnAsync.
  ASSERT_TRUE(later->isDone && later->success);
  ResourceManager::Despawn(made, DespawnType::Destroy);
  ResourceManager::Despawn(later->m_gameObject, DespawnType::Destroy);
  // The destroyed objects are checked after a frame has passed. The references then test false by
  // themselves, though nobody reassigned them.
  Step(1);
  EXPECT_FALSE(made);
  EXPECT_FALSE(later->m_gameObject);
  // What the bundles hold still comes from them.
  EXPECT_NE(ResourceManager::Load<ResManagerTestText>("UI/A"), nullptr);
  // A null description removes the template, and with no bundle entry behind it the next Spawn
  // comes back empty.
  ResourceManager::SetCodeTemplate("Prefabs/Map/Frame", nullptr);
  EXPECT_FALSE(ResourceManager::Spawn("Prefabs/Map/Frame"));
}

// A sprite's path leads to its atlas by repeating the folder name: UIAtlas/Common/icon belongs to
// UIAtlas/Common/Common.
TEST_F(ResourceManagerTest, AtlasRowsFindTheAtlasNamedAfterTheFolder) {
  UiBundle();
  Install();
  const std::string sprite = ResourceManager::FullPath("UIAtlas/Common/icon", ".png");
  EXPECT_EQ(ResourceManager::GetAtlasFullName(sprite).str(), AssetPathOf("UIAtlas/Common/Common", "png"));
  // No atlas is listed for the folder None, so the answer is null and not a made-up path.
  EXPECT_TRUE(ResourceManager::GetAtlasFullName(ResourceManager::FullPath("UIAtlas/None/icon", ".png")).IsNull());

  const std::string atlas = AssetPathOf("UIAtlas/Common/Common", "png");
  const auto sprites = ResourceManager::TryToLoadAllSprites(atlas);
  ASSERT_EQ(sprites.size(), 3u);
  // The list keeps a place for every asset of the atlas, so sprites start at index 1 and a caller
  // has to skip the null.
  EXPECT_EQ(sprites[0], nullptr);  // the atlas texture is no sprite
  EXPECT_EQ(sprites[2]->GetName(), "star");
  EXPECT_TRUE(ResourceManager::TryToLoadAllSprites("").empty());
  EXPECT_EQ(Count("Error: 未找到资源："), 1);
  // A single load was made, so one unload takes the atlas to zero, and its sprites and bundle
  // reference go with it.
  ResourceManager::UnloadLoadSprites(atlas);
  EXPECT_TRUE(sprites[2]->IsUnloaded());
  EXPECT_EQ(BundleRefs("ui.ab"), 0);

  // The atlas was just unloaded, so this call loads it again and then picks the sprite whose name
  // is the last part of the path.
  const auto star = ResourceManager::TryToLoadSpriteAtlas("Assets/ABResource/UIAtlas/Common/star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetName(), "star");
  EXPECT_EQ(ResourceManager::TryToLoadSpriteAtlas("Assets/ABResource/UIAtlas/Common/star"), star);
  EXPECT_EQ(ResourceManager::TryToLoadSpriteAtlas("Assets/ABResource/UIAtlas/None/x"), nullptr);
  EXPECT_EQ(Count("Error: 未找到资源：Assets/ABResource/UIAtlas/None/x"), 1);
}

// The suffix given first for a path is remembered, and later calls for the same path get it
// whatever they pass.
TEST_F(ResourceManagerTest, FullPathKeepsTheFirstSuffixOfAPath) {
  // The rows depend on their order: the second asks for .jpg and still gets the .png stored by the
  // first, and the fourth keeps the missing suffix of the third.
  const struct {
    std::string path;
    std::string suffix;
    std::string expected;
  } cases[] = {
      {"UI/icon", ".png", "Assets/ABResource/UI/icon.png"},
      {"UI/icon", ".jpg", "Assets/ABResource/UI/icon.png"},
      {"UI/other", "", "Assets/ABResource/UI/other"},
      {"UI/other", ".png", "Assets/ABResource/UI/other"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResourceManager::FullPath(c.path, c.suffix), c.expected) << c.suffix;
  // The form without a suffix argument does not use the remembered one, or this would end in .png.
  EXPECT_EQ(ResourceManager::FullPath("UI/icon"), "Assets/ABResource/UI/icon");
}

// Install is not called, so loads look in the folder and no bundle or manifest takes part.
TEST_F(ResourceManagerTest, LocalModeServesTheDevelopmentFolder) {
  // Without a folder local mode finds nothing.
  EXPECT_EQ(ResourceManager::Load<ResManagerTestText>("UI/A"), nullptr);
  EXPECT_EQ(Containing("[ResourceManager]Failed to load(UI/A, TextAsset)"), 1);
  EXPECT_FALSE(ResourceManager::LoadStream("UI/A").has_value());

  CommonLang::testing::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "UI");
  std::ofstream(folder.Path() / "UI/A.txt", std::ios::binary) << "alpha";
  std::ofstream(folder.Path() / "UI/T.json", std::ios::binary) << "{}";
  std::filesystem::create_directories(folder.Path() / "UIAtlas/Common");
  // A local atlas is a file in bundle format, so the builder makes its bytes, with the texture
  // named after the folder.
  const std::vector<uint8_t> atlas = BundleBuilder().AddTexture("Common", 8, 8, {"icon"}).Build();
  // Binary mode keeps the bytes as they are; text mode would change line ends on Windows. The cast
  // is needed because the stream writes char.
  std::ofstream(folder.Path() / "UIAtlas/Common/Common.asset", std::ios::binary)
      .write(reinterpret_cast<const char*>(atlas.data()), static_cast<std::streamsize>(atlas.size()));
  // The files have to exist by now, since the table checked next already lists all three.
  ResourceManager::SetLocalFolder(folder.Path());
  EXPECT_EQ(ResourceManager::LocalResFullPaths.size(), 3u);
  // Keys are short paths without extension, values the full asset paths.
  EXPECT_EQ(ResourceManager::LocalResFullPaths.at("UI/A"), "Assets/ABResource/UI/A.txt");
  // The lookup also accepts a path that is already full and returns it unchanged.
  EXPECT_EQ(ResourceManager::FindLocalFullPath("Assets/ABResource/UI/T.json").str(), "Assets/ABResource/UI/T.json");
  EXPECT_TRUE(ResourceManager::FindLocalFullPath("UI/None").IsNull());

  const auto text = ResourceManager::Load<ResManagerTestText>("UI/A");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "alpha");
  EXPECT_EQ(ResourceManager::Load<ResManagerTestTexture>("UI/A"), nullptr);
  EXPECT_EQ(Containing("[ResourceManager]Failed to load(UI/A, Texture)"), 1);
  const auto handle = ResourceManager::LoadAsync<ResManagerTestText>("UI/T");
  // Local loads finish inside the call; no frame is stepped anywhere in this test.
  EXPECT_TRUE(handle->isDone);
  EXPECT_EQ(handle->progress, 1.0f);
  EXPECT_NE(handle->asset(), nullptr);
  const auto bytes = ResourceManager::LoadStreamAsync("UI/T");
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(bytes->isDone);
  EXPECT_EQ(bytes->Bytes(), (std::vector<uint8_t>{'{', '}'}));
  // The extension is missing, and local mode does not fill it in here, while bundle mode accepts
  // the same form of path.
  EXPECT_FALSE(ResourceManager::IsExist("Assets/ABResource/UI/A"));
  const CommonLang::Str atlasName =
      ResourceManager::GetAtlasFullName(ResourceManager::FullPath("UIAtlas/Common/icon", ".png"));
  EXPECT_EQ(atlasName.str(), "Assets/ABResource/UIAtlas/Common/Common.asset");
  const auto sprites = ResourceManager::TryToLoadAllSprites(atlasName.view());
  // The texture and its one sprite, with the same layout as in bundle mode.
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[1]->GetName(), "icon");
  const auto atlasHandle = ResourceManager::LoadAtlasAsync(atlasName.view());
  EXPECT_TRUE(atlasHandle->isDone);
  EXPECT_EQ(atlasHandle->Assets().size(), 2u);
  ResourceManager::Unload(text);
  // One Unload is enough although UI/A was also asked for as a texture; in bundle mode that
  // mismatch would have kept a reference.
  EXPECT_TRUE(text->IsUnloaded());
  // Peek looks without creating, where Instance would make the manager and spoil the check.
  EXPECT_EQ(ResourceSingleton<ResourceDataManager>::Peek(), nullptr);  // bundle managers untouched
}

// Follows the start-up order: the version record brings the asset map in from disk, and the lookup
// tables are built only when the updater comes into being.
TEST_F(ResourceManagerTest, VersionRecordBringsTheMapAndTheUpdaterBuildsTheManifest) {
  UiBundle();
  ResFileWriter writer;
  mMap->Encode(writer);
  const std::vector<uint8_t> file = WrapResPayload(writer.Bytes());
  // The map has to be on disk before SetABResVersion is called with a record, because that call
  // reads it.
  std::ofstream(ResourceConfig::ABMapPath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  ResourceManager::SetABResVersion(nullptr);
  EXPECT_EQ(ResourceManager::ABVersion, nullptr);
  ResourceManager::SetABResVersion(mVersion);
  EXPECT_EQ(ResourceManager::ABVersion, mVersion);
  ASSERT_NE(ResourceManager::ABResMap, nullptr);
  // The text and the atlas, the two assets UiBundle lists.
  EXPECT_EQ(ResourceManager::ABResMap->allMaps.size(), 2u);
  // Having the map is not enough: lookups work only after the tables are built from it.
  EXPECT_FALSE(ResourceMainfest::IsLoaded());

  // Set by hand because Install is not used here; the updater is asked for only after the mode is
  // chosen.
  ResourceManager::ResourceType = ResourceType::Stream;
  ASSERT_NE(ResourceUpdater::Instance(), nullptr);
  EXPECT_TRUE(ResourceMainfest::IsLoaded());
  // Persistent, so a scene change does not take the updater and its callbacks away.
  EXPECT_TRUE(ResourceUpdater::Instance()->GetSceneObject().IsPersistent());
  EXPECT_EQ(ResourceManager::Load<ResManagerTestText>("UI/A")->Text(), "alpha");
}

// A callback is identified by its owner together with its method or key, so a repeat is dropped
// while another method of the same object is added.
TEST_F(ResourceManagerTest, UpdaterKeepsOneOfEachCallbackAndGuardsEveryOne) {
  ResourceUpdater* updater = ResourceUpdater::Instance();
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(ResourceUpdater::Instance(), updater);

  struct Counter {
    void Tick() { ++ticks; }
    void Other() {}
    int ticks = 0;
  } counter;
  int thrower = 0;
  // A lambda cannot be compared, so a name serves as its key. It is registered ahead of the
  // counter, whose ticks then show that an exception does not end the pass.
  updater->RegisterUpdater({&thrower, "throw", [] { throw std::runtime_error("boom"); }});
  updater->RegisterUpdater({&counter, &Counter::Tick});
  updater->RegisterUpdater({&counter, &Counter::Tick});
  EXPECT_EQ(updater->UpdaterCount(), 2);
  updater->RegisterUpdater({&counter, &Counter::Other});
  EXPECT_EQ(updater->UpdaterCount(), 3);
  // A newly built delegate with the same object and method is equal to the registered one, so no
  // copy has to be kept.
  updater->UnRegisterUpdater({&counter, &Counter::Other});
  EXPECT_EQ(updater->UpdaterCount(), 2);

  Step(3);
  // One tick per frame although Tick was registered twice, and none lost to the exception thrown
  // in each frame.
  EXPECT_EQ(counter.ticks, 3);
  EXPECT_EQ(Count("Exception: boom"), 3);
}

// A singleton whose Init always fails and counts its runs. kTypeName is the name that shows up in
// the error line.
class ResManagerTestRefusing : public ResourceSingleton<ResManagerTestRefusing> {
 public:
  static constexpr const char* kTypeName = "Refusing";
  bool Init() override {
    ++inits;
    return false;
  }
  int inits = 0;
};

TEST_F(ResourceManagerTest, ASingletonWhoseInitFailsIsHandedOutAfterTheError) {
  const auto first = ResourceSingleton<ResManagerTestRefusing>::Instance();
  EXPECT_EQ(ResourceSingleton<ResManagerTestRefusing>::Instance(), first);
  // Init is not tried again on the second Instance call, so callers cannot take a returned object
  // as proof that it worked.
  EXPECT_EQ(first->inits, 1);
  EXPECT_EQ(Count("Error: [ResourceSingleton] getInstance().Init() failed, type=Refusing"), 1);
  first->UnInit();
  EXPECT_EQ(ResourceSingleton<ResManagerTestRefusing>::Peek(), nullptr);
  EXPECT_NE(ResourceSingleton<ResManagerTestRefusing>::Instance(), first);  // a new one after UnInit
  // The instance made by the line above is static and would otherwise stay for later tests.
  ResourceSingleton<ResManagerTestRefusing>::TEST_Reset();
}

// A handle owns what it carries: giving it something new or clearing it releases what it held
// before.
TEST_F(ResourceManagerTest, HandlesGiveBackWhatTheyHold) {
  auto first = mRuntime->CreateObject("first");
  auto second = mRuntime->CreateObject("second");
  ResourceSpawnHandle spawn;
  spawn.gameObject(first);
  spawn.gameObject(second);  // the instance held before is despawned
  // The despawned object is checked after a frame, like the others in these tests.
  Step();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  spawn.Clear();
  Step();
  EXPECT_FALSE(second);
  EXPECT_TRUE(spawn.isInterrupt);

  CommonLang::testing::TempDir folder;
  std::ofstream(folder.Path() / "A.txt", std::ios::binary) << "a";
  ResourceManager::SetLocalFolder(folder.Path());
  ResourceLoadHandle load;
  // Filled by hand, so no loader is involved and the effect of Clear can be seen alone.
  load.m_asset = ResourceManager::Load<ResManagerTestText>("A");
  // A second pointer to the asset, taken before Clear so that its unloaded state can still be
  // asked.
  const auto held = load.m_asset;
  load.isDone = true;
  load.Clear();
  EXPECT_TRUE(held->IsUnloaded());
  // Clear also takes back isDone, so a cleared handle cannot be mistaken for one that finished.
  EXPECT_FALSE(load.isDone);
  EXPECT_TRUE(load.isInterrupt);

  ResourceStreamHandle stream;
  stream.bytes = std::vector<uint8_t>{1};
  stream.Clear();
  EXPECT_FALSE(stream.bytes.has_value());
}

}  // namespace
