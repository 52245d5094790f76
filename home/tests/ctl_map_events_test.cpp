// The model's map events as the controller's hook calls: every kind to its
// hook with its arguments, the statuses that call nothing, and unset hooks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "home/home_building_de.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/bld_fake_home_config.h"
#include "map/base_map.h"
#include "map/base_map_event.h"
#include "map/map_event_dispatch.h"
#include "map_data/map_value_res.h"

namespace {

using E = HomeMapEvent;
using Lines = std::vector<std::string>;

// A null building becomes the word "null", so a hook called without one shows up as a wrong line
// in the comparison instead of crashing the test.
std::string CtlEvtId(const std::shared_ptr<HomeBuildingDE>& b) {
  return b != nullptr ? std::to_string(b->InstanceId()) : "null";
}

// Sets every hook to write one line per call.
void CtlEvtRecordAll(PlayerHomeMap& m, Lines& lines) {
  // The recorder is copied into each hook but keeps a reference to the caller's list. That list
  // must therefore live as long as events are still sent to the map.
  auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
  m.OnAppendBuildingEvent = [add](const std::shared_ptr<HomeBuildingDE>& b, PlayerHomeMap::Action done) {
    add("AppendBuilding " + CtlEvtId(b) + (done ? " done" : ""));
    // This hook runs the callback it is given, unlike the select and guide hooks, which merely
    // note that one came. The finish counter in the argument test relies on this difference.
    if (done) done();
  };
  m.OnRemoveBuildingEvent = [add](int64_t id, bool effect) {
    add("RemoveBuilding " + std::to_string(id) + (effect ? " 1" : " 0"));
  };
  m.OnRemoveAllBuildingsEvent = [add] { add("RemoveAllBuildings"); };
  m.OnShowConstructionBuilding = [add](const std::shared_ptr<HomeBuildingDE>& b, bool jump) {
    add("ShowConstruction " + CtlEvtId(b) + (jump ? " 1" : " 0"));
  };
  m.OnCancelConstructionBuilding = [add] { add("CancelConstruction"); };
  m.OnBuildingValidEvent = [add](int64_t temp, int64_t valid) {
    add("BuildingValid " + std::to_string(temp) + " " + std::to_string(valid));
  };
  m.OnSelectBuildingEvent = [add](const std::shared_ptr<HomeBuildingDE>& b, bool push, PlayerHomeMap::Action cb) {
    add("Select " + CtlEvtId(b) + (push ? " 1" : " 0") + (cb ? " cb" : ""));
  };
  m.OnCancelSelectBuildingEvent = [add](const std::shared_ptr<HomeBuildingDE>& b, bool effect, bool close) {
    add("CancelSelect " + CtlEvtId(b) + (effect ? " 1" : " 0") + (close ? " 1" : " 0"));
  };
  // The hook has no callback parameter, so a finish callback set on a worker append event has no
  // way through to it.
  m.OnWorkerUnitAppendEvent = [add](HomeWorkerUnit* w, bool valid) {
    add("WorkerAppend " + std::to_string(w != nullptr ? w->ID() : 0) + (valid ? " 1" : " 0"));
  };
  m.OnWorkerUnitRemoveEvent = [add](int64_t uid) { add("WorkerRemove " + std::to_string(uid)); };
  m.OnRemoveWorkerUnitListEvent = [add](const std::vector<int64_t>& uids) {
    // Ids are written in the order received, so a reordered list would fail the comparison.
    std::string line = "WorkerRemoveList";
    for (int64_t uid : uids) line += " " + std::to_string(uid);
    add(line);
  };
  m.OnWorkerUnitRemoveAllEvent = [add] { add("WorkerRemoveAll"); };
  m.OnFocusGridEvent = [add](int32_t col, int32_t row) {
    add("FocusGrid " + std::to_string(col) + " " + std::to_string(row));
  };
  m.OnCreateBuildingRewardElementEvent = [add](int64_t uid, int32_t type, int32_t cid, int32_t num) {
    add("RewardElement " + std::to_string(uid) + " " + std::to_string(type) + " " + std::to_string(cid) + " " +
        std::to_string(num));
  };
  m.OnAppendFishingSpotEvent = [add](int32_t at, int32_t quality) {
    add("FishingAppend " + std::to_string(at) + " " + std::to_string(quality));
  };
  m.OnRemoveFishingSpotEvent = [add](int32_t at) { add("FishingRemove " + std::to_string(at)); };
  m.OnRemoveAllFishingSpotEvent = [add] { add("FishingRemoveAll"); };
  m.OnGuideConstructionBuilding = [add](int32_t cid, int32_t grid, PlayerHomeMap::CreateCallback cb) {
    add("GuideConstruction " + std::to_string(cid) + " " + std::to_string(grid) + (cb ? " cb" : ""));
    // The answer is false and cb is left uncalled, which is why the creation counter in the
    // argument test has to stay at 0.
    return false;
  };
}

class CtlEvents : public ::testing::Test {
 protected:
  // The fake config goes in first, so the map, the building and the worker are all created under
  // it.
  CtlEvents() {
    FakeHomeConfig::Install();
    auto res = std::make_shared<MapValueRes>();
    // The map has 4 rows of 6 cells. Counting row by row, cell 7, where the worker is placed, is
    // column 1 of row 1.
    res->basicData = HomeTesting::MakeAsciiData({"......", "......", "......", "......"});
    map = PlayerHomeMap::Create(res);
    building = std::make_shared<HomeBuildingDE>(*map->GetPlayerHome());
    // The id 31 is what the expected lines show for this building.
    building->SetInstanceId(31);
    worker = HomeTesting::PlaceWorkerOnLogic(*map->GetPlayerHome(), 42,
                                             map->HomeBlockComp()->MapToMiddleLogic(7));
  }

  // Builds an event with its default fields and lets fill change just those a case is about. T has
  // to be named by the caller, since it can't be deduced from a lambda; naming it is also what
  // lets the lambdas take auto&.
  template <class T>
  std::shared_ptr<T> Make(std::function<void(T&)> fill = nullptr) {
    auto e = std::make_shared<T>();
    if (fill) fill(*e);
    return e;
  }

  HomeTesting::HomeTestWorld world;
  std::shared_ptr<PlayerHomeMap> map;
  std::shared_ptr<HomeBuildingDE> building;
  std::shared_ptr<HomeWorkerUnit> worker;
};

// A case is one event and the full list of lines it must cause. Comparing whole lists catches an
// extra hook call as well as a missing one, and an empty list means that no hook may run.
TEST_F(CtlEvents, EveryKindReachesItsHookWithItsArguments) {
  Lines lines;
  CtlEvtRecordAll(*map, lines);
  int32_t finished = 0;
  int32_t created = 0;
  struct Case {
    std::shared_ptr<BaseMapEvent> event;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {Make<E::AppendBuildingEvent>([&](auto& e) {
         e.BuildingDE = building;
         // The hook receives this callback and runs it, which gives the word "done" and the single
         // count expected at the end. The next case sets the same callback but no building: the
         // event is dropped and the callback with it.
         e.FinishCallback = [&] { ++finished; };
       }),
       {"AppendBuilding 31 done"}},
      {Make<E::AppendBuildingEvent>([&](auto& e) { e.FinishCallback = [&] { ++finished; }; }), {}},
      {Make<E::RemoveBuildingEvent>([](auto& e) {
         e.BuildingId = 5;
         e.ShowEffect = false;
       }),
       {"RemoveBuilding 5 0"}},
      {Make<E::RemoveAllBuildingsEvent>(), {"RemoveAllBuildings"}},
      {Make<E::ConstructionBuildingEvent>([&](auto& e) {
         e.BuildingDE = building;
         // Show has to be set by hand. The following case leaves Status at its default, and the
         // same kind of event then reaches the cancel hook instead.
         e.Status = E::ConstructionStatusEnum::Show;
         e.IsJumpToBuilding = false;
       }),
       {"ShowConstruction 31 0"}},
      {Make<E::ConstructionBuildingEvent>([&](auto& e) { e.BuildingDE = building; }), {"CancelConstruction"}},
      {Make<E::BuildingValidEvent>([](auto& e) {
         // A negative temporary id passes through unchanged, in first place before the valid id.
         e.tempInstanceId = -3;
         e.validInstanceId = 88;
       }),
       {"BuildingValid -3 88"}},
      {Make<E::SelectBuildingEvent>([&](auto& e) {
         e.BuildingDE = building;
         // No callback is set on this event, so the line carries no "cb". The next case keeps the
         // default Status, which counts as a cancel and arrives with both of its flags true.
         e.Status = E::SelectStatusEnum::Selected;
       }),
       {"Select 31 0"}},
      {Make<E::SelectBuildingEvent>([&](auto& e) { e.BuildingDE = building; }), {"CancelSelect 31 1 1"}},
      {Make<E::WorkerUnitAppendEvent>([&](auto& e) {
         e.WorkerUnit = worker;
         e.IsValid = false;
         // Set to show that it is not run: the worker hook gets the worker and the flag, nothing
         // else.
         e.FinishCallback = [&] { ++finished; };
       }),
       {"WorkerAppend 42 0"}},
      {Make<E::WorkerUnitRemoveEvent>([](auto& e) { e.WorkerUnitUid = 42; }), {"WorkerRemove 42"}},
      {Make<E::WorkerUnitRemoveListEvent>([](auto& e) { e.WorkerUnitUidList = {4, 2}; }), {"WorkerRemoveList 4 2"}},
      {Make<E::WorkerUnitRemoveAllEvent>(), {"WorkerRemoveAll"}},
      {E::FocusGridEvent::CreateEvent(3, 2), {"FocusGrid 3 2"}},
      {std::make_shared<E::CreateBuildingRewardElementEvent>(31, 2, 1001, 6, 0), {"RewardElement 31 2 1001 6"}},
      {Make<E::FishingSpotAppendEvent>([](auto& e) {
         e.MapLocation = 9;
         e.Quality = 3;
       }),
       {"FishingAppend 9 3"}},
      {Make<E::FishingSpotRemoveEvent>([](auto& e) { e.MapLocation = 9; }), {"FishingRemove 9"}},
      {std::make_shared<E::RequestCreateBuildingEvent>(
           101, 14, [&](const auto&) { ++created; }, 0),
       {"GuideConstruction 101 14 cb"}},
      // Requests the model makes of other layers reach no hook.
      {std::make_shared<E::RequestExploreAreaEvent>(1, [&] { ++finished; }, 0), {}},
      {std::make_shared<E::RequestComposeBuildingEvent>(1, 2, nullptr, 0), {}},
      {nullptr, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Emptied before each event, so a line left by one case can't satisfy or spoil the next.
    lines.clear();
    // The last case passes a null event, which DoMapEvent has to accept without calling a hook.
    map->DoMapEvent(cases[i].event);
    EXPECT_EQ(lines, cases[i].expected) << "case " << i;
  }
  // Four cases set a callback that raises this counter: the append with a building, the append
  // without one, the worker append and the explore request. Just the first may run it.
  EXPECT_EQ(finished, 1) << "only the building append hands its finish callback on";
  EXPECT_EQ(created, 0) << "the guide hook answered without calling back";
}

// The building is set in every event here, so the silence comes from the status and not from a
// missing building. Selected and the default status are the ones that do reach a hook, as the
// argument test shows.
TEST_F(CtlEvents, TouchStatusesOfASelectionCallNothing) {
  Lines lines;
  CtlEvtRecordAll(*map, lines);
  for (auto status : {E::SelectStatusEnum::CancelDrag, E::SelectStatusEnum::StartDrag, E::SelectStatusEnum::Drag,
                      E::SelectStatusEnum::Push, E::SelectStatusEnum::LongPress}) {
    map->DoMapEvent(Make<E::SelectBuildingEvent>([&](auto& e) {
      e.BuildingDE = building;
      e.Status = status;
    }));
    EXPECT_TRUE(lines.empty()) << static_cast<int32_t>(status);
  }
}

// No hook is installed on the map here. Calling an empty std::function throws, so DoMapEvent must
// test a hook before using it, and this test passes when it simply returns.
TEST_F(CtlEvents, UnsetHooksDropTheirEvents) {
  int32_t called = 0;
  const std::shared_ptr<BaseMapEvent> events[] = {
      Make<E::AppendBuildingEvent>([&](auto& e) {
        e.BuildingDE = building;
        // A caller that waits for this callback gets no answer when the append hook is unset; the
        // same holds for the create request at the end of the list.
        e.FinishCallback = [&] { ++called; };
      }),
      Make<E::RemoveAllBuildingsEvent>(),
      Make<E::SelectBuildingEvent>([&](auto& e) { e.Status = E::SelectStatusEnum::Selected; }),
      Make<E::WorkerUnitAppendEvent>([&](auto& e) { e.WorkerUnit = worker; }),
      E::FocusGridEvent::CreateEvent(1, 1),
      Make<E::FishingSpotAppendEvent>(),
      std::make_shared<E::RequestCreateBuildingEvent>(
          101, 14, [&](const auto&) { ++called; }, 0),
  };
  for (const auto& e : events) map->DoMapEvent(e);
  EXPECT_EQ(called, 0) << "no callback runs for a dropped event";
}

// Here the events go in through the home instead of straight into DoMapEvent, which shows that the
// controller is connected to the model's dispatch. The order of arrival differs from the order of
// sending.
TEST_F(CtlEvents, TheModelsDispatchReachesTheController) {
  Lines lines;
  CtlEvtRecordAll(*map, lines);
  PlayerHome& home = *map->GetPlayerHome();
  home.ReStartDispatchMapEvent();
  home.SendMapEvent(E::FocusGridEvent::CreateEvent(4, 1));
  // Make leaves the event without a time stamp, unlike CreateEvent above. It is sent second but
  // recorded first.
  auto removed = Make<E::WorkerUnitRemoveEvent>([](auto& e) { e.WorkerUnitUid = 7; });
  home.SendMapEvent(removed);
  EXPECT_EQ(lines, (Lines{"WorkerRemove 7"})) << "an unstamped event arrives at once, a stamped one waits";
  // The largest possible time makes any stamp due, so the waiting event is released whatever the
  // clock says.
  home.GetMapEventDispatch()->DispatchEvents(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(lines, (Lines{"WorkerRemove 7", "FocusGrid 4 1"}));
}

}  // namespace
