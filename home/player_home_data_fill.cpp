/*
 * Turns three server messages into records that PlayerHomeData holds. Each function stands alone
 * and takes the store as its target. The worker fill reads staff lists from the building pages
 * themselves, so it does not depend on buildings having been appended first. It works in three
 * passes: make the records, bind them to buildings, then hand them to the store.
 */
#include "home/player_home_data_fill.h"

#include <memory>
#include <string>

#include "game_utils/fun.h"
#include "home/home_building_info.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "protocol/gamepb/home_state.pb.h"

void FillPlayerHomeInfo(PlayerHomeData& data, const gamepb::HomeInfo& info) {
  auto kept = std::make_shared<gamepb::HomeInfo>(info);
  // The fishery part is copied while kept still holds the message; the next statement gives kept
  // away, so later reads use info.
  data.SetFisheryInfo(std::make_shared<gamepb::FisheryInfo>(kept->fisheryinfo()));
  data.SetHomelandInfo(std::move(kept));
  data.SetHomelandLv(info.level());
  data.SetHomelandBoom(info.prosperitypoint());
}

void FillPlayerHomeBuildings(PlayerHomeData& data, const gamepb::HomeBuildingInfoS2C& page) {
  for (const gamepb::HomeBuilding& building : page.buildinglist())
    data.AppendBuilding(HomeBuildingInfo::FromServer(building));
}

int32_t FillPlayerHomeWorkers(PlayerHomeData& data, const gamepb::HomeWorkerInfoRep& reply,
                              std::span<const gamepb::HomeBuildingInfoS2C> pages,
                              int64_t firstUid) {
  std::vector<std::shared_ptr<HomeWorkerInfo>> made;
  int64_t uid = firstUid;
  for (const gamepb::HomeWorkerInfo& entry : reply.workerlist()) {
    // A skipped entry uses up no uids: from 1, counts 2, 1001 and 3 give uids 1 to 2 and 3 to 5.
    if (entry.num() < 0 || entry.num() > kMaxWorkersPerEntry) {
      Fun::OutputLog(2, "worker entry cfgId " + std::to_string(entry.cfgid()) + " skipped: num " +
                            std::to_string(entry.num()));
      continue;
    }
    for (int32_t i = 0; i < entry.num(); ++i) {
      auto worker = std::make_shared<HomeWorkerInfo>();
      worker->Uid = uid++;
      worker->ResidentCid = entry.residentcfgid();
      worker->WorkerSynsCid = entry.cfgid();
      made.push_back(std::move(worker));
    }
  }
  for (const gamepb::HomeBuildingInfoS2C& page : pages) {
    for (const gamepb::HomeBuilding& building : page.buildinglist()) {
      for (int32_t place = 0; place < building.workerlist_size(); ++place) {
        // A repeated row takes separate records: staff 7, 7 binds the first free row 7 record at
        // place 0 and the next at place 1.
        for (const auto& worker : made) {
          if (worker->BindBuildingUid != 0 || worker->WorkerSynsCid != building.workerlist(place))
            continue;
          worker->BindBuildingUid = building.id();
          worker->WorkingPosIndex = place;
          break;
        }
      }
    }
  }
  for (const auto& worker : made) data.AppendWorker(worker);
  return static_cast<int32_t>(made.size());
}
