/*
 * Exercises loading battle maps by name from a folder: the check on names, the raw bytes, the
 * decoded map, the stepwise load and the sharing of decoded maps. A name must pass as a key inside
 * the folder, and a refused one throws from the byte load and the decoded load alike. A missing
 * file gives empty bytes from LoadMapFile but an exception from LoadMapData. Factories made by one
 * installed object, like factories given one cache, hand out the same map object for a name.
 */
#include "battle_rules/maps/battle_map_files.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/tests/kit/battle_map_kit.h"

namespace HalvoMapBattle {
namespace {

const std::filesystem::path kMaps = testkit::MapFixture("");

TEST(BattleMapFilesTest, NamesAreKeysInsideTheMapFolder) {
  for (const std::string name : {"tiny.map", "arena/north.map", "a..b.map"}) {
    EXPECT_NO_THROW(CheckMapFileName(name)) << name;
  }
  // The explicit length 3 keeps the NUL inside the last name; built from the bare literal, the
  // string would end at the NUL and be the plain name "a".
  const std::string refused[] = {"",     "/etc/passwd", "../tiny.map", "a/../../b", "a\\b.map", "C:map",
                                 "a//b", "./tiny.map",  "maps/",       std::string("a\0b", 3)};
  for (const std::string& name : refused) {
    EXPECT_THROW(CheckMapFileName(name), CommonLang::ArgumentException) << name;
  }
  FolderMapFactory source(kMaps, nullptr);
  EXPECT_THROW(source.LoadMapData("../maps/tiny.map"), CommonLang::ArgumentException);
  EXPECT_THROW(source.LoadMapFile("/tiny.map"), CommonLang::ArgumentException);
}

TEST(BattleMapFilesTest, MapsLoadViewReadyOnceAndOnlyWhenUsable) {
  const auto installed = InstallBattleMaps(kMaps);
  ASSERT_EQ(HalvoCommon::HalvoMapFactory::Instance(), installed.get());
  const auto first = installed->CreateMapFactory();
  const auto second = installed->CreateMapFactory();

  EXPECT_EQ(first->LoadMapFile("tiny.map"), testkit::ReadMapFixture("tiny.map"));
  const auto map = first->LoadMapData("tiny.map");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->viewTiledW, 3.5f);
  EXPECT_NE(map->blockLayerData, nullptr);
  EXPECT_EQ(second->LoadMapData("tiny.map"), map);  // one decoded map per name

  EXPECT_TRUE(first->LoadMapFile("missing.map").empty());
  // A battle cannot go on without its map: the load fails naming the file
  // and the cause.
  const std::pair<const char*, const char*> unusable[] = {
      {"missing.map", "not found"},
      {"short_block.map", "block length 186 exceeds the 185 bytes that follow"},
      {"lying_cells.map", "cell count 2147483647 does not fit the 8 bytes left"},
      {"lying_grid.map", "6 x 4 cells but only 4 cell values"},
      {"zero_tile.map", "zero tile size (0 x 500)"},
      {"no_block_layer.map", "no \"BlockLayer\" layer"},
  };
  for (const auto& [name, cause] : unusable) {
    try {
      (void)first->LoadMapData(name);
      ADD_FAILURE() << "loaded " << name;
    } catch (const MapDataException& e) {
      EXPECT_EQ(std::string(e.what()), "battle map '" + (kMaps / name).string() + "': " + cause);
    }
  }
}

TEST(BattleMapFilesTest, TheStepwiseLoadHandsTheMapToTheCallback) {
  auto source = std::make_shared<FolderMapFactory>(kMaps, nullptr);
  int calls = 0;
  CommonLang::Ref<BattleMapData> got;
  auto routine = source->LoadMapDataAsync("tiny.map", [&](CommonLang::Ref<BattleMapData> map) {
    ++calls;
    got = std::move(map);
  });
  // Making the routine must not call the callback; the map arrives only while MoveNext is being
  // driven.
  EXPECT_EQ(calls, 0);
  source.reset();  // the routine does not need its source
  while (routine->MoveNext()) {
  }
  EXPECT_EQ(calls, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->MaxCols(), 6);
}

TEST(BattleMapFilesTest, ThreadsLoadingOneMapShareOneObject) {
  auto cache = std::make_shared<FolderMapFactory::Cache>();
  std::vector<CommonLang::Ref<BattleMapData>> maps(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < maps.size(); ++i) {
    // The vector has its full size before the first thread starts, so each thread writes its own
    // element and nothing moves; i is captured by value because the loop goes on changing it.
    threads.emplace_back([&, i] { maps[i] = FolderMapFactory(kMaps, cache).LoadMapData("tiny.map"); });
  }
  for (auto& t : threads) t.join();
  ASSERT_NE(maps[0], nullptr);
  for (const auto& m : maps) EXPECT_EQ(m, maps[0]);
}

}  // namespace
}  // namespace HalvoMapBattle
