/*
 * Drives PlayerHomeData directly, with hand-made building and worker records and no map or view.
 * The fixture installs the fake config and sets UIManager's clock, since answers on levels, limits
 * and output come from config rows and remaining times are measured from that clock. Tests append
 * records first and then query them, so the expected values depend on append order, on the upgrade
 * and synthesis ids used, and on each finish time's distance from kNow. Changing a row in the JSON
 * can therefore move many of the numbers below.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "home/home_building_info.h"
#include "home/home_worker_info.h"
#include "home/player_home_data.h"
#include "home/tests/bld_fake_home_config.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_manager.h"

namespace {

using BldBuilding = std::shared_ptr<HomeBuildingInfo>;
using BldWorker = std::shared_ptr<HomeWorkerInfo>;

// A finish time of 0 lies before kNow, so a building made without one counts as having nothing in
// progress.
BldBuilding BldMakeBuilding(int64_t uid, int32_t upgradeCid, int64_t finish = 0) {
  auto info = std::make_shared<HomeBuildingInfo>();
  info->Uid = uid;
  info->UpgradeCid = upgradeCid;
  info->ProgressFinishTime = finish;
  return info;
}

// The defaults describe a free worker: building 0 means bound to none, and position -1 means no
// work place.
BldWorker BldMakeWorker(int64_t uid, int32_t syns, int64_t building = 0, int32_t resident = 1, int32_t pos = -1) {
  auto info = std::make_shared<HomeWorkerInfo>();
  info->Uid = uid;
  info->WorkerSynsCid = syns;
  info->BindBuildingUid = building;
  info->ResidentCid = resident;
  info->WorkingPosIndex = pos;
  return info;
}

// Reduces records to uids in list order, so comparisons check the order as well as the members.
std::vector<int64_t> BldUids(const std::vector<BldWorker>& workers) {
  std::vector<int64_t> ids;
  for (const auto& w : workers) ids.push_back(w->Uid);
  return ids;
}

// The store with the UI manager's clock at `kNow`.
class PlayerHomeDataTest : public ::testing::Test {
 protected:
  // In milliseconds, the unit of ProgressFinishTime; expected times are written as offsets from
  // it.
  static constexpr int64_t kNow = 1'700'000'000'000;

  void SetUp() override {
    FakeHomeConfig::Install();
    // The reset comes before the clock is set, so that the time goes into the fresh manager and
    // nothing is carried over from an earlier test.
    UIManager::TEST_Reset();
    UIManager::Instance()->CurrentTime = kNow;
  }
  void TearDown() override { UIManager::TEST_Reset(); }

  // Declared before the store, so it is built first and destroyed after it.
  Platform::Engine::Runtime runtime;
  PlayerHomeData data;
};

// Lists follow the order of appending and not the ids, which is why 7 comes before 3. A repeated
// id neither replaces the record nor adds a second one.
TEST_F(PlayerHomeDataTest, RecordsKeepTheFirstOfAnIdAndMapOrder) {
  data.AppendBuilding(BldMakeBuilding(7, 101));
  data.AppendBuilding(BldMakeBuilding(3, 201));
  data.AppendBuilding(BldMakeBuilding(7, 301));  // a second push of id 7
  ASSERT_EQ(data.AllBuildingList().size(), 2u);
  EXPECT_EQ(data.AllBuildingList()[0]->Uid, 7);
  EXPECT_EQ(data.AllBuildingList()[0]->UpgradeCid, 101);
  EXPECT_EQ(data.AllBuildingList()[1]->Uid, 3);
  data.AppendWorker(BldMakeWorker(1, 5));
  data.AppendWorker(BldMakeWorker(1, 9));
  EXPECT_EQ(data.GetWorkerInfo(1)->WorkerSynsCid, 5);
  EXPECT_EQ(data.GetWorkerInfo(2), nullptr);
  EXPECT_EQ(data.GetBuildingInfo(99), nullptr);
  data.ChangeWorkerWorkingPosIndex(1, 2);
  data.ChangeWorkerWorkingPosIndex(42, 2);  // absent: nothing
  EXPECT_EQ(data.GetWorkerInfo(1)->WorkingPosIndex, 2);
}

TEST_F(PlayerHomeDataTest, ServerBuildingFillsTheRecord) {
  gamepb::HomeBuilding building;
  building.set_id(55);
  building.set_cfgid(102);
  building.set_pos(77);
  building.set_plantid(11);
  building.set_rewardtime(1000);
  building.set_finishtime(2000);
  // Being true here, the false expected at the end cannot come from the message's default.
  building.set_isexistreward(true);
  const auto info = HomeBuildingInfo::FromServer(building);
  EXPECT_EQ(info->Uid, 55);
  EXPECT_EQ(info->UpgradeCid, 102);
  EXPECT_EQ(info->MapGridIndex, 77);
  EXPECT_EQ(info->ProductCid, 11);
  EXPECT_EQ(info->LastReceiveTime, 1000);
  EXPECT_EQ(info->ProgressFinishTime, 2000);
  EXPECT_FALSE(info->HasRewardCanReceive);  // never set from the server
}

TEST_F(PlayerHomeDataTest, BuildingQueryTable) {
  data.AppendBuilding(BldMakeBuilding(1, 102, kNow + 1999));  // gold, one below max
  data.AppendBuilding(BldMakeBuilding(2, 103, kNow));         // gold, at max
  data.AppendBuilding(BldMakeBuilding(3, 301, kNow + 5000));  // kitchen
  data.AppendBuilding(BldMakeBuilding(4, 501, kNow - 1));     // fish pond
  data.AppendBuilding(BldMakeBuilding(5, 999));               // no base row
  data.AppendBuilding(BldMakeBuilding(6, 201, kNow + 500));   // farmland
  data.AppendBuilding(BldMakeBuilding(7, 101, kNow + 300));   // gold, finishes first

  // True for building 1, which is one level below its top. The building at the top, the one
  // without a base row and an absent uid all give false.
  EXPECT_TRUE(data.CheckBuildingLvIsMax(1));
  EXPECT_FALSE(data.CheckBuildingLvIsMax(2));
  EXPECT_FALSE(data.CheckBuildingLvIsMax(5));
  EXPECT_FALSE(data.CheckBuildingLvIsMax(42));

  // Remaining time is in whole seconds, rounded down and never below 0: 1999 ms gives 1, and a
  // finish at or before kNow gives 0. Building 5, whose config is missing, and uid 42, which has
  // no building, give the same zeros, so a caller cannot tell the two apart.
  struct Case {
    int64_t uid;
    int32_t remaining;
    int32_t sub;
    int32_t maxValue;
  };
  const Case cases[] = {
      {1, 1, 2, 4000}, {2, 0, 2, 5000}, {3, 5, 4, 600}, {4, 0, 19, 100}, {5, 0, 0, 0}, {42, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data.GetBuildingRemainingTime(c.uid), c.remaining) << c.uid;
    EXPECT_EQ(data.GetBuildingSubEnumValue(c.uid), c.sub) << c.uid;
    EXPECT_EQ(data.GetBuildingProgressMaxValue(c.uid), c.maxValue) << c.uid;
  }

  // Buildings 1, 2 and 7 all have sub type 2; the first one appended is returned. With no match
  // the answer is 0, so 0 cannot serve as a real uid.
  EXPECT_EQ(data.GetBuildingUidByType(2), 1);
  EXPECT_EQ(data.GetKitchenBuildingUid(), 3);
  EXPECT_EQ(data.GetFishpondBuildingUpgradeCid(), 501);
  EXPECT_EQ(data.GetBuildingUidByType(15), 0);
  EXPECT_TRUE(data.CheckHasBuildingByBuildingSub(3));
  EXPECT_FALSE(data.CheckHasBuildingByBuildingSub(5));
  EXPECT_EQ(data.GetBuildingInfosByBuildingSub(2)->size(), 3u);
  // A store that holds buildings answers a search without matches with an empty list, while an
  // empty store answers null. Callers have to handle both.
  EXPECT_TRUE(data.GetBuildingInfosByBuildingSub(5)->empty());
  // Building 7 ends at +300 ms and building 1 at +1999 ms, so 7 is the nearest. Building 2 ends
  // exactly at kNow and no longer counts as running.
  EXPECT_EQ(data.GetRecentlyBuildingUid(2), 7);
  EXPECT_EQ(data.GetRecentlyBuildingUid(19), 0);  // already finished
  EXPECT_EQ(data.GetBuildingHaveCount(1), 3);
  EXPECT_EQ(data.CheckMaxBuildingCount(1), 3);
  EXPECT_EQ(data.CheckMaxBuildingCount(77), 0);
  EXPECT_EQ(data.GetBuildingCountByBuildingBaseCid(2), 1);

  // Gold, fish pond and farmland have workers and a dispatch kind; the
  // kitchen has workers but not the kind.
  const auto dispatch = data.GetCanDispatchBuildingList();
  // Fatal on failure, because the list is dereferenced just below.
  ASSERT_NE(dispatch, nullptr);
  std::vector<int64_t> ids;
  for (const auto& b : *dispatch) ids.push_back(b->Uid);
  // Finished buildings such as 2 and 4 stay in the list: being dispatchable does not depend on
  // running progress. Building 5 drops out, having no config row.
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 4, 6, 7}));

  // All but the kitchen: 1999 + 500 + 300 ms; the missing row is skipped.
  EXPECT_EQ(data.GetBuildingSpeedupFinishTime(true, 0), kNow + 2799);
  // With the flag false, the second argument is the uid of a single building: 3 is the kitchen,
  // which the total above leaves out.
  EXPECT_EQ(data.GetBuildingSpeedupFinishTime(false, 3), kNow + 5000);
  EXPECT_EQ(data.GetBuildingSpeedupFinishTime(false, 2), 0);  // nothing runs: 0, not now
  // Only running buildings add their maximum: 4000 for building 1 and 3600 each for 6 and 7.
  // Buildings 2 and 4 have finished, so their 5000 and 100 are not in the sum, nor is the
  // kitchen's 600.
  EXPECT_EQ(data.GetBuildingSpeedupProgressValue(true, 0), 4000 + 3600 + 3600);
  EXPECT_EQ(data.GetBuildingSpeedupProgressValue(false, 4), 0);
}

// List queries answer null here and counts answer 0, except AllBuildingList, which is an empty
// list even without records.
TEST_F(PlayerHomeDataTest, EmptyStoreAnswersNoneOrZero) {
  EXPECT_EQ(data.GetBuildingInfosByBuildingSub(2), nullptr);
  EXPECT_EQ(data.GetCanDispatchBuildingList(), nullptr);
  EXPECT_EQ(data.GetBuildingCountByBuildingBaseCid(1), 0);
  EXPECT_EQ(data.GetCanDispatchWorker(-1), nullptr);
  EXPECT_EQ(data.GetBuildingSpeedupFinishTime(true, 0), 0);
  EXPECT_FALSE(data.CheckNotJobWorker());
  EXPECT_TRUE(data.AllBuildingList().empty());
}

TEST_F(PlayerHomeDataTest, WorkerQueryTable) {
  data.AppendBuilding(BldMakeBuilding(100, 101, kNow + 9000));
  data.AppendWorker(BldMakeWorker(10, 5));
  data.AppendWorker(BldMakeWorker(30, 7));
  data.AppendWorker(BldMakeWorker(20, 7));
  data.AppendWorker(BldMakeWorker(40, 8, 100, 1, 2));
  data.AppendWorker(BldMakeWorker(50, 6, 100, 2, 0));

  // With -1 every free worker is a candidate. Workers 20 and 30 share synthesis id 7 and beat 10,
  // and between equals the lower uid wins although 30 was appended first.
  EXPECT_EQ(data.GetCanDispatchWorker(-1)->Uid, 20);
  EXPECT_EQ(data.GetCanDispatchWorker(1)->Uid, 10);
  EXPECT_EQ(data.GetCanDispatchWorker(3), nullptr);  // the only one works
  // The same ranking orders the whole free list: the pair with id 7 by rising uid, then 10.
  EXPECT_EQ(BldUids(data.AllNoJobWorkerList()), (std::vector<int64_t>{20, 30, 10}));
  EXPECT_EQ(BldUids(data.AllJobWorkerList()), (std::vector<int64_t>{40, 50}));
  EXPECT_TRUE(data.CheckNotJobWorker());
  // The argument lists uids to leave out. Once every free worker is excluded the answer is 0,
  // which callers must read as nobody.
  EXPECT_EQ(data.GetLeisureWorker({20, 30}), 10);
  EXPECT_EQ(data.GetLeisureWorker({10, 20, 30}), 0);
  EXPECT_EQ(data.GetBuildingWorkerUidList(100), (std::vector<int64_t>{40, 50}));
  // Both calls cover the same two workers but in different orders, so an index into one list must
  // not be used on the other.
  EXPECT_EQ(BldUids(data.GetBuildingWorkerInfoList(100)), (std::vector<int64_t>{50, 40}));
  EXPECT_EQ(data.GetBuildingHighestLevelWorkerInfo(100)->Uid, 50);
  EXPECT_EQ(data.GetBuildingHighestLevelWorkerInfo(7), nullptr);
  // Arguments are the resident, a synthesis id and the uids already taken. Passing 20 as taken
  // moves the choice on to 30. Resident 2 has only worker 50, who is bound to a building, so that
  // search finds nobody.
  EXPECT_EQ(data.GetBuildingLvUpNeedWorkerInfo(1, 6, {})->Uid, 20);
  EXPECT_EQ(data.GetBuildingLvUpNeedWorkerInfo(1, 6, {20})->Uid, 30);
  EXPECT_EQ(data.GetBuildingLvUpNeedWorkerInfo(2, 1, {}), nullptr);
  // A worker has no finish time of its own: the value is the bound building's ProgressFinishTime,
  // and 0 when free.
  EXPECT_EQ(data.GetWorkerJobFinishTime(40), kNow + 9000);
  EXPECT_EQ(data.GetWorkerJobFinishTime(10), 0);
  // Both bound workers add their share, 0.25 and 0.06 together; a building without workers gives
  // 0.
  EXPECT_FLOAT_EQ(data.GetBuildingHourLyOutputGain(100), 0.25f + 0.06f);
  EXPECT_FLOAT_EQ(data.GetBuildingHourLyOutputGain(7), 0.0f);
  EXPECT_TRUE(data.CheckWorkerUpgrade(2));   // 20 and 30
  EXPECT_FALSE(data.CheckWorkerUpgrade(1));  // 50 works
  EXPECT_FALSE(data.CheckWorkerUpgrade(7));
  // One level with enough free workers is sufficient: level 2 has its pair even though level 1
  // fails.
  EXPECT_TRUE(data.CheckAllWorkerUpgrade());
  EXPECT_EQ(data.GetWorkerMoodType(40), 5);
  EXPECT_EQ(data.GetWorkerMoodType(10), PlayerHomeData::kNoMood);  // free
  EXPECT_EQ(data.GetWorkerMoodType(77), PlayerHomeData::kNoMood);  // absent
  EXPECT_EQ(data.GetWorkerInfoLevel(40), 0);
  EXPECT_FALSE(data.CheckWorkerGender(40, 50));

  const std::vector<int64_t> units{77, 10, 40, 20};
  // 77 has no record and is dropped from the result, so the output can be shorter than the input.
  EXPECT_EQ(data.SortWorkerUnitList(units, [](int64_t uid) { return uid; }), (std::vector<int64_t>{40, 20, 10}));
}

TEST_F(PlayerHomeDataTest, ResultListsAreReusedAndRefilled) {
  data.AppendWorker(BldMakeWorker(1, 5));
  const auto& list = data.AllNoJobWorkerList();
  EXPECT_EQ(list.size(), 1u);
  data.AppendWorker(BldMakeWorker(2, 5));
  // The store hands out a reference to one list that it refills on each call. The second call has
  // to come before the size check, since the held reference shows the new worker only after the
  // refill. Code that needs the old contents must copy them first.
  EXPECT_EQ(&data.AllNoJobWorkerList(), &list);
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(PlayerHomeDataTest, MergePreview) {
  // Levels 1, 1, 1, 2 free; a working level-1 worker does not count.
  data.AppendWorker(BldMakeWorker(1, 5));
  data.AppendWorker(BldMakeWorker(2, 6));
  data.AppendWorker(BldMakeWorker(3, 5));
  data.AppendWorker(BldMakeWorker(4, 7));
  data.AppendWorker(BldMakeWorker(5, 5, 100));
  // Levels 3 and 4 are present with 0 rather than missing, so a reader of the map can rely on
  // those keys. The flag makes no difference for this set of workers.
  const std::map<int32_t, int32_t> expected{{1, 2}, {2, 1}, {3, 0}, {4, 0}};
  EXPECT_EQ(data.GetLeisureWorkerMergeShowDic(true), expected);
  EXPECT_EQ(data.GetLeisureWorkerMergeShowDic(false), expected);
}

TEST_F(PlayerHomeDataTest, HungryTypeCallsEveryWorkingListener) {
  data.AppendWorker(BldMakeWorker(1, 5, 100));  // quality 1
  data.AppendWorker(BldMakeWorker(2, 8, 100));  // quality 3
  data.AppendWorker(BldMakeWorker(3, 5));       // free
  std::vector<std::string> calls;
  for (int64_t uid : {1, 2, 3}) {
    // uid is captured by copy because the listener outlives the loop step; calls is captured by
    // reference and outlives the listeners' use.
    data.AddMoodListener(uid, [&, uid](int32_t mood) { calls.push_back(std::to_string(uid) + ":" + std::to_string(mood)); });
  }
  data.AddMoodListener(1, [&](int32_t) { calls.push_back("second"); });  // the first stays
  data.ChangeWorkerHungryType(1, 4);
  // Both bound workers hear the new value although their qualities differ, so the first argument
  // does not select who is called. Worker 3 has a listener too but is free and stays silent.
  EXPECT_EQ(calls, (std::vector<std::string>{"1:4", "2:4"}));
  EXPECT_EQ(data.WorkerMoodTypeOf(1), 4);
  data.RemoveMoodListener(1);
  calls.clear();
  data.ChangeWorkerHungryType(3, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"2:2"}));
}

TEST_F(PlayerHomeDataTest, LevelListenersAndStockAndCurrency) {
  std::vector<int32_t> heard;
  // The returned id is the only handle for removing this listener later; an id that was never
  // given out, such as 999, is ignored.
  const int32_t first = data.HomeLvChangeAddListener([&](int32_t lv) { heard.push_back(lv); });
  data.HomeLvChangeAddListener([&](int32_t lv) { heard.push_back(lv * 10); });
  data.CallHomeLvChange(2);
  data.HomeLvChangeRemoveListener(first);
  data.HomeLvChangeRemoveListener(999);
  data.CallHomeLvChange(3);
  // Level 2 reaches both listeners in the order they were added, giving 2 and 20; after the
  // removal, level 3 reaches only the second, giving 30.
  EXPECT_EQ(heard, (std::vector<int32_t>{2, 20, 30}));

  EXPECT_EQ(data.GetBackpacksDecorateBuildingCount(9001), 0);
  data.SetBackpacksDecorateBuildingCount(9001, 3);
  data.SubBackpacksDecorateBuildingCount(9001);
  EXPECT_EQ(data.GetBackpacksDecorateBuildingCount(9001), 2);
  data.SubBackpacksDecorateBuildingCount(9002);
  // An id without a stored count starts from 0 and drops to -1: subtraction has no floor.
  EXPECT_EQ(data.GetBackpacksDecorateBuildingCount(9002), -1);

  data.SetHomeCurrency(50);
  data.SubHomeCurrency(20);
  EXPECT_EQ(data.HomeCurrency(), 30);
}

TEST_F(PlayerHomeDataTest, OneKeyComposeOnTheLocalHomeOrFromTheLevel) {
  EXPECT_FALSE(data.CanOneKeyCompose());  // no base info: level 0 < 12
  data.SetIsLocal(true);
  // The level is still 0, so being local is enough and the level limit is not applied.
  EXPECT_TRUE(data.CanOneKeyCompose());
}

// Appending keeps the first record of an id, so without this clearing old records would win over
// newly loaded ones with the same ids.
TEST_F(PlayerHomeDataTest, ClearRecordsEmptiesBothMapsAndTheProsperity) {
  data.AppendBuilding(BldMakeBuilding(1, 101));
  data.AppendWorker(BldMakeWorker(1, 5));
  data.SetHomelandBoom(77);
  data.ClearRecords();
  EXPECT_TRUE(data.AllBuildingList().empty());
  EXPECT_EQ(data.GetWorkerInfo(1), nullptr);
  EXPECT_EQ(data.HomelandBoom(), 0);
}

}  // namespace
