// The shared resource counts: texture, material and timeline records by
// name, atlases loaded at once and over frames from scrambled bundles,
// their release in bundle and editor modes, the sprite-font tables, the
// material copies and the component's life cycle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Assets::BundleBuilder;
using Platform::Assets::MaterialAsset;
using Platform::Assets::Sprite;
using Platform::Assets::Texture;
using Platform::Assets::Timeline;

// The same atlas without and with its extension. Tests pass one or the other to tell the calls
// that add ".png" from the calls that use a name as it stands.
constexpr const char* kSharedResIcons = "Assets/ABResource/UIAtlas/Icons/Icons";
constexpr const char* kSharedResIconsPng = "Assets/ABResource/UIAtlas/Icons/Icons.png";

// The resource stack with the component on one object of its runtime.
class GameUsedResCompTest : public ResourceStackTest::Fixture {
 protected:
  void SetUp() override {
    // The base goes first because it makes the runtime that the lines below register the type with
    // and create the object in.
    Fixture::SetUp();
    // The component keeps state beyond the single object, such as what Current returns. It is
    // reset before and after each test so that none starts with what another left.
    GameUsedResComp::ResetForTests();
    GameUsedResComp::RegisterType(mRuntime->Registry());
    comp = mRuntime->CreateObject("ResMain")->AddComponent<GameUsedResComp>().Get();
  }
  void TearDown() override {
    // The statics are reset after the base has torn down, so that anything its teardown does to
    // them is cleared too.
    Fixture::TearDown();
    GameUsedResComp::ResetForTests();
  }

  // Writes bundle `bundle` and lists each asset path in it.
  void AddBundleOf(const std::string& bundle, const BundleBuilder& builder,
                   const std::vector<std::string>& assets) {
    // Both calls only describe the bundle. Tests run Install afterwards, once everything they need
    // is listed.
    AddBundle(bundle, builder);
    for (const std::string& asset : assets) AddAsset(asset, bundle);
  }
  // The atlas "UIAtlas/Icons/Icons" with three sprites.
  void AddIconsAtlas() {
    BundleBuilder builder;
    // The texture takes slot 0 of the atlas's asset list and the sprites follow in this order:
    // star 1, moon 2, sun 3. The lookups by index depend on it.
    builder.AddTexture(kSharedResIconsPng, 64, 64, {"star", "moon", "sun"});
    AddBundleOf("icons.ab", builder, {kSharedResIconsPng});
  }
  // Steps frames until `done`, at most 30.
  template <class F>
  bool StepUntil(F done) {
    // The condition is asked before each step, so one that already holds costs no frame. The limit
    // turns a load that never ends into a failed check instead of a hang.
    for (int32_t i = 0; i < 30 && !done(); ++i) Step();
    return done();
  }

  // Not owned here: the runtime holds the object and its component, so the pointer is good only as
  // long as the runtime keeps them.
  GameUsedResComp* comp = nullptr;
};

// Lets Fun's levelled lines through while it lives.
class SharedResNoticeLevel {
 public:
  // The old level is read in the initializer, before the body replaces it. The destructor puts it
  // back even when an ASSERT leaves the test early, so the global level does not leak into later
  // tests.
  SharedResNoticeLevel() : mOld(Fun::NoticeLv.load()) { Fun::SetNoticeLv(0); }
  ~SharedResNoticeLevel() { Fun::SetNoticeLv(mOld); }

 private:
  int32_t mOld;
};

// --- Textures, materials and timelines.

TEST_F(GameUsedResCompTest, TexturesOfOneNameShareTheFirstRecord) {
  auto first = std::make_shared<Texture>("Panel", 4, 4);
  auto second = std::make_shared<Texture>("Panel", 8, 8);
  // The name is the key, not the object: the first call makes the record with a count of 1, the
  // second raises it to 2 and the null changes nothing.
  comp->AppendUseTexture(first);
  comp->AppendUseTexture(second);
  comp->AppendUseTexture(nullptr);

  ASSERT_EQ(comp->AllUsedTextureRes().Count(), 1);
  // Held here so that the count can still be read between the unloads.
  const std::shared_ptr<TextureRes> res = comp->AllUsedTextureRes().Get("Panel");
  EXPECT_EQ(res->asset, first);
  EXPECT_EQ(res->refCount, 2);

  comp->UnloadTexture("Panel");
  EXPECT_EQ(res->refCount, 1);
  EXPECT_FALSE(first->IsUnloaded());
  comp->UnloadTexture("Panel");
  EXPECT_EQ(comp->AllUsedTextureRes().Count(), 0);
  EXPECT_TRUE(first->IsUnloaded());  // the first texture is the one released
  // The second texture only added a use to the record and was never stored in it, so the component
  // does not release it and its holder still has a live asset.
  EXPECT_FALSE(second->IsUnloaded());
}

// Each kind: one or two uses, then one unload; the record goes and the
// asset is released only when that unload takes the last use.
TEST_F(GameUsedResCompTest, UnloadReleasesOnlyTheLastUse) {
  // The record's key is the name given to the engine material, which is why the name passed in
  // here also serves for UnloadMaterial and Find.
  auto material = [](const std::string& name) {
    return std::make_shared<MaterialAsset>(std::make_shared<Platform::Engine::Material>(
        Platform::Engine::Shader::Find("UI/Default"), name));
  };
  for (const int32_t uses : {1, 2}) {
    SCOPED_TRACE(uses);
    // "Res1" and "Res2" keep the two passes apart, as the second pass leaves its records behind.
    // Within a pass the three kinds share one name, which also shows that each kind has its own
    // table.
    const std::string name = "Res" + std::to_string(uses);
    auto texture = std::make_shared<Texture>(name, 1, 1);
    std::shared_ptr<MaterialAsset> mat = material(name);
    auto timeline = std::make_shared<Timeline>(name, 500);
    for (int32_t i = 0; i < uses; ++i) {
      comp->AppendUseTexture(texture);
      comp->AppendUseMaterial(mat);
      comp->AppendUseTimeline(timeline);
    }
    comp->UnloadTexture(name);
    comp->UnloadMaterial(name);
    comp->UnloadTimeline(name);
    // With one use the unload takes the count from 1 to 0, so the record must be gone and the
    // asset released. With two it goes from 2 to 1 and both must remain.
    const bool last = uses == 1;
    EXPECT_EQ(comp->AllUsedTextureRes().Find(name) == nullptr, last);
    EXPECT_EQ(comp->AllUsedMaterialRes().Find(name) == nullptr, last);
    EXPECT_EQ(comp->AllUsedTimelineRes().Find(name) == nullptr, last);
    EXPECT_EQ(texture->IsUnloaded(), last);
    EXPECT_EQ(mat->IsUnloaded(), last);
    EXPECT_EQ(timeline->IsUnloaded(), last);
  }
}

TEST_F(GameUsedResCompTest, NamesWithoutRecordsAreIgnored) {
  auto texture = std::make_shared<Texture>("Known", 1, 1);
  comp->AppendUseTexture(texture);
  // Adds a use by name alone, with no asset at hand. It works only on a record that exists:
  // "Known" goes from 1 to 2, while "Other" gets no record.
  comp->AddTextureRef("Known");
  comp->AddTextureRef("Other");
  comp->AddMaterialRef("Other");
  comp->UnloadTexture("Other");
  comp->UnloadMaterial("Other");
  comp->UnloadTimeline("Other");
  comp->UnloadAtlas("Other");
  EXPECT_EQ(comp->AllUsedTextureRes().Get("Known")->refCount, 2);
  EXPECT_EQ(comp->AllUsedTextureRes().Count(), 1);
  // The misses are silent as well: none of the calls above writes a log line.
  EXPECT_TRUE(mLog.Lines().empty());
}

// --- Atlases.

TEST(GameUsedResCompNameTest, AtlasNamesGetPngExceptAtThreeCharacters) {
  // The name stays as it is when the position of ".png" plus 4 equals its length. In
  // "UIAtlas/A/A.png" that is 11 + 4 = 15, the whole length. In "a.png.b" it is 1 + 4 = 5 against
  // a length of 7, so ".png" is added at the end.
  struct Case {
    const char* name;
    const char* stored;
  };
  for (const Case c :
       {Case{"UIAtlas/A/A", "UIAtlas/A/A.png"}, Case{"UIAtlas/A/A.png", "UIAtlas/A/A.png"},
        Case{"abc", "abc"},  // no ".png" is position -1, and -1 + 4 is its length
        Case{"ab", "ab.png"}, Case{"abcd", "abcd.png"}, Case{"a.png.b", "a.png.b.png"},
        Case{".png", ".png"}, Case{"", ".png"}}) {
    EXPECT_EQ(GameUsedResComp::NormalizeAtlasName(c.name), c.stored) << c.name;
  }
}

TEST_F(GameUsedResCompTest, AtlasWithAndWithoutPngIsOneRecord) {
  AddIconsAtlas();
  Install();

  const std::shared_ptr<GameSpriteAtlasRes> first = comp->AppendUseAtlas(kSharedResIcons);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->AtlasName(), kSharedResIconsPng);
  // The short name was completed before it was stored, so the full name meets the same record and
  // only raises its count.
  EXPECT_EQ(comp->AppendUseAtlas(kSharedResIconsPng), first);
  EXPECT_EQ(first->refCount, 2);
  EXPECT_EQ(comp->AllUsedAtlasRes().Count(), 1);
  // One texture use for the atlas, however many atlas users.
  ASSERT_EQ(comp->AllUsedTextureRes().Count(), 1);
  EXPECT_EQ(comp->AllUsedTextureRes().Get(first->TextureName())->refCount, 1);

  const std::shared_ptr<Sprite> moon = comp->GetAtlasSprite(kSharedResIconsPng, "moon");
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(moon->GetName(), "moon");
  // The lookups do not complete the name. The short form misses here although AppendUseAtlas
  // accepted it, so callers must look up by the stored name.
  EXPECT_EQ(comp->GetAtlasSprite(kSharedResIcons, "moon"), nullptr);
  EXPECT_EQ(comp->GetAtlasSprite(kSharedResIconsPng, "comet"), nullptr);
  EXPECT_EQ(comp->GetAtlasSprite("", "moon"), nullptr);
  // The atlas's assets as stored: the texture's slot is empty.
  const std::optional<GameUsedResComp::SpriteArray> all =
      comp->TryGetAtlasSprites(kSharedResIconsPng);
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 4u);
  // Slot 0 belongs to the texture, which is no sprite, and so reads as null. Slots 1 to 3 hold the
  // sprites; 4, the size of the list, and -1 lie outside and give null without failing.
  EXPECT_EQ(comp->GetAtlasSprite(kSharedResIconsPng, 0), nullptr);
  EXPECT_EQ(comp->GetAtlasSprite(kSharedResIconsPng, 2), moon);
  EXPECT_EQ(comp->GetAtlasSprite(kSharedResIconsPng, 4), nullptr);
  EXPECT_EQ(comp->GetAtlasSprite(kSharedResIconsPng, -1), nullptr);
  EXPECT_FALSE(comp->TryGetAtlasSprites(kSharedResIcons).has_value());
}

TEST_F(GameUsedResCompTest, MissingAtlasGivesNothingAndNoRecord) {
  Install();
  // The failed load must leave no record, or a later call would find an atlas without sprites.
  EXPECT_EQ(comp->AppendUseAtlas("Assets/ABResource/UIAtlas/None/None"), nullptr);
  EXPECT_EQ(comp->AllUsedAtlasRes().Count(), 0);
}

// The last use of an atlas removes its record in both modes; only bundle
// assets are given back.
TEST_F(GameUsedResCompTest, LastAtlasUseReleasesOnlyBundleAssets) {
  for (const Resource::ResourceType mode :
       {Resource::ResourceType::AssetsBundle, Resource::ResourceType::Editor}) {
    const bool bundle = mode == Resource::ResourceType::AssetsBundle;
    SCOPED_TRACE(bundle ? "bundle" : "editor");
    // Listed and installed anew in each pass, because the bundle pass ends with its atlas
    // released.
    AddIconsAtlas();
    Install();
    comp->SetResourceType(mode);
    const std::shared_ptr<GameSpriteAtlasRes> res = comp->AppendUseAtlas(kSharedResIconsPng);
    ASSERT_NE(res, nullptr);
    // A second use, so that the first unload below only takes the count from 2 to 1 and the
    // release can be seen to wait for the second.
    comp->AppendUseAtlas(kSharedResIconsPng);
    const std::shared_ptr<Sprite> star = res->GetSprite("star");
    ASSERT_NE(star, nullptr);
    // Copied before the unloads, since the last one empties the record's sprites in bundle mode.
    const std::string textureName = res->TextureName();

    // Unloading completes the name as loading does, so the short form reaches the record stored
    // with ".png".
    comp->UnloadAtlas(kSharedResIcons);
    EXPECT_EQ(comp->AllUsedAtlasRes().Count(), 1);
    EXPECT_FALSE(star->IsUnloaded());

    comp->UnloadAtlas(kSharedResIcons);
    EXPECT_EQ(comp->AllUsedAtlasRes().Count(), 0);
    EXPECT_EQ(star->IsUnloaded(), bundle);
    // In bundle mode the atlas gives back its one texture use and that record goes too. In editor
    // mode the atlas record goes alone: the texture record, the live sprites and the filled sprite
    // list all stay.
    EXPECT_EQ(comp->AllUsedTextureRes().Find(textureName) != nullptr, !bundle);
    EXPECT_EQ(res->allSprites.empty(), bundle);
  }
}

TEST_F(GameUsedResCompTest, TwoAsyncRequestsShareTheFirstRecord) {
  AddIconsAtlas();
  Install();
  std::vector<std::shared_ptr<GameSpriteAtlasRes>> got;
  // Both requests start before a frame runs, so neither finds a record yet. The two spellings also
  // show that they meet under one stored name.
  comp->AppendUseAtlasASync(kSharedResIcons, [&](const auto& res) { got.push_back(res); });
  comp->AppendUseAtlasASync(kSharedResIconsPng, [&](const auto& res) { got.push_back(res); });
  EXPECT_TRUE(got.empty());

  ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[1], got[0]);
  // Two requests that were under way together count as one use. The later request below adds the
  // second, which is why exactly two unloads release the atlas.
  EXPECT_EQ(got[0]->refCount, 1);
  EXPECT_EQ(comp->FindAtlasRes(kSharedResIconsPng), got[0]);
  ASSERT_NE(got[0]->GetSprite("sun"), nullptr);

  // A record already there answers at once and takes a use.
  comp->AppendUseAtlasASync(kSharedResIcons, [&](const auto& res) { got.push_back(res); });
  // Checked with no frame in between: the callback ran inside the call.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2], got[0]);
  EXPECT_EQ(got[0]->refCount, 2);

  // Both uses given back release the atlas whole: loaded again, it is new
  // and alive.
  const std::shared_ptr<Sprite> sun = got[0]->GetSprite("sun");
  comp->UnloadAtlas(kSharedResIcons);
  comp->UnloadAtlas(kSharedResIcons);
  EXPECT_TRUE(sun->IsUnloaded());
  // The resource layer must forget the atlas as well. If its data stayed, the next load could be
  // handed the sprites that were just unloaded.
  EXPECT_EQ(Data()->_GetResourceAtlasData(ResourceStackTest::HashOf(kSharedResIconsPng)), nullptr);
  const std::shared_ptr<GameSpriteAtlasRes> again = comp->AppendUseAtlas(kSharedResIcons);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->GetSprite("sun"), nullptr);
  EXPECT_FALSE(again->GetSprite("sun")->IsUnloaded());
}

TEST_F(GameUsedResCompTest, AsyncAtlasThatFailsIsLoggedAndNeverCallsBack) {
  Install();
  int32_t calls = 0;
  comp->AppendUseAtlasASync("Assets/ABResource/UIAtlas/None/None", [&](const auto&) { ++calls; });
  const std::string line =
      "Error: AppendUseAtlasASync Err: sprites = null path = "
      "Assets/ABResource/UIAtlas/None/None.png  ";
  // The wait is for the log line, since the callback that other tests wait for does not come here.
  EXPECT_TRUE(StepUntil([&] { return Count(line) > 0; }));
  // The line carries the completed name, although the request was made without ".png", and it
  // appears once for the one request.
  EXPECT_EQ(Count(line), 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(comp->AllUsedAtlasRes().Count(), 0);
}

// In local mode the atlas comes from the development folder and a load
// over frames answers at once.
TEST_F(GameUsedResCompTest, LocalAtlasAnswersAtOnce) {
  CommonLang::testing::TempDir folder;
  std::filesystem::create_directories(folder.Path() / "UIAtlas/Common");
  // The local file has the same form as a bundle: a built image with one texture and its sprite,
  // written under the ".asset" extension.
  const std::vector<uint8_t> atlas = BundleBuilder().AddTexture("Common", 8, 8, {"icon"}).Build();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // anything loads it.
  std::ofstream(folder.Path() / "UIAtlas/Common/Common.asset", std::ios::binary)
      .write(reinterpret_cast<const char*>(atlas.data()),
             static_cast<std::streamsize>(atlas.size()));
  ResourceManager::SetLocalFolder(folder.Path());
  comp->SetResourceType(Resource::ResourceType::Editor);

  const std::string name = GameUsedResComp::GetAtlasFullPath("UIAtlas/Common/Common", ".png");
  std::vector<std::shared_ptr<GameSpriteAtlasRes>> got;
  comp->AppendUseAtlasASync(name, [&](const auto& res) { got.push_back(res); });
  // No Step comes before this check, so the answer must have come within the call itself.
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_NE(got[0]->GetSprite("icon"), nullptr);
  EXPECT_EQ(comp->AppendUseAtlas(name), got[0]);
  // One use from the request over frames and one from the direct call: both ways of loading count
  // on the same record.
  EXPECT_EQ(got[0]->refCount, 2);

  // A sprite path finds its folder's atlas too (the local file's extension
  // comes before the ".png" of the shared names).
  const std::string fromSprite = GameUsedResComp::GetSpriteAtlasFullName("UIAtlas/Common/icon", ".png");
  ASSERT_FALSE(fromSprite.empty());
  // The sprite's own name is dropped and its folder names the atlas: "UIAtlas/Common/icon" leads
  // to the Common atlas in that folder, which holds the sprite "icon".
  EXPECT_EQ(comp->AppendUseAtlas(fromSprite)->GetSprite("icon")->GetName(), "icon");
}

// --- Sprite fonts.

class SharedResFontTest : public GameUsedResCompTest {
 protected:
  void SetUp() override {
    GameUsedResCompTest::SetUp();
    BundleBuilder builder;
    // The second "A_5" (split at each underscore, two parts used) repeats
    // the character 5 of key A.
    builder.AddSpriteFont("Assets/ABResource/PicFont/Num_Mul.asset", "NumTex",
                          {"A_+", "A_-", "A_0", "A_2", "A_5", "A_7", "A_5_big", "B_1"});
    builder.AddSpriteFont("Assets/ABResource/PicFont/ChatEmoji_Font.asset", "EmojiTex",
                          {"E_smile", "E_cry", "E_smile"});
    AddBundleOf("fonts.ab", builder,
                {"Assets/ABResource/PicFont/Num_Mul.asset",
                 "Assets/ABResource/PicFont/ChatEmoji_Font.asset"});
    // Installed here with the fonts only; a test that needs more bundles has to install again.
    Install();
  }
};

TEST_F(SharedResFontTest, NumbersGiveOneGlyphIndexPerCharacter) {
  SharedResNoticeLevel notice;
  comp->LoadNumSpriteAsset();
  ASSERT_NE(comp->NumSpriteAsset(), nullptr);
  // The repeated character is reported once, for the later glyph. The line is levelled, so it
  // would not be sure to appear without the notice level set above.
  EXPECT_EQ(Count("Log: <color=#FFFF00> key = A v = 5  </color>"), 1);

  struct Case {
    int32_t num;
    bool useAdd;
    std::vector<int32_t> indices;
  };
  // An index is the glyph's place in the font's list: + is 0, - is 1, 0 is 2, 2 is 3, 5 is 4 and 7
  // is 5. So 25 with the sign reads "+25" and gives 0, 3, 4. Zero gets no plus, and -7 brings its
  // own minus whatever the flag says.
  for (const Case& c : {Case{25, true, {0, 3, 4}}, Case{25, false, {3, 4}}, Case{0, true, {2}},
                        Case{-7, true, {1, 5}}, Case{-7, false, {1, 5}}, Case{52, false, {4, 3}}}) {
    SCOPED_TRACE(std::to_string(c.num) + (c.useAdd ? " +" : ""));
    const std::optional<std::vector<int32_t>> indices = comp->GetNumsIndex("A", c.num, c.useAdd);
    ASSERT_TRUE(indices.has_value());
    EXPECT_EQ(*indices, c.indices);
    const std::optional<GameUsedResComp::SpriteArray> sprites =
        comp->GetNumsSprite("A", c.num, c.useAdd);
    ASSERT_TRUE(sprites.has_value());
    ASSERT_EQ(sprites->size(), c.indices.size());
    // The sprites come in the order of the indices, one for each character.
    for (size_t i = 0; i < c.indices.size(); ++i)
      EXPECT_EQ((*sprites)[i],
                comp->NumSpriteAsset()->GlyphSprites()[static_cast<size_t>(c.indices[i])]);
  }
  // A character without a glyph: index 0 and an empty slot.
  EXPECT_EQ(comp->GetNumsIndex("A", "9+"), (std::vector<int32_t>{0, 0}));
  // Index 0 is also the glyph of the plus sign, so an index alone cannot tell "not found" from
  // "+". The sprite form can, because its slot is null.
  EXPECT_EQ(comp->GetNumsSprite("A", "9")->front(), nullptr);
  // Key B has no plus, which gives 0, and its 1 is glyph 7: indices run through the whole font and
  // do not restart for each key.
  EXPECT_EQ(comp->GetNumsIndex("B", 1, true), (std::vector<int32_t>{0, 7}));
  // An unknown key gives no list at all, unlike an unknown character under a known key.
  EXPECT_FALSE(comp->GetNumsIndex("C", 1, false).has_value());
  EXPECT_FALSE(comp->GetNumsSprite("C", "1").has_value());
  EXPECT_EQ(comp->GetCharIndex("A", u'7'), 5);
  EXPECT_EQ(comp->GetCharIndex("A", u'9'), 0);
  EXPECT_EQ(comp->GetCharIndex("C", u'7'), -1);

  // A second load adds nothing new: the first glyph of each character stays.
  comp->LoadNumSpriteAsset();
  // Had the later "A_5_big" replaced the first entry, this would be 6.
  EXPECT_EQ(comp->GetCharIndex("A", u'5'), 4);
}

TEST_F(SharedResFontTest, EmojiNamesGiveTheirFirstGlyph) {
  SharedResNoticeLevel notice;
  comp->LoadEmojiSpriteAsset();
  ASSERT_NE(comp->EmojiSpriteAsset(), nullptr);
  EXPECT_EQ(Count("Log: <color=#FFFF00> key = E v = smile  </color>"), 1);
  // Glyphs 0 and 2 both carry "smile" and the first is kept. A name missing under a known key also
  // gives 0, while an unknown key gives -1.
  EXPECT_EQ(comp->GetCharIndex_Emoji("E", "smile"), 0);
  EXPECT_EQ(comp->GetCharIndex_Emoji("E", "cry"), 1);
  EXPECT_EQ(comp->GetCharIndex_Emoji("E", "wink"), 0);
  EXPECT_EQ(comp->GetCharIndex_Emoji("F", "smile"), -1);
}

// --- Material copies and the life cycle.

class SharedResMaterialTest : public GameUsedResCompTest {
 protected:
  void SetUp() override {
    GameUsedResCompTest::SetUp();
    BundleBuilder builder;
    builder.AddMaterial("Assets/ABResource/Materials/ImgMaskMat.mat", "UI/Mask");
    builder.AddMaterial("Assets/ABResource/Materials/ColorGray.mat", "UI/Gray");
    builder.AddMaterial("Assets/ABResource/Materials/Map/Water.mat", "Map/Water");
    AddBundleOf(
        "materials.ab", builder,
        {"Assets/ABResource/Materials/ImgMaskMat.mat", "Assets/ABResource/Materials/ColorGray.mat",
         "Assets/ABResource/Materials/Map/Water.mat"});
    Install();
  }
};

TEST_F(SharedResMaterialTest, EveryCallGivesANewCopyAndDisposeDestroysThem) {
  const std::shared_ptr<MaterialAsset> a = comp->MatImgMask();
  const std::shared_ptr<MaterialAsset> b = comp->MatImgMask();
  const std::shared_ptr<MaterialAsset> water = comp->GetMaterialByPath("Materials/Map/Water");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(water, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  EXPECT_EQ(a->GetName(), b->GetName());
  // This comparison makes a copy of its own, the fourth after a, b and water; the count below
  // includes it.
  EXPECT_NE(comp->GetMaterialByPath("Materials/Map/Water"), water);
  EXPECT_EQ(comp->InstantiatedMaterials().size(), 4u);
  // Asking for the name hands out no copy, so the list keeps its size.
  EXPECT_FALSE(comp->MatColorGrayName().empty());
  EXPECT_EQ(comp->InstantiatedMaterials().size(), 4u);

  // A copy its user destroyed leaves the list at the next copy.
  Platform::Assets::BuiltinResources::UnloadAsset(b.get());
  const std::shared_ptr<MaterialAsset> c = comp->MatImgMask();
  // Four copies, less the destroyed b, plus the new c, make four again.
  EXPECT_EQ(comp->InstantiatedMaterials().size(), 4u);

  comp->Dispose();
  EXPECT_TRUE(a->IsUnloaded());
  EXPECT_TRUE(c->IsUnloaded());
  EXPECT_TRUE(b->IsUnloaded());
  EXPECT_TRUE(water->IsUnloaded());
  EXPECT_TRUE(comp->InstantiatedMaterials().empty());
  // The masters stay: the next copy comes without a load.
  EXPECT_NE(comp->MatImgMask(), nullptr);
}

TEST_F(SharedResMaterialTest, MissingMaterialsGiveNothing) {
  SharedResNoticeLevel notice;
  // Three rounds separate a load tried once, with one line in the log, from one tried on each
  // call, with three.
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(comp->GetMaterialByPath("Materials/None"), nullptr);
    EXPECT_EQ(comp->MatImageBlur(), nullptr);
  }
  // A path miss is loaded once and never again; a missing master is
  // tried on every call.
  EXPECT_EQ(Count("Log: <color=#FF8D8D>ERR: [ResourceManager]Failed to load(Materials/None, "
                  "MaterialAsset)  </color>"),
            1);
  EXPECT_EQ(Count("Log: <color=#FF8D8D>ERR: [ResourceManager]Failed to load(Materials/ImageBlur, "
                  "MaterialAsset)  </color>"),
            3);
  // A failed load adds no empty entry to the list of copies.
  EXPECT_TRUE(comp->InstantiatedMaterials().empty());
}

TEST_F(SharedResFontTest, CacheLoadsTheCommonAtlasesInOrderThenTheFonts) {
  BundleBuilder builder;
  std::vector<std::string> atlases;
  for (const std::string_view path : GameUsedResComp::CommonAtlasPaths()) {
    // The common paths carry neither root nor extension, so the stored name is built here for the
    // comparison below.
    atlases.push_back("Assets/ABResource/" + std::string(path) + ".png");
    builder.AddTexture(atlases.back(), 8, 8, {"icon"});
  }
  ASSERT_EQ(atlases.size(), 22u);
  // SetUp has already installed the fonts. The manifest is reset before the atlases are listed and
  // Install runs a second time; the last checks show that the fonts can still be loaded.
  ResourceMainfest::TEST_Reset();
  AddBundleOf("common.ab", builder, atlases);
  Install();

  comp->AppendCacheTexture();
  std::vector<std::string> stored;
  // The table is walked in the order its records were added, so comparing the collected keys
  // checks the names and the loading order together.
  for (const auto& entry : comp->AllUsedAtlasRes()) {
    stored.push_back(entry.Key);
    EXPECT_EQ(entry.Value->refCount, 1) << entry.Key;
  }
  EXPECT_EQ(stored, atlases);
  EXPECT_EQ(comp->GetAssetLoader().LoadedAtlas(), atlases);
  EXPECT_NE(comp->NumSpriteAsset(), nullptr);
  EXPECT_NE(comp->EmojiSpriteAsset(), nullptr);
  EXPECT_EQ(comp->GetCharIndex("A", u'5'), 4);
}

TEST_F(GameUsedResCompTest, CurrentIsTheLiveComponent) {
  EXPECT_EQ(GameUsedResComp::Current(), comp);
  // This use is never given back, so the component is destroyed while a record is still counted.
  auto texture = std::make_shared<Texture>("Kept", 1, 1);
  comp->AppendUseTexture(texture);

  // The engine keeps the component's memory until the frame ends.
  mRuntime->DestroyImmediate(&comp->GetSceneObject());
  // Current changes at once, while comp can still be read. That holds only because no frame is
  // stepped here; after one the pointer must not be used.
  EXPECT_EQ(GameUsedResComp::Current(), nullptr);
  EXPECT_TRUE(comp->IsDestroy);
  // Destroying forgets the records; one still in use keeps its texture.
  EXPECT_EQ(comp->AllUsedTextureRes().Count(), 0);
  EXPECT_FALSE(texture->IsUnloaded());
}

}  // namespace
