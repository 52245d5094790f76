// Home reward events and the travelling merchant: filing and the start
// time update, status pushes against the server clock, completion, reset,
// and when the merchant is sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/ports/home_reward_eventment.h"
#include "game_utils/time_helper.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_block_comp.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/bld_fake_home_config.h"
#include "home/tests/bld_home_fixture.h"
#include "home/travel_merchant_eventment.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_tools.h"

namespace {

using HomeTesting::MakeAsciiHome;
using HomeTesting::RecordingHome;
using EventRef = std::shared_ptr<HomeRewardEventment>;

constexpr int32_t kEvbEncounter = 1201;  // an encounter building, 1 x 1

class EvbEventsTest : public ::testing::Test {
 protected:
  // The block component keeps static state that outlives a test, so it is reset before the home is
  // built here and again in the destructor.
  EvbEventsTest() {
    FakeHomeConfig::Install();
    HomeMapBlockComp::ResetStaticsForTests();
    home = MakeAsciiHome(BldTesting::BldLand(8, 8));
  }
  // The UITools hooks are static too. Clearing them keeps a merchant hook set by one test from
  // answering in the next.
  ~EvbEventsTest() override {
    UITools::CheckTravelMerchantCome = nullptr;
    UITools::GetTravelMerchantAvatarCfgId = nullptr;
    UITools::GetTravelMerchantFinishTime = nullptr;
    HomeMapBlockComp::ResetStaticsForTests();
  }

  // The stop time lies 60000 ms after the start, so a start of 100 gives 60100. Config id 7 is the
  // default, which differs from the 31 that Push sends, so the two sources can be told apart.
  static EventRef Record(int64_t id, int64_t startMS, int32_t cfgId = 7) {
    auto record = std::make_shared<HomeRewardEventment>();
    record->eventmentId = id;
    record->eventmentConfigId = cfgId;
    record->startMS = startMS;
    record->stopMS = startMS + 60000;
    return record;
  }
  static gamepb::HomeEvent Push(int64_t uid, int64_t acceptTime, int64_t expireTime) {
    gamepb::HomeEvent e;
    e.set_uid(uid);
    e.set_cfgid(31);
    e.set_accepttime(acceptTime);
    e.set_expiretime(expireTime);
    e.set_heroportraitid(4);
    return e;
  }
  // Creates the building and also files it with the construction component; creating it alone
  // would not be enough for code that looks through the home's buildings.
  std::shared_ptr<HomeBuildingDE> Build(int64_t id, int32_t upgrade, int32_t col, int32_t row) {
    auto building = HomeBuildingDE::CreateExistBuilding(*home, id, upgrade, col, row, false);
    HomeConstructionComp::Of(*home)->AppendBuilding(building, nullptr);
    return building;
  }
  // Asks the current home at each call, so it stays right after a test replaces the home with a
  // new one.
  HomeEventmentComp& Events() { return *home->HomeEventment(); }

  std::unique_ptr<RecordingHome> home;
};

TEST_F(EvbEventsTest, TheHomeAddsTheComponentOnFirstRead) {
  // Has to come before the first HomeEventment() call, because that call is what adds the
  // component.
  EXPECT_FALSE(home->HasComponent(MapCompType::HomeEventmentComp));
  HomeEventmentComp* comp = home->HomeEventment();
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(home->HomeEventment(), comp);
  EXPECT_TRUE(home->HasComponent(MapCompType::HomeEventmentComp));
  EXPECT_EQ(comp->GetMapCompType(), MapCompType::HomeEventmentComp);
  EXPECT_FALSE(comp->NeedUpdate());
  EXPECT_EQ(comp->GetPlayerHome(), home.get());
}

TEST_F(EvbEventsTest, TheRecordTracksItsWorkerAndCompletion) {
  HomeRewardEventment record;
  EXPECT_EQ(record.workerUnitId, -1);
  EXPECT_FALSE(record.HasDispatchUnit());
  // Worker id 0 counts as a dispatched worker. The mark for "none" is -1, so a test for a nonzero
  // id would be wrong.
  record.DispatchWorkerUnit(0);
  EXPECT_TRUE(record.HasDispatchUnit());
  record.eventmentId = 61;
  std::vector<std::pair<int64_t, bool>> told;
  // Reads HasCompleted() while the hook runs. The expected pair {61, true} shows that the record
  // is marked complete before its hook is told.
  record.OnCompleteEvent = [&](int64_t id) { told.emplace_back(id, record.HasCompleted()); };
  record.CompleteEventment();
  EXPECT_TRUE(record.HasCompleted());
  EXPECT_EQ(told, (std::vector<std::pair<int64_t, bool>>{{61, true}}));
}

TEST_F(EvbEventsTest, AppendingAnIdTwiceUpdatesOnlyItsStartTime) {
  const EventRef first = Record(5, 100, 7);
  Events().AppendRewardEventment(first);
  EXPECT_EQ(first->workerUnitId, 5);  // a worker was sent, under the event's id

  const EventRef again = Record(5, 200, 8);
  // A stop time that clearly differs from the first record's. If the second filing copied more
  // than the start time, the check for 60100 below would fail.
  again->stopMS = 1;
  Events().AppendRewardEventment(again);
  ASSERT_EQ(Events().AllRewardEvents().Count(), 1);
  EXPECT_EQ(Events().GetRewardEventment(5), first);
  EXPECT_EQ(first->startMS, 200);
  EXPECT_EQ(first->eventmentConfigId, 7);
  EXPECT_EQ(first->stopMS, 60100);
  EXPECT_EQ(again->workerUnitId, -1);  // no second worker

  Events().AppendRewardEventment(nullptr);
  EXPECT_EQ(Events().AllRewardEvents().Count(), 1);
}

TEST_F(EvbEventsTest, AStatusPushFilesRemovesOrLeavesTheEvent) {
  // Read once for the whole table. The margins, one second in the past and ten minutes ahead, keep
  // a slow run from turning a live event into an expired one.
  const int64_t now = TimeHelper::ServerTime();
  // The four rows pair expired or live with filed or not. In startAfter, 1 is the start of the
  // record filed beforehand and 4444 is the accept time of the push, so the value tells which of
  // them made the filed event.
  const struct {
    const char* name;
    bool filedBefore;
    int64_t expireTime;
    bool filedAfter;
    int64_t startAfter;
  } cases[] = {
      {"expired, filed: removed", true, now - 1000, false, 0},
      {"expired, unfiled: ignored", false, now - 1000, false, 0},
      {"live, unfiled: filed", false, now + 600000, true, 4444},
      {"live, filed: untouched", true, now + 600000, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use id 90, so an event left from the previous case would change what "unfiled"
    // means.
    Events().Reset();
    if (c.filedBefore) Events().AppendRewardEventment(Record(90, 1));
    Events().ChangeEventment(Push(90, 4444, c.expireTime));
    const EventRef filed = Events().GetRewardEventment(90);
    ASSERT_EQ(filed != nullptr, c.filedAfter);
    if (filed == nullptr) continue;
    EXPECT_EQ(filed->startMS, c.startAfter);
    // Holds on both routes: an event filed from a push gets its worker under its own id just like
    // one appended directly.
    EXPECT_EQ(filed->workerUnitId, 90);
    // A record filed beforehand keeps its own values, so the pushed ones are looked for just where
    // the push created the record.
    if (!c.filedBefore) {
      EXPECT_EQ(filed->stopMS, c.expireTime);
      EXPECT_EQ(filed->heroConfigId, 4);
      EXPECT_EQ(filed->eventmentConfigId, 31);
    }
  }
}

TEST_F(EvbEventsTest, CompletingKeepsTheEventAndResetUnfilesAll) {
  std::vector<int64_t> completed;
  for (const int64_t id : {3, 1, 2}) {
    const EventRef record = Record(id, 10);
    Events().AppendRewardEventment(record);
    // Installed after the figure's order, which takes the hook for itself.
    record->OnCompleteEvent = [&](int64_t told) { completed.push_back(told); };
  }
  Events().CompleteRewardEventment(2);
  Events().CompleteRewardEventment(77);  // not filed: nothing
  EXPECT_EQ(completed, std::vector<int64_t>{2});
  // Completing marks the record and leaves it filed; taking it out is the job of
  // RemoveRewardEventment or Reset.
  ASSERT_NE(Events().GetRewardEventment(2), nullptr);
  EXPECT_TRUE(Events().GetRewardEventment(2)->HasCompleted());
  EXPECT_FALSE(Events().GetRewardEventment(1)->HasCompleted());

  Events().RemoveRewardEventment(77);  // not filed: nothing
  Events().RemoveRewardEventment(1);
  EXPECT_EQ(Events().GetRewardEventment(1), nullptr);
  // Three were filed and one removed, so the completed event 2 is still counted next to event 3.
  EXPECT_EQ(Events().AllRewardEvents().Count(), 2);

  Events().Reset();
  EXPECT_EQ(Events().AllRewardEvents().Count(), 0);
  Events().AppendRewardEventment(Record(3, 20));  // a fresh filing after reset
  EXPECT_EQ(Events().GetRewardEventment(3)->startMS, 20);
}

// Two conditions must both hold for a merchant: a hook that says yes, and an encounter building in
// the home. The smithy built in every case shows that an ordinary building does not count.
TEST_F(EvbEventsTest, TheMerchantNeedsTheHookAndAnEncounterBuilding) {
  enum class Hook { Unset, No, Yes };
  const struct {
    const char* name;
    Hook hook;
    bool encounter;
    bool sent;
  } cases[] = {
      {"hook unset", Hook::Unset, true, false},
      {"hook says no", Hook::No, true, false},
      {"no encounter building", Hook::Yes, false, false},
      {"both", Hook::Yes, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HomeMapBlockComp::ResetStaticsForTests();
    // A new home for each case, so an encounter building from one row can't serve the next. The
    // statics are reset first, in the same order as in the fixture.
    home = MakeAsciiHome(BldTesting::BldLand(8, 8));
    Build(1, BldTesting::kSmithy, 1, 1);
    std::shared_ptr<HomeBuildingDE> encounter;
    if (c.encounter) {
      encounter = Build(2, kEvbEncounter, 4, 4);
      // The second encounter building makes the choice visible: the merchant has to be bound to
      // the one added before it.
      Build(3, kEvbEncounter, 6, 6);
    }
    UITools::CheckTravelMerchantCome = nullptr;
    // The answer is copied into the lambda, so the static hook holds no reference to the loop's
    // case.
    if (c.hook != Hook::Unset) UITools::CheckTravelMerchantCome = [yes = c.hook == Hook::Yes] { return yes; };
    UITools::GetTravelMerchantAvatarCfgId = [] { return 3101; };
    UITools::GetTravelMerchantFinishTime = [] { return int64_t{1'900'000'000'000}; };

    const auto merchant = Events().AppendTravelMerchantEvt();
    ASSERT_EQ(merchant != nullptr, c.sent);
    EXPECT_EQ(Events().AllRewardEvents().Count(), 0);  // the merchant is not filed
    if (merchant == nullptr) continue;
    EXPECT_EQ(merchant->BindBuildingDE(), encounter);  // the first encounter building
    EXPECT_EQ(merchant->AvatarCid(), 3101);
    EXPECT_EQ(merchant->FinishTime(), 1'900'000'000'000);
    std::vector<int64_t> finished;
    // The worker uid is set before completion because the finish callback reports that uid, here
    // 808.
    merchant->SetWorkerUnitUid(808);
    merchant->SetFinishCallback([&](int64_t uid) { finished.push_back(uid); });
    merchant->CompleteEventment();
    EXPECT_EQ(finished, std::vector<int64_t>{808});
  }
}

}  // namespace
