// Built-in resources: texts by their extensions and assets in ".asset"
// containers, found by path and kind, confined to their root; failures
// give nothing with an error; asynchronous loads finish on the next frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "platform/assets/asset.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"

namespace Platform::Assets {
namespace {

using Engine::LogCapture;

// Runs BuiltinResources against a root held in memory and against a real temporary folder. Files
// enter a root with their extension, while loads name the path without it and choose among the
// assets found there by AssetKind. A path with no match gives null or an empty list and logs
// nothing, whereas a refused path or a malformed file gives null and logs one line. A LogCapture
// is therefore constructed just before the loads it is meant to watch.
std::string BuiltinContainerText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Gives each caller a fresh set of resources, so an asset unloaded in one test can't affect
// another. The root has to be filled before it is moved into BuiltinResources.
std::shared_ptr<BuiltinResources> SampleBuiltins() {
  auto root = std::make_shared<Engine::MemoryResourceRoot>();
  root->Add("Local/LocalLanguageEN.json", "{\"hello\":\"Hello\"}");
  root->Add("Local/CensorWords.txt", "bad\nworse");
  // The container holds one texture with two sprites, so this single path can answer for a
  // texture, a sprite or a list of three assets.
  root->Add("UIAtlas/Login/Login.asset",
            BuiltinContainerText(BundleBuilder().AddTexture("Login", 64, 64, {"logo", "button"}).Build()));
  // The timeline goes in before the material, and that order decides what a load of any kind
  // returns: Mixed/Intro, with Mixed/Gray reached only by asking for a material.
  root->Add("Materials/Mixed.asset", BuiltinContainerText(BundleBuilder()
                                                               .AddTimeline("Mixed/Intro", 900)
                                                               .AddMaterial("Mixed/Gray", "UI/Gray")
                                                               .Build()));
  // Four magic bytes and then a single byte where a four-byte entry count belongs, so parsing
  // stops at the count with 1 byte remaining.
  root->Add("Broken.asset", "TVAB\x05");
  return std::make_shared<BuiltinResources>(std::move(root));
}

// Keeps the order of the list, so comparisons also check the order of the assets. Each pointer is
// dereferenced, so the list must not contain null.
std::vector<std::string> BuiltinNames(const std::vector<std::shared_ptr<Asset>>& assets) {
  std::vector<std::string> names;
  for (const auto& asset : assets) names.push_back(asset->GetName());
  return names;
}

TEST(AssetsBuiltinTest, PathsFindTextsAndContainerAssetsByKind) {
  const auto builtins = SampleBuiltins();
  const auto text = std::dynamic_pointer_cast<TextAsset>(builtins->Load("Local/LocalLanguageEN", AssetKind::Text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetName(), "LocalLanguageEN");
  EXPECT_EQ(text->Text(), "{\"hello\":\"Hello\"}");
  EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(builtins->Load("Local/CensorWords"))->Text(), "bad\nworse");

  struct BuiltinCase {
    const char* path;
    AssetKind kind;
    std::vector<std::string> one;
    std::vector<std::string> all;
  };
  // An empty list in the one column stands for a null result. The text and texture rows use paths
  // that exist but hold no asset of that kind, and they expect the same outcome as the path that
  // doesn't exist.
  const BuiltinCase cases[] = {
      {"UIAtlas/Login/Login", AssetKind::Any, {"Login"}, {"Login", "logo", "button"}},
      {"UIAtlas/Login/Login", AssetKind::Sprite, {"logo"}, {"logo", "button"}},
      {"UIAtlas/Login/Login", AssetKind::Text, {}, {}},
      {"Materials/Mixed", AssetKind::Material, {"Mixed/Gray"}, {"Mixed/Gray"}},
      {"Materials/Mixed", AssetKind::Any, {"Mixed/Intro"}, {"Mixed/Intro", "Mixed/Gray"}},
      {"Local/CensorWords", AssetKind::Texture, {}, {}},
      {"Nowhere/Nothing", AssetKind::Any, {}, {}},
  };
  for (const BuiltinCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + AssetKindName(c.kind));
    LogCapture log;
    const auto one = builtins->Load(c.path, c.kind);
    // Turns a null result into an empty list, so hits and misses go through one comparison and a
    // miss never dereferences null.
    EXPECT_EQ(one ? std::vector<std::string>{one->GetName()} : std::vector<std::string>{}, c.one);
    EXPECT_EQ(BuiltinNames(builtins->LoadAll(c.path, c.kind)), c.all);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST(AssetsBuiltinTest, RefusedPathsAndDamagedContainersGiveNothingWithAnError) {
  const auto builtins = SampleBuiltins();
  struct FailingCase {
    const char* path;
    const char* line;
  };
  // The first two are refused for the path itself and name the resource. The third path is
  // accepted, and its error comes from the container parser, which calls the source '<memory>'.
  const FailingCase cases[] = {
      {"../secret", "Error: Failed to load built-in resource '../secret': resource path '../secret' leaves the "
                    "resource folder"},
      {"/etc/passwd", "Error: Failed to load built-in resource '/etc/passwd': resource path '/etc/passwd' is "
                      "absolute"},
      {"Broken", "Error: Failed to load asset bundle '<memory>': bundle container: entry count needs 4 bytes, 1 "
                 "remain"},
  };
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(builtins->Load(c.path), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.line}));
  }
}

TEST(AssetsBuiltinTest, FolderRootsServeTheSameWay) {
  CommonLang::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "res" / "Local");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before anything loads it.
  std::ofstream(dir.Path() / "res" / "Local" / "CensorWords.txt", std::ios::binary) << "bad";
  // The entry is called PicFont/Num_Mul but the file is Num_Mul.asset in the root folder. The load
  // below uses the file's path, not the entry's name.
  const auto font = BundleBuilder().AddSpriteFont("PicFont/Num_Mul", "Num", {"A_5"}).Build();
  std::ofstream(dir.Path() / "res" / "Num_Mul.asset", std::ios::binary)
      .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  // This file really exists one level above the root, so the null result for ../outside comes from
  // the confinement and not from a missing file.
  std::ofstream(dir.Path() / "outside.txt", std::ios::binary) << "secret";

  const auto builtins = BuiltinResources::FromFolder(dir.Path() / "res");
  EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(builtins->Load("Local/CensorWords"))->Text(), "bad");
  const auto loaded = std::dynamic_pointer_cast<SpriteFont>(builtins->Load("Num_Mul", AssetKind::SpriteFont));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GlyphSprites()[0]->GetName(), "A_5");
  LogCapture log;
  EXPECT_EQ(builtins->Load("../outside"), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// An editor keeps each object template as a file of its own; a malformed
// one gives nothing and says which file it was.
TEST(AssetsBuiltinTest, TemplateFilesLoadAsTemplates) {
  auto root = std::make_shared<Engine::MemoryResourceRoot>();
  root->Add("Prefabs/UI/Panel.json", R"({"name":"Panel","children":[{"name":"Body"}]})");
  // The text breaks off inside the children array, so the file is found but can't be parsed.
  root->Add("Prefabs/UI/Torn.json", R"({"name":"Torn","children":[)");
  const BuiltinResources builtins(std::move(root));
  // The requested kind decides how a .json file is read: asking for Text gave a TextAsset earlier,
  // while Template gives an ObjectTemplate.
  const auto panel = std::dynamic_pointer_cast<ObjectTemplate>(builtins.Load("Prefabs/UI/Panel", AssetKind::Template));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetName(), "Panel");
  ASSERT_EQ(panel->Description().children.size(), 1u);
  EXPECT_EQ(panel->Description().children[0].name, "Body");
  LogCapture log;
  EXPECT_EQ(builtins.Load("Prefabs/UI/Torn", AssetKind::Template), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Prefabs/UI/Torn"), std::string::npos);
}

TEST(AssetsBuiltinTest, AsynchronousLoadsFinishAfterTheNextFrame) {
  Engine::Runtime runtime;
  const auto builtins = SampleBuiltins();
  const auto request = builtins->LoadAsync("UIAtlas/Login/Login", AssetKind::Sprite);
  EXPECT_FALSE(request->IsDone());
  // One step is enough to finish the request, which was still pending right after LoadAsync
  // returned.
  runtime.Step(1.0f / 32);
  ASSERT_TRUE(request->IsDone());
  ASSERT_NE(request->GetAsset(), nullptr);
  EXPECT_EQ(request->GetAsset()->GetName(), "logo");
}

TEST(AssetsBuiltinTest, UnloadingMarksTheAssetAndTheSweepIsCounted) {
  const auto builtins = SampleBuiltins();
  // Holding the pointer keeps the object alive after unloading, so its flag and those of its
  // sprites can still be read.
  const auto atlas = std::dynamic_pointer_cast<Texture>(builtins->Load("UIAtlas/Login/Login"));
  BuiltinResources::UnloadAsset(atlas.get());
  BuiltinResources::UnloadAsset(nullptr);
  EXPECT_TRUE(atlas->IsUnloaded());
  EXPECT_TRUE(atlas->Sprites()[1]->IsUnloaded());
  EXPECT_FALSE(builtins->Load("UIAtlas/Login/Login")->IsUnloaded());  // read again

  // The counter is static and may already have been raised elsewhere in the process, so the test
  // compares with a starting value. Each of the two calls must add one, even back to back.
  const int64_t before = BuiltinResources::UnusedAssetSweepCount();
  BuiltinResources::UnloadUnusedAssets();
  BuiltinResources::UnloadUnusedAssets();
  EXPECT_EQ(BuiltinResources::UnusedAssetSweepCount(), before + 2);
}

}  // namespace
}  // namespace Platform::Assets
