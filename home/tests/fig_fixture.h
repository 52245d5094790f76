#pragma once

// FigHome: a small land home on the worker clock for the figure and event
// order tests, with the hero and work-position lookups those orders ask
// the scripts for. Work positions of the stall/statue building kFigStand
// come from `standPositions`; every other building keeps the shared fake
// table. Hooks are put back when the fixture goes.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/bld_fake_home_config.h"
#include "home/tests/bld_home_fixture.h"
#include "home/worker_unit_comps.h"

namespace FigTesting {

// A 1 x 1 land building with one door (smithy row) whose work positions
// the fixture answers.
constexpr int32_t kFigStand = BldTesting::kSmithy;
constexpr int32_t kFigStandBase = 6;

struct FigAct {
  std::string name;
  int64_t atMS;
  bool operator==(const FigAct&) const = default;
};

class FigHome : public ::testing::Test {
 protected:
  FigHome() {
    FakeHomeConfig::Install();
    savedWorkPos = ConfigTools::GetBuildingWorkPosByWorkIndex.Get();
    ConfigTools::GetBuildingWorkPosByWorkIndex =
        [this](int32_t baseId, int32_t index) -> CommonLang::Ref<RelatedPositionStruct> {
      if (baseId != kFigStandBase) return savedWorkPos ? savedWorkPos(baseId, index) : nullptr;
      if (index < 0 || index >= static_cast<int32_t>(standPositions.size())) return nullptr;
      return std::make_shared<RelatedPositionStruct>(standPositions[static_cast<size_t>(index)]);
    };
  }
  ~FigHome() override {
    ConfigTools::GetBuildingWorkPosByWorkIndex = savedWorkPos;
    ConfigTools::GetHeroCfgID = nullptr;
    ConfigTools::GetHeroCfgSkelanActTime = nullptr;
    ConfigTools::GetHeroCfgSkelanActName = nullptr;
    ConfigTools::Delegate_GetHomeRndEventsShowLifeTime = nullptr;
  }

  void MakeHome(const HomeTesting::Rows& rows) {
    clock.reset();
    home = HomeTesting::MakeAsciiHome(rows);
    width = static_cast<int32_t>(rows.front().size());
    clock = std::make_unique<HomeTesting::WorkerHomeClock>(world, *home);
  }
  void SetUp() override { MakeHome(BldTesting::BldLand(10, 10)); }

  int32_t Cell(int32_t col, int32_t row) const { return col + row * width; }
  HomeWorkerComp& Workers() { return *home->Worker(); }
  ConstantConfig& Constant() { return *ConfigMain::constant; }

  std::shared_ptr<HomeBuildingDE> Build(int64_t id, int32_t upgrade, int32_t col, int32_t row) {
    auto building = HomeBuildingDE::CreateExistBuilding(*home, id, upgrade, col, row, false);
    HomeConstructionComp::Of(*home)->AppendBuilding(building, nullptr);
    return building;
  }
  // The events of type E the home sent so far (delivered first).
  template <class E>
  std::vector<std::shared_ptr<E>> Sent() {
    home->GetMapEventDispatch()->DispatchEvents(std::numeric_limits<int64_t>::max());
    return home->EventsOf<E>();
  }
  // Notes every animation the unit's act hook hears, with the home time.
  void RecordActs(HomeWorkerUnit& unit) {
    unit.WorkerOperate()->AddListener(
        OnActHandler{[this](const std::string& act, const std::string&) {
          acts.push_back({act, home->CurrentTimeMS()});
        }});
  }
  // The view position a unit on the logic cell, shifted by the offset, takes.
  Platform::Engine::Vector3 PosOf(int32_t logic, float dx, float dy) const {
    Platform::Engine::Vector3 pos = home->HomeBlockComp()->LogicPos3(logic);
    pos.x += dx;
    pos.y += dy;
    return pos;
  }

  HomeTesting::HomeTestWorld world;
  std::unique_ptr<HomeTesting::RecordingHome> home;
  std::unique_ptr<HomeTesting::WorkerHomeClock> clock;
  std::vector<RelatedPositionStruct> standPositions;
  std::vector<FigAct> acts;
  int32_t width = 0;

 private:
  ConfigTools::DelegateGetBuildingWorkPosByWorkIndex savedWorkPos;
};

}  // namespace FigTesting
