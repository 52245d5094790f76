// The home worker unit: its components, kind and animation, visibility,
// mood changes and the single-listener hook slots.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/i_worker_order.h"
#include "home/player_home_type.h"
#include "home/tests/bld_home_fixture.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_location_comp.h"
#include "map/unit_owner_comp.h"
#include "map/unit_status_comp.h"

namespace {

using BldTesting::BldHome;
using BldTesting::BldLand;

// An order that keeps the times it is updated with and the statuses it is told, in two separate
// lists, so a test can show that one kind of call happened without the other.
class UnitRecordingOrder : public IWorkerOrder {
 public:
  void UpdateOrder(int64_t currentMS) override { updates.push_back(currentMS); }
  void ChangeStatus(int32_t status) override { statuses.push_back(status); }
  std::vector<int64_t> updates;
  std::vector<int32_t> statuses;
};

// The worker belongs to the home but is not put on its worker list. Tests therefore step him by
// hand, and one that wants the home to step him has to append him first.
class UnitWorkerTest : public ::testing::Test {
 protected:
  BldHome h{BldLand(12, 12)};
  std::shared_ptr<HomeWorkerUnit> worker = BaseMapUnit::Create<HomeWorkerUnit>(7, h.home);
};

template <class T>
bool UnitCompIs(const std::shared_ptr<UnitComp>& comp) {
  // The pointer form of dynamic_cast gives null for a component of another type and for an empty
  // pointer, so a mismatch is a failed check and not an exception.
  return dynamic_cast<const T*>(comp.get()) != nullptr;
}

TEST_F(UnitWorkerTest, NewWorkerHasItsComponentsInOrderAndStartsIdle) {
  const auto& comps = worker->AllComps();
  // An ASSERT, because the checks below index up to 9. The first four components are told by type
  // and the rest by being the very object an accessor returns, so moving a component in the list
  // breaks this test.
  ASSERT_EQ(comps.size(), 10u);
  EXPECT_TRUE(UnitCompIs<UnitLocationComp>(comps[0]));
  EXPECT_TRUE(UnitCompIs<UnitAvatarComp>(comps[1]));
  EXPECT_TRUE(UnitCompIs<UnitStatusComp>(comps[2]));
  EXPECT_TRUE(UnitCompIs<UnitOwnerComp>(comps[3]));
  EXPECT_EQ(comps[4].get(), worker->UnitInfoComp());
  EXPECT_EQ(comps[5].get(), worker->BindBuilding());
  EXPECT_EQ(comps[6].get(), worker->WorkerLocation());
  EXPECT_EQ(comps[7].get(), worker->WorkerOperate());
  EXPECT_EQ(comps[8].get(), worker->TalkComp());
  EXPECT_EQ(comps[9].get(), worker->OrderComp());
  // The location component leads back to the worker that owns it.
  EXPECT_EQ(worker->WorkerLocation()->GetHomeWorkerUnit(), worker.get());

  EXPECT_EQ(worker->ID(), 7);
  EXPECT_EQ(worker->GetPlayerHome(), &h.home);
  EXPECT_EQ(worker->UnitType(), MapUnitTypeEnum::Worker);
  EXPECT_TRUE(worker->IsValid());
  EXPECT_EQ(worker->WorkerMoodType(), 0);
  EXPECT_EQ(worker->UnitInfoComp()->CurrentAct(), "Idle");
  EXPECT_EQ(worker->UnitInfoComp()->GetWorkerType(), WorkerType::MapShow);
  EXPECT_EQ(worker->OrderComp()->WorkerOrder(), nullptr);
  EXPECT_EQ(worker->BindBuilding()->WorkingMapLocation, 0);
  EXPECT_EQ(worker->WorkerLocation()->Force(), MapBasicData::ForceEnum::ForceRight);
  // No turn has happened yet, so there is no earlier facing, although the present one is already
  // set to the right.
  EXPECT_EQ(worker->WorkerLocation()->LastForce(), MapBasicData::ForceEnum::ForceNone);

  // The type and the resident's id are set together in one call.
  worker->UnitInfoComp()->SetWorkerType(WorkerType::Production, 3001);
  EXPECT_EQ(worker->UnitInfoComp()->GetWorkerType(), WorkerType::Production);
  EXPECT_EQ(worker->UnitInfoComp()->HomeResidentCid(), 3001);
  // Without an order a step only runs the components.
  worker->Update(1'000'100, 1);
  EXPECT_EQ(worker->OrderComp()->WorkerOrder(), nullptr);
}

TEST_F(UnitWorkerTest, ValidFlagAlwaysTellsTheView) {
  std::vector<bool> shown;
  worker->WorkerOperate()->AddListener(OnVisibleHandler{[&shown](bool v) { shown.push_back(v); }});
  worker->SetIsValid(true);
  worker->SetIsValid(false);
  worker->SetIsValid(false);
  // Setting false twice is told twice: the hook follows each call, not each change, so a listener
  // must cope with repeats.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(worker->IsValid());
}

TEST_F(UnitWorkerTest, MoodChangesMapToOrderStatuses) {
  constexpr int32_t kHunger = PlayerHomeType::UnitStatus_Hunger;
  constexpr int32_t kStroll = PlayerHomeType::UnitStatus_Stroll;
  constexpr int32_t kWork = PlayerHomeType::UnitStatus_MoveToWorkingPoint;
  struct Row {
    int32_t from, to;
    std::optional<int32_t> status;  // none: nothing happens
  };
  // The new mood decides: 1 gives hunger, 2 gives strolling, and 0 and 3 give the way to work. The
  // old mood matters only when it equals the new one, and then neither the order nor the view is
  // told.
  const Row rows[] = {{0, 1, kHunger}, {0, 2, kStroll}, {1, 2, kStroll}, {2, 1, kHunger}, {1, 3, kWork},
                      {2, 0, kWork},   {1, 0, kWork},   {0, 3, kWork},   {2, 2, {}},      {0, 0, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.from << " -> " << row.to);
    // A fresh order for each row, so its list holds that row's statuses alone.
    auto order = std::make_shared<UnitRecordingOrder>();
    worker->OrderComp()->DoWorkerOrder(order);
    // Sets the starting mood directly. The order is already in place here and still hears nothing
    // of it; only OnMoodChange passes a mood on.
    worker->SetWorkerMoodType(row.from);
    std::vector<int32_t> viewed;
    worker->AddMoodChangeAction([&viewed](int32_t mood) { viewed.push_back(mood); });
    worker->OnMoodChange(row.to);
    EXPECT_EQ(worker->WorkerMoodType(), row.to);
    if (row.status) {
      EXPECT_EQ(order->statuses, std::vector<int32_t>{*row.status});
      EXPECT_EQ(viewed, std::vector<int32_t>{row.to});
    } else {
      EXPECT_TRUE(order->statuses.empty());
      EXPECT_TRUE(viewed.empty());
    }
  }
  // Without an order the mood is still kept and shown.
  worker->OrderComp()->DoWorkerOrder(nullptr);
  int32_t shown = -1;
  worker->WorkerMoodChagne = [&shown](int32_t mood) { shown = mood; };
  // The last row left the mood at 0, so 1 is a real change.
  worker->OnMoodChange(1);
  EXPECT_EQ(worker->WorkerMoodType(), 1);
  EXPECT_EQ(shown, 1);
}

TEST_F(UnitWorkerTest, HookSlotsHoldOneListenerEach) {
  WorkerUnitOperateComp& operate = *worker->WorkerOperate();
  std::vector<std::string> calls;
  operate.AddListener(OnVisibleHandler{[&calls](bool) { calls.push_back("first"); }});
  // The handler's type picks the slot, so this listener takes the place of the one above and
  // "first" never reaches the list.
  operate.AddListener(OnVisibleHandler{[&calls](bool) { calls.push_back("visible"); }});
  // Leisure visibility has a slot of its own and leaves the ordinary one untouched.
  operate.AddListener(OnVisibleLeisureHandler{[&calls](bool) { calls.push_back("leisure"); }});
  operate.AddListener(OnActHandler{[&calls](const std::string& base, const std::string& move) {
    calls.push_back(base + "/" + move);
  }});
  operate.AddListener(OnBuildingDragHandler{[&calls](int64_t uid) { calls.push_back(std::to_string(uid)); }});
  operate.CallVisible(true);
  operate.CallVisibleLeisure(true);
  // The second text is left out and arrives empty, which gives "Work/" in the list.
  operate.CallAct("Work");
  operate.CallBuildingDrag(42);
  operate.CallKicking(false);  // unset: skipped
  EXPECT_EQ(calls, (std::vector<std::string>{"visible", "leisure", "Work/", "42"}));
  // Removing needs only the handler type, as a slot holds one listener at most.
  operate.RemoveListener<OnActHandler>();
  operate.CallAct("Idle");
  EXPECT_EQ(calls.size(), 4u);
  operate.ClearAllListeners();
  operate.CallVisible(true);
  operate.CallVisibleLeisure(true);
  operate.CallBuildingDrag(1);
  EXPECT_EQ(calls.size(), 4u);

  // A listener may replace its own slot while it runs.
  int32_t later = 0;
  // The running listener still uses its captured counter after replacing itself, so the call has
  // to keep the old function alive until it returns.
  operate.AddListener(OnChangeAvatarHandler{[&operate, &later] {
    operate.AddListener(OnChangeAvatarHandler{[&later] { later += 10; }});
    ++later;
  }});
  operate.CallChangeAvatar();
  operate.CallChangeAvatar();
  // The first call adds 1 and installs the other listener; the second call adds 10.
  EXPECT_EQ(later, 11);

  WorkerUnitTalkComp& talk = *worker->TalkComp();
  std::vector<int32_t> said;
  // Says the id negated, so a -5 in the list would show that the replaced listener still ran.
  talk.AddListener(OnTalkHandler{[&said](int32_t id) { said.push_back(-id); }});
  talk.AddListener(OnTalkHandler{[&said](int32_t id) { said.push_back(id); }});
  talk.CallTalk(5);
  // Clears the talk hook, so the 6 is not recorded.
  talk.Reset();
  talk.CallTalk(6);
  EXPECT_EQ(said, std::vector<int32_t>{5});
}

TEST_F(UnitWorkerTest, OrderComponentRunsTheCurrentOrderAndResets) {
  WorkerUnitOrderComp& orders = *worker->OrderComp();
  auto order = std::make_shared<UnitRecordingOrder>();
  std::vector<std::string> calls;
  orders.AddListener(OnStartOrderHandler{[&calls](const std::shared_ptr<IWorkerOrder>&) { calls.push_back("x"); }});
  // Checks that the listener gets the same order object as was passed in; any other would be
  // written as a question mark.
  orders.AddListener(OnStartOrderHandler{[&calls, order](const std::shared_ptr<IWorkerOrder>& o) {
    calls.push_back(o == order ? "start" : "?");
  }});
  orders.AddListener(OnFinishedOrderHandler{[&calls](const std::shared_ptr<IWorkerOrder>&) { calls.push_back("finish"); }});
  orders.AddListener(OnCloseOrderHandler{[&calls](const std::shared_ptr<IWorkerOrder>&) { calls.push_back("close"); }});
  std::shared_ptr<IWorkerOrder> asOrder = order;
  orders.CallStartOrder(asOrder);
  // Removed before it is called, so "finish" must be missing while the start and close hooks still
  // work.
  orders.RemoveListener<OnFinishedOrderHandler>();
  orders.CallFinishedOrder(asOrder);
  orders.CallCloseOrder(asOrder);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "close"}));

  orders.DoWorkerOrder(order);
  // The home's logic step reaches every listed worker.
  h.home.Worker()->AppendHomeWorkerUnit(worker);
  h.home.SetActive(true);
  h.home.Update(1'000'050);
  worker->Update(1'000'100, 2);
  // The first time comes through the home's step and the second from the direct call; the order
  // gets each time unchanged.
  EXPECT_EQ(order->updates, (std::vector<int64_t>{1'000'050, 1'000'100}));
  EXPECT_TRUE(order->statuses.empty());

  // Drops both the current order and the hooks, so the two calls below add nothing to the list.
  orders.Reset();
  EXPECT_EQ(orders.WorkerOrder(), nullptr);
  orders.CallStartOrder(asOrder);
  orders.CallCloseOrder(asOrder);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UnitWorkerTest, BoundBuildingIsLookedUpOnceAndForgottenWhenAnotherIsAsked) {
  const auto gold = HomeBuildingDE::CreateExistBuilding(h.home, 11, BldTesting::kGoldLv1, 2, 2, false);
  const auto smithy = HomeBuildingDE::CreateExistBuilding(h.home, 12, BldTesting::kSmithy, 6, 6, false);
  h.home.Constrcution()->AppendAreaBuilding(gold);
  h.home.Constrcution()->AppendAreaBuilding(smithy);
  WorkerUnitInfoComp& info = *worker->UnitInfoComp();
  EXPECT_EQ(info.GetBindHomeBuildingDE(11), gold);
  // Asking again with the same id gives the same building.
  EXPECT_EQ(info.GetBindHomeBuildingDE(11), gold);
  EXPECT_EQ(info.GetBindHomeBuildingDE(12), smithy);
  // An id the home does not have gives null, not the smithy that was found by the request before
  // it.
  EXPECT_EQ(info.GetBindHomeBuildingDE(99), nullptr);
}

}  // namespace
