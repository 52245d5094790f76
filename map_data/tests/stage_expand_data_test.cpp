/*
 * Builds stage blocks in memory, decodes them and compares the answers with the numbers put in.
 * One block with a full area 5 and a bare area 6 serves the query and encoder tests; the zone
 * tests decode zone connections and door routes from a builder of their own. Lookups are expected
 * to answer an unknown area with null, -1 or 0, while a repeated key or a short block must throw.
 * Lists made by RoutesToGrids come from a pool, so the tests hand them back after reading.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/stage_expand_data.h"
#include "map_data/testing/expand_block_builder.h"

namespace {

using Cells = std::vector<int32_t>;
using MapTesting::StageAreaEntry;
using MapTesting::StageExpandBuilder;
using MapTesting::StageSubRangeEntry;
using MapTesting::WorldExpandBuilder;

// Ranges made here differ by index, so a mix-up shows: index 1 gives bornPoint 51 and connectivity
// 2, 3. Brush 3 stands before brush 1, which makes file order differ from key order.
StageSubRangeEntry StageTestRange(int32_t index, Cells points) {
  StageSubRangeEntry range;
  range.index = index;
  range.points = std::move(points);
  range.brushes = {{3, {40, 41}}, {1, {42}}};
  range.connectivity = {index + 1, index + 2};
  range.bornPoint = 50 + index;
  range.routePoints = {60, 61};
  range.noticePoint = 70;
  range.passRolePoint = {80, 81, 82};
  return range;
}

std::vector<uint8_t> StageTestBlock() {
  StageAreaEntry area;
  area.areaId = 5;
  area.altar = {11, 12};
  area.bossLock = {13};
  area.buildings = {{101, 5, 20, 21, {22, 23}}, {102, 5, 24, 25, {26}}};
  area.subRanges = {StageTestRange(0, {30, 31, 32}), StageTestRange(1, {32, 33})};
  // Area 6 has an entry but no contents, which is a different case from area 77 further on, which
  // has no entry.
  StageAreaEntry bare;
  bare.areaId = 6;
  return StageExpandBuilder()
      .WorkRoute(900, {1, 2, 3})
      .Border(5, {7, 8})
      .Border(6, {})
      .Area(area)
      .Area(bare)
      .Build();
}

TEST(StageExpandDataTest, DecodesSectionsAndAnswersAreaQueries) {
  const std::vector<uint8_t> bytes = StageTestBlock();
  const auto stage = StageExpandData::LoadSync(bytes);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->allBuildingWorkRoutes.Find(900)->routes, (Cells{1, 2, 3}));
  EXPECT_EQ(*stage->allAreaBorderGrids.Find(5), (Cells{7, 8}));
  ASSERT_EQ(stage->allMapData.size(), 2u);
  EXPECT_EQ(stage->allMapData.At(0).first, 5);  // file order

  EXPECT_EQ(*stage->GetAreaAltarArea(5), (Cells{11, 12}));
  EXPECT_EQ(*stage->GetAreaBossArea(5), (Cells{13}));
  const StageBuildingPos* building = stage->GetStageBuildingPos(5, 102);
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->Location, 24);
  EXPECT_EQ(building->MonsterLocation, 25);
  EXPECT_EQ(stage->GetStageBuildingPos(5, 103), nullptr);
  EXPECT_EQ(stage->GetStageBuildingPos(6, 101), nullptr);
  EXPECT_EQ(stage->GetAreaSubRangeCount(5), 2);
  EXPECT_EQ(stage->GetAreaSubRangeCount(6), 0);
  // Cell 32 lies in both sub-ranges: the first in file order answers.
  struct Case {
    int32_t area, point, range;
  } cases[] = {{5, 30, 0}, {5, 32, 0}, {5, 33, 1}, {5, 99, -1}, {6, 30, -1}, {77, 30, -1}};
  for (const Case& c : cases) EXPECT_EQ(stage->GetAreaSubRangeIdByPoint(c.area, c.point), c.range) << c.point;
  const StageAreaSubRange* range = stage->GetAreaSubRange(5, 1);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->bornPoint, 51);
  EXPECT_EQ(range->brushPoints.Find(3)->points, (Cells{40, 41}));
  EXPECT_EQ(*stage->GetAreaSubRangeConnect(5, 1), (Cells{2, 3}));
  EXPECT_EQ(stage->GetAreaSubRangeConnect(5, 9), nullptr);

  const StageAreaData& area = *stage->GetMapData(5);
  // The 999 must vanish: the two set fillers replace what the set held. The list fillers append,
  // which is why the 1 stays in front of the new cells and why list is cleared before its next
  // use.
  std::unordered_set<int32_t> set{999};
  area.SetAltarArea(set);
  EXPECT_EQ(set, (std::unordered_set<int32_t>{11, 12}));
  area.SetAllBuildingLockArea(set);
  EXPECT_EQ(set, (std::unordered_set<int32_t>{22, 23, 26}));
  Cells list{1};
  // The boss lock cells come before the building lock cells, and the altar cells 11 and 12 are not
  // among them.
  area.SetAllLockAreaToList(list);
  EXPECT_EQ(list, (Cells{1, 13, 22, 23, 26}));
  list.clear();
  area.GetStageAreaSubRange(0)->AppendPointToList(list);
  EXPECT_EQ(list, (Cells{30, 31, 32}));
}

TEST(StageExpandDataTest, EmptySectionsGiveAbsentAnswers) {
  const std::vector<uint8_t> bytes = StageExpandBuilder().Build();
  // Three sections, each with a 4-byte count of zero, make 12 bytes.
  ASSERT_EQ(bytes.size(), 12u);
  const auto stage = StageExpandData::LoadSync(bytes);
  auto basic = std::make_shared<MapBasicData>();
  basic->mapValue = {60, 60, 1000, 500, true};
  stage->BasicData = basic;
  EXPECT_EQ(stage->GetMapData(1), nullptr);
  EXPECT_EQ(stage->GetAreaAltarArea(1), nullptr);
  EXPECT_EQ(stage->GetAreaBossArea(1), nullptr);
  EXPECT_EQ(stage->GetAreaSubRangeCount(1), 0);
  EXPECT_EQ(stage->GetAreaSubRangeIdByPoint(1, 0), -1);
  EXPECT_EQ(stage->GetAreaSubRange(1, 0), nullptr);
  EXPECT_EQ(stage->GetRoutesByPoint(0), nullptr);
  EXPECT_EQ(stage->MaxSearchBlockCols(), 4);
  for (const int32_t cell : {0, 16, 1234, 3599}) {
    EXPECT_EQ(stage->GetBigSearchBlockIndex(cell), -1);
    EXPECT_EQ(stage->GetAllInSearchBlocks(cell), std::nullopt);
  }
}

TEST(StageExpandDataTest, SubRangeAndBrushEncodersWriteWhatTheyRead) {
  const std::vector<uint8_t> bytes = StageTestBlock();
  const auto stage = StageExpandData::LoadSync(bytes);
  const StageAreaSubRange& range = *stage->GetAreaSubRange(5, 0);
  MapByteWriter writer;
  range.Encode(writer);
  // The expected bytes are written out value by value and do not come from Encode. If Encode and
  // Decode swapped the same two fields, a round trip alone would still pass.
  MapByteWriter expected;
  const StageSubRangeEntry written = StageTestRange(0, {30, 31, 32});
  expected.WriteI32(0);
  expected.WriteI32List(written.points);
  expected.WriteI32(2);
  for (const auto& brush : written.brushes) {
    expected.WriteI32(brush.key);
    expected.WriteI32List(brush.cells);
  }
  expected.WriteI32List(written.connectivity);
  expected.WriteI32(written.bornPoint);
  expected.WriteI32List(written.routePoints);
  expected.WriteI32(written.noticePoint);
  expected.WriteI32List(written.passRolePoint);
  EXPECT_EQ(writer.Bytes(), expected.Bytes());

  MapByteReader reader(writer.Bytes());
  StageAreaSubRange again;
  again.Decode(reader);
  // Nothing may be left over: a range is read out of a longer block, so a wrong length would shift
  // whatever follows it.
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(again.points.Cells(), range.points.Cells());
  EXPECT_EQ(again.brushPoints.At(1).second.points, (Cells{42}));
  EXPECT_EQ(again.passRolePoint, range.passRolePoint);
}

TEST(StageExpandDataTest, BossLocationsComeFromTheFirstEventCellInTheArea) {
  StageAreaEntry a5, a6, a7;
  a5.areaId = 5;
  a6.areaId = 6;
  a7.areaId = 7;
  const std::vector<uint8_t> bytes = StageExpandBuilder().Area(a5).Area(a6).Area(a7).Build();
  const auto stage = StageExpandData::LoadSync(bytes);
  MapBasicData basic;
  stage->SetAllAreaSubRangeDirection(basic);  // no event layer
  EXPECT_EQ(stage->GetMapData(5)->bossLocation, 0);

  basic.eventLayer = std::make_unique<EventLayer>();
  // Type 2 holds a cell but is ignored; bossLocation needs events of type 1.
  basic.eventLayer->allEvents.TryAdd(2, Cells{3});
  stage->SetAllAreaSubRangeDirection(basic);  // no type 1
  EXPECT_EQ(stage->GetMapData(5)->bossLocation, 0);

  // Traced for area 5: 40 is not in its grids, 12 is, so 12 wins although 11 is also an event cell
  // of the area. Cell 3 lies in neither area 5 nor area 6.
  basic.eventLayer->allEvents.TryAdd(1, Cells{40, 12, 11, 3});
  basic.allAreaGrids.TryAdd(5, {11, 12, 13});
  basic.allAreaGrids.TryAdd(6, {1, 2});
  stage->SetAllAreaSubRangeDirection(basic);
  EXPECT_EQ(stage->GetMapData(5)->bossLocation, 12);  // event list order
  EXPECT_EQ(stage->GetMapData(6)->bossLocation, 0);   // no event cell in it
  EXPECT_EQ(stage->GetMapData(7)->bossLocation, 0);   // no area grids
}

// Zones 1 - 2 - 3 - 4 in a chain; door d(a,b) = 100 a + b.
std::shared_ptr<StageExpandData> StageTestZones() {
  WorldExpandBuilder world;
  // Zone 2 lists neighbours 1 and 3 and doors 201 and 203 in the same order. Door 102 has two
  // routes, and the one listed first leads to zone 9, so taking a door's first route gives the
  // wrong answer. Doors 201, 302 and 403 get no routes.
  world.Zone({1, {2}, {}, {102}})
      .Zone({2, {1, 3}, {}, {201, 203}})
      .Zone({3, {2, 4}, {}, {302, 304}})
      .Zone({4, {3}, {}, {403}})
      .DoorRoutes(102, {{1, 102, 9, 500, 9, {102, 500}}, {1, 102, 2, 201, 2, {102, 150, 201}}})
      .DoorRoutes(203, {{2, 203, 3, 302, 3, {203, 250, 302}}})
      .DoorRoutes(304, {{3, 304, 4, 403, 4, {304, 403}}});
  auto stage = std::make_shared<StageExpandData>();
  const std::vector<uint8_t> zones = world.BuildZones();
  const std::vector<uint8_t> routes = world.BuildDoorRoutes();
  MapByteReader zoneReader(zones);
  stage->DecodeAllZoneConnect(zoneReader);
  MapByteReader routeReader(routes);
  stage->DecodeAllMapRoutes(routeReader);
  return stage;
}

TEST(StageExpandDataTest, ZoneHelpersFollowDoorsAndConsecutiveZones) {
  const auto stage = StageTestZones();
  const ZoneConnect& z1 = *stage->allZoneConnect.Find(1);
  const ZoneConnect& z2 = *stage->allZoneConnect.Find(2);
  const ZoneConnect& z3 = *stage->allZoneConnect.Find(3);
  const ZoneConnect& z4 = *stage->allZoneConnect.Find(4);
  EXPECT_EQ(stage->GetZoneConnectPoint(z2, z3), 203);
  EXPECT_EQ(stage->GetZoneConnectPoint(z1, z3), -1);
  const auto route12 = stage->GetZoneConnectRoute(z1, z2);
  ASSERT_NE(route12, nullptr);
  EXPECT_EQ(route12->finalPoint, 201);  // the route into zone 2, not the first listed
  EXPECT_EQ(stage->GetZoneConnectRoute(z3, z2), nullptr);  // door 302 has no routes

  ZoneConnect z5;
  z5.zoneId = 5;
  ZoneConnect zone2 = z2;
  // z5 is not in the decoded table and has no neighbours, yet a route comes back: the zones are
  // counted down by id from 5 to 2, whatever the connections say.
  EXPECT_EQ(stage->GetZoneRoute(z5, z2), (Cells{5, 4, 3, 2}));
  // zone2 is a copy at another address, so the same zone has to be recognised by its contents.
  EXPECT_EQ(stage->GetZoneRoute(z2, zone2), (Cells{2}));
  EXPECT_EQ(stage->GetZoneRoute(z1, z4), (Cells{1, 2, 3, 4}));

  // For direct neighbours the answer is an absent value and not an empty chain, so has_value must
  // be checked before the chain is read.
  EXPECT_EQ(stage->GetZonesConnectRoute(z1, z2), std::nullopt);
  const auto chain = stage->GetZonesConnectRoute(z1, z4);
  ASSERT_TRUE(chain.has_value());
  ASSERT_EQ(chain->size(), 2u);  // 1->2 and 2->3; the last stretch is the caller's
  EXPECT_EQ((*chain)[0], route12);
  EXPECT_EQ((*chain)[1]->startPoint, 203);

  ListInt cells = StageExpandData::RoutesToGrids(*chain);
  // No cell drops out here, since the second route starts at 203 while the first ends at 201.
  EXPECT_EQ(std::vector<int32_t>(cells->begin(), cells->end()), (Cells{102, 150, 201, 203, 250, 302}));
  ListIntPool::Instance().Put(cells);
}

TEST(StageExpandDataTest, RoutesToGridsDropsTheRepeatedStartCell) {
  auto first = std::make_shared<Route>();
  first->startPoint = 10;
  first->path = Cells{10, 11, 12};
  auto second = std::make_shared<Route>();
  second->startPoint = 12;
  second->path = Cells{12, 13};
  auto third = std::make_shared<Route>();
  third->startPoint = 11;  // its last occurrence goes
  third->path = Cells{11, 20};
  // Joining at 12 removes the 12 already in the list and then appends 12 and 13, so the cell stays
  // once.
  ListInt cells = StageExpandData::RoutesToGrids({first, second});
  EXPECT_EQ(std::vector<int32_t>(cells->begin(), cells->end()), (Cells{10, 11, 12, 13}));
  ListIntPool::Instance().Put(cells);
  // Here 11 is taken out of the middle of 10, 11, 12 before 11 and 20 are appended, so the removal
  // is not limited to the last cell.
  cells = StageExpandData::RoutesToGrids({first, third});
  EXPECT_EQ(std::vector<int32_t>(cells->begin(), cells->end()), (Cells{10, 12, 11, 20}));
  ListIntPool::Instance().Put(cells);
}

TEST(StageExpandDataTest, MalformedBlocksFailTheDecode) {
  StageAreaEntry area;
  area.areaId = 5;
  // The two entries differ in their other values, so the repeat has to be found by key alone.
  StageAreaEntry twoBuildings = area;
  twoBuildings.buildings = {{101, 5, 1, 2, {}}, {101, 5, 3, 4, {}}};
  StageAreaEntry twoRanges = area;
  twoRanges.subRanges = {StageTestRange(0, {1}), StageTestRange(0, {2})};
  StageAreaEntry twoBrushes = area;
  twoBrushes.subRanges = {StageTestRange(0, {1})};
  twoBrushes.subRanges[0].brushes = {{1, {}}, {1, {}}};
  std::vector<uint8_t> truncated = StageTestBlock();
  truncated.resize(truncated.size() - 3);
  // Eight zero bytes are two empty sections with the third count absent, so this block must throw
  // where the 12-byte empty block above decodes. In the cases named as repeated, one key occurs
  // twice.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty block", {}},
      {"two sections only", std::vector<uint8_t>(8, 0)},
      {"truncated", truncated},
      {"repeated work area", StageExpandBuilder().WorkRoute(1, {}).WorkRoute(1, {}).Build()},
      {"repeated border area", StageExpandBuilder().Border(2, {}).Border(2, {}).Build()},
      {"repeated area", StageExpandBuilder().Area(area).Area(area).Build()},
      {"repeated building", StageExpandBuilder().Area(twoBuildings).Build()},
      {"repeated sub-range", StageExpandBuilder().Area(twoRanges).Build()},
      {"repeated brush type", StageExpandBuilder().Area(twoBrushes).Build()},
  };
  for (const auto& [name, bytes] : cases) EXPECT_THROW(StageExpandData::LoadSync(bytes), MapDataError) << name;

  const std::vector<uint8_t> twoZones = WorldExpandBuilder().Zone({1, {}, {}, {}}).Zone({1, {}, {}, {}}).BuildZones();
  MapByteReader reader(twoZones);
  EXPECT_THROW(StageExpandData().DecodeAllZoneConnect(reader), MapDataError);
}

}  // namespace
