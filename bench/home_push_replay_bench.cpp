// An entry's held home pushes: 1,000 frames of a realistic mix (levels,
// events, production rewards, gold output, worker speed-ups, the fishery,
// chests, worker rewards, a building page), serialized once. Each frame is
// decoded into its type as the connection's typed dispatch does, handed to
// the home data store's handler while holding is on, and the whole hold is
// replayed by TodoCacheS2C on the keyed-routine host, into a home map
// controller's slots (the store-side updates where it fills none). The
// yardstick decodes the same frames and drops them. The ratio benchmark
// times both in turn and prints `x_parse`; the tenth-size run shows how
// the cost of a push grows with the length of the hold.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "frame/coroutine_mgr.h"
#include "home/home_building_info.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/testing/home_fixtures.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

// The benchmarks run with this length and a tenth of it, 1,000 and 100 frames, so items per second
// at the two lengths can be compared directly: equal rates mean the cost of a push does not grow
// with the hold.
constexpr int32_t kHprFrames = 1000;
// HprBuildingUid and ResetRecords share this count, so each building uid named in a push has a
// loaded record. Both must change together if either stops using it.
constexpr int32_t kHprBuildings = 20;
constexpr int64_t kHprNow = 1'700'000'000'000;

// One serialized push and what is needed to decode it without knowing its type. `prototype` points
// at a generated default instance, which protobuf owns and keeps; its New() gives an empty message
// of that type.
struct HprFrame {
  const google::protobuf::Message* prototype;
  std::string bytes;
  void (*deliver)(PlayerHomeData& store, const google::protobuf::Message& m);
};

// The cast is unchecked. It holds because HprMake takes the prototype and this function from the
// same T, so a frame must not be put together by hand from two types. With the handler a template
// argument, a plain function pointer is enough for `deliver`.
template <class T, void (PlayerHomeData::*Handler)(const T&)>
void HprDeliver(PlayerHomeData& store, const google::protobuf::Message& m) {
  (store.*Handler)(static_cast<const T&>(m));
}

template <class T, void (PlayerHomeData::*Handler)(const T&)>
HprFrame HprMake(const T& m) {
  return {&T::default_instance(), m.SerializeAsString(), &HprDeliver<T, Handler>};
}

// Uids run from 1 to 20: 19 gives 20, and 20 wraps to 1 again.
int64_t HprBuildingUid(int32_t i) { return 1 + i % kHprBuildings; }

// One round of twenty; the mix repeats over the thousand frames.
void HprAppendRound(std::vector<HprFrame>& frames, int32_t round) {
  const int64_t t = kHprNow + round * 1000;
  for (int32_t i = 0; i < 20; ++i) {
    // A number unique over all rounds: round 3, slot 4 gives 64. As a round is as long as the
    // building count, a slot names the same buildings in each round.
    const int32_t n = round * 20 + i;
    switch (i) {
      // The level stays at the 5 loaded by HprWorld, while the prosperity points differ in each
      // push.
      case 0: case 5: case 10: case 15: {
        gamepb::PlayerHomeLevelS2C m;
        m.set_homelevel(5);
        m.set_homeprosperitypoint(1000 + n);
        frames.push_back(HprMake<gamepb::PlayerHomeLevelS2C, &PlayerHomeData::OnPlayerHomeLevelS2C>(m));
        break;
      }
      case 1: case 6: case 11: {
        gamepb::HomeEventS2C m;
        m.mutable_info()->set_uid(n);
        m.mutable_info()->set_cfgid(3);
        m.mutable_info()->set_accepttime(t);
        m.mutable_info()->set_expiretime(t + 3'600'000);
        frames.push_back(HprMake<gamepb::HomeEventS2C, &PlayerHomeData::OnHomeEventS2C>(m));
        break;
      }
      // Two neighbouring buildings a push: slot 2 rewards uids 3 and 4, slot 17 uids 18 and 19.
      case 2: case 7: case 12: case 17: {
        gamepb::HomeBuildRewardAutoS2C m;
        for (int32_t k = 0; k < 2; ++k) {
          gamepb::HomeBuildReward* reward = m.add_list();
          reward->set_buildid(HprBuildingUid(n + k));
          reward->set_finishtime(t + 60'000);
          reward->set_rewardtime(t);
          reward->set_itemid(7);
          reward->set_itemnum(3);
        }
        frames.push_back(
            HprMake<gamepb::HomeBuildRewardAutoS2C, &PlayerHomeData::OnHomeBuildRewardAutoS2C>(m));
        break;
      }
      case 3: case 13: {
        gamepb::HomeGoldOutputS2C m;
        m.mutable_goldoutput()->set_goldoutput(50 + n);
        m.mutable_goldoutput()->set_endtime(t + 600'000);
        m.mutable_goldoutput()->set_starttime(t);
        frames.push_back(HprMake<gamepb::HomeGoldOutputS2C, &PlayerHomeData::OnHomeGoldOutputS2C>(m));
        break;
      }
      case 4: case 14: {
        gamepb::HomeDispatchWorkerSpeedUpS2C m;
        m.add_buildrewardlist()->set_buildid(HprBuildingUid(n));
        frames.push_back(HprMake<gamepb::HomeDispatchWorkerSpeedUpS2C,
                                 &PlayerHomeData::OnHomeDispatchWorkerSpeedUpS2C>(m));
        break;
      }
      case 8: {
        gamepb::HomeFisheryRefreshS2C m;
        // Touching the sub-message marks it as present though empty; without this call the frame
        // would carry no info at all.
        m.mutable_info();
        frames.push_back(
            HprMake<gamepb::HomeFisheryRefreshS2C, &PlayerHomeData::OnHomeFisheryRefreshS2C>(m));
        break;
      }
      case 9: {
        gamepb::HomeCleanEventUnlockAreaChestS2C m;
        gamepb::HomeCleanEventChest* chest = m.add_chestlist();
        chest->set_uid(n);
        chest->set_cid(2);
        chest->set_pos(40 + i);
        frames.push_back(HprMake<gamepb::HomeCleanEventUnlockAreaChestS2C,
                                 &PlayerHomeData::OnCleanUnlockAreaChestS2C>(m));
        break;
      }
      case 16: {
        gamepb::HomeCleanEventOfflineChestS2C m;
        m.add_chestlist()->set_uid(n);
        frames.push_back(HprMake<gamepb::HomeCleanEventOfflineChestS2C,
                                 &PlayerHomeData::OnCleanOfflineChestS2C>(m));
        break;
      }
      case 18: {
        gamepb::PlayerWorkerRewardS2C m;
        gamepb::HomeWorkerInfo* worker = m.add_workerlist();
        worker->set_cfgid(1);
        worker->set_residentcfgid(2);
        worker->set_num(1);
        frames.push_back(
            HprMake<gamepb::PlayerWorkerRewardS2C, &PlayerHomeData::OnPlayerWorkerRewardS2C>(m));
        break;
      }
      // Only slot 19 gets here, so the page holds building 20, with the same cfgid as the
      // UpgradeCid of the loaded records.
      default: {
        gamepb::HomeBuildingInfoS2C m;
        m.set_totalpage(1);
        gamepb::HomeBuilding* b = m.add_buildinglist();
        b->set_id(HprBuildingUid(n));
        b->set_cfgid(101);
        b->set_pos(30);
        frames.push_back(HprMake<gamepb::HomeBuildingInfoS2C, &PlayerHomeData::OnBuildingInfoS2C>(m));
        break;
      }
    }
  }
}

// The store, a controller listening to it and the frames of one run. It installs its store in the
// global DataMain::playerHomeData and clears it on destruction, so two of these must not be alive
// at once. `store` is a plain pointer that is valid only while that global holds the store.
class HprWorld {
 public:
  explicit HprWorld(int64_t count) {
    // Whole rounds are added until there are enough, then the surplus is cut: 1,000 frames take 50
    // rounds, and 30 would take two with ten frames dropped.
    for (int32_t round = 0; static_cast<int64_t>(frames.size()) < count; ++round)
      HprAppendRound(frames, round);
    frames.resize(static_cast<size_t>(count));
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    store = DataMain::playerHomeData.get();
    controller = PlayerHomeMap::Create(false);
    controller->RegistS2CListener();
    // These checks come after RegistS2CListener, so a slot the controller has filled is left as it
    // is. The lambdas capture the plain pointer, since a shared one kept in the store's own slot
    // would keep the store alive for good.
    if (!store->OnPlayerHomeLevel)
      store->OnPlayerHomeLevel = [s = store](const gamepb::PlayerHomeLevelS2C& m) {
        s->InvokePlayerHomeLevelS2C(m);
      };
    if (!store->OnHomeGoldOutput)
      store->OnHomeGoldOutput = [s = store](const gamepb::HomeGoldOutputS2C& m) {
        s->InvokeHomeGoldOutputS2C(m);
      };
    if (!store->OnHomeBuildRewardAuto)
      store->OnHomeBuildRewardAuto = [s = store](const gamepb::HomeBuildRewardAutoS2C& m) {
        for (const gamepb::HomeBuildReward& reward : m.list()) s->RefreshBuildingRewardTime(reward);
      };
    gamepb::HomeInfoRep info;
    info.mutable_info()->set_level(5);
    store->OnHomeInfoRep(info, nullptr);
    ResetRecords();
  }
  ~HprWorld() {
    // The controller goes first, while the store it was registered with is still there.
    controller.reset();
    DataMain::playerHomeData.reset();
  }

  // The records the entry loaded; the worker rewards of a replay add more.
  void ResetRecords() {
    // Building i + 1 is paired with worker 100 + i, so building 5 has worker 104. Clearing first
    // brings each iteration back to the same twenty pairs.
    store->ClearRecords();
    for (int32_t i = 0; i < kHprBuildings; ++i) {
      auto record = std::make_shared<HomeBuildingInfo>();
      record->Uid = i + 1;
      record->UpgradeCid = 101;
      record->ProductCid = 7;
      store->AppendBuilding(std::move(record));
      auto worker = std::make_shared<HomeWorkerInfo>();
      worker->Uid = 100 + i;
      worker->BindBuildingUid = i + 1;
      store->AppendWorker(std::move(worker));
    }
  }

  void HoldAndReplay() {
    // Holding must be on before the first delivery, or the pushes would not go through the hold
    // that is being measured.
    store->StartHoldingS2C();
    for (const HprFrame& frame : frames) {
      // The message is freed at the end of each turn, before the replay runs. BareParse makes and
      // frees its messages in the same way, so that cost is on both sides of the ratio.
      std::unique_ptr<google::protobuf::Message> m(frame.prototype->New());
      if (m->ParseFromArray(frame.bytes.data(), static_cast<int>(frame.bytes.size())))
        frame.deliver(*store, *m);
    }
    CoroutineMgr::Instance()->StarCor("", store->TodoCacheS2C());
    // The replay has to be over when this one step returns, because the callers reset the records
    // next.
    world.Step(1);
  }

  void BareParse() {
    for (const HprFrame& frame : frames) {
      std::unique_ptr<google::protobuf::Message> m(frame.prototype->New());
      const bool ok = m->ParseFromArray(frame.bytes.data(), static_cast<int>(frame.bytes.size()));
      // Nothing else reads the result, so these two calls keep the compiler from removing the
      // parse.
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(m.get());
    }
  }

  HomeTesting::HomeTestWorld world;
  std::vector<HprFrame> frames;
  PlayerHomeData* store = nullptr;
  std::shared_ptr<PlayerHomeMap> controller;
};

void BM_HomePushHoldAndReplay(benchmark::State& state) {
  HprWorld w(state.range(0));
  for (auto _ : state) {
    w.HoldAndReplay();
    // Rebuilding the records is kept out of the time. Without the reset, workers added by one
    // replay would still be there in the next, and later iterations would work on longer lists.
    state.PauseTiming();
    w.ResetRecords();
    state.ResumeTiming();
  }
  // A list that is still there means the replay did not finish, and the timing would cover only
  // part of the work, so the run is reported as an error.
  if (w.store->LoadingCacheS2CList() != nullptr) state.SkipWithError("the replay left pushes held");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HomePushHoldAndReplay)->Arg(kHprFrames)->Arg(kHprFrames / 10);

void BM_HomePushBareParse(benchmark::State& state) {
  HprWorld w(state.range(0));
  for (auto _ : state) w.BareParse();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HomePushBareParse)->Arg(kHprFrames)->Arg(kHprFrames / 10);

void BM_HomePushReplayVsParse(benchmark::State& state) {
  HprWorld w(state.range(0));
  // Sums over all iterations, so `x_parse` is a ratio of totals: 6 ms of replay against 2 ms of
  // parsing gives 3. The reset falls after the last time point and is in neither sum.
  Clock::duration replay{}, parse{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    w.HoldAndReplay();
    const Clock::time_point t1 = Clock::now();
    w.BareParse();
    const Clock::time_point t2 = Clock::now();
    replay += t1 - t0;
    parse += t2 - t1;
    state.PauseTiming();
    w.ResetRecords();
    state.ResumeTiming();
  }
  state.counters["x_parse"] = static_cast<double>(replay.count()) / static_cast<double>(parse.count());
  // Doubled because each frame is decoded twice an iteration, once on either side.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_HomePushReplayVsParse)->Arg(kHprFrames)->Arg(kHprFrames / 10);

}  // namespace

BENCHMARK_MAIN();
