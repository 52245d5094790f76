// The game's battle map files: process-wide caches of raw files and
// decoded maps over a factory's own loader.
#include "battle_flow/data/map_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

namespace fs = std::filesystem;
using HalvoMapBattle::BattleMapData;

// Runs a routine to its end; returns its steps.
int RunMapRoutine(CommonLang::IRoutine& routine) {
  // Starts at 1 because the last MoveNext, which returns false, is a step too and the loop body
  // does not count it.
  int steps = 1;
  while (routine.MoveNext()) ++steps;
  return steps;
}

// Raw files and decoded maps are cached for the whole process, so each test clears them on both
// sides and works on its own copy of the bundled maps.
class MapFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapFactory::ResetForTests();
    const fs::path maps = fs::path(TOLVANE_TESTDATA) / "battle/game/GameEditor/data/map";
    fs::create_directories(MapFolder());
    // Copied because some tests delete map files to prove that nothing is read twice.
    for (const auto& entry : fs::directory_iterator(maps)) fs::copy(entry.path(), MapFolder() / entry.path().filename());
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
  }
  void TearDown() override {
    MapFactory::ResetForTests();
    BattleMapFactory::ResetForTests();
    ResourceManager::TEST_Reset();
  }

  fs::path MapFolder() const { return mFolder.Path() / "GameEditor/data/map"; }
  int Failures(const std::string& name) const {
    int n = 0;
    // Compares the whole message, so an empty name matches only the message that ends right after
    // the equals sign and not those of other names.
    for (const std::string& t : mLog.Texts(HalvoCommon::LogLevel::Error)) n += t == "load map failure filename =  " + name;
    return n;
  }
  size_t Errors() const { return mLog.Texts(HalvoCommon::LogLevel::Error).size(); }

  CommonLang::testing::TempDir mFolder;
  HalvoCommon::Testing::DebugLogCapture mLog;
};

TEST_F(MapFactoryTest, OneFileReadOneDecodedMapShared) {
  MapFactory factory;
  const auto first = factory.LoadMapData("tiny.map");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->MaxCols(), 6);
  EXPECT_EQ(first->MaxRows(), 4);
  EXPECT_GT(first->viewTiledW, 0.0f);  // prepared for the view
  // From here on the disk cannot help: the same map pointer, the raw bytes and the second
  // factory's answer all have to come from the caches.
  fs::remove(MapFolder() / "tiny.map.bytes");  // a second read would fail now
  EXPECT_EQ(factory.LoadMapData("tiny.map"), first);
  EXPECT_FALSE(factory.LoadMapFile("tiny.map").empty());
  MapFactory other;
  EXPECT_EQ(other.LoadMapData("tiny.map"), first);
  // Two factories asked for it, yet there is one entry, since the cache belongs to the class and
  // not to a factory.
  EXPECT_EQ(MapFactory::CachedMapCount(), 1u);
  EXPECT_EQ(Errors(), 0u);
  other.Destroy();
  factory.Destroy();
}

TEST_F(MapFactoryTest, AFileThatGivesNoMapIsNoneAndOneError) {
  // The names fail for different reasons, from unusable content and missing files to an empty name
  // and paths that leave the folder, but the caller sees the same null and one error for each.
  for (const char* name : {"no_block_layer.map", "short_block.map", "missing.map", "", "../tiny.map", "/x.map"}) {
    SCOPED_TRACE(name);
    MapFactory factory;
    // The log is kept for the whole test, so the errors of earlier names are subtracted.
    const size_t before = Errors();
    EXPECT_EQ(factory.LoadMapData(name), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_EQ(Failures(name), 1);
    factory.Destroy();
  }
  // A failed load leaves no entry behind.
  EXPECT_EQ(MapFactory::CachedMapCount(), 0u);
}

TEST_F(MapFactoryTest, AMissingFileReadsAsNoneSilently) {
  MapFactory factory;
  // The raw read stays silent about a missing file, while LoadMapData logs the same name as an
  // error. An empty name is logged in both.
  EXPECT_TRUE(factory.LoadMapFile("missing.map").empty());
  EXPECT_EQ(Errors(), 0u);
  EXPECT_TRUE(factory.LoadMapFile("").empty());
  EXPECT_EQ(Failures(""), 1);
  factory.Destroy();
}

TEST_F(MapFactoryTest, AsyncLoadsHandTheMapOrNoneAfterTheError) {
  MapFactory factory;
  CommonLang::Ref<BattleMapData> got;
  int calls = 0;
  size_t errorsAtCallback = 0;
  auto callback = [&](CommonLang::Ref<BattleMapData> map) {
    got = std::move(map);
    ++calls;
    // Taken inside the callback, since a count made after the routine could not tell whether the
    // error was logged before or after the hand-over.
    errorsAtCallback = Errors();
  };
  RunMapRoutine(*factory.LoadMapDataAsync("missing.map", callback));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(errorsAtCallback, 1u);
  EXPECT_EQ(Failures("missing.map"), 1);

  calls = 0;
  RunMapRoutine(*factory.LoadMapDataAsync("tiny.map", callback));
  ASSERT_EQ(calls, 1);
  ASSERT_NE(got, nullptr);
  // The synchronous call returns the very map that the routine decoded, so both ways fill and use
  // one cache.
  EXPECT_EQ(got, factory.LoadMapData("tiny.map"));

  // Optional, so that a callback that never ran can be told from one that brought an empty file.
  std::optional<std::vector<uint8_t>> bytes;
  RunMapRoutine(*factory.LoadMapFile("tiny.map", [&](std::optional<std::vector<uint8_t>> b) { bytes = std::move(b); }));
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, factory.LoadMapFile("tiny.map"));
  factory.Destroy();
}

TEST_F(MapFactoryTest, AfterDestroyANewFactoryFindsTheDecodedMap) {
  auto factory = std::make_unique<MapFactory>();
  const auto map = factory->LoadMapData("tiny.map");
  ASSERT_NE(map, nullptr);
  // Destroy ends the factory's own loader; the decoded map is held by the static cache and has to
  // survive this.
  factory->Destroy();
  factory.reset();
  fs::remove_all(MapFolder());  // no loader can read it any more
  MapFactory next;
  EXPECT_EQ(next.LoadMapData("tiny.map"), map);
  CommonLang::Ref<BattleMapData> got;
  const auto routine = next.LoadMapDataAsync("tiny.map", [&](CommonLang::Ref<BattleMapData> m) { got = std::move(m); });
  // With the map already decoded there is nothing to wait for: the first step runs the callback
  // and ends the routine.
  EXPECT_FALSE(routine->MoveNext());  // at once
  EXPECT_EQ(got, map);
  EXPECT_EQ(Errors(), 0u);
  next.Destroy();
}

TEST_F(MapFactoryTest, InitRegistersOneFactoryThatMakesASourcePerScene) {
  BattleMapFactory::Init();
  auto* registered = HalvoCommon::HalvoMapFactory::Instance();
  ASSERT_NE(registered, nullptr);
  BattleMapFactory::Init();
  // A second Init keeps the factory that is registered, so a pointer taken earlier stays the
  // current one.
  EXPECT_EQ(HalvoCommon::HalvoMapFactory::Instance(), registered);
  const auto a = registered->CreateMapFactory();
  const auto b = registered->CreateMapFactory();
  EXPECT_NE(a, b);
  // Two separate sources, each with its own Destroy, still share one decoded map.
  EXPECT_EQ(a->LoadMapData("tiny.map"), b->LoadMapData("tiny.map"));
  a->Destroy();
  b->Destroy();
}

}  // namespace
