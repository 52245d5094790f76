// Fog bits with their listener states, the map's fog tests, the current
// and passed areas with their event points, and the frame-stepped forms.

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "map/area_comp.h"
#include "map/explore_comp.h"
#include "map/sync_server_msg_comp.h"
#include "map/tests/grid_test_map.h"
#include "platform/engine/component.h"
#include "platform/engine/runtime.h"

namespace {

using MapGridTesting::GridMap;
using MapGridTesting::MakeGrid;
using Platform::Engine::Routine;
using Lines = std::vector<std::string>;

// Adds nothing to Behaviour; it gives the registry a concrete type that can be attached to an
// object and start routines.
class ExploreAreaRoutineHost : public Platform::Engine::Behaviour {};

// A runtime with one behaviour to run routines on; marks carry the frame.
struct ExploreAreaWorld {
  // The type is registered before AddComponent asks for it. The engine is declared ahead of the
  // handle, so it already exists here and is destroyed after it.
  ExploreAreaWorld() {
    engine.Registry().Register<ExploreAreaRoutineHost, Platform::Engine::Behaviour>("ExploreAreaHost",
                                                                                   "ExploreAreaHost");
    host = engine.CreateObject("host")->AddComponent<ExploreAreaRoutineHost>();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 32);
  }
  Platform::Engine::Runtime engine;
  Platform::Engine::Handle<ExploreAreaRoutineHost> host;
};

// Writes the map name, the state number and the cells, each cell after a space. An empty list
// therefore ends at the colon, as in "PlayerHome 3:".
std::string ExploreStateText(MapTypeEnum type, const std::vector<int32_t>& cells, ExploreStateEnum state) {
  std::string text = std::string(MapTypeEnumName(type)) + " " + std::to_string(static_cast<int>(state)) + ":";
  for (const int32_t cell : cells) text += " " + std::to_string(cell);
  return text;
}

TEST(ExploreCompTest, ListenersHearEachChangeWithItsState) {
  GridMap map(MakeGrid({"....", "...."}), /*withFog=*/true, MapTypeEnum::PlayerHome);
  ExploreComp& fog = *map.GetExploreComp();
  EXPECT_EQ(fog.GetMapCompType(), MapCompType::ExploreComp);
  Lines heard;
  fog.exploreListHandler = [&](MapTypeEnum t, const std::vector<int32_t>& c, ExploreStateEnum s) {
    heard.push_back("list " + ExploreStateText(t, c, s));
  };
  fog.exploreArrayHandler = [&](MapTypeEnum t, std::span<const int32_t> c, ExploreStateEnum s) {
    heard.push_back("array " + ExploreStateText(t, {c.begin(), c.end()}, s));
  };
  // An unordered_set has no fixed order, so the calls below hand this form at most one cell; with
  // more, the expected text could vary.
  fog.exploreHashSetHandler = [&](MapTypeEnum t, const std::unordered_set<int32_t>& c, ExploreStateEnum s) {
    heard.push_back("set " + ExploreStateText(t, {c.begin(), c.end()}, s));
  };

  fog.ViewSetExploreGrids({1, 2});
  // The empty list and the empty array reach no listener, so neither leaves a line in heard.
  fog.ViewSetExploreGrids({});
  fog.ViewSetExploreGridsByArray(std::vector<int32_t>{5});
  fog.ViewSetExploreGridsByArray({});
  fog.ViewSetExloreGridsByHashSet({6});
  fog.ViewSetExloreGridsByHashSet({});  // told even when empty
  fog.HideExploreGrids({2});
  fog.HideExploreGrids({});
  EXPECT_EQ(heard, (Lines{"list PlayerHome 3: 1 2", "array PlayerHome 3: 5", "set PlayerHome 3: 6", "set PlayerHome 3:",
                          "list PlayerHome 2: 2"}));
  // Cells 1 and 2 came by list, 5 by array and 6 by set; hiding 2 again leaves 1, 5 and 6. On the
  // map, IsLock is the exact opposite of IsExplore, and the map must answer as its fog component
  // does.
  const bool explored[] = {false, true, false, false, false, true, true, false};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(fog.IsExplore(i), explored[i]) << i;
    EXPECT_EQ(fog.IsLock(i), !explored[i]) << i;
    EXPECT_EQ(map.IsExplore(i), explored[i]) << i;
    EXPECT_EQ(map.IsLock(i), !explored[i]) << i;
  }
  // Column 1, row 1 on a map 4 cells wide is index 1 + 1 * 4 = 5.
  EXPECT_TRUE(fog.IsExplore(1, 1));
  // One explored cell is enough for a list: 6 carries {0, 6}, while in {0, 2} neither is explored.
  EXPECT_TRUE(fog.IsExplore(std::vector<int32_t>{0, 6}));
  EXPECT_FALSE(fog.IsExplore(std::vector<int32_t>{0, 2}));
  const auto& basic = *map.GetMapBasicData();
  EXPECT_TRUE(fog.IsExplore(basic.PosX(5), basic.PosY(5)));
  EXPECT_FALSE(fog.IsExplore(basic.PosX(4), basic.PosY(4)));
  // Off the map: explored, never locked; writes there do nothing.
  fog.HideExploreGrids({-1, 8});
  EXPECT_TRUE(fog.IsExplore(-1));
  EXPECT_FALSE(fog.IsLock(8));

  heard.clear();
  // Clearing changes the bits without telling a listener, so whoever mirrors the fog has to
  // refresh by itself.
  fog.ClearAllExploreGrids();
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(fog.IsExplore(1));

  fog.ViewSetExploreGrids({3});
  fog.Reset();  // drops the list and set listeners, keeps the array one
  EXPECT_FALSE(fog.IsExplore(3));
  fog.ViewSetExploreGrids({3});
  fog.ViewSetExloreGridsByHashSet({4});
  fog.ViewSetExploreGridsByArray(std::vector<int32_t>{0});
  // The list line comes from the call before Reset. The list and set calls after it are silent,
  // and only the array listener still reports.
  EXPECT_EQ(heard, (Lines{"list PlayerHome 3: 3", "array PlayerHome 3: 0"}));
}

TEST(ExploreCompTest, MapWithoutFogIsExploredAndUnlocked) {
  // No fog is asked for, so the map has no explore component and answers by itself; callers need
  // not test for one first.
  GridMap map(MakeGrid({".."}));
  EXPECT_FALSE(map.HasExploreComp());
  EXPECT_TRUE(map.IsExplore(0));
  EXPECT_FALSE(map.IsLock(0));
}

TEST(ExploreCompTest, AreasAreExploredOneAFrameInTheMapsOrder) {
  ExploreAreaWorld world;
  GridMap map(MakeGrid({"....", "...."}), /*withFog=*/true);
  ExploreComp& fog = *map.GetExploreComp();
  Lines heard;
  fog.exploreListHandler = [&](MapTypeEnum, const std::vector<int32_t>& c, ExploreStateEnum s) {
    // The frame number stands directly before the text, and None replaces the map type, which this
    // listener ignores. Cells 6 and 7 in frame 0 read "0None 3: 6 7".
    heard.push_back(std::to_string(world.engine.FrameCount()) + ExploreStateText(MapTypeEnum::None, c, s));
  };
  ExploreComp::AreaGridsMap areas;
  // Keys go in as 7, 2, 5, so an order sorted by key would fail the expectation below.
  areas.TryAdd(7, {6, 7});
  areas.TryAdd(2, {0});
  areas.TryAdd(5, {3});
  // StartRoutine runs the first step at once, which is why the first area is heard in frame 0,
  // before any Step. The other two follow in frames 1 and 2.
  const auto run = world.host->StartRoutine(fog.ExploreAreas(std::move(areas)));
  world.Step(3);
  EXPECT_EQ(heard, (Lines{"0None 3: 6 7", "1None 3: 0", "2None 3: 3"}));
  EXPECT_FALSE(run.IsRunning());
  world.host->StartRoutine(fog.SetExploreGridsView({1}));
  EXPECT_TRUE(fog.IsExplore(1));
}

TEST(AreaCompTest, CurrentAreaComesFromTheGridModel) {
  const MapGridTesting::Rows rows{"1122", "1122", "3333"};
  // The map is 4 cells wide, so the bottom row is cells 8 to 11. The cells of event 9 are
  // deliberately unsorted and spread over two areas, which the lookups below depend on.
  GridMap map(MakeGrid(rows, false, [](MapTesting::BasicBlockBuilder& b) {
    b.Area(1, {0, 1, 4, 5}).Area(2, {2, 3, 6, 7}).Event(9, {7, 1, 5}).Event(4, {8});
  }));
  AreaComp* areas = map.GetAreaComp();
  ASSERT_NE(areas, nullptr);
  EXPECT_EQ(map.GetAreaComp(), areas);
  EXPECT_EQ(areas->GetMapCompType(), MapCompType::AreaComp);
  EXPECT_EQ(areas->CurrentAreaID(), 0);

  int called = 0;
  areas->SetCurrentArea(2, [&] { ++called; });
  areas->SetCurrentArea(2, [&] { ++called; });  // already current: no call
  EXPECT_EQ(called, 1);
  ASSERT_NE(areas->AllAreaGrids(), nullptr);
  EXPECT_EQ(areas->AllAreaGrids()->size(), 4u);
  // Both halves must hold: the id has to be the current area and the cell has to lie in it. Cell 6
  // fails with id 1 because area 2 is current; cell 5 fails because it belongs to area 1.
  EXPECT_TRUE(areas->IsSameArea(6, 2));
  EXPECT_FALSE(areas->IsSameArea(6, 1));
  EXPECT_FALSE(areas->IsSameArea(5, 2));

  struct Case {
    int32_t type, area, want;
  };
  // Of event 9's cells 7, 1 and 5 only 7 lies in area 2. Area 1 is not current, so asking for it
  // gives -1; event 4 sits on cell 8, outside area 2, and event 3 has no cell.
  const Case events[] = {{9, 2, 7}, {9, 1, -1}, {4, 2, -1}, {3, 2, -1}};
  for (const Case& c : events) EXPECT_EQ(areas->FindEventPoint(c.type, c.area), c.want) << c.type;
  areas->SetCurrentArea(1);
  EXPECT_EQ(areas->FindEventPoint(9, 1), 1);  // the first in the event layer's order

  areas->AppendPassArea(3);
  // Passing the same area twice stores it once.
  areas->AppendPassArea(3);
  EXPECT_EQ(areas->PassAreas(), (std::vector<int32_t>{3}));
  // Unlocked are the current area 1 (cells 0, 1, 4, 5) and the passed area 3 (cells 8 to 11). Area
  // 2 was current earlier, but leaving it does not make it passed.
  const bool unlocked[] = {true, true, false, false, true, true, false, false, true, true, true, true};
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(areas->IsUnlockArea(i), unlocked[i]) << i;
  // Replaces the whole list instead of adding to it, so area 3 is no longer passed.
  areas->SetPassAreas(std::vector<int32_t>{2});
  EXPECT_TRUE(areas->IsPassArea(2));
  EXPECT_FALSE(areas->IsPassArea(3));

  EXPECT_EQ(areas->GetAreaId(8), 0);  // no layer description yet
  areas->SetLayerData(*map.GetMapBasicData()->allMapCells.GetLayer("AreaLayer"));
  EXPECT_EQ(areas->GetAreaId(8), 3);
  EXPECT_EQ(areas->GetAreaId(3, 0), 2);
  // Plain index arithmetic would turn (4, 0) into cell 4, which is in area 1. The 0 shows that the
  // column is checked against the width.
  EXPECT_EQ(areas->GetAreaId(4, 0), 0);  // off the map

  areas->Reset();
  EXPECT_EQ(areas->CurrentAreaID(), 0);
  EXPECT_EQ(areas->AllAreaGrids(), nullptr);
  EXPECT_TRUE(areas->PassAreas().empty());
  // The current id is 0 again, yet 0 does not match: without area grids no cell is in the current
  // area.
  EXPECT_FALSE(areas->IsSameArea(0, 0));
}

TEST(AreaCompTest, InitialAreaIsSetInTheFirstStepAndTheRoutineEndsOnTheNext) {
  ExploreAreaWorld world;
  GridMap map(MakeGrid({".."}));
  // Handed over by address, so it has to stay alive while the routine runs.
  const AreaComp::AreaGrids grids{0, 1};
  const auto run = world.host->StartRoutine(map.GetAreaComp()->InitMapCurrentArea(4, &grids));
  EXPECT_EQ(map.GetAreaComp()->CurrentAreaID(), 4);
  EXPECT_TRUE(map.GetAreaComp()->IsSameArea(1, 4));
  // The area is already set, but the routine still waits one frame; code waiting for its end goes
  // on a frame later.
  EXPECT_TRUE(run.IsRunning());
  world.Step(1);
  EXPECT_FALSE(run.IsRunning());
}

TEST(SyncServerMsgCompTest, IsTheSyncKindAndDoesNothing) {
  GridMap map(MakeGrid({".."}));
  SyncServerMsgComp* sync = map.AddComponent<SyncServerMsgComp>();
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->GetMapCompType(), MapCompType::SyncComp);
  // Lookup by kind must return the very component that was added, hence the pointer comparison.
  EXPECT_EQ(map.GetComponent<SyncServerMsgComp>(MapCompType::SyncComp), sync);
  EXPECT_FALSE(sync->isStart);
}

}  // namespace
