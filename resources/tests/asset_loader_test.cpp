// The owner-scoped loader over the bundle stack: its cache counts against
// the one facade reference of each entry, type changes, asynchronous
// loads over a stepped runtime, JSON texts and streams, the asset-root
// prefix rule of IsExist, sprites and atlases shared through
// GameUsedResComp, and instances spawned, placed and destroyed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "platform/assets/asset.h"
#include "platform/engine/routine.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_pool_manager.h"
#include "resources/resources_lua_types.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Assets::Asset;
using Platform::Assets::BundleBuilder;
using Platform::Assets::Sprite;
using Platform::Assets::TextAsset;
using Platform::Assets::Texture;
using ResourceStackTest::AssetPathOf;
using ResourceStackTest::HashOf;

// Short paths, as callers hand them to the loader. The bundles are built with the longer form from
// AssetPathOf, which also takes the extension.
constexpr const char* kLoaderText = "Config/Json/Constant";
constexpr const char* kLoaderSprite = "UI/Icons/Star";
constexpr const char* kLoaderSheet = "UI/Icons/Sheet";
constexpr const char* kLoaderTextBody = "[{\"ID\":1}]";
constexpr const char* kLoaderAtlas = "UIAtlas/CommonUI/CommonUI";
// The atlas needs its full path too: the loader's atlas list and the shared table name it this
// way.
constexpr const char* kLoaderAtlasPng = "Assets/ABResource/UIAtlas/CommonUI/CommonUI.png";
constexpr const char* kLoaderBox = "Prefabs/Demo/Box";

// Each family of assets gets a bundle of its own, and the tests watch three separate counts: the
// loader's holders of an entry, the references in the asset record, and the uses in the table
// shared through GameUsedResComp.
class AssetLoaderTest : public ResourceStackTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The pool manager is a singleton, so pools of an earlier test would otherwise still be there.
    // TearDown resets it again for the next one.
    ResourceSingleton<ResourcePoolManager>::TEST_Reset();
    AddBundle("config.ab", BundleBuilder().AddText(AssetPathOf(kLoaderText, "json"), kLoaderTextBody));
    // The hash is kept because the record's count is looked up by it, not by path.
    mText = AddAsset(AssetPathOf(kLoaderText, "json"), "config.ab");
    AddBundle("ui.ab", BundleBuilder()
                           .AddTexture(AssetPathOf(kLoaderSheet, "png"), 64, 32)
                           .AddSprite(AssetPathOf(kLoaderSprite, "png"), AssetPathOf(kLoaderSheet, "png")));
    mSprite = AddAsset(AssetPathOf(kLoaderSprite, "png"), "ui.ab");
    // One texture with three named sprites. Loaded as an atlas it gives four slots, the first of
    // them for the texture itself.
    AddBundle("atlas.ab", BundleBuilder().AddTexture(kLoaderAtlasPng, 128, 64, {"btn_ok", "btn_cancel", "frame"}));
    AddAsset(kLoaderAtlasPng, "atlas.ab");
    AddBundle("prefabs.ab", BundleBuilder().AddTemplate(AssetPathOf(kLoaderBox, "prefab"),
                                                        R"({"name": "Box", "scale": [2, 2, 2]})"));
    AddAsset(AssetPathOf(kLoaderBox, "prefab"), "prefabs.ab");
    Install();
    GameUsedResComp::ResetForTests();
    // The type goes into the runtime's registry before the component is added to an object.
    GameUsedResComp::RegisterType(mRuntime->Registry());
    // A borrowed pointer: the component belongs to the scene object, so it must not be used once
    // the runtime is gone.
    mComp = mRuntime->CreateObject("ResMain")->AddComponent<GameUsedResComp>().Get();
  }
  void TearDown() override {
    // The fixture goes down first and the shared tables are reset after it, so whatever it
    // releases on the way out is cleared as well.
    Fixture::TearDown();
    ResourceSingleton<ResourcePoolManager>::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

  // The shared atlas record's uses; 0 when there is none.
  int32_t AtlasUses() const {
    const std::shared_ptr<GameSpriteAtlasRes> res = mComp->FindAtlasRes(kLoaderAtlasPng);
    return res != nullptr ? res->refCount : 0;
  }
  // Runs at most 30 frames. `done` is asked before each step and once more at the end, so a
  // condition met by the last step still counts and one that already holds costs no frame. It must
  // be free of side effects, as it is called again after turning true.
  template <class F>
  bool StepUntil(F done) {
    for (int i = 0; i < 30 && !done(); ++i) Step();
    return done();
  }

  // The loader's holders of `path`; 0 when it has no entry.
  int32_t Holders(const AssetLoader& loader, const std::string& path) const {
    // This is the loader's own count, which can differ from the record's: three synchronous loads
    // of one path give 3 here and 1 in AssetRefs.
    const ObjectRes* res = loader.FindObjectRes(path);
    return res != nullptr ? res->refCount : 0;
  }

  uint64_t mText = 0;
  uint64_t mSprite = 0;
  GameUsedResComp* mComp = nullptr;
};

TEST_F(AssetLoaderTest, OneFacadeReferencePerEntryUntilTheLastRelease) {
  struct Case {
    const char* name;
    int loads;
    int releases;
    bool byObject;  // DestroyObject instead of DestroyObjectByPath
    int32_t holders;
    int64_t recordRefs;  // -1: the record is gone
  };
  // In the second row 3 loads less 2 releases leave 1 holder, and the record keeps its single
  // reference. In the third the last holder goes, and the record goes with it.
  const Case cases[] = {
      {"three loads", 3, 0, false, 3, 1},
      {"two releases keep it", 3, 2, false, 1, 1},
      {"the third unloads", 3, 3, false, 0, -1},
      {"by object, two keep it", 3, 2, true, 1, 1},
      {"by object, the third unloads", 3, 3, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetLoader loader;
    // Held outside the loader, so the object can still be asked whether it was unloaded after its
    // record has gone.
    std::shared_ptr<TextAsset> text;
    for (int i = 0; i < c.loads; ++i) text = loader.LoadSync<TextAsset>(kLoaderText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), kLoaderTextBody);
    for (int i = 0; i < c.releases; ++i) {
      if (c.byObject)
        loader.DestroyObject(text);
      else
        loader.DestroyObjectByPath(kLoaderText);
    }
    EXPECT_EQ(Holders(loader, kLoaderText), c.holders);
    EXPECT_EQ(AssetRefs(mText), c.recordRefs);
    // A shared pointer keeps the object alive but not its content: once the record is gone the
    // text reports itself unloaded.
    EXPECT_EQ(text->IsUnloaded(), c.recordRefs < 0);
    // Rows that still have holders give their reference back here. Otherwise the next row would
    // start with a count left over from this one.
    loader.Destroy();
  }
}

TEST_F(AssetLoaderTest, DestroyUnloadsEachEntryOnceAndLeavesTheLoaderUsable) {
  AssetLoader loader("panel");
  EXPECT_EQ(loader.Key(), "panel");
  loader.LoadSync<TextAsset>(kLoaderText);
  loader.LoadSync<TextAsset>(kLoaderText);
  const std::shared_ptr<Sprite> sprite = loader.LoadSync<Sprite>(kLoaderSprite);
  ASSERT_NE(sprite, nullptr);
  // Three loads but two entries, since the text was asked for twice.
  EXPECT_EQ(loader.LoadedObjCount(), 2);
  EXPECT_EQ(AssetRefs(mText), 1);

  // The text has two holders but one reference in its record, so Destroy has to give back one per
  // entry and not one per load.
  loader.Destroy();
  EXPECT_EQ(loader.LoadedObjCount(), 0);
  EXPECT_EQ(AssetRefs(mText), -1);
  EXPECT_EQ(AssetRefs(mSprite), -1);
  EXPECT_TRUE(sprite->IsUnloaded());

  // A destroyed loader starts again from nothing: one new entry with one holder, and a new record.
  ASSERT_NE(loader.LoadSync<TextAsset>(kLoaderText), nullptr);
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  EXPECT_EQ(AssetRefs(mText), 1);
  loader.Destroy();
}

TEST_F(AssetLoaderTest, LoadersWithoutAKeyAreNumbered) {
  // The counter is shared by the whole process and earlier tests have moved it, so the expected
  // keys are worked out from its present value. The named loader takes no number: if the counter
  // stands at 7, the keys are "7" and "8" and it ends at 9.
  const int32_t next = AssetLoader::Count.load();
  AssetLoader first;
  AssetLoader named("named");
  AssetLoader second;
  EXPECT_EQ(first.Key(), std::to_string(next));
  EXPECT_EQ(second.Key(), std::to_string(next + 1));
  EXPECT_EQ(AssetLoader::Count.load(), next + 2);
}

TEST_F(AssetLoaderTest, AnEntryOfAnotherTypeOrAGoneAssetIsForgottenAndLoadedAgain) {
  {
    SCOPED_TRACE("cached as a sprite, asked as a text");
    AssetLoader loader;
    ASSERT_NE(loader.LoadSync<Sprite>(kLoaderSprite), nullptr);
    // The cached sprite does not match the type asked for, so its entry is dropped, and the fresh
    // load as a text fails too. That leaves no entry under this path.
    EXPECT_EQ(loader.LoadSync<TextAsset>(kLoaderSprite), nullptr);
    EXPECT_EQ(loader.FindObjectRes(kLoaderSprite), nullptr);
    // Neither the dropped entry nor the refused load gives its reference
    // back, as the bundle build counts it.
    EXPECT_EQ(AssetRefs(mSprite), 2);
  }
  {
    SCOPED_TRACE("cached, then unloaded under the loader");
    AssetLoader loader;
    const std::shared_ptr<TextAsset> first = loader.LoadSync<TextAsset>(kLoaderText);
    ASSERT_NE(first, nullptr);
    // Gives back the record's one reference behind the loader's back. The loader still has its
    // entry, but the asset in it is now unloaded.
    ResourceManager::Unload(first);
    ASSERT_TRUE(first->IsUnloaded());
    const std::shared_ptr<TextAsset> again = loader.LoadSync<TextAsset>(kLoaderText);
    ASSERT_NE(again, nullptr);
    // `first` is still held here, so its address cannot have been reused and different pointers do
    // mean a different object.
    EXPECT_NE(again, first);
    EXPECT_EQ(Holders(loader, kLoaderText), 1);
    EXPECT_EQ(AssetRefs(mText), 1);
    loader.Destroy();
  }
}

TEST_F(AssetLoaderTest, AsyncLoadsOfOnePathShareOneRequestAndOneEntry) {
  AssetLoader loader;
  std::vector<std::string> calls;
  for (int i = 0; i < 3; ++i) {
    // `i` is captured by value because the callbacks run after the loop has ended.
    loader.LoadAsync<TextAsset>(kLoaderText, [&calls, i](std::shared_ptr<TextAsset> text) {
      calls.push_back(std::to_string(i) + (text != nullptr ? ":" + text->Text() : ":none"));
    });
  }
  // Nothing is cached yet, so no callback may run inside the call; they come with the steps, in
  // the order of the requests.
  EXPECT_TRUE(calls.empty());
  Step(2);
  const std::string body = std::string(":") + kLoaderTextBody;
  EXPECT_EQ(calls, (std::vector<std::string>{"0" + body, "1" + body, "2" + body}));
  // Three callbacks were served, yet the entry counts a single holder.
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  // Each handle served counts in the record; the entries after the first
  // keep theirs, as the bundle build does.
  EXPECT_EQ(AssetRefs(mText), 3);

  calls.clear();
  loader.LoadAsync<TextAsset>(kLoaderText, [&calls](std::shared_ptr<TextAsset> text) {
    calls.push_back(text != nullptr ? "cached" : "none");
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"cached"}));  // at once, from the cache
  // Unlike the requests that were waiting together, a load served from the cache adds a holder: 1
  // becomes 2.
  EXPECT_EQ(Holders(loader, kLoaderText), 2);

  calls.clear();
  // For a missing asset this form does run its callback, with null, and leaves no entry behind.
  // The JSON and stream forms do not call back in that case.
  loader.LoadAssetAsync("Config/Json/Missing", [&calls](std::shared_ptr<Asset> asset) {
    calls.push_back(asset != nullptr ? "asset" : "none");
  });
  Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"none"}));
  EXPECT_EQ(loader.FindObjectRes("Config/Json/Missing"), nullptr);
  loader.Destroy();
}

TEST_F(AssetLoaderTest, JsonTextsReachTheCallbackAndMissingOnesAreLogged) {
  struct Case {
    const char* name;
    bool async;
    const char* path;
    const char* text;  // null: the callback never runs
    const char* error;  // the error entry, or null
  };
  // The errors name the form that failed, and the two blanks after the path are part of the
  // expected text.
  const Case cases[] = {
      {"sync", false, kLoaderText, kLoaderTextBody, nullptr},
      {"async", true, kLoaderText, kLoaderTextBody, nullptr},
      {"sync missing", false, "Config/Json/None", nullptr, "Error: LoadJsonSync Error path = Config/Json/None  "},
      {"async missing", true, "Config/Json/None", nullptr, "Error: LoadJsonAsync Error path = Config/Json/None  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the entries of earlier rows, so that a count of 1 belongs to this row alone.
    mLog.Clear();
    // A new loader for each row has nothing cached, so the asynchronous rows do need the steps
    // below.
    AssetLoader loader;
    std::vector<std::string> texts;
    const auto keep = [&texts](const std::string& text) { texts.push_back(text); };
    if (c.async) {
      loader.LoadJsonAsync(c.path, keep);
      Step(2);
    } else {
      loader.LoadJsonSync(c.path, keep);
    }
    // A missing file has to leave the list empty. A callback run with an empty text would add an
    // element and fail here.
    EXPECT_EQ(texts, c.text != nullptr ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    if (c.error != nullptr) {
      EXPECT_EQ(Count(c.error), 1);
    }
    loader.Destroy();
  }
}

TEST_F(AssetLoaderTest, StreamsReadTheTextBytesAndCachedOnesAddNoHolder) {
  AssetLoader loader;
  const auto bytesOf = [](const std::shared_ptr<CommonLang::MemoryStream>& stream) {
    std::string bytes(static_cast<size_t>(stream->Length()), '\0');
    // Reading moves the stream's position, so a stream is passed to this helper once, while it
    // still stands at its start.
    stream->Read(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
  };
  const std::shared_ptr<CommonLang::MemoryStream> first = loader.LoadStream(kLoaderText);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bytesOf(first), kLoaderTextBody);
  const std::shared_ptr<CommonLang::MemoryStream> second = loader.LoadStream(kLoaderText);
  ASSERT_NE(second, nullptr);
  // Two calls give two stream objects, so reading one to its end does not leave the other without
  // data.
  EXPECT_NE(second, first);
  // The second stream came from the cached text without adding a holder, where a second LoadSync
  // would have made it 2.
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  EXPECT_EQ(loader.LoadStream("Config/Json/None"), nullptr);

  std::vector<std::string> streamed;
  // The stream is used without a null check, which relies on the callback not being run for a
  // missing file.
  const auto keep = [&](std::shared_ptr<CommonLang::MemoryStream> s) { streamed.push_back(bytesOf(s)); };
  loader.LoadStreamAsync(kLoaderText, keep);  // cached: at once
  loader.LoadStreamAsync("Config/Json/None", keep);
  Step(2);
  // One element for two requests: the cached text arrived and the missing one stayed silent.
  EXPECT_EQ(streamed, (std::vector<std::string>{kLoaderTextBody}));
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  loader.Destroy();
}

TEST_F(AssetLoaderTest, IsExistAddsTheAssetRootUnlessThePathNamesIt) {
  struct Case {
    const char* path;
    bool exists;
  };
  // The first two rows name the same asset, once without the root and once with it. The last row
  // begins in the middle of the root, so it is not completed and finds nothing.
  const Case cases[] = {
      {kLoaderText, true},
      {"Assets/ABResource/Config/Json/Constant", true},
      {"Config/Json/None", false},
      {"ABResource/Config/Json/Constant", false},  // taken as it stands
  };
  AssetLoader loader;
  for (const Case& c : cases) EXPECT_EQ(loader.IsExist(c.path), c.exists) << c.path;
  // The bundles still list the text, but under this resource type the same path is reported as
  // missing.
  ResourceManager::ResourceType = ResourceType::Local;
  EXPECT_FALSE(loader.IsExist(kLoaderText));
}

TEST_F(AssetLoaderTest, AnAtlasSpriteTheSharedTableHoldsRecordsNothing) {
  AssetLoader first;
  // The atlas is found from the sprite's folder: "UIAtlas/CommonUI/btn_ok" leads to CommonUI.png
  // inside CommonUI, and the last part picks the sprite in it.
  const std::shared_ptr<Sprite> ok = first.LoadSpritSync("UIAtlas/CommonUI/btn_ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetName(), "btn_ok");
  EXPECT_EQ(first.LoadedAtlas(), std::vector<std::string>{kLoaderAtlasPng});
  EXPECT_EQ(AtlasUses(), 1);

  AssetLoader second;
  const std::shared_ptr<Sprite> frame = second.LoadSpritSync("UIAtlas/CommonUI/frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetName(), "frame");
  // The table already held the atlas, so the second loader neither records it nor adds a use. It
  // therefore has nothing to give back later.
  EXPECT_TRUE(second.LoadedAtlas().empty());
  EXPECT_EQ(AtlasUses(), 1);
  EXPECT_EQ(second.LoadSpriteLocalPath("UIAtlas/CommonUI/btn_cancel")->GetName(), "btn_cancel");
  EXPECT_EQ(AtlasUses(), 1);

  // The single use belongs to the first loader. Releasing it takes the atlas away although the
  // second loader still has sprites from it.
  first.Destroy();  // the atlas goes with its one use, under the other loader
  EXPECT_EQ(mComp->FindAtlasRes(kLoaderAtlasPng), nullptr);
  EXPECT_EQ(second.TryGetAtlasSprite(kLoaderAtlasPng, "frame"), nullptr);

  // The path has the form of an atlas sprite, but there is no atlas for its folder, so the load
  // gives null and logs the failed lookup.
  EXPECT_EQ(second.LoadSpritSync("UIAtlas/Nowhere/icon"), nullptr);
  EXPECT_EQ(Count("Error: AssetLoader LoadSpritSync Err: atlasPath = null  spritePath = UIAtlas/Nowhere/icon  "), 1);
  EXPECT_EQ(second.LoadSpritSync(""), nullptr);
  second.Destroy();
}

TEST_F(AssetLoaderTest, APlainSpriteRegistersItsTextureOnceUntilReleased) {
  AssetLoader loader;
  const std::string sheet = AssetPathOf(kLoaderSheet, "png");
  ASSERT_NE(loader.LoadSpritSync(kLoaderSprite), nullptr);
  ASSERT_NE(loader.LoadSpritSync(kLoaderSprite), nullptr);
  // Two loads make two holders of the sprite, but its texture is listed once and counted once in
  // the shared table.
  EXPECT_EQ(loader.LoadedTextures(), std::vector<std::string>{sheet});
  ASSERT_NE(mComp->AllUsedTextureRes().Find(sheet), nullptr);
  EXPECT_EQ((*mComp->AllUsedTextureRes().Find(sheet))->refCount, 1);

  loader.DestroyObjectByPath(kLoaderSprite);
  // One holder of the sprite is left, so the texture has to stay registered until the second
  // release.
  EXPECT_EQ(loader.LoadedTextures().size(), 1u);
  loader.DestroyObjectByPath(kLoaderSprite);
  EXPECT_TRUE(loader.LoadedTextures().empty());
  EXPECT_EQ(mComp->AllUsedTextureRes().Find(sheet), nullptr);
  EXPECT_EQ(AssetRefs(mSprite), -1);

  std::vector<std::string> got;
  loader.LoadSpriteAsync(kLoaderSprite, [&got](std::shared_ptr<Sprite> s) { got.push_back(s->GetName()); });
  ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
  // A plain sprite is named by its full asset path, while those cut from an atlas carry short
  // names such as "btn_ok".
  EXPECT_EQ(got, std::vector<std::string>{AssetPathOf(kLoaderSprite, "png")});
  EXPECT_EQ(loader.LoadedTextures(), std::vector<std::string>{sheet});
  // Destroying the loader must clear the texture from both places, just as releasing the last
  // holder did above.
  loader.Destroy();
  EXPECT_TRUE(loader.LoadedTextures().empty());
  EXPECT_EQ(mComp->AllUsedTextureRes().Find(sheet), nullptr);
}

TEST_F(AssetLoaderTest, AtlasSpritesOverFramesComeOnceAtOnceWhenSharedAndNeverWithoutTheAtlasMark) {
  struct Case {
    const char* name;
    const char* path;
    bool loadFirst;  // the shared table holds the atlas before the call
    bool calledAtOnce;
    int calls;
  };
  // The rows differ in when the callback comes: inside the call when the shared table has the
  // atlas, after some frames when it must be loaded, and not at all for a path outside the atlas
  // folder.
  const Case cases[] = {
      {"shared", kLoaderAtlas, true, true, 1},
      {"over frames", kLoaderAtlas, false, false, 1},
      {"no atlas mark", "UI/Icons/Sheet", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetLoader holder;
    // A second loader puts the atlas into the shared table, so the loader under test finds it
    // there without having taken a use itself.
    if (c.loadFirst) {
      ASSERT_TRUE(holder.LoadAtlasSprites(c.path).has_value());
    }
    AssetLoader loader;
    std::vector<size_t> sizes;
    loader.LoadAtlasSpritesAsync(c.path, [&sizes](std::optional<AssetLoader::SpriteArray> sprites) {
      sizes.push_back(sprites ? sprites->size() : 0);
    });
    // Checked before any step, which tells an immediate callback from one that comes with the
    // frames.
    EXPECT_EQ(sizes.size(), c.calledAtOnce ? 1u : 0u);
    Step(4);
    // Checked again after the steps: the immediate callback must not be repeated.
    EXPECT_EQ(sizes.size(), static_cast<size_t>(c.calls));
    // The texture's slot and three sprites make 4.
    for (size_t size : sizes) EXPECT_EQ(size, 4u);  // the atlas texture's slot is empty
    // Only the loader that took the use records it.
    EXPECT_EQ(loader.LoadedAtlas().size(), !c.loadFirst && c.calls > 0 ? 1u : 0u);
    loader.Destroy();
    // In the shared row this loader has the only use, so the count reaches 0 here and not with the
    // Destroy before it.
    holder.Destroy();
    EXPECT_EQ(AtlasUses(), 0);
  }
  AssetLoader loader;
  EXPECT_FALSE(loader.LoadAtlasSprites("UI/Icons/Sheet").has_value());
  const std::optional<AssetLoader::SpriteArray> sprites = loader.LoadAtlasSpritesByLocalPath(kLoaderAtlas);
  ASSERT_TRUE(sprites.has_value());
  ASSERT_EQ(sprites->size(), 4u);
  // The array keeps the order of the atlas: slot 0 is the texture, which is no sprite and so is
  // null, and slots 1 to 3 are btn_ok, btn_cancel and frame.
  EXPECT_EQ((*sprites)[0], nullptr);
  EXPECT_EQ((*sprites)[3]->GetName(), "frame");
  // Gives the use back by the short path, without destroying the loader.
  loader.RemoveAtlas(kLoaderAtlas);
  EXPECT_EQ(AtlasUses(), 0);
}

TEST_F(AssetLoaderTest, DestroyGameObjectDestroysWhateverTheDespawnType) {
  AssetLoader loader;
  for (DespawnType type : {DespawnType::Destroy, DespawnType::Inactive, DespawnType::Invisible}) {
    SCOPED_TRACE(static_cast<int>(type));
    const AssetLoader::GameObject box = loader.LoadGameObjectSync(kLoaderBox);
    ASSERT_TRUE(box);
    loader.DestroyGameObject(box, type);
    // The test lets a frame pass before it looks at the handle again.
    Step();
    EXPECT_FALSE(box);
    // The handle no longer reaches an object but keeps its id, which tells a destroyed instance
    // from a handle that was never set.
    EXPECT_EQ(box.InstanceId() != 0, true);
  }
  loader.DestroyGameObject({}, DespawnType::Inactive);  // nothing to do
  EXPECT_FALSE(loader.LoadGameObjectSync("Prefabs/Demo/None"));
}

TEST_F(AssetLoaderTest, InstancesArePlacedUnderTheirParent) {
  const AssetLoader::GameObject parent = mRuntime->CreateObject("Parent");
  // A quarter turn about the Y axis: the sine and cosine of half of 90 degrees are both about
  // 0.7071.
  const Platform::Engine::Quaternion quarter{0, 0.70710678f, 0, 0.70710678f};
  // With the parent moved and turned, local and world values differ, so a placement made in the
  // wrong space would be noticed.
  parent->GetTransform().SetLocalPosition({5, 6, 7});
  parent->GetTransform().SetLocalRotation(quarter);
  const AssetLoader::Parent under = Platform::Engine::HandleOf(&parent->GetTransform());
  struct Case {
    const char* name;
    int form;  // 0 sync, 1 async, 2 particle
    float scale;
    bool worldRotationZero;
  };
  // The template in SetUp has a scale of 2. The synchronous form leaves it as it is, and the other
  // two set it to 1.
  const Case cases[] = {
      {"sync keeps its scale", 0, 2, false},
      {"async", 1, 1, true},
      {"particle keeps its rotation", 2, 1, false},
  };
  AssetLoader loader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetLoader::GameObject box;
    const auto keep = [&box](AssetLoader::GameObject made) { box = std::move(made); };
    if (c.form == 0) box = loader.LoadGameObjectSync(kLoaderBox, under);
    if (c.form == 1) loader.LoadGameObjectASync(kLoaderBox, under, keep);
    if (c.form == 2) loader.LoadParticleGameObjectASync(kLoaderBox, under, keep);
    // The synchronous form has filled `box` already and passes without a step; the others need
    // frames.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(box); }));
    const Platform::Engine::Transform& t = box->GetTransform();
    EXPECT_EQ(t.GetParent(), under);
    EXPECT_EQ(t.GetLocalPosition(), (Platform::Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(t.GetLocalScale(), (Platform::Engine::Vector3{c.scale, c.scale, c.scale}));
    const Platform::Engine::Quaternion world = t.GetRotation();
    if (c.worldRotationZero) {
      // No world rotation means the box's own rotation cancels the parent's quarter turn. The
      // square is used because q and -q are the same rotation, so w may be 1 or -1. With the
      // parent's turn left in, it would be about 0.5.
      EXPECT_NEAR(world.w * world.w, 1.0f, 1e-5f);
    } else {
      // Here the local rotation is the identity, so the box turns with its parent.
      EXPECT_EQ(t.GetLocalRotation(), Platform::Engine::Quaternion{});
    }
    loader.DestroyGameObject(box, DespawnType::Destroy);
  }

  int calls = 0;
  loader.LoadGameObjectASync("Prefabs/Demo/None", under, [&calls](AssetLoader::GameObject) { ++calls; });
  EXPECT_FALSE(loader.LoadGameObjectSync("Prefabs/Demo/None", under));
  Step(4);
  // A failed spawn does not call back with an empty handle; the logged error is the sign of it.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Count("Error: LoadGameObjectASync  Error path = Prefabs/Demo/None  "), 1);
  EXPECT_EQ(Count("Error: LoadGameObjectSync  Error path = Prefabs/Demo/None  "), 1);
}

TEST_F(AssetLoaderTest, TheSpawnRoutineEndsOnceTheHolderIsFilled) {
  const AssetLoader::Parent under = Platform::Engine::HandleOf(&mComp->GetSceneObject().GetTransform());
  AssetLoader loader;
  // Shared between the routine, which fills in the object, and the test, which reads it after the
  // routine has ended.
  auto holder = std::make_shared<CoroutineGameObject>();
  holder->fileName = kLoaderBox;
  const Platform::Engine::RoutineHandle run =
      mComp->StartRoutine(loader.LoadGameObjectByCoroutine(kLoaderBox, under, holder));
  ASSERT_TRUE(run.IsRunning());
  // Waits for the routine's end and not for the object, because the end is what a caller waiting
  // on the routine depends on.
  ASSERT_TRUE(StepUntil([&] { return !run.IsRunning(); }));
  ASSERT_TRUE(holder->gameObject);
  EXPECT_EQ(holder->gameObject->GetTransform().GetParent(), under);

  // A spawn that fails leaves the routine waiting for its owner to stop it.
  auto none = std::make_shared<CoroutineGameObject>();
  const Platform::Engine::RoutineHandle waiting =
      mComp->StartRoutine(loader.LoadGameObjectByCoroutine("Prefabs/Demo/None", under, none));
  // A fixed number of steps, since there is no end to wait for in this case.
  Step(6);
  EXPECT_TRUE(waiting.IsRunning());
  EXPECT_FALSE(none->gameObject);
}

// `loader`, `texts` and `spawned` are globals on purpose: the test reads them from later chunks,
// when the function has long returned. The JSON texts are compared inside the script because the
// path is cached by then and both callbacks run at once.
constexpr const char* kLoaderLuaScript = R"(
return function()
  local AssetLoader = GameResource.AssetLoader
  local count = AssetLoader.Count
  local numbered = AssetLoader.New()
  assert(numbered.key == tostring(count) and AssetLoader.Count == count + 1)
  loader = AssetLoader.New("lua")
  assert(loader.key == "lua" and loader.Key == "lua" and AssetLoader.Suffix_Png == ".png")
  assert(AssetLoader.IsAtlasSprite("UIAtlas/CommonUI/btn_ok") and not AssetLoader.IsAtlasSprite("UI/Icons/Star"))
  assert(loader:LoadSync("Config/Json/Constant").text == '[{"ID":1}]')
  texts = {}
  loader:LoadJsonSync("Config/Json/Constant", function(t) texts[#texts + 1] = t end)
  loader:LoadJsonAsync("Config/Json/Constant", function(t) texts[#texts + 1] = t end)  -- cached: at once
  assert(#texts == 2 and texts[2] == '[{"ID":1}]')
  assert(loader:IsExist("Config/Json/Constant") and not loader:IsExist("Config/Json/None"))
  assert(loader:LoadSpritSync("UIAtlas/CommonUI/btn_ok") ~= nil)
  assert(#loader:LoadAtlasSprites("UIAtlas/CommonUI/CommonUI") == 4)
  assert(loader:LoadAtlasSprites("UI/Icons/Sheet") == nil)
  loader:LoadGameObjectASync("Prefabs/Demo/Box", function(obj) spawned = obj end)
  return "ok"
end
)";

TEST_F(AssetLoaderTest, ScriptsReachTheLoader) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  // The engine's types and the resource types are both in the registry before it is applied to the
  // state, so the script finds them when it runs.
  registry.RegisterAll(state.State());
  // Running the chunk only yields the function it returns. That function is wrapped as a delegate
  // and called on the next line.
  const auto run =
      Platform::Lua::Delegate<std::string()>::FromLua(state.DoString(kLoaderLuaScript, "loader").at(0));
  EXPECT_EQ(run(), "ok");
  // The script's spawn needs frames, so the global `spawned` is read after these steps.
  Step(4);
  const auto check = [&state](const char* expression) {
    return state.ToText(state.DoString(std::string("return ") + expression, "loader").at(0));
  };
  EXPECT_EQ(check("spawned.name"), "Box");
  // `check` puts "return " in front of its text, so it takes a single expression. Wrapping the
  // statements in a function called on the spot makes them one.
  EXPECT_EQ(check("(function() loader:DestroyGameObject(spawned, 1); loader:Destroy(); return 'done' end)()"),
            "done");
  // The script loaded the text several times, and Destroy still has to bring its record to an end.
  EXPECT_EQ(AssetRefs(mText), -1);
  EXPECT_EQ(AtlasUses(), 0);
}

}  // namespace
