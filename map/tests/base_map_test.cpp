/*
 * Exercises BaseMap through TestMap: adding, finding and removing components, the step calls, the
 * event queue, sizes taken from map data, and the cell walk. The test components write lines to a
 * common journal, and comparing it with an expected list checks both which components ran and in
 * what order. Tests about steps and resets clear it after adding components, so that the Init
 * lines don't mix with the lines under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map/base_map_event.h"
#include "map/map_event_dispatch.h"
#include "map/tests/test_map.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/engine_log.h"

namespace {

using namespace MapLogicTesting;
using Lines = std::vector<std::string>;

class BaseMapTest : public testing::Test {
 protected:
  // GoogleTest builds a new fixture, and so a new mMap, for each test, but the journal lives
  // outside the fixture and would carry lines over from an earlier test.
  void SetUp() override { Journal().clear(); }

  TestMap mMap;
};

TEST_F(BaseMapTest, AddComponentKeepsOneOfAClassAndLooksUpByClassAndKind) {
  CompA2* derived = mMap.AddComponent<CompA2>();
  ASSERT_NE(derived, nullptr);
  CompB* b = mMap.AddComponent<CompB>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Journal(), (Lines{"A2.Init", "B.Init"}));

  struct Case {
    const char* what;
    MapComponent* got;
    MapComponent* want;
  };
  // The list is evaluated top to bottom, so the two repeated adds run before the lookups. They
  // must hand back the existing components, which the size of 2 and the unchanged journal confirm
  // below.
  const Case cases[] = {
      {"add of a present class returns it", mMap.AddComponent<CompB>(), b},
      {"add of a base class returns the derived one", mMap.AddComponent<CompA>(), derived},
      {"class lookup matches derived classes", mMap.GetComponent<CompA>(), derived},
      {"class lookup of an absent class", mMap.GetComponent<CompC>(), nullptr},
      {"kind lookup", mMap.GetComponent<CompB>(MapCompType::SyncComp), b},
      {"kind lookup as a base class", mMap.GetComponent<MapComponent>(MapCompType::AreaComp), derived},
      {"kind lookup of another class", mMap.GetComponent<CompB>(MapCompType::AreaComp), nullptr},
      {"kind lookup of an absent kind", mMap.GetComponent<MapComponent>(MapCompType::BattleComp), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(mMap.AllComps().size(), 2u);
  EXPECT_EQ(Journal(), (Lines{"A2.Init", "B.Init"}));  // nothing more was made
  EXPECT_TRUE(mMap.HasComponent(MapCompType::SyncComp));
  EXPECT_FALSE(mMap.HasComponent(MapCompType::MapUnitsComp));
}

TEST_F(BaseMapTest, AComponentTheMapKindCannotUseIsLoggedAndNotKept) {
  // Must be alive before the add, since the refusal is logged during that call.
  const Platform::Engine::LogCapture log;
  EXPECT_EQ(mMap.AddComponent<StageOnlyComp>(), nullptr);
  EXPECT_TRUE(mMap.AllComps().empty());
  EXPECT_TRUE(mMap.UpdateComps().empty());
  // Init runs before the map refuses the component, so its effects happen even though the
  // component is not kept.
  EXPECT_EQ(Journal(), (Lines{"S.Init"}));
  bool logged = false;
  for (const std::string& line : log.Lines())
    logged = logged || line.starts_with("Error: BaseMap type = PlayerHome not support MapLogicTesting.StageOnlyComp");
  EXPECT_TRUE(logged);

  // The same class is accepted by a stage map, so the refusal depends on the map's kind and not on
  // the component alone.
  TestMap stage(MapTypeEnum::PlayerStage);
  EXPECT_NE(stage.AddComponent<StageOnlyComp>(), nullptr);
}

TEST_F(BaseMapTest, RemoveTakesTheFirstMatchOutOfBothLists) {
  mMap.AddComponent<CompA>();
  mMap.AddComponent<CompB>();
  mMap.AddComponent<CompC>();
  EXPECT_EQ(mMap.UpdateComps().size(), 2u);  // B needs no steps

  // A is in both lists, so each loses one entry. Removing B by kind next shortens AllComps alone,
  // because B was never in UpdateComps; C ends up as the sole entry of both.
  mMap.RemoveComponent<CompA>();
  EXPECT_EQ(mMap.GetComponent<CompA>(), nullptr);
  EXPECT_EQ(mMap.UpdateComps().size(), 1u);
  mMap.RemoveComponent(MapCompType::SyncComp);
  EXPECT_FALSE(mMap.HasComponent(MapCompType::SyncComp));
  mMap.RemoveComponent<CompA>();                   // absent: nothing happens
  mMap.RemoveComponent(MapCompType::ExploreComp);  // likewise
  ASSERT_EQ(mMap.AllComps().size(), 1u);
  EXPECT_EQ(mMap.UpdateComps(), (std::vector<MapComponent*>{mMap.GetComponent<CompC>()}));
}

TEST_F(BaseMapTest, StepsRecordTheTimeAndStepOnlyWhileActiveAndOnlyStepwantingComponents) {
  mMap.AddComponent<CompA>();
  mMap.AddComponent<CompB>();
  mMap.AddComponent<CompC>();
  Journal().clear();

  // An inactive map still records the time, but neither counts the frame nor steps its components.
  mMap.Update(100);  // inactive
  EXPECT_EQ(mMap.CurrentTimeMS(), 100);
  EXPECT_EQ(mMap.Frame(), 0);
  EXPECT_TRUE(Journal().empty());

  mMap.SetActive(true);
  // Adds no journal line and no frame: the count of 2 below comes from the two Update calls.
  mMap.PerUpdate(200);
  mMap.Update(200);
  mMap.Update(300);
  EXPECT_EQ(mMap.CurrentTimeMS(), 300);
  EXPECT_EQ(mMap.Frame(), 2);
  // Lines end with the time and the frame number. The frame is counted before the components step,
  // so the first active Update passes 1, not 0.
  EXPECT_EQ(Journal(), (Lines{"A.Update 200 1", "C.Update 200 1", "A.Update 300 2", "C.Update 300 2"}));
}

TEST_F(BaseMapTest, ResetGoesFromTheLastAddedToTheFirstAndDropsTheEventQueue) {
  std::vector<int64_t> delivered;
  mMap.SetMapEventDispatch([&](const std::shared_ptr<BaseMapEvent>& e) { delivered.push_back(e->TimeMS()); });
  mMap.SetActive(true);
  mMap.AddComponent<CompA>();
  mMap.AddComponent<CompB>();
  mMap.AddComponent<CompC>();
  // Not yet due at time 0, so it is still queued when Reset comes.
  mMap.SendMapEvent(std::make_shared<BaseMapEvent>(100));
  Journal().clear();

  mMap.Reset();
  EXPECT_EQ(Journal(), (Lines{"C.Reset", "B.Reset", "A.Reset"}));
  mMap.SendMapEvent(std::make_shared<BaseMapEvent>(0));  // paused: dropped
  // Late enough for both events sent so far, so an empty result means they were dropped and not
  // merely waiting.
  mMap.LateUpdate(1000);
  EXPECT_TRUE(delivered.empty());

  // Resume is enough to deliver again; the dispatch and the active flag need not be set anew.
  mMap.Resume();
  mMap.SendMapEvent(std::make_shared<BaseMapEvent>(0));
  // Waits for the late step at 500, while the event for 0 goes out on sending. The earlier late
  // step at 1000 ran while paused and did not move the time events are judged by, or this one
  // would be due already.
  mMap.SendMapEvent(std::make_shared<BaseMapEvent>(500));
  EXPECT_EQ(delivered, (std::vector<int64_t>{0}));
  mMap.LateUpdate(500);
  EXPECT_EQ(delivered, (std::vector<int64_t>{0, 500}));
}

TEST_F(BaseMapTest, TheLateStepDeliversDueEventsOnlyWhileActive) {
  std::vector<int64_t> delivered;
  // Sent before a dispatch is set, this event is lost and not kept for later: the final list holds
  // 100 alone.
  mMap.SendMapEvent(std::make_shared<BaseMapEvent>(0));  // no queue yet: nothing
  mMap.LateUpdate(100);
  mMap.SetMapEventDispatch([&](const std::shared_ptr<BaseMapEvent>& e) { delivered.push_back(e->TimeMS()); });
  mMap.SendMapEvent(std::make_shared<BaseMapEvent>(100));
  // The inactive late step keeps the due event queued, so the map can deliver it once active.
  mMap.LateUpdate(100);
  EXPECT_TRUE(delivered.empty());
  mMap.SetActive(true);
  // One millisecond early; an event is due when the step time reaches its own time.
  mMap.LateUpdate(99);
  EXPECT_TRUE(delivered.empty());
  mMap.LateUpdate(100);
  EXPECT_EQ(delivered, (std::vector<int64_t>{100}));
}

// Without map data the getters answer 0 instead of failing, and without an explore component a
// cell counts as explored and unlocked.
TEST_F(BaseMapTest, WithoutMapDataTheSizesAndLayersAreZero) {
  EXPECT_EQ(mMap.MaxCol(), 0);
  EXPECT_EQ(mMap.MaxRow(), 0);
  EXPECT_EQ(mMap.CellCount(), 0);
  EXPECT_EQ(mMap.LayerValue("BlockLayer", 3), 0);
  EXPECT_FALSE(mMap.HasExploreComp());
  EXPECT_TRUE(mMap.IsExplore(3));
  EXPECT_FALSE(mMap.IsLock(3));

  auto data = std::make_shared<MapBasicData>();
  data->mapValue.width = 10;
  data->mapValue.height = 8;
  mMap.SetMapBasicData(data);
  EXPECT_EQ(mMap.MaxCol(), 10);
  EXPECT_EQ(mMap.MaxRow(), 8);
  EXPECT_EQ(mMap.CellCount(), 80);
  // Indexes run row by row: 2 * 10 + 3 = 23.
  EXPECT_EQ(mMap.BasicIndex(3, 2), 23);
  EXPECT_TRUE(mMap.SetCurrent(3, 2));
  EXPECT_EQ(mMap.BasicCurrentIndex(), 23);
}

TEST_F(BaseMapTest, ForEachInMapWalksRowByRowUntilTheFuncSaysStop) {
  std::vector<std::pair<int32_t, int32_t>> seen;
  // The arguments are width, height, first column and first row: 3 by 2 from (4, 7) covers columns
  // 4 to 6 and rows 7 to 8. Returning false keeps the walk going.
  BaseMap::ForEachInMap(3, 2, 4, 7, [&](int32_t col, int32_t row) {
    seen.emplace_back(col, row);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{4, 7}, {5, 7}, {6, 7}, {4, 8}, {5, 8}, {6, 8}}));
  seen.clear();
  // The start is not clamped, so negative cells are visited. The true returned at column 0 ends
  // the whole walk and not just that row: row 0 is never begun.
  BaseMap::ForEachInMap(3, 2, -1, -1, [&](int32_t col, int32_t row) {
    seen.emplace_back(col, row);
    return col == 0;
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{-1, -1}, {0, -1}}));
  EXPECT_EQ(BaseMap::GetBaseSortingOrder(3, 4), 70000);
}

// The text matters beyond this test: the refusal logged for StageOnlyComp contains "PlayerHome".
TEST(MapTypeEnumTest, NamesAreTheEnumeratorNames) {
  EXPECT_EQ(MapTypeEnumName(MapTypeEnum::None), "None");
  EXPECT_EQ(MapTypeEnumName(MapTypeEnum::PlayerHome), "PlayerHome");
  EXPECT_EQ(MapTypeEnumName(MapTypeEnum::PlayerStage), "PlayerStage");
  EXPECT_EQ(MapTypeEnumName(MapTypeEnum::Alliance), "Alliance");
  EXPECT_EQ(MapTypeEnumName(MapTypeEnum::World), "World");
  EXPECT_EQ(MapTypeEnumName(MapTypeEnum::KVKWorld), "KVKWorld");
}

}  // namespace
