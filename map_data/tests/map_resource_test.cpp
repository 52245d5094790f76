// The map sprite resources over a local resource folder holding a few map
// atlases: sprite naming and indexing, reference counts and releases, the
// frame-stepped list load, atlas entries, single sprites and the names
// refused before they become paths.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "game_utils/fun.h"
#include "map_data/map_resource.h"
#include "map_data/testing/view_block_builder.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"

namespace {

namespace fs = std::filesystem;

// An empty behaviour that gives the tests a component to start the list-load routine on, so that
// the runtime's steps drive it.
class MapResourceRoutineHost : public Platform::Engine::Behaviour {};

// Atlases "Ground_Atlas" (tile_3, tile_3, tile_x, plain, tile_6_big), "A",
// "B" and "MapObject_Atlas", and the single sprite
// "Image/MapHoleSuface/hole_1".
class MapResourceTest : public ::testing::Test {
 protected:
  // The order matters: the atlas files are written first, the static stores are reset before the
  // local folder is set, and both component types are registered before AddComponent uses them.
  void SetUp() override {
    // Each sprite name stands for one indexing case: the doubled tile_3 tells a first match from a
    // last match, tile_x has an underscore but no number, plain has neither, and tile_6_big has a
    // word after its number.
    WriteAtlas("Ground_Atlas", {"tile_3", "tile_3", "tile_x", "plain", "tile_6_big"});
    WriteAtlas("A", {"a_1"});
    WriteAtlas("B", {"b_1"});
    WriteAtlas("MapObject_Atlas", {"obj_1"});
    Write(mFolder.Path() / "Image/MapHoleSuface/hole_1.asset",
          Platform::Assets::BundleBuilder()
              .AddTexture("hole_1_tex", 8, 8)
              .AddSprite("hole_1", "hole_1_tex")
              .Build());
    // These stores are static and outlive the fixture, so counts left by an earlier test would
    // show up here without the resets.
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
    GameUsedResComp::ResetForTests();
    auto& registry = mRuntime.Registry();
    GameUsedResComp::RegisterType(registry);
    registry.Register<MapResourceRoutineHost, Platform::Engine::Behaviour>(
        "MapResourceRoutineHost", "Tests.MapData.MapResourceRoutineHost");
    const auto resMain = mRuntime.CreateObject("ResMain");
    mShared = resMain->AddComponent<GameUsedResComp>().Get();
    mShared->SetResourceType(Resource::ResourceType::Editor);
    mHost = resMain->AddComponent<MapResourceRoutineHost>();
    MapResource::TEST_Reset();
  }
  // Runs while mRuntime and mFolder are still alive, since gtest destroys the fixture's members
  // only after TearDown.
  void TearDown() override {
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

  // Creates the missing parent folders first, because an ofstream does not. Binary mode keeps the
  // bundle bytes from being changed by newline translation.
  static void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Writes one bundle per atlas, with the texture named after the atlas and the sprites kept in
  // the given order, repeats included.
  void WriteAtlas(const std::string& name, const std::vector<std::string>& sprites) {
    Write(mFolder.Path() / "UIAtlas/MapSpriteAtlas" / (name + ".asset"),
          Platform::Assets::BundleBuilder().AddTexture(name, 32, 32, sprites).Build());
  }
  // The shared table's uses of the map atlas; 0 when it holds none.
  int32_t SharedUses(const std::string& atlas) const {
    // The shared table is asked by asset path with a .png ending, although the file the fixture
    // writes for the same atlas ends in .asset.
    const auto res =
        mShared->FindAtlasRes("Assets/ABResource/UIAtlas/MapSpriteAtlas/" + atlas + ".png");
    return res != nullptr ? res->refCount : 0;
  }
  // Both the "Error: " prefix and the text must be on the same line, so a notice or warning with
  // the same words does not count.
  bool LoggedError(const std::string& text) const {
    for (const std::string& line : mLog.Lines())
      if (line.starts_with("Error: ") && line.find(text) != std::string::npos) return true;
    return false;
  }

  static MapResource& Res() { return MapResource::Instance(); }

  // Members are destroyed in reverse order, so the folder and the log capture outlive the runtime
  // and its components.
  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture mLog;
  Platform::Engine::Runtime mRuntime;
  // Borrowed from the component on ResMain, so it is of use only while mRuntime lives.
  GameUsedResComp* mShared = nullptr;
  Platform::Engine::Handle<MapResourceRoutineHost> mHost;
};

TEST_F(MapResourceTest, SpritesAreIndexedByTheNumberAfterTheirFirstUnderscoreAndByName) {
  Res().LoadAtlas("Ground_Atlas");
  const MapResource::SpriteArray* sprites = Res().LoadedSprites("Ground_Atlas");
  ASSERT_NE(sprites, nullptr);
  // The atlas's own order; the sheet itself may come among them as null.
  std::vector<std::shared_ptr<Platform::Assets::Sprite>> named;
  for (const auto& sprite : *sprites)
    if (sprite != nullptr) named.push_back(sprite);
  // Both tile_3 sprites count, as neither replaces the other in the array. The assertion also
  // guards the use of named[4] below.
  ASSERT_EQ(named.size(), 5u);
  struct Case {
    const char* name;
    std::shared_ptr<Platform::Assets::Sprite> found;
    std::shared_ptr<Platform::Assets::Sprite> expected;
  };
  // The entry starts at id 100, so id 105 is its sixth sprite: 105 - 100 + 1 = 6. The lookup uses
  // the entry's own name as the atlas; "Elsewhere" is there to show that the second name is not
  // used.
  auto entry = std::make_shared<AtlasValue>(
      MapTesting::MakeAtlasValue("Ground_Atlas", "Elsewhere", 100, 20));
  // All lookups run while this array is built, before the first comparison. Note that plain is in
  // the atlas and still gives null by name, because it has no underscore.
  const Case cases[] = {
      {"number 3: the first of two", Res().GetSprite("Ground_Atlas", 3), named[0]},
      {"name tile_3: the last of two", Res().GetSprite("Ground_Atlas", "tile_3"), named[1]},
      {"name without a number", Res().GetSprite("Ground_Atlas", "tile_x"), named[2]},
      {"name without an underscore", Res().GetSprite("Ground_Atlas", "plain"), nullptr},
      {"number with a word after it", Res().GetSprite("Ground_Atlas", 6), named[4]},
      {"full name with a word after it", Res().GetSprite("Ground_Atlas", "tile_6_big"), named[4]},
      {"id 105 of an entry from 100: number 6 of the entry's name", Res().GetSprite(105u, entry),
       named[4]},
      {"no entry", Res().GetSprite(105u, nullptr), nullptr},
      {"missing number", Res().GetSprite("Ground_Atlas", 7), nullptr},
      {"missing name", Res().GetSprite("Ground_Atlas", "tile_9"), nullptr},
      {"empty atlas name", Res().GetSprite("", 3), nullptr},
      {"empty sprite name", Res().GetSprite("Ground_Atlas", ""), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares pointers and not names, which is what tells the two tile_3 sprites apart.
    EXPECT_EQ(c.found, c.expected);
  }
  // Misses in a loaded atlas load nothing again.
  EXPECT_EQ(Res().AtlasRefCount("Ground_Atlas"), 1);
  // The shared table keeps a count of its own, and it too stays at one after all the lookups
  // above.
  EXPECT_EQ(SharedUses("Ground_Atlas"), 1);
  EXPECT_EQ(Res().AtlasRefCount("Elsewhere"), 0);
}

TEST_F(MapResourceTest, EveryLoadCountsAndTheLastRemoveReleasesTheAtlas) {
  Res().LoadAtlas("Ground_Atlas");
  Res().LoadAtlas("Ground_Atlas");
  EXPECT_EQ(Res().AtlasRefCount("Ground_Atlas"), 2);
  Res().RemoveAtlas("Ground_Atlas");
  EXPECT_EQ(Res().AtlasRefCount("Ground_Atlas"), 1);
  EXPECT_NE(Res().LoadedSprites("Ground_Atlas"), nullptr);
  // MapResource counts each load, but the shared table holds one use for the atlas however many
  // loads there were. That use goes with the last reference, not with the first remove.
  EXPECT_EQ(SharedUses("Ground_Atlas"), 1);
  Res().RemoveAtlas("Ground_Atlas");
  EXPECT_EQ(Res().AtlasRefCount("Ground_Atlas"), 0);
  EXPECT_EQ(Res().LoadedSprites("Ground_Atlas"), nullptr);
  EXPECT_EQ(SharedUses("Ground_Atlas"), 0);
  Res().RemoveAtlas("Ground_Atlas");  // not loaded: nothing
  Res().RemoveAtlas("");

  // A lookup in an atlas not loaded loads it, once.
  ASSERT_NE(Res().GetSprite("Ground_Atlas", 3), nullptr);
  // The atlas is loaded by now, so this miss must not raise the count checked next.
  EXPECT_EQ(Res().GetSprite("Ground_Atlas", 7), nullptr);
  EXPECT_EQ(Res().AtlasRefCount("Ground_Atlas"), 1);
  EXPECT_EQ(SharedUses("Ground_Atlas"), 1);

  Res().LoadAtlas("A");
  // The empty name in the middle is skipped and must not end the walk, or "A" would keep its use.
  Res().RemoveAtlasList({"Ground_Atlas", "", "A"});
  EXPECT_EQ(SharedUses("Ground_Atlas"), 0);
  EXPECT_EQ(SharedUses("A"), 0);

  // A missing atlas counts nothing, and lookups in it give null.
  Res().LoadAtlas("Nowhere_Atlas");
  EXPECT_EQ(Res().AtlasRefCount("Nowhere_Atlas"), 0);
  EXPECT_EQ(Res().GetSprite("Nowhere_Atlas", 1), nullptr);
  EXPECT_EQ(Res().AtlasRefCount("Nowhere_Atlas"), 0);
}

TEST_F(MapResourceTest, TheListLoadsOneAtlasAFrameThenLogsAndHoldsTheSharedAtlasOnce) {
  // The notice level is static, so the old value is kept here and put back at the end of the test.
  const int32_t notice = Fun::NoticeLv.exchange(3);
  // The routine runs up to its first wait inside StartRoutine, so "A" is loaded before any step.
  // The first step loads "B", as the empty name takes no frame of its own, and the second step
  // logs and takes MapObject_Atlas.
  mHost->StartRoutine(Res().LoadAtlasList(std::vector<std::string>{"A", "", "B"}), "List");
  EXPECT_EQ(Res().AtlasRefCount("A"), 1);
  EXPECT_EQ(Res().AtlasRefCount("B"), 0);
  mRuntime.Step(1.0f / 32);
  EXPECT_EQ(Res().AtlasRefCount("B"), 1);
  EXPECT_EQ(Res().AtlasRefCount("MapObject_Atlas"), 0);
  const auto listLines = [this] {
    std::vector<std::string> lines;
    for (const std::string& line : mLog.Lines())
      if (line.find("LoadAtlasList") != std::string::npos) lines.push_back(line);
    return lines;
  };
  EXPECT_TRUE(listLines().empty());
  mRuntime.Step(1.0f / 32);
  ASSERT_EQ(listLines().size(), 1u);
  // Each loaded name is followed by a comma, and the empty one leaves no trace in the line.
  EXPECT_NE(listLines()[0].find("LoadAtlasList  : A,B,"), std::string::npos) << listLines()[0];
  EXPECT_EQ(Res().AtlasRefCount("MapObject_Atlas"), 1);

  // Later runs leave the shared atlas at its one reference.
  for (int run = 0; run < 2; ++run) {
    // With one name, the start loads it and a single step ends the run. Two such runs bring "A"
    // from one reference to three and the log lines from one to three.
    mHost->StartRoutine(Res().LoadAtlasList(std::vector<std::string>{"A"}));
    mRuntime.Step(1.0f / 32);
  }
  EXPECT_EQ(listLines().size(), 3u);
  EXPECT_EQ(Res().AtlasRefCount("A"), 3);
  EXPECT_EQ(Res().AtlasRefCount("MapObject_Atlas"), 1);
  // Once released, the next run takes it again.
  Res().RemoveAtlas("MapObject_Atlas");
  EXPECT_EQ(SharedUses("MapObject_Atlas"), 0);
  // An empty list has nothing to wait for, so the shared atlas and the log line both come within
  // StartRoutine, without a step.
  mHost->StartRoutine(Res().LoadAtlasList(std::vector<std::string>{}));
  EXPECT_EQ(Res().AtlasRefCount("MapObject_Atlas"), 1);
  EXPECT_EQ(listLines().size(), 4u);

  // No list at all differs from an empty one: it adds no log line, even after a step.
  mHost->StartRoutine(Res().LoadAtlasList(std::nullopt));
  mRuntime.Step(1.0f / 32);
  EXPECT_EQ(listLines().size(), 4u);
  Fun::NoticeLv = notice;
}

TEST_F(MapResourceTest, NamesThatWouldLeaveTheResourceRootAreRefusedAndLogged) {
  auto entry =
      std::make_shared<AtlasValue>(MapTesting::MakeAtlasValue("../Ground_Atlas", "", 1, 9));
  // The explicit length of 12 keeps the zero byte inside the name (6 + 1 + 5); built from the
  // plain literal, the string would end at "Ground". A separator alone is enough to be refused, as
  // the second and last names show.
  const std::string cases[] = {"../Ground_Atlas",
                               "MapSpriteAtlas/Ground_Atlas",
                               "/Ground_Atlas",
                               std::string("Ground\0Atlas", 12),
                               "..",
                               "a\\b"};
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    // Cleared before each call, so the error found must come from this name and not from an
    // earlier one.
    mLog.Clear();
    Res().LoadAtlas(name);
    EXPECT_EQ(Res().AtlasRefCount(name), 0);
    EXPECT_TRUE(LoggedError("MapResource refused atlas name"))
        << testing::PrintToString(mLog.Lines());
    EXPECT_EQ(Res().GetSprite(name, 1), nullptr);
    mLog.Clear();
    // With an empty atlas name the second argument names a single sprite, which has its own check
    // and its own message.
    EXPECT_EQ(Res().GetSprite("", name), nullptr);
    EXPECT_TRUE(LoggedError("MapResource refused sprite name"));
  }
  // Id 1 is the entry's first id, so the null comes from the refused name and not from the id.
  EXPECT_EQ(Res().GetSprite(1u, entry), nullptr);
  EXPECT_EQ(Res().GetHoleSufaceSprite(*entry), nullptr);
}

TEST_F(MapResourceTest, HoleSurfaceSpritesAndCallerPathsGoThroughTheLoader) {
  // An empty atlas name sends the lookup to the single sprites under Image/MapHoleSuface.
  const std::shared_ptr<Platform::Assets::Sprite> hole = Res().GetSprite("", "hole_1");
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->GetName(), "hole_1");
  const AtlasValue entry = MapTesting::MakeAtlasValue("hole_1", "", 1, 1);
  ASSERT_NE(Res().GetHoleSufaceSprite(entry), nullptr);
  EXPECT_EQ(Res().GetHoleSufaceSprite(entry)->GetName(), "hole_1");
  // Caller paths are relative to the resource folder and carry no file ending.
  ASSERT_NE(Res().LoadSprite("Image/MapHoleSuface/hole_1"), nullptr);
  EXPECT_EQ(Res().LoadSprite(""), nullptr);
  EXPECT_EQ(Res().LoadObj(""), nullptr);
  EXPECT_FALSE(MapResource::LoadSceneObject("", {}));
  // Each callback adds 1 for null and 100 for an object, so a total of 2 shows that both ran once,
  // with null, and without a runtime step.
  int answers = 0;
  Res().LoadSpriteAsync("", [&answers](std::shared_ptr<Platform::Assets::Sprite> sprite) {
    answers += sprite == nullptr ? 1 : 100;
  });
  MapResource::LoadSceneObjectAsync(
      "", {}, [&answers](MapResource::GameObject object) { answers += object ? 100 : 1; });
  // An empty callback has to be accepted as well, and leaves the total alone.
  Res().LoadSpriteAsync("", nullptr);
  EXPECT_EQ(answers, 2);
}

TEST_F(MapResourceTest, AtlasEntriesKeepTheirFirstRegistrationAndOutliveClear) {
  // The trailing null shows that a list may hold empty slots, which are skipped.
  AllAtlasValue first;
  first._list = {std::make_shared<AtlasValue>(MapTesting::MakeAtlasValue("Tree", "Up_Atlas", 1, 4)),
                 nullptr};
  AllAtlasValue second;
  second._list = {
      std::make_shared<AtlasValue>(MapTesting::MakeAtlasValue("Tree", "Other_Atlas", 50, 4)),
      std::make_shared<AtlasValue>(MapTesting::MakeAtlasValue("Rock", "Up_Atlas", 60, 4))};
  Res().AppendAtlasValues(first);
  Res().AppendAtlasValues(second);
  ASSERT_NE(Res().GetAtlasValue("Tree"), nullptr);
  // The very same pointer comes back, so the entry is shared with the list and not copied. The
  // second Tree, from id 50, is dropped, while Rock from that same list is still taken.
  EXPECT_EQ(Res().GetAtlasValue("Tree"), first._list[0]);
  EXPECT_EQ(Res().GetAtlasValue("Rock")->firstID, 60);
  EXPECT_EQ(Res().GetAtlasValue(""), nullptr);
  // Entry names are matched with their case.
  EXPECT_EQ(Res().GetAtlasValue("tree"), nullptr);

  Res().LoadAtlas("A");
  // Clear drops the atlas and its shared use without a RemoveAtlas, but keeps the entries; only
  // the reset below empties those.
  Res().Clear();
  EXPECT_EQ(Res().AtlasRefCount("A"), 0);
  EXPECT_EQ(SharedUses("A"), 0);
  EXPECT_EQ(Res().GetAtlasValue("Rock")->firstID, 60);
  MapResource::TEST_Reset();
  EXPECT_EQ(Res().GetAtlasValue("Rock"), nullptr);
}

}  // namespace
