#pragma once

// ProdHome: a land home for the production worker tests, stepped by the
// worker clock (one fake clock for server, UI and logic time; routes
// answered one step later). It reads the production rows of
// testdata/home/home_config.json on top of FakeHomeConfig: the building's
// resident (ManRes), the work positions' view offsets (entries 2-4 of a
// WorkPos entry), the residents' animation tables (WorkingTime) and the
// stroll speed and farmland wait position (productionConstant).
//
// Rows used: upgrade 1301 (a producing building, 2 x 2, four work
// positions, one door) and 1401 (a fish ground, two work positions), both
// staffed by resident 3 (Idle 300, Chop 1200, Haul 900, Doze, Starve,
// Walk). Resident 4 names its idle animation "Stand"; resident 5 has no
// work animation.
//
// The home data store of the process (DataMain::playerHomeData) is set
// for the test and cleared after it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/data_main.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/home_worker_unit.h"
#include "home/player_home_data.h"
#include "home/production_order.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/bld_home_fixture.h"
#include "home/unit_order_groups.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map_unit.h"

namespace ProdTesting {

constexpr int32_t kWorkshop = 1301, kFishPond = 1401;
constexpr int32_t kResident = 3, kResidentStand = 4, kResidentNoWork = 5;
constexpr int32_t kPlant = 11;

inline const nlohmann::json* ProdRow(const char* table, int32_t id) {
  for (const auto& row : FakeHomeConfig::Data().at(table))
    if (row.at("ID").get<int32_t>() == id) return &row;
  return nullptr;
}

// Adds the production columns to the fillers FakeHomeConfig installs; only
// rows first read after this run carry them, so these tests use rows of
// their own.
inline void ProdInstallConfig() {
  FakeHomeConfig::Install();
  static const bool wrapped = [] {
    auto building = ConfigTools::SetBuildingConfigParam.Get();
    ConfigTools::SetBuildingConfigParam = [building](int32_t cid, CommonLang::Ref<BuildingBaseConfigParam> row) {
      if (building) building(cid, row);
      if (const nlohmann::json* j = ProdRow("building", cid)) row->ManRes = j->value("ManRes", 0);
    };
    auto resident = ConfigTools::SetHomeResidentParam.Get();
    ConfigTools::SetHomeResidentParam = [resident](int32_t cid, CommonLang::Ref<HomeResidentConfigParam> row) {
      if (resident) resident(cid, row);
      const nlohmann::json* j = ProdRow("resident", cid);
      if (j == nullptr || !j->contains("WorkingTime")) return;
      for (const auto& e : j->at("WorkingTime")) {
        auto entry = std::make_shared<SkelanTypeParam>();
        entry->SkelanType_Skelan = e.at(0).get<std::string>();
        entry->SkelanType_Name = e.at(1).get<std::string>();
        entry->SkelanType_Time = e.at(2).get<int32_t>();
        row->WorkingTime->Add(entry);
      }
    };
    auto workPos = ConfigTools::GetBuildingWorkPosByWorkIndex.Get();
    ConfigTools::GetBuildingWorkPosByWorkIndex = [workPos](int32_t baseId,
                                                           int32_t index) -> CommonLang::Ref<RelatedPositionStruct> {
      auto pos = workPos ? workPos(baseId, index) : nullptr;
      const nlohmann::json* j = ProdRow("building", baseId);
      if (pos == nullptr || j == nullptr) return pos;
      const auto& entry = j->at("WorkPos").at(static_cast<size_t>(index));
      if (entry.size() >= 5) {
        pos->Offset_X = entry.at(2).get<int32_t>();
        pos->Offset_Y = entry.at(3).get<int32_t>();
        pos->Offset_Z = entry.at(4).get<int32_t>();
      }
      return pos;
    };
    // Answers for this file's residents only; others keep what they had.
    auto unitCid = ConfigTools::GetResidentUnitCid.Get();
    ConfigTools::GetResidentUnitCid = [unitCid](int32_t cid) -> int32_t {
      const nlohmann::json* j = ProdRow("resident", cid);
      if (j != nullptr && j->contains("WorkingTime")) return j->at("UnitCid").get<int32_t>();
      return unitCid ? unitCid(cid) : 0;
    };
    return true;
  }();
  (void)wrapped;
  const auto& c = FakeHomeConfig::Data().at("productionConstant");
  ConfigMain::constant->LeisureWorkerMoveSpd = c.at("LeisureWorkerMoveSpd").get<int32_t>();
  const auto& wait = c.at("HomePlantationWaitWorker");
  auto pos = std::make_shared<RelatedPositionStruct>();
  pos->GridIndex = wait.at("GridIndex").get<int32_t>();
  pos->SubGridIndex = wait.at("SubGridIndex").get<int32_t>();
  pos->Offset_X = wait.at("Offset_X").get<int32_t>();
  pos->Offset_Y = wait.at("Offset_Y").get<int32_t>();
  pos->Offset_Z = wait.at("Offset_Z").get<int32_t>();
  ConfigMain::constant->HomePlantationWaitWorker = pos;
}

class ProdHome {
 public:
  using UnitRef = std::shared_ptr<HomeWorkerUnit>;

  explicit ProdHome(const BldTesting::Rows& rows = BldTesting::BldLand(14, 12))
      : bld(rows), clock(world, bld.home) {
    ProdInstallConfig();  // after the home's own install, which resets the constants
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
  }
  ~ProdHome() { DataMain::playerHomeData = nullptr; }
  ProdHome(const ProdHome&) = delete;
  ProdHome& operator=(const ProdHome&) = delete;

  PlayerHome& home() { return bld.home; }
  HomeWorkerComp* workers() { return bld.home.Worker(); }
  PlayerHomeData& data() { return *DataMain::playerHomeData; }

  // A filed building; `crop` gives it a growing plant.
  std::shared_ptr<HomeBuildingDE> Build(int64_t id, int32_t upgrade, int32_t col, int32_t row, bool crop = false) {
    auto building = HomeBuildingDE::CreateExistBuilding(bld.home, id, upgrade, col, row, false);
    bld.home.Constrcution()->AppendBuilding(building, nullptr);
    if (crop) building->CollectComp()->SetProductInfo(clock.Now(), clock.Now() + 3'600'000, kPlant, 3600);
    return building;
  }

  // A worker record of the store bound to the building (mood: normal).
  std::shared_ptr<HomeWorkerInfo> Record(int64_t uid, int64_t buildingUid) {
    auto info = std::make_shared<HomeWorkerInfo>();
    info->Uid = uid;
    info->ResidentCid = kResident;
    info->WorkerSynsCid = 5;
    info->BindBuildingUid = buildingUid;
    data().AppendWorker(info);
    return info;
  }

  // A production unit of `resident`, listed, with a started production
  // group bound to the building's slot `consoleIndex`.
  UnitRef MakeWorker(int64_t uid, int32_t resident, int64_t buildingUid, int32_t consoleIndex, bool isValid = true) {
    auto unit = BaseMapUnit::Create<HomeWorkerUnit>(uid, bld.home);
    unit->UnitInfoComp()->SetWorkerType(WorkerType::Production, resident);
    workers()->AppendHomeWorkerUnit(unit);
    if (const auto group = bld.home.OrderComp()->AppendProductionOrder(unit, buildingUid, consoleIndex, isValid))
      group->Start();
    return unit;
  }

  static std::shared_ptr<ProductionOrder> OrderOf(const UnitRef& unit) {
    return unit != nullptr ? std::dynamic_pointer_cast<ProductionOrder>(unit->OrderComp()->WorkerOrder()) : nullptr;
  }
  UnitRef Unit(int64_t uid) { return workers()->GetWorkerUnitByUid(uid); }
  std::vector<int64_t> Ids() {
    std::vector<int64_t> ids;
    for (const auto& unit : workers()->AllWorkers()) ids.push_back(unit->ID());
    return ids;
  }

  HomeTesting::HomeTestWorld world;
  BldTesting::BldHome bld;
  HomeTesting::WorkerHomeClock clock;
};

}  // namespace ProdTesting
