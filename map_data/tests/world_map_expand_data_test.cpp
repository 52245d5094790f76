/*
 * Builds expand blocks in memory, loads them as WorldMapExpandData and checks the decoded tables,
 * the door and zone queries, the cell queries and the failing decodes. The query tests share one
 * small world of six zones, loaded anew in each test, so a check function set in one does not
 * reach another. Zone and door queries work on that data alone, while cell queries also need a map
 * linked through BasicData. Expected values follow by hand from the builder's lists, so changing a
 * zone, route or block there shifts results in several tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/testing/expand_block_builder.h"
#include "map_data/tiled_map_layer_data.h"
#include "map_data/world_map_expand_data.h"

namespace {

using Cells = std::vector<int32_t>;
using MapTesting::WorldExpandBuilder;

// A width x height map whose words carry "BlockLayer" in bit 0 and
// "ZoneLayer" in bits 1 to 8.
std::shared_ptr<MapBasicData> WorldTestMap(int32_t width, int32_t height, const Cells& words) {
  auto map = std::make_shared<MapBasicData>();
  // The bytes written below hold just the layers and the cells, so the size and the other map
  // values are set directly.
  map->mapValue = {width, height, 1000, 500, true};
  MapByteWriter writer;
  writer.WriteI32(2);
  TiledMapLayerData{"BlockLayer", 0, 1}.Encode(writer);
  TiledMapLayerData{"ZoneLayer", 1, 255}.Encode(writer);
  writer.WriteI32(width * height);
  // Cells past the end of `words` get word 0, which reads as unblocked and zone 0, so a test lists
  // just the cells it asks about.
  for (int32_t i = 0; i < width * height; ++i) writer.WriteI32(i < static_cast<int32_t>(words.size()) ? words[i] : 0);
  MapByteReader reader(writer.Bytes());
  map->allMapCells.Decode(reader);
  return map;
}

// Zones 1..6: 1 - 2 - 3 - 4 and 1 - 5 - 4 (5 listed after 2), 6 apart.
WorldExpandBuilder WorldTestBuilder() {
  WorldExpandBuilder world;
  // The routes from door 12 to doors 30, 31 and 32 end in zone 3 with 3, 3 and 4 cells, which
  // gives the shortest-route test a tie and a longer fallback.
  world.Zone({1, {2, 5}, {0}, {12, 15}})
      .Zone({2, {1, 3}, {}, {21, 23}})
      .Zone({3, {2, 4}, {}, {32, 34}})
      .Zone({4, {3, 5}, {}, {43, 45}})
      .Zone({5, {1, 4}, {1}, {51, 54}})
      .Zone({6, {}, {}, {}})
      .DoorRoutes(12, {{1, 12, 2, 15, 5, {12, 7, 8, 15}},
                       {1, 12, 2, 30, 3, {12, 9, 30}},
                       {1, 12, 2, 31, 3, {12, 10, 31}},
                       {1, 12, 2, 32, 3, {12, 11, 16, 32}}})
      .DoorRoutes(15, {{1, 15, 5, 12, 2, {15, 8, 7, 12}}})
      .Territory({700, 44, {44, 45, 54}, {{44, Outside::SIDE_TOP, Outside::POINT_LEFT_TOP}, {45, 2, 6}}})
      .Block(0, 7, 7)
      .Block(1, 22, 7);
  return world;
}

std::shared_ptr<WorldMapExpandData> WorldTestLoad() {
  const std::vector<uint8_t> bytes = WorldTestBuilder().Build();
  return WorldMapExpandData::LoadSync(bytes);
}

TEST(WorldMapExpandDataTest, DecodesZonesRoutesTerritoriesAndBlocks) {
  const auto world = WorldTestLoad();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->allZoneConnect.size(), 6u);
  EXPECT_EQ(world->allZoneConnect.Find(5)->allSearchBlocks, (Cells{1}));
  EXPECT_EQ(world->GetRoutesByPoint(12)->size(), 4u);
  EXPECT_EQ(world->allBigSearchBlock.Find(1)->basePointCol, 22);

  const BuildingTerritory* territory = world->GetBuildTerritory(700);
  ASSERT_NE(territory, nullptr);
  EXPECT_EQ(world->GetBuildTerritory(701), nullptr);
  EXPECT_EQ(territory->centerPos, 44);
  // The area is the listed cells 44, 45 and 54, not a range: 46 lies between them and is still
  // outside.
  EXPECT_TRUE(territory->IsInArea(54));
  EXPECT_FALSE(territory->IsInArea(46));
  ASSERT_EQ(territory->outsideGrids.size(), 2u);
  // The side byte comes before the points byte.
  EXPECT_EQ(territory->outsideGrids[1].side, 2);
  EXPECT_EQ(territory->outsideGrids[1].points, 6);
}

TEST(WorldMapExpandDataTest, DoorAndZoneRouteQueries) {
  const auto world = WorldTestLoad();
  EXPECT_EQ(world->GetDoorRoute(12, 31)->Count(), 3);
  // An unknown end door and an unknown start door both give null.
  EXPECT_EQ(world->GetDoorRoute(12, 99), nullptr);
  EXPECT_EQ(world->GetDoorRoute(99, 31), nullptr);
  // Zone 1's doors 12 then 15: the first route holding both cells answers.
  EXPECT_EQ(world->GetRouteInZoneRoutes(1, 8, 12), (Cells{8, 7, 12}));
  EXPECT_EQ(world->GetRouteInZoneRoutes(1, 9, 30), (Cells{9, 30}));
  EXPECT_EQ(world->GetRouteInZoneRoutes(1, 9, 99), std::nullopt);
  EXPECT_EQ(world->GetRouteInZoneRoutes(42, 9, 30), std::nullopt);

  // Routes 12->30 and 12->31 are equally short: the first listed wins.
  EXPECT_EQ(world->FindMinDisConnectedZoneRoute(12, 3)->finalPoint, 30);
  // Refusing door 30 leaves 31 with three cells and 32 with four, so 31 wins.
  EXPECT_EQ(world->FindMinDisConnectedZoneRoute(12, 3, [](int32_t door) { return door != 30; })->finalPoint, 31);
  world->CheckDoorValid = [](int32_t door) { return door == 32; };
  EXPECT_EQ(world->FindMinDisConnectedZoneRoute(12, 3)->finalPoint, 32);
  // A check passed with the call replaces CheckDoorValid, which by itself would leave just door
  // 32.
  EXPECT_EQ(world->FindMinDisConnectedZoneRoute(12, 3, [](int32_t) { return true; })->finalPoint, 30);
  EXPECT_EQ(world->FindMinDisConnectedZoneRoute(12, 8), nullptr);
  EXPECT_EQ(world->FindMinDisConnectedZoneRoute(99, 3), nullptr);
}

// From zone 1 the search takes 5 before 2, then 4, then 3, so it answers 1, 5, 4, 3 although 1, 2,
// 3 is shorter. A direct neighbour is answered even when the check refuses all zones.
TEST(WorldMapExpandDataTest, FindZoneRouteSearchesDepthFirst) {
  const auto world = WorldTestLoad();
  const auto refuseAll = [](int32_t) { return false; };
  struct Case {
    const char* name;
    int32_t from, to;
    WorldMapExpandData::DelegateCheckZoneValid check;
    Cells chain;
  } cases[] = {
      {"neighbours", 1, 2, {}, {1, 2}},
      {"same zone", 3, 3, {}, {3}},
      // 5 is listed after 2, so it is explored first.
      {"last neighbour first", 1, 3, {}, {1, 5, 4, 3}},
      {"zone check", 1, 3, [](int32_t zone) { return zone != 5; }, {1, 2, 3}},
      {"unconnected", 1, 6, {}, {}},
      {"unknown start", 9, 1, {}, {}},
      {"refusing check, neighbour", 2, 3, refuseAll, {2, 3}},
      {"refusing check, further", 1, 3, refuseAll, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(world->GetZoneRouteByZone(c.from, c.to, c.check), c.chain) << c.name;

  world->CheckZoneValid = refuseAll;
  EXPECT_EQ(world->GetZoneRouteByZone(1, 3), Cells{});
  EXPECT_EQ(world->GetZoneRouteByZone(1, 3, [](int32_t) { return true; }), (Cells{1, 5, 4, 3}));
  // The list starts with a stale entry to show that a failing search empties it.
  Cells chain{77};
  world->FindZoneRoute(1, 6, chain);
  EXPECT_TRUE(chain.empty());
}

TEST(WorldMapExpandDataTest, CellQueriesReadTheLinkedMap) {
  const auto world = WorldTestLoad();
  EXPECT_FALSE(world->IsValidGrid(0));  // no map linked
  EXPECT_EQ(world->GetZoneRoute(0, 1), Cells{});
  EXPECT_EQ(world->GetSearchBlockIndex(0), -1);

  // Cell 0 is blocked in zone 1, cell 1 free in zone 3, cell 2 in zone 2.
  const auto map = WorldTestMap(45, 20, {1 | (1 << 1), 3 << 1, 2 << 1});
  // With the map linked, word 3 reads as blocked in zone 1, word 6 as free in zone 3 and word 4 as
  // free in zone 2.
  world->BasicData = map;
  EXPECT_FALSE(world->IsValidGrid(0));
  EXPECT_TRUE(world->IsValidGrid(1));
  // Once set, this check decides in place of the block layer, so blocked cell 0 counts as valid.
  world->CheckGridValid = [](int32_t cell) { return cell == 0; };
  EXPECT_TRUE(world->IsValidGrid(0));
  EXPECT_EQ(world->GetZoneRoute(0, 2), (Cells{1, 2}));
  EXPECT_EQ(world->GetZoneRoute(2, 2), (Cells{2}));
  EXPECT_EQ(world->GetZoneRoute(0, 1, [](int32_t zone) { return zone != 5; }), (Cells{1, 2, 3}));
  // With no check function set, zones and doors count as valid even when the data does not list
  // them, as with 7 here.
  EXPECT_TRUE(world->IsZoneValid(7));
  EXPECT_TRUE(world->IsDoorValid(7));

  // 45 columns at 15 a block make 3 block columns, so block 7 is column 7 % 3 = 1 and row 7 / 3 =
  // 2, and 1 + 2 * 3 leads back to 7.
  EXPECT_EQ(world->MaxSearchBlockCols(), 3);
  EXPECT_EQ(world->ColForSearchBlock(7), 1);
  EXPECT_EQ(world->RowForSearchBlock(7), 2);
  EXPECT_EQ(world->SearchBlockIndex(1, 2), 7);
  EXPECT_EQ(world->GetSearchBlockIndex(14, 14), 0);
  EXPECT_EQ(world->GetSearchBlockIndex(map->ToIndex(16, 3)), 1);
  EXPECT_EQ(world->GetSearchBlockIndex(31, 3), -1);   // block 2 is absent
  EXPECT_EQ(world->GetSearchBlockIndex(3, 16), -1);   // so is block 3
}

TEST(WorldMapExpandDataTest, MalformedBlocksFailTheDecode) {
  std::vector<uint8_t> truncated = WorldTestBuilder().Build();
  truncated.pop_back();
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty block", {}},
      {"truncated", truncated},
      {"repeated zone", WorldExpandBuilder().Zone({1, {}, {}, {}}).Zone({1, {}, {}, {}}).Build()},
      {"repeated door", WorldExpandBuilder().DoorRoutes(4, {}).DoorRoutes(4, {}).Build()},
      {"repeated territory", WorldExpandBuilder().Territory({3, 0, {}, {}}).Territory({3, 1, {}, {}}).Build()},
      {"repeated block", WorldExpandBuilder().Block(0, 1, 1).Block(0, 2, 2).Build()},
  };
  // LoadSync reports a bad block by throwing, while Load below hands its callback a null pointer.
  for (const auto& [name, bytes] : cases) EXPECT_THROW(WorldMapExpandData::LoadSync(bytes), MapDataError) << name;

  for (const bool good : {true, false}) {
    std::promise<std::shared_ptr<WorldMapExpandData>> done;
    auto answer = done.get_future();
    WorldMapExpandData::Load(good ? WorldTestBuilder().Build() : truncated,
                             [&](std::shared_ptr<WorldMapExpandData> data) { done.set_value(std::move(data)); });
    // The limit on the wait turns a callback that does not come into a failed test instead of a
    // hang.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(answer.get() != nullptr, good);
  }
}

}  // namespace
