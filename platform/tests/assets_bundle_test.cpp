// Asset bundles in our container: every kind round trips through the
// builder and the loader, damaged containers give no bundle and one clear
// error, loads by kind reach sub-assets, unloading keeps or unloads what
// was loaded, and asynchronous loads finish on the next frame.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/io/file_stream.h"
#include "base/tests/support/temp_dir.h"
#include "platform/assets/asset.h"
#include "platform/assets/asset_bundle.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"

namespace Platform::Assets {
namespace {

using Engine::LogCapture;
using Engine::LogType;

// Builds containers in memory with BundleBuilder, opens them through AssetBundle and checks what
// comes back, from a full round trip to damaged input. A damaged container is rejected when the
// bundle is loaded, but a malformed template inside a sound container fails only when that entry
// is loaded. Unloading the bundle ends further loads, and its flag decides whether assets already
// handed out are unloaded too. Asynchronous requests need a live Runtime and do their work in its
// next Step. LoadedCount is static, so tests compare it with a value read beforehand.
constexpr char kBoxTemplate[] = R"({"name":"Box","children":[{"name":"Lid"}]})";

// The entry order matters because GetAllAssetNames is expected to return it unchanged. UI/Sheet is
// a real texture entry used by UI/Star and the sprite font, while UI/Loose is named by two sprites
// but has no entry of its own.
std::vector<uint8_t> EveryKindBundle() {
  return BundleBuilder()
      .AddText("Config/Json/Constant", "[{\"ID\":1}]")
      .AddTexture("UIAtlas/Common/Common.png", 256, 128, {"btn_ok", "btn_cancel", "frame"})
      .AddTexture("UI/Sheet", 64, 32)
      .AddSprite("UI/Star", "UI/Sheet")
      .AddSprite("UI/Moon", "UI/Loose")
      .AddSprite("UI/Sun", "UI/Loose")
      .AddMaterial("Materials/ColorGray", "UI/Gray", {{"_Amount", 0.5f}})
      .AddTimeline("Timelines/Intro", 1500)
      .AddTemplate("Prefabs/Box", kBoxTemplate)
      .AddSpriteFont("PicFont/Num_Mul", "UI/Sheet", {"A_5", "A_+", "A_-"})
      .Build();
}

// The result is null both when the load finds nothing and when the asset has another type, so a
// caller that dereferences it directly relies on the entry being present and of type T.
template <class T>
std::shared_ptr<T> LoadBundleAs(AssetBundle& bundle, std::string_view name, AssetKind kind) {
  return std::dynamic_pointer_cast<T>(bundle.LoadAsset(name, kind));
}

std::vector<std::string> BundleAssetNames(const std::vector<std::shared_ptr<Asset>>& assets) {
  std::vector<std::string> names;
  for (const auto& asset : assets) names.push_back(asset->GetName());
  return names;
}

TEST(AssetsBundleTest, EveryKindRoundTripsThroughBuilderAndLoader) {
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"Config/Json/Constant", "UIAtlas/Common/Common.png", "UI/Sheet", "UI/Star",
                                      "UI/Moon", "UI/Sun", "Materials/ColorGray", "Timelines/Intro", "Prefabs/Box",
                                      "PicFont/Num_Mul"}));

  const auto text = LoadBundleAs<TextAsset>(*bundle, "Config/Json/Constant", AssetKind::Text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "[{\"ID\":1}]");
  EXPECT_EQ(text->Bytes().size(), text->Text().size());

  const auto atlas = LoadBundleAs<Texture>(*bundle, "UIAtlas/Common/Common.png", AssetKind::Texture);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Width(), 256u);
  EXPECT_EQ(atlas->Height(), 128u);
  EXPECT_EQ(BundleAssetNames(atlas->SubAssets()), (std::vector<std::string>{"btn_ok", "btn_cancel", "frame"}));
  // Compares pointers: each sprite must refer to this very texture object, not to an equal copy.
  for (const auto& sprite : atlas->Sprites()) EXPECT_EQ(sprite->GetTexture(), atlas);

  // A sprite is drawn on the texture entry it names, or on one texture of
  // that name shared by the bundle's sprites.
  const auto sheet = LoadBundleAs<Texture>(*bundle, "UI/Sheet", AssetKind::Texture);
  // The sprite's texture and the separately loaded entry must be one object, so a change made
  // through either is seen through both.
  EXPECT_EQ(LoadBundleAs<Sprite>(*bundle, "UI/Star", AssetKind::Sprite)->GetTexture(), sheet);
  const auto moon = LoadBundleAs<Sprite>(*bundle, "UI/Moon", AssetKind::Sprite);
  // No entry is called UI/Loose, so the texture has to be made from the name the sprite carries.
  EXPECT_EQ(moon->GetTexture()->GetName(), "UI/Loose");
  EXPECT_EQ(moon->GetTexture(), LoadBundleAs<Sprite>(*bundle, "UI/Sun", AssetKind::Sprite)->GetTexture());

  const auto material = LoadBundleAs<MaterialAsset>(*bundle, "Materials/ColorGray", AssetKind::Material);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetMaterial()->GetName(), "Materials/ColorGray");
  // Pointer equality shows that the material uses the shader found under that name and not a
  // private copy.
  EXPECT_EQ(material->GetMaterial()->GetShader(), Engine::Shader::Find("UI/Gray"));
  EXPECT_EQ(material->GetMaterial()->GetFloat("_Amount"), 0.5f);

  EXPECT_EQ(LoadBundleAs<Timeline>(*bundle, "Timelines/Intro", AssetKind::Timeline)->DurationMs(), 1500u);

  const auto box = LoadBundleAs<ObjectTemplate>(*bundle, "Prefabs/Box", AssetKind::Template);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Description().name, "Box");
  ASSERT_EQ(box->Description().children.size(), 1u);
  EXPECT_EQ(box->Description().children[0].name, "Lid");

  const auto font = LoadBundleAs<SpriteFont>(*bundle, "PicFont/Num_Mul", AssetKind::SpriteFont);
  ASSERT_NE(font, nullptr);
  std::vector<std::string> glyphs;
  for (const auto& glyph : font->GlyphSprites()) {
    glyphs.push_back(glyph->GetName());
    EXPECT_EQ(glyph->GetTexture(), sheet);
  }
  EXPECT_EQ(glyphs, (std::vector<std::string>{"A_5", "A_+", "A_-"}));
}

// Writes the magic and then the count with its lowest byte first: a count of 0x01020304 would
// follow the magic as 04 03 02 01. No entries are added, so the count can claim more than the
// container holds.
std::vector<uint8_t> BundleContainerHead(uint32_t count) {
  std::vector<uint8_t> bytes{'T', 'V', 'A', 'B'};
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(count >> shift));
  return bytes;
}

// Takes the vector by value, so the caller's bytes stay as they were and can be reused for another
// case.
std::vector<uint8_t> AppendBundleBytes(std::vector<uint8_t> bytes, std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more);
  return bytes;
}

// The message is the bare exception text. The loader's log line has the same text behind a fixed
// prefix, which the test adds itself.
struct DamagedBundleCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;
};

// Derives some cases by altering a valid container and builds the others with contents the builder
// accepts but the parser must refuse, such as a name that leaves the bundle or a NaN property.
std::vector<DamagedBundleCase> DamagedBundles() {
  const std::vector<uint8_t> one = BundleBuilder().AddText("Config/A", "abc").Build();
  std::vector<uint8_t> shortLength = one;
  // The three payload bytes of "abc" end the container, so removing one leaves 2 of the 3 that the
  // entry announces.
  shortLength.resize(shortLength.size() - 1);
  std::vector<uint8_t> badMagic = one;
  badMagic[0] = 'X';
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // AddRaw pairs a chosen tag with arbitrary payload bytes. Tag 5 is a timeline with a four-byte
  // duration, so {1, 0, 0, 0, 9} leaves one byte over and {1, 0} is two short. Tag 2 is a texture
  // whose last four bytes here, all 255, make a sprite count of 4294967295 with nothing behind it.
  // Both huge counts must be refused by comparing them with the remaining bytes.
  return {
      {"empty", {}, "bundle container: magic needs 4 bytes, 0 remain"},
      {"bad magic", badMagic, "bundle container: the magic is not \"TVAB\""},
      {"short length", shortLength, "bundle container: entry 0 ('Config/A'): payload needs 3 bytes, 2 remain"},
      {"huge count", AppendBundleBytes(BundleContainerHead(0xFFFFFFFF), {0, 0, 1, 0, 0, 0, 0}),
       "bundle container: entry count 4294967295 exceeds what 7 remaining bytes hold"},
      {"dot-dot name", BundleBuilder().AddText("../escape", "x").Build(),
       "bundle container: entry 0 ('../escape'): name '../escape' leaves the bundle"},
      {"empty name", BundleBuilder().AddText("", "x").Build(),
       "bundle container: entry 0 (''): name '' is empty"},
      {"absolute name", BundleBuilder().AddText("/etc/passwd", "x").Build(),
       "bundle container: entry 0 ('/etc/passwd'): name '/etc/passwd' is absolute"},
      {"name twice", BundleBuilder().AddText("A", "x").AddTimeline("A", 1).Build(),
       "bundle container: entry 1 ('A'): the name is used twice"},
      {"unknown tag", BundleBuilder().AddRaw("A", 9, {}).Build(), "bundle container: entry 0 ('A'): unknown kind tag 9"},
      {"tag zero", BundleBuilder().AddRaw("A", 0, {}).Build(), "bundle container: entry 0 ('A'): unknown kind tag 0"},
      {"payload left over", BundleBuilder().AddRaw("A", 5, std::vector<uint8_t>{1, 0, 0, 0, 9}).Build(),
       "bundle container: entry 0 ('A') Timeline: payload has 1 bytes left over"},
      {"short payload", BundleBuilder().AddRaw("A", 5, std::vector<uint8_t>{1, 0}).Build(),
       "bundle container: entry 0 ('A') Timeline: duration needs 4 bytes, 2 remain"},
      {"huge sprite count", BundleBuilder().AddRaw("A", 2, std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}).Build(),
       "bundle container: entry 0 ('A') Texture: sprite count 4294967295 exceeds what 0 remaining bytes hold"},
      {"not a finite value", BundleBuilder().AddMaterial("M", "S", {{"_A", nan}}).Build(),
       "bundle container: entry 0 ('M') Material: property '_A' is not a finite number"},
      {"bytes after the last entry", AppendBundleBytes(one, {0}), "bundle container: 1 bytes after the last entry"},
  };
}

TEST(AssetsBundleTest, DamagedContainersGiveNoBundleAndOneClearError) {
  for (const DamagedBundleCase& c : DamagedBundles()) {
    SCOPED_TRACE(c.name);
    try {
      // Calls the parser directly, where damage shows as an exception. Reaching the next line
      // means the container was accepted, which fails the case.
      ParseBundleContainer(c.bytes);
      ADD_FAILURE() << "parsed";
    } catch (const BundleFormatException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    LogCapture log;
    // A failed load must leave the count of loaded bundles untouched, so it is read again after
    // the attempt.
    const int64_t before = AssetBundle::LoadedCount();
    EXPECT_EQ(AssetBundle::LoadFromMemory(std::span<const uint8_t>(c.bytes)), nullptr);
    EXPECT_EQ(AssetBundle::LoadedCount(), before);
    // Through the loader the same damage becomes a null bundle and exactly one error line, with no
    // exception reaching the caller.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{std::string("Error: Failed to load asset bundle '<memory>': ") +
                                                     c.message}));
  }
}

TEST(AssetsBundleTest, LoadsByKindReachTheAssetOrItsSubAssets) {
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  ASSERT_NE(bundle, nullptr);
  const std::string atlas = "UIAtlas/Common/Common.png";
  struct KindCase {
    AssetKind kind;
    std::vector<std::string> one;  // LoadAsset
    std::vector<std::string> all;  // LoadAssetWithSubAssets
  };
  // Any gives the entry itself first and then its sprites in order. Texture leaves the sprites
  // out, Sprite leaves the texture out, and Material matches neither, so it gives null and an
  // empty list.
  const KindCase cases[] = {
      {AssetKind::Any, {atlas}, {atlas, "btn_ok", "btn_cancel", "frame"}},
      {AssetKind::Texture, {atlas}, {atlas}},
      {AssetKind::Sprite, {"btn_ok"}, {"btn_ok", "btn_cancel", "frame"}},
      {AssetKind::Material, {}, {}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(AssetKindName(c.kind));
    const auto one = bundle->LoadAsset(atlas, c.kind);
    EXPECT_EQ(one ? std::vector<std::string>{one->GetName()} : std::vector<std::string>{}, c.one);
    EXPECT_EQ(BundleAssetNames(bundle->LoadAssetWithSubAssets(atlas, c.kind)), c.all);
  }
  // An unknown name is not an exception: the single load gives null and the list form gives an
  // empty list.
  EXPECT_EQ(bundle->LoadAsset("UI/Nowhere"), nullptr);
  EXPECT_TRUE(bundle->LoadAssetWithSubAssets("UI/Nowhere").empty());
}

TEST(AssetsBundleTest, AnEntryLoadsAsOneObjectUntilItIsUnloaded) {
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  const auto first = bundle->LoadAsset("UI/Sheet");
  // While the asset stays loaded, asking again must return the same object, so callers can compare
  // assets by pointer.
  EXPECT_EQ(bundle->LoadAsset("UI/Sheet"), first);
  // Assets loaded from a bundle carry negative instance ids.
  EXPECT_LT(first->GetInstanceID(), 0);
  BuiltinResources::UnloadAsset(first.get());
  EXPECT_TRUE(first->IsUnloaded());
  // The first object is still held here, so the new one can't reuse its address, and differing
  // pointers prove that the entry was built again.
  const auto second = bundle->LoadAsset("UI/Sheet");
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->IsUnloaded());
  EXPECT_NE(second->GetInstanceID(), first->GetInstanceID());
}

TEST(AssetsBundleTest, UnloadKeepsOrUnloadsWhatWasLoaded) {
  // Runs the same steps with both flags. The checks on the bundle are the same each time, while
  // those on the assets follow the flag.
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all);
    const int64_t before = AssetBundle::LoadedCount();
    auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
    EXPECT_EQ(AssetBundle::LoadedCount(), before + 1);
    const auto atlas = std::dynamic_pointer_cast<Texture>(bundle->LoadAsset("UIAtlas/Common/Common.png"));
    const auto moon = std::dynamic_pointer_cast<Sprite>(bundle->LoadAsset("UI/Moon"));
    // The count drops and the bundle reports itself unloaded at once, although the shared pointer
    // to it is still held.
    bundle->Unload(all);
    EXPECT_EQ(AssetBundle::LoadedCount(), before);
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_FALSE(bundle->Contains("UI/Moon"));
    EXPECT_EQ(atlas->IsUnloaded(), all);
    EXPECT_EQ(atlas->Sprites()[2]->IsUnloaded(), all);
    EXPECT_EQ(moon->IsUnloaded(), all);
    // The texture behind UI/Moon has no entry in the bundle, yet it must follow the flag like the
    // assets that were loaded by name.
    EXPECT_EQ(moon->GetTexture()->IsUnloaded(), all);

    LogCapture log;
    // Loading after Unload is refused with an error even when the flag was false and the earlier
    // sprite is still usable.
    EXPECT_EQ(bundle->LoadAsset("UI/Moon"), nullptr);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Error: Asset bundle '<memory>' is unloaded; cannot load 'UI/Moon'."}));
  }
}

TEST(AssetsBundleTest, AnAtlasSpriteKeepsItsTextureOnceTheBundleAndTextureAreDropped) {
  // Both outlive the block below. The sprite is held strongly, while the texture is only observed
  // through a weak pointer, so the test itself does not keep it alive.
  std::shared_ptr<Asset> frame;
  std::weak_ptr<Asset> texture;
  {
    auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
    const auto sprites = bundle->LoadAssetWithSubAssets("UIAtlas/Common/Common.png", AssetKind::Sprite);
    frame = sprites.at(2);
    // The returned shared pointer is a temporary, so after this statement the texture lives only
    // through its other owners.
    texture = bundle->LoadAsset("UIAtlas/Common/Common.png");
    // With false the assets stay usable while the bundle gives up its own hold on them. At the end
    // of the block the list of sprites goes too, leaving frame as the test's only strong pointer.
    bundle->Unload(false);
  }
  {
    // The cast makes a second strong pointer to the sprite. The inner block ends its life before
    // the expiry check, which would otherwise fail.
    const auto sprite = std::dynamic_pointer_cast<Sprite>(frame);
    ASSERT_NE(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetTexture()->GetName(), "UIAtlas/Common/Common.png");
    // All three sprites must still be listed, although the test holds only the third.
    EXPECT_EQ(BundleAssetNames(sprite->GetTexture()->SubAssets()),
              (std::vector<std::string>{"btn_ok", "btn_cancel", "frame"}));
  }
  // Drops the test's last strong pointer. If the texture and its sprites owned each other, the
  // texture would survive this and the weak pointer would not expire.
  frame.reset();
  EXPECT_TRUE(texture.expired());  // and nothing holds the atlas in a cycle
}

TEST(AssetsBundleTest, MaterialCopyIsANewInstanceOfTheSameName) {
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  const auto master = LoadBundleAs<MaterialAsset>(*bundle, "Materials/ColorGray", AssetKind::Material);
  const auto copy = master->Copy();
  // The copy needs a material of its own, or the SetFloat below would also change the master's
  // 0.5.
  EXPECT_NE(copy->GetMaterial(), master->GetMaterial());
  EXPECT_NE(copy->GetInstanceID(), master->GetInstanceID());
  EXPECT_EQ(copy->GetName(), "Materials/ColorGray");
  copy->GetMaterial()->SetFloat("_Amount", 1.0f);
  EXPECT_EQ(master->GetMaterial()->GetFloat("_Amount"), 0.5f);
}

TEST(AssetsBundleTest, TemplateBuildsObjectsAndAMalformedOneLoadsNothing) {
  Engine::Runtime runtime;
  // The second template stops before its value, yet the bundle must still load and serve the first
  // one, because template text is parsed only when its entry is asked for.
  auto bundle = AssetBundle::LoadFromMemory(
      BundleBuilder().AddTemplate("Prefabs/Box", kBoxTemplate).AddTemplate("Prefabs/Bad", "{\"name\":").Build());
  const auto box = LoadBundleAs<ObjectTemplate>(*bundle, "Prefabs/Box", AssetKind::Template);
  const auto made = box->Instantiate(runtime);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), "Box");

  // Starts after the good template has been loaded and built, so the single entry expected below
  // can only come from the bad one.
  LogCapture log;
  EXPECT_EQ(bundle->LoadAsset("Prefabs/Bad"), nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Error);
  // A result of 0 from rfind with position 0 means the text starts with this prefix, which leaves
  // the parser's own detail open. Entry texts lack the "Error: " that Lines puts in front.
  EXPECT_EQ(log.Entries()[0].text.rfind("Asset bundle '<memory>': template 'Prefabs/Bad' is malformed: ", 0), 0u);
}

TEST(AssetsBundleTest, AsynchronousLoadsFinishAfterTheNextFrame) {
  Engine::Runtime runtime;
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  // The three requests cover a single asset, a list of sub-assets and a name that doesn't exist,
  // and one Step has to finish them all.
  const auto one = bundle->LoadAssetAsync("UI/Star", AssetKind::Sprite);
  const auto all = bundle->LoadAssetWithSubAssetsAsync("UIAtlas/Common/Common.png", AssetKind::Sprite);
  const auto missing = bundle->LoadAssetAsync("UI/Nowhere");
  one->SetPriority(2);
  // Until the step runs, a request reports not done, zero progress and a null asset, so callers
  // should check IsDone before using the result.
  EXPECT_FALSE(one->IsDone());
  EXPECT_EQ(one->GetProgress(), 0.0f);
  EXPECT_EQ(one->GetAsset(), nullptr);
  bundle.reset();  // the requests keep what they load from

  runtime.Step(1.0f / 32);
  EXPECT_TRUE(one->IsDone());
  EXPECT_EQ(one->GetPriority(), 2);
  ASSERT_NE(one->GetAsset(), nullptr);
  EXPECT_EQ(one->GetAsset()->GetName(), "UI/Star");
  EXPECT_EQ(BundleAssetNames(all->GetAllAssets()), (std::vector<std::string>{"btn_ok", "btn_cancel", "frame"}));
  // A request for an unknown name still finishes, with a null asset, so code waiting on IsDone
  // does not wait forever.
  EXPECT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->GetAsset(), nullptr);
}

TEST(AssetsBundleTest, AnAsynchronousLoadFromABundleUnloadedMeanwhileGivesNothing) {
  Engine::Runtime runtime;
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  const auto request = bundle->LoadAssetAsync("UI/Star");
  // The unload falls between the request and the frame that serves it. The log capture starts only
  // afterwards, so the error it sees shows that the bundle's state is checked during Step.
  bundle->Unload(true);
  LogCapture log;
  runtime.Step(1.0f / 32);
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetAsset(), nullptr);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Error: Asset bundle '<memory>' is unloaded; cannot load 'UI/Star'."}));
}

TEST(AssetsBundleTest, AsynchronousLoadsNeedARunningEngine) {
  // No Runtime is constructed in this test, so no frame could ever finish the request, and the
  // call has to throw instead of returning one.
  auto bundle = AssetBundle::LoadFromMemory(EveryKindBundle());
  EXPECT_THROW(bundle->LoadAssetAsync("UI/Star"), CommonLang::InvalidOperationException);
}

TEST(AssetsBundleTest, FilesLoadWholeAndAnUnreadableFileGivesNothing) {
  CommonLang::testing::TempDir dir;
  const auto bytes = EveryKindBundle();
  {
    // The stream lives in its own block so that it is closed, with all bytes written, before the
    // file is opened for loading.
    CommonLang::FileStream out(dir.File("ui"), CommonLang::FileMode::Create, CommonLang::FileAccess::Write);
    out.Write(bytes);
  }
  const auto bundle = AssetBundle::LoadFromFile(dir.File("ui"));
  ASSERT_NE(bundle, nullptr);
  // A bundle from a file takes the file name without its folder as its name, where one from memory
  // is called '<memory>'.
  EXPECT_EQ(bundle->GetName(), "ui");
  EXPECT_TRUE(bundle->Contains("Prefabs/Box"));

  LogCapture log;
  const int64_t before = AssetBundle::LoadedCount();
  EXPECT_EQ(AssetBundle::LoadFromFile(dir.File("missing")), nullptr);
  EXPECT_EQ(AssetBundle::LoadFromFile(dir.Path()), nullptr);  // a folder
  EXPECT_EQ(AssetBundle::LoadedCount(), before);
  // The missing file and the folder must log one error each, without changing the count of loaded
  // bundles.
  ASSERT_EQ(log.Entries().size(), 2u);
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.type, LogType::Error);
    // Only the fixed start is compared, since the rest of the text depends on the path and the
    // reason for the failure.
    EXPECT_EQ(entry.text.rfind("Failed to read asset bundle file: ", 0), 0u) << entry.text;
  }
}

}  // namespace
}  // namespace Platform::Assets
