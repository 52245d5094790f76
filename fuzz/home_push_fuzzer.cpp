// Reads arbitrary bytes as one home push or one home request reply and
// applies it to a loaded home: the process's home data store, entered with
// a home info reply, its host a live home with a gold mine, a farm and a
// kitchen, worker records bound to them, and a home map controller holding
// the store's push slots. The first byte picks the message type; the
// second whether the push waits in the entry hold and comes back through
// the replay, and which building (or an unknown uid) a reply's request was
// about. The rest is the message. A server position, uid or count out of
// range must be refused without touching memory it does not own.
//
// The engine and the controller are made once; each input gets a fresh
// small home and a store emptied and entered again.

#include <google/protobuf/stubs/logging.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "account/reward_data.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_all_to_oneself_manager.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_map_host.h"
#include "home/home_worker_info.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/bld_home_fixture.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_manager.h"

namespace {

constexpr int64_t kHpfNow = 1'700'000'000'000;

struct HpfBuilding {
  int64_t uid;
  int32_t cid;
  int32_t col;
  int32_t row;
};
// Far enough apart that no footprint overlaps on the 16 x 16 land.
constexpr HpfBuilding kHpfBuildings[] = {
    {11, BldTesting::kGoldLv1, 2, 2}, {12, BldTesting::kFarm, 8, 2}, {13, BldTesting::kKitchen, 2, 8}};
constexpr int64_t kHpfUnknownUid = 999;
constexpr int64_t kHpfMaxRewardWorkers = 256;

class HpfHost final : public IHomeMapHost {
 public:
  PlayerHome* Home() const override { return home; }
  bool IsLoaded() const override { return home != nullptr; }
  PlayerHome* home = nullptr;
};

struct HpfProcess {
  HomeTesting::HomeTestWorld world;
  std::shared_ptr<PlayerHomeMap> controller;
  HpfHost host;
  std::optional<BldTesting::BldHome> bld;
};

HpfProcess* hpfProcess = nullptr;

PlayerHomeData& HpfStore() {
  if (DataMain::playerHomeData == nullptr) DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
  return *DataMain::playerHomeData;
}

// Slots the controller leaves empty get the store-side update the push
// calls for, so the store's own paths are reached whatever the controller
// fills.
void HpfFillEmptySlots(PlayerHomeData& store) {
  if (!store.OnPlayerHomeLevel)
    store.OnPlayerHomeLevel = [&store](const gamepb::PlayerHomeLevelS2C& m) {
      store.InvokePlayerHomeLevelS2C(m);
    };
  if (!store.OnHomeGoldOutput)
    store.OnHomeGoldOutput = [&store](const gamepb::HomeGoldOutputS2C& m) {
      store.InvokeHomeGoldOutputS2C(m);
    };
  if (!store.OnHomeBuildRewardAuto)
    store.OnHomeBuildRewardAuto = [&store](const gamepb::HomeBuildRewardAutoS2C& m) {
      for (const gamepb::HomeBuildReward& reward : m.list()) store.RefreshBuildingRewardTime(reward);
    };
  if (!store.OnHomeBuildingInfo)
    store.OnHomeBuildingInfo = [&store](const gamepb::HomeBuildingInfoS2C& m) {
      for (const gamepb::HomeBuilding& b : m.buildinglist())
        store.AppendBuilding(HomeBuildingInfo::FromServer(b));
    };
}

// A fresh live home and the store entered on it with its records.
void HpfEnter(HpfProcess& p, PlayerHomeData& store) {
  GameAllToOneselfManager::Instance()->Stop();
  p.host.home = nullptr;
  p.bld.reset();
  p.bld.emplace(BldTesting::BldLand(16, 16), kHpfNow);
  p.host.home = &p.bld->home;

  store.SetIsLocal(false);
  store.ClearAllCacheS2C();
  store.ClearEnterHomeChests();
  store.receiveEventChestComplete = false;
  store.SetPlayerHomeMap(&p.host);
  gamepb::HomeInfoRep info;
  info.mutable_info()->set_level(2);
  info.mutable_info()->set_prosperitypoint(40);
  store.OnHomeInfoRep(info, nullptr);
  int64_t workerUid = 100;
  for (const HpfBuilding& b : kHpfBuildings) {
    auto entity = HomeBuildingDE::CreateExistBuilding(p.bld->home, b.uid, b.cid, b.col, b.row, false);
    p.bld->home.Constrcution()->AppendBuilding(entity, nullptr);
    auto record = std::make_shared<HomeBuildingInfo>();
    record->Uid = b.uid;
    record->UpgradeCid = b.cid;
    record->ProductCid = 1;
    record->ProgressFinishTime = kHpfNow + 60'000;
    store.AppendBuilding(record);
    for (int32_t i = 0; i < 2; ++i) {
      auto worker = std::make_shared<HomeWorkerInfo>();
      worker->Uid = ++workerUid;
      worker->ResidentCid = 1;
      worker->WorkerSynsCid = 1;
      worker->BindBuildingUid = b.uid;
      worker->WorkingPosIndex = i;
      store.AppendWorker(worker);
    }
  }
}

// The uid a reply's request was about: one of the buildings, or none known.
int64_t HpfTarget(uint8_t pick) {
  const size_t index = pick % (std::size(kHpfBuildings) + 1);
  return index < std::size(kHpfBuildings) ? kHpfBuildings[index].uid : kHpfUnknownUid;
}

PlayerHomeData::EntityRef HpfEntity(HpfProcess& p, int64_t uid) {
  return p.bld->home.Constrcution()->Get(uid);
}

template <class T>
bool HpfParse(T& m, const uint8_t* data, size_t size) {
  return m.ParseFromArray(data, static_cast<int>(size));
}

// A push through the connection's handler of the store.
template <class T>
void HpfPush(PlayerHomeData& store, void (PlayerHomeData::*handler)(const T&), const uint8_t* data,
             size_t size) {
  T m;
  if (HpfParse(m, data, size)) (store.*handler)(m);
}

template <class T, class F>
void HpfReply(const uint8_t* data, size_t size, F apply) {
  T rep;
  if (HpfParse(rep, data, size) && rep.code() == gamepb::ErrorCode(0)) apply(rep);
}

// Applies one message; false when the type index names none.
bool HpfApply(HpfProcess& p, PlayerHomeData& store, uint32_t type, uint8_t pick, const uint8_t* data,
              size_t size) {
  const int64_t target = HpfTarget(pick);
  switch (type) {
    case 0: HpfPush(store, &PlayerHomeData::OnPlayerHomeLevelS2C, data, size); return true;
    case 1: HpfPush(store, &PlayerHomeData::OnBuildingInfoS2C, data, size); return true;
    case 2: HpfPush(store, &PlayerHomeData::OnHomeBuildRewardAutoS2C, data, size); return true;
    case 3: HpfPush(store, &PlayerHomeData::OnHomeGoldOutputS2C, data, size); return true;
    case 4: HpfPush(store, &PlayerHomeData::OnHomeFisheryRefreshS2C, data, size); return true;
    case 5: HpfPush(store, &PlayerHomeData::OnHomeEventS2C, data, size); return true;
    case 6: {
      // Each pushed worker becomes a record: a count far past any home's
      // would only measure the fuzzer's memory limit.
      gamepb::PlayerWorkerRewardS2C m;
      if (!HpfParse(m, data, size)) return true;
      int64_t workers = 0;
      for (const gamepb::HomeWorkerInfo& entry : m.workerlist()) workers += std::max(entry.num(), 0);
      if (workers <= kHpfMaxRewardWorkers) store.OnPlayerWorkerRewardS2C(m);
      return true;
    }
    case 7: HpfPush(store, &PlayerHomeData::OnHomeDispatchWorkerSpeedUpS2C, data, size); return true;
    case 8: HpfPush(store, &PlayerHomeData::OnCleanUnlockAreaChestS2C, data, size); return true;
    case 9: HpfPush(store, &PlayerHomeData::OnCleanOfflineChestS2C, data, size); return true;
    case 10: HpfPush(store, &PlayerHomeData::OnPageForEventChestS2C, data, size); return true;
    case 11: {
      gamepb::HomeInfoRep rep;
      if (HpfParse(rep, data, size)) store.OnHomeInfoRep(rep, nullptr);
      return true;
    }
    case 12: {
      // The list replies only end their waits; the pages come as pushes.
      gamepb::HomeBuildingInfoRep rep;
      if (HpfParse(rep, data, size) && store.BuildingReceiveFinishAction) store.BuildingReceiveFinishAction();
      return true;
    }
    case 13: {
      gamepb::HomeWorkerInfoRep rep;
      if (HpfParse(rep, data, size) && store.WorkerReceiveFinishAction) store.WorkerReceiveFinishAction();
      return true;
    }
    case 14:
      // The move's success step runs the same on the local home, where a
      // hook stands for the server.
      HpfReply<gamepb::HomeBuildingMoveRep>(data, size, [&](const gamepb::HomeBuildingMoveRep&) {
        store.SetIsLocal(true);
        store.OnLocalMoveBuilding = [](int64_t, int32_t) { return PlayerHomeData::BuildingRef(); };
        store.RequestBuildingMovePos(HpfEntity(p, target), static_cast<int32_t>(pick) * 7 - 300,
                                     nullptr);
        store.OnLocalMoveBuilding = nullptr;
        store.SetIsLocal(false);
      });
      return true;
    case 15:
      HpfReply<gamepb::HomeBuildingLevelUpRep>(data, size, [&](const gamepb::HomeBuildingLevelUpRep& rep) {
        store.BuildingLevelUpStep(HpfEntity(p, target), target, rep.buildcfgid(), nullptr);
      });
      return true;
    case 16:
      HpfReply<gamepb::HomeBuildingFarmSetPlantRep>(
          data, size, [&](const gamepb::HomeBuildingFarmSetPlantRep& rep) {
            if (auto entity = HpfEntity(p, target)) store.BuildingSetProductSuccess(entity, rep.building(), -1);
          });
      return true;
    case 17:
      HpfReply<gamepb::HomeBuildingOutputRewardRep>(
          data, size, [&](const gamepb::HomeBuildingOutputRewardRep& rep) {
            store.OnBuildingCollectSuccess(target, rep, nullptr);
          });
      return true;
    case 18:
      HpfReply<gamepb::HomeBuildingSpeedProductRep>(
          data, size, [&](const gamepb::HomeBuildingSpeedProductRep& rep) {
            store.OnBuildingSpeedUpSuccess(
                std::make_shared<PlayerHomeData::RewardInfoList>(rep.buildproductlist().begin(),
                                                                 rep.buildproductlist().end()),
                nullptr);
          });
      return true;
    case 19:
      HpfReply<gamepb::HomeBuildingResolveRep>(data, size, [&](const gamepb::HomeBuildingResolveRep&) {
        store.OnBuildingRecycleSuccess(target, nullptr);
      });
      return true;
    case 20:
      HpfReply<gamepb::HomeNewBuildingMergeRep>(data, size, [&](const gamepb::HomeNewBuildingMergeRep& rep) {
        PlayerHomeData::BuildingList records;
        for (const gamepb::HomeBuilding& b : rep.buildings()) records.push_back(HomeBuildingInfo::FromServer(b));
        store.OnBuildingMergeSuccess(target, HpfTarget(static_cast<uint8_t>(pick + 1)), records, nullptr,
                                     nullptr);
      });
      return true;
    case 21:
      // The unlock reply only answers its caller.
      HpfReply<gamepb::HomeUnlockBlockRep>(data, size, [](const gamepb::HomeUnlockBlockRep&) {});
      return true;
    case 22:
    case 23: {
      std::vector<gamepb::HomeEventReward> rewards;
      if (type == 22) {
        gamepb::HomeEventRewardRep rep;
        if (!HpfParse(rep, data, size)) return true;
        rewards.assign(rep.rewards().begin(), rep.rewards().end());
      } else {
        gamepb::HomeWorkerEventRewardRep rep;
        if (!HpfParse(rep, data, size)) return true;
        rewards.assign(rep.rewards().begin(), rep.rewards().end());
      }
      store.OnReceiveRewardEventmentSuccess(rewards, nullptr);
      return true;
    }
    case 24:
      // A chest uid from the reply, as wide as the field allows, reaches the
      // store's refusal and the controller's answer.
      HpfReply<gamepb::HomeCleanEventRevRep>(data, size, [&](const gamepb::HomeCleanEventRevRep& rep) {
        store.RequestOpenHomeRewardBox(static_cast<int64_t>(rep.chestuid()) << (pick % 40), nullptr);
        PlayerHomeMap::RewardList rewards;
        for (const gamepb::HomeRewardItem& item : rep.rewards()) {
          auto reward = std::make_shared<RewardData>();
          reward->ID = item.id();
          reward->Num = item.num();
          rewards.push_back(std::move(reward));
        }
        p.controller->OnRepOpenHomeRewardBox(rep.chestuid(), rewards);
      });
      return true;
    default:
      return false;
  }
}
constexpr uint32_t kHpfTypes = 25;

// Reads what the panels read after a push, over whatever records it left.
void HpfReadBack(PlayerHomeData& store) {
  for (const PlayerHomeData::BuildingRef& record : store.AllBuildingList()) {
    (void)store.GetBuildingWorkerInfoList(record->Uid);
    (void)store.GetBuildingRemainingTime(record->Uid);
    (void)store.GetWorkerNumByBuildingUid(record->Uid);
  }
  (void)store.AllJobWorkerList();
  (void)store.AllNoJobWorkerList();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  static HpfProcess process;
  hpfProcess = &process;
  UIManager::TEST_Reset();
  UIManager::Instance()->CurrentTime = kHpfNow;
  PlayerHomeData& store = HpfStore();
  process.controller = PlayerHomeMap::Create(false);
  process.controller->RegistS2CListener();
  HpfFillEmptySlots(store);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  HpfProcess& p = *hpfProcess;
  PlayerHomeData& store = HpfStore();
  HpfEnter(p, store);
  const bool held = (data[1] & 1) != 0;
  // Outside an entry a push is applied at once.
  if (!held) store.ClearAllCacheS2C();
  const uint32_t type = data[0] % kHpfTypes;
  if (!HpfApply(p, store, type, static_cast<uint8_t>(data[1] >> 1), data + 2, size - 2)) return 0;
  if (held) {
    CoroutineMgr::Instance()->StarCor("", store.TodoCacheS2C());
    p.world.Step(2);
    if (store.LoadingCacheS2CList() != nullptr && type <= 10) {
      std::fprintf(stderr, "home_push_fuzzer: the replay left pushes held\n");
      std::abort();
    }
  }
  p.bld->Deliver();
  HpfReadBack(store);
  return 0;
}
