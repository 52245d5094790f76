// The routines that fill the home model from the data store and the view
// from the model. Each spreads its items over frames so a large home does
// not stall one frame.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/home_event_helper.h"
#include "account/ports/home_reward_eventment.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/time_helper.h"
#include "game_utils/fun.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/player_home_type.h"
#include "map_data/map_basic_data.h"
#include "protocol/gamepb/home_state.pb.h"

using Platform::Engine::NextFrame;

namespace {

// The model loops test the item's index after handling it, and index 0 passes the test. With 25
// items they wait after the 1st, 11th and 21st, and once more at the end.
constexpr int32_t kFillModelBatch = 10;
// Counted after the increment, unlike the model loops, so the waits come after the 10th, 20th and
// later tenth views.
constexpr int32_t kFillBuildingViewBatch = 10;
constexpr int32_t kFillWorkerViewBatch = 5;
constexpr int32_t kFillBoxViewBatch = 4;

}  // namespace

PlayerHomeMap::Routine PlayerHomeMap::LoadBuildings() {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store == nullptr || playerHome == nullptr) co_return;
  // A copy: the store's list is rebuilt by its next read, and the waits
  // below let pushes in.
  std::vector<PlayerHomeData::BuildingRef> records = store->AllBuildingList();
  if (records.empty()) co_return;
  // Holds the model for the whole routine. The waits let another load replace playerHome, and
  // basic below is a plain pointer into this model's map data.
  const std::shared_ptr<PlayerHome> home = playerHome;
  const MapBasicData* basic = home->GetMapBasicData().get();
  // Without map data every cell reads as (0, 0). The sort then leaves the order as it was, and the
  // onMap test below rejects each record.
  const auto cellOf = [basic](int32_t index) {
    return std::pair<int32_t, int32_t>(basic != nullptr ? basic->Row(index) : 0,
                                       basic != nullptr ? basic->Col(index) : 0);
  };
  // Files buildings row by row, then by column: cells (2, 1), (1, 5) and (1, 3) come out as (1,
  // 3), (1, 5), (2, 1). The stable sort keeps records on the same cell in the store's order.
  std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
    return cellOf(a->MapGridIndex) < cellOf(b->MapGridIndex);
  });
  for (size_t i = 0; i < records.size(); ++i) {
    const HomeBuildingInfo& info = *records[i];
    const auto [row, col] = cellOf(info.MapGridIndex);
    // A server cell off this map would mark cells outside the grid.
    const bool onMap = basic != nullptr && basic->IsInMap(info.MapGridIndex);
    if (!onMap)
      Fun::LogErr("PlayerHomeMap LoadBuildings: building " + std::to_string(info.Uid) + " at cell " +
                  std::to_string(info.MapGridIndex) + " is off the map");
    // An off-map record becomes null and skips the set-up below, yet still counts towards the
    // frame batch, so one bad record does not end the load.
    auto building = onMap ? HomeBuildingDE::CreateExistBuilding(*home, info.Uid, info.UpgradeCid, col, row, false)
                          : nullptr;
    if (building != nullptr) {
      // The registry is made with the first building a home files.
      HomeConstructionComp::Of(*home)->AppendBuilding(building, nullptr);
      // Product data and the working state are set only for buildings that have a collect
      // component; others keep the state they were created with.
      if (BuildingCollectComp* collect = building->CollectComp()) {
        collect->SetProductInfo(info.LastReceiveTime, info.ProgressFinishTime, info.ProductCid, -1);
        // Working means a finish time of at least 1 that has not passed. With the model's clock at
        // 4000, a finish of 5000 or exactly 4000 is Working, while 3999 or 0 is Idle. The
        // comparison uses the model's clock, so InitCurrentTimeMS has to run before this routine.
        if (BuildingStatusComp* status = building->StatusComp()) {
          const bool working =
              info.ProgressFinishTime >= 1 && info.ProgressFinishTime >= home->CurrentTimeMS();
          status->ChangeStatus(working ? BuildingStatusComp::StatusEnum::Working
                                       : BuildingStatusComp::StatusEnum::Idle);
        }
      }
    }
    if (i % kFillModelBatch == 0) co_await NextFrame{};
  }
  co_await NextFrame{};
}

PlayerHomeMap::Routine PlayerHomeMap::LoadWorkers() {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store == nullptr || playerHome == nullptr) co_return;
  const std::shared_ptr<PlayerHome> home = playerHome;
  // A copy, so that changes to the store's worker list during the waits do not disturb the loop.
  std::vector<PlayerHomeData::WorkerRef> workers = store->AllJobWorkerList();
  for (size_t i = 0; i < workers.size(); ++i) {
    const auto& worker = workers[i];
    // A worker whose building the store does not know is skipped, as is a null entry.
    const auto building =
        worker != nullptr ? store->GetBuildingInfo(worker->BindBuildingUid) : nullptr;
    if (building != nullptr) {
      // The starting status follows the building's product: a ProductCid of 0 puts the worker to
      // sleep, any other value puts it to work.
      const int32_t status = building->ProductCid != 0 ? PlayerHomeType::UnitStatus_Work
                                                       : PlayerHomeType::UnitStatus_Sleep;
      if (HomeWorkerComp* workerComp = home->Worker())
        workerComp->DispatchProductionWorker(worker, status, -1, -1, true, false);
    }
    if (i % kFillModelBatch == 0) co_await NextFrame{};
  }
  co_await NextFrame{};
}

PlayerHomeMap::Routine PlayerHomeMap::LoadHomeEvents() {
  if (playerHome == nullptr) co_return;
  const std::shared_ptr<PlayerHome> home = playerHome;
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store != nullptr && store->HomelandInfo() != nullptr) {
    // Shared ownership keeps the message alive through the waits below, even if the store takes a
    // newer one meanwhile.
    const std::shared_ptr<gamepb::HomeInfo> info = store->HomelandInfo();
    // Read once, so each event is judged against the same moment however many frames the loop
    // takes.
    const int64_t now = TimeHelper::ServerTime();
    for (const gamepb::HomeEvent& event : info->events()) {
      // Rejected events cost no frame; an event that passes is followed by a one-frame wait,
      // whether or not it yields a record.
      if (!HomeEventHelper::IsValid(event, now)) continue;
      if (auto record = HomeEventHelper::ToHomeRewardEventment(event)) {
        if (HomeEventmentComp* events = home->HomeEventment())
          events->AppendRewardEventment(record);
      }
      co_await NextFrame{};
    }
  }
  // Later event pushes reach the model through the store; a dropped model
  // takes none.
  store = DataMain::playerHomeData.get();
  if (store != nullptr) {
    std::weak_ptr<PlayerHome> weakHome = home;
    // Assigning replaces the previous handler, so pushes go to the model loaded last. The weak
    // capture keeps the store from holding an old model alive.
    store->OnEventStatusChanged = [weakHome](const gamepb::HomeEvent& event) {
      if (auto live = weakHome.lock())
        if (HomeEventmentComp* events = live->HomeEventment()) events->ChangeEventment(event);
    };
  }
  co_await NextFrame{};
}

PlayerHomeMap::Routine PlayerHomeMap::LoadFishingSpots() {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store == nullptr || playerHome == nullptr || store->FisheryInfo() == nullptr) co_return;
  for (const gamepb::FisheryQuality& fishery : store->FisheryInfo()->fisheries()) {
    // A position of 0 is treated as no spot, and no event is sent for it.
    if (fishery.fisherypos() == 0) continue;
    auto event =
        std::make_shared<HomeMapEvent::FishingSpotAppendEvent>(playerHome->CurrentTimeMS());
    event->MapLocation = fishery.fisherypos();
    event->Quality = fishery.quality();
    // Spots go out as map events rather than being stored here; DoMapEvent turns such an event
    // into OnAppendFishingSpotEvent. The loop has no waits, so the whole list is sent within one
    // frame.
    playerHome->SendMapEvent(std::move(event));
  }
  co_return;
}

PlayerHomeMap::Routine PlayerHomeMap::LoadTravelMerchant() {
  if (playerHome != nullptr)
    if (HomeEventmentComp* events = playerHome->HomeEventment()) events->AppendTravelMerchantEvt();
  co_await NextFrame{};
}

PlayerHomeMap::Routine PlayerHomeMap::LoadEventChests() {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store != nullptr && playerHome != nullptr && store->EnterHomeChests() != nullptr) {
    const ConstantConfig* constant = ConfigMain::constant.get();
    // Without the constant config the boxes are built with an open time of 0.
    const int32_t openTime = constant != nullptr ? constant->HomeMassOpenTime : 0;
    HomeMapRewardBoxComp* boxes = playerHome->RewardBoxComp();
    // Shares ownership of the list, so the loop does not depend on the store keeping it.
    const std::shared_ptr<PlayerHomeData::ChestList> chests = store->EnterHomeChests();
    for (const gamepb::HomeCleanEventChest& chest : *chests) {
      auto box = std::make_shared<HomeRewardBox>(playerHome.get(), chest.uid(), openTime);
      box->boxConfigId = chest.cid();
      if (boxes == nullptr) continue;
      // Only chests of the unlock-area type use the position the server sent; the rest are placed
      // by the component through AppendRandomPosRewardBox.
      if (chest.chesttype() == gamepb::ChestType_UnlockArea) {
        box->SetMapGrid(chest.pos());
        boxes->AppendRewardBox(box);
      } else {
        boxes->AppendRandomPosRewardBox(box);
      }
    }
  }
  // Cleared even when there was no model or box component to take the chests, so a later load does
  // not create the same ones again.
  if (store != nullptr) store->ClearEnterHomeChests();
  co_await NextFrame{};
}

PlayerHomeMap::Routine PlayerHomeMap::CreateAllBuildings(ViewRef homeObject) {
  if (homeObject == nullptr || playerHome == nullptr || playerHome->Constrcution() == nullptr)
    co_return;
  const std::shared_ptr<PlayerHome> home = playerHome;
  // Copies: a building appended or removed while this waits changes the
  // lists under it.
  const HomeConstructionComp::AreaDic areas = home->Constrcution()->AreaBuildingDic();
  const HomeConstructionComp::AreaDic decorations = home->Constrcution()->DecorateBuildingDic();
  int32_t counter = 0;
  // Areas come first, then decorations, with one counter across both. With 7 area buildings and 5
  // decorations the wait falls after the third decoration. The loop goes over pointers so the
  // copied dictionaries are not copied again.
  for (const auto* dic : {&areas, &decorations}) {
    for (const auto& [area, buildings] : *dic) {
      for (const auto& building : buildings) {
        homeObject->OnAppendBuilding(building, nullptr);
        ++counter;
        if (counter % kFillBuildingViewBatch == 0) co_await NextFrame{};
      }
    }
  }
}

PlayerHomeMap::Routine PlayerHomeMap::CreateAllWorkers(ViewRef homeObject) {
  if (homeObject == nullptr || playerHome == nullptr) co_return;
  const std::shared_ptr<PlayerHome> home = playerHome;
  HomeWorkerComp* workers = home->Worker();
  if (workers == nullptr) co_return;
  int32_t counter = 0;
  // Goes by index and reads the size again on each pass, because the list can grow or shrink
  // during a wait; iterators held across it could be left invalid.
  for (size_t i = 0; i < workers->AllWorkers().size(); ++i) {
    homeObject->OnAppendUnit(workers->AllWorkers()[i].get(), true);
    ++counter;
    if (counter % kFillWorkerViewBatch == 0) co_await NextFrame{};
  }
}

PlayerHomeMap::Routine PlayerHomeMap::CreateAllCleanChest(ViewRef homeObject) {
  if (homeObject == nullptr || playerHome == nullptr || playerHome->RewardBoxComp() == nullptr)
    co_return;
  const std::shared_ptr<PlayerHome> home = playerHome;
  std::vector<std::shared_ptr<HomeRewardBox>> boxes;
  // Copies the shared pointers first, so boxes added or removed during the waits neither disturb
  // the loop nor free a box it has yet to show.
  for (const auto& entry : home->RewardBoxComp()->AllRewardBoxs()) boxes.push_back(entry.Value);
  int32_t counter = 0;
  for (const auto& box : boxes) {
    homeObject->OnAppendRewardBox(box);
    ++counter;
    // Comparing with 1 makes the waits fall after the 1st, 5th and 9th box, so the first box gets
    // a frame to itself.
    if (counter % kFillBoxViewBatch == 1) co_await NextFrame{};
  }
}

PlayerHomeMap::Routine PlayerHomeMap::CreateAllFishingSpots(ViewRef homeMapObject) {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (homeMapObject == nullptr || store == nullptr || store->FisheryInfo() == nullptr ||
      store->FisheryInfo()->fisheries().empty())
    co_return;
  // Spots are read from the store, not from the model, so this has to run while the store still
  // exists. The shared pointer keeps the message alive for the loop.
  const std::shared_ptr<gamepb::FisheryInfo> info = store->FisheryInfo();
  for (const gamepb::FisheryQuality& fishery : info->fisheries())
    homeMapObject->OnAppendFishingSpot(fishery.fisherypos(), fishery.quality());
  co_await NextFrame{};
}
