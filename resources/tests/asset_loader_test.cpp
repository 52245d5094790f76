// The owner-scoped loader over the bundle stack: its cache counts against
// the one facade reference of each entry, type changes, asynchronous
// loads over a stepped runtime, JSON texts and streams, and the asset-root
// prefix rule of IsExist.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "platform/assets/asset.h"
#include "resources/asset_loader.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

using Platform::Assets::Asset;
using Platform::Assets::BundleBuilder;
using Platform::Assets::Sprite;
using Platform::Assets::TextAsset;
using Platform::Assets::Texture;
using ResourceStackTest::AssetPathOf;
using ResourceStackTest::HashOf;

constexpr const char* kLoaderText = "Config/Json/Constant";
constexpr const char* kLoaderSprite = "UI/Icons/Star";
constexpr const char* kLoaderSheet = "UI/Icons/Sheet";
constexpr const char* kLoaderTextBody = "[{\"ID\":1}]";

class AssetLoaderTest : public ResourceStackTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    AddBundle("config.ab", BundleBuilder().AddText(AssetPathOf(kLoaderText, "json"), kLoaderTextBody));
    mText = AddAsset(AssetPathOf(kLoaderText, "json"), "config.ab");
    AddBundle("ui.ab", BundleBuilder()
                           .AddTexture(AssetPathOf(kLoaderSheet, "png"), 64, 32)
                           .AddSprite(AssetPathOf(kLoaderSprite, "png"), AssetPathOf(kLoaderSheet, "png")));
    mSprite = AddAsset(AssetPathOf(kLoaderSprite, "png"), "ui.ab");
    Install();
  }

  // The loader's holders of `path`; 0 when it has no entry.
  int32_t Holders(const AssetLoader& loader, const std::string& path) const {
    const ObjectRes* res = loader.FindObjectRes(path);
    return res != nullptr ? res->refCount : 0;
  }

  uint64_t mText = 0;
  uint64_t mSprite = 0;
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
    EXPECT_EQ(text->IsUnloaded(), c.recordRefs < 0);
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
  EXPECT_EQ(loader.LoadedObjCount(), 2);
  EXPECT_EQ(AssetRefs(mText), 1);

  loader.Destroy();
  EXPECT_EQ(loader.LoadedObjCount(), 0);
  EXPECT_EQ(AssetRefs(mText), -1);
  EXPECT_EQ(AssetRefs(mSprite), -1);
  EXPECT_TRUE(sprite->IsUnloaded());

  ASSERT_NE(loader.LoadSync<TextAsset>(kLoaderText), nullptr);
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  EXPECT_EQ(AssetRefs(mText), 1);
  loader.Destroy();
}

TEST_F(AssetLoaderTest, LoadersWithoutAKeyAreNumbered) {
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
    ResourceManager::Unload(first);
    ASSERT_TRUE(first->IsUnloaded());
    const std::shared_ptr<TextAsset> again = loader.LoadSync<TextAsset>(kLoaderText);
    ASSERT_NE(again, nullptr);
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
    loader.LoadAsync<TextAsset>(kLoaderText, [&calls, i](std::shared_ptr<TextAsset> text) {
      calls.push_back(std::to_string(i) + (text != nullptr ? ":" + text->Text() : ":none"));
    });
  }
  EXPECT_TRUE(calls.empty());
  Step(2);
  const std::string body = std::string(":") + kLoaderTextBody;
  EXPECT_EQ(calls, (std::vector<std::string>{"0" + body, "1" + body, "2" + body}));
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  // Each handle served counts in the record; the entries after the first
  // keep theirs, as the bundle build does.
  EXPECT_EQ(AssetRefs(mText), 3);

  calls.clear();
  loader.LoadAsync<TextAsset>(kLoaderText, [&calls](std::shared_ptr<TextAsset> text) {
    calls.push_back(text != nullptr ? "cached" : "none");
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"cached"}));  // at once, from the cache
  EXPECT_EQ(Holders(loader, kLoaderText), 2);

  calls.clear();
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
  const Case cases[] = {
      {"sync", false, kLoaderText, kLoaderTextBody, nullptr},
      {"async", true, kLoaderText, kLoaderTextBody, nullptr},
      {"sync missing", false, "Config/Json/None", nullptr, "Error: LoadJsonSync Error path = Config/Json/None  "},
      {"async missing", true, "Config/Json/None", nullptr, "Error: LoadJsonAsync Error path = Config/Json/None  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.Clear();
    AssetLoader loader;
    std::vector<std::string> texts;
    const auto keep = [&texts](const std::string& text) { texts.push_back(text); };
    if (c.async) {
      loader.LoadJsonAsync(c.path, keep);
      Step(2);
    } else {
      loader.LoadJsonSync(c.path, keep);
    }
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
    stream->Read(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
  };
  const std::shared_ptr<CommonLang::MemoryStream> first = loader.LoadStream(kLoaderText);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bytesOf(first), kLoaderTextBody);
  const std::shared_ptr<CommonLang::MemoryStream> second = loader.LoadStream(kLoaderText);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  EXPECT_EQ(loader.LoadStream("Config/Json/None"), nullptr);

  std::vector<std::string> streamed;
  const auto keep = [&](std::shared_ptr<CommonLang::MemoryStream> s) { streamed.push_back(bytesOf(s)); };
  loader.LoadStreamAsync(kLoaderText, keep);  // cached: at once
  loader.LoadStreamAsync("Config/Json/None", keep);
  Step(2);
  EXPECT_EQ(streamed, (std::vector<std::string>{kLoaderTextBody}));
  EXPECT_EQ(Holders(loader, kLoaderText), 1);
  loader.Destroy();
}

TEST_F(AssetLoaderTest, IsExistAddsTheAssetRootUnlessThePathNamesIt) {
  struct Case {
    const char* path;
    bool exists;
  };
  const Case cases[] = {
      {kLoaderText, true},
      {"Assets/ABResource/Config/Json/Constant", true},
      {"Config/Json/None", false},
      {"ABResource/Config/Json/Constant", false},  // taken as it stands
  };
  AssetLoader loader;
  for (const Case& c : cases) EXPECT_EQ(loader.IsExist(c.path), c.exists) << c.path;
  ResourceManager::ResourceType = ResourceType::Local;
  EXPECT_FALSE(loader.IsExist(kLoaderText));
}

}  // namespace
