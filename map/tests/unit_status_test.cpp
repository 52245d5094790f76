// The status machine: who lets whom in, the move, do-action and change
// notices.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/tests/unit_map_fixture.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_battle.h"
#include "map/unit_status_do_action.h"
#include "map/unit_status_follow.h"
#include "map/unit_status_idle.h"
#include "map/unit_status_move.h"

namespace {

// Stands in for the home worker's own move status.
class UnitStatusTestWorkerMove : public UnitStatusMove {
 public:
  using UnitStatusMove::UnitStatusMove;
  // This answer is what lets the move replace a running action. The table below has a plain
  // UnitStatusMove refused in the same place.
  bool IsWorkerMoveStatus() const override { return true; }
};

using MakeStatus = std::function<std::shared_ptr<UnitStatus>(UnitStatusComp&)>;

// Returns a factory instead of a status, because a status is bound to its component at
// construction and each case creates its own unit later.
template <class T>
MakeStatus Make() {
  return [](UnitStatusComp& comp) { return std::make_shared<T>(comp); };
}

class UnitStatusTest : public UnitMapFixture {};

TEST_F(UnitStatusTest, BlockDecidesWhichStatusMayReplaceTheCurrentOne) {
  struct Case {
    const char* name;
    MakeStatus current;
    MakeStatus next;
    bool allowed;
  };
  // The last column says whether the second status gets in. Idle refuses another idle, a move
  // accepts a new move, an action gives way to the worker's move but not to a plain move or idle,
  // and follow refuses both statuses tried here.
  const Case cases[] = {
      {"idle > idle", Make<UnitStatusIdle>(), Make<UnitStatusIdle>(), false},
      {"idle > move", Make<UnitStatusIdle>(), Make<UnitStatusMove>(), true},
      {"idle > battle", Make<UnitStatusIdle>(), Make<UnitStatusBattle>(), true},
      {"idle > action", Make<UnitStatusIdle>(), Make<UnitStatusDoAction>(), true},
      {"move > idle", Make<UnitStatusMove>(), Make<UnitStatusIdle>(), true},
      {"move > move", Make<UnitStatusMove>(), Make<UnitStatusMove>(), true},
      {"battle > idle", Make<UnitStatusBattle>(), Make<UnitStatusIdle>(), true},
      {"action > idle", Make<UnitStatusDoAction>(), Make<UnitStatusIdle>(), false},
      {"action > move", Make<UnitStatusDoAction>(), Make<UnitStatusMove>(), false},
      {"action > worker move", Make<UnitStatusDoAction>(), Make<UnitStatusTestWorkerMove>(), true},
      {"follow > idle", Make<UnitStatusFollow>(), Make<UnitStatusIdle>(), false},
      {"follow > battle", Make<UnitStatusFollow>(), Make<UnitStatusBattle>(), false},
  };
  for (const Case& c : cases) {
    auto unit = MakeUnit();
    UnitStatusComp& comp = *unit->Status();
    comp.ChangeStatus(c.current(comp));
    // Read back from the component instead of kept from the factory, so the check below compares
    // with whatever status is really current.
    UnitStatus* before = comp.GetUnitStatus();
    // Held in a local so that a refused status stays alive and its address can still be compared
    // afterwards.
    auto next = c.next(comp);
    comp.ChangeStatus(next);
    EXPECT_EQ(comp.GetUnitStatus() == next.get(), c.allowed) << c.name;
    if (!c.allowed) {
      EXPECT_EQ(comp.GetUnitStatus(), before) << c.name;
    }
  }
}

TEST_F(UnitStatusTest, ABegunStatusSetsThePlayStatusAndIsAnnounced) {
  auto unit = MakeUnit();
  UnitStatusComp& comp = *unit->Status();
  std::vector<UnitStatusEnum> announced;
  // Stores the enum value and not the status itself, because a later change may release the object
  // behind the reference.
  comp.ChangeStatusAction = [&](UnitStatus& status) { announced.push_back(status.StatusEnum()); };
  comp.ChangeStatus(std::make_shared<UnitStatusBattle>(comp));
  EXPECT_EQ(unit->Avatar()->PlayStatus(), UnitStatusEnum::Battle);
  EXPECT_TRUE(comp.GetUnitStatus()->IsInBattle());
  comp.ChangeStatus(std::make_shared<UnitStatusDoAction>(comp));
  EXPECT_EQ(unit->Avatar()->PlayStatus(), UnitStatusEnum::DoAction);
  // A plain move would be refused while the action runs. The worker's variant gets through and is
  // still announced as Move.
  comp.ChangeStatus(std::make_shared<UnitStatusTestWorkerMove>(comp));
  EXPECT_TRUE(comp.IsMove());
  comp.ChangeStatus(std::make_shared<UnitStatusIdle>(comp));
  EXPECT_EQ(announced, (std::vector<UnitStatusEnum>{UnitStatusEnum::Battle, UnitStatusEnum::DoAction,
                                                    UnitStatusEnum::Move, UnitStatusEnum::Idle}));
  EXPECT_EQ(unit->Avatar()->PlayStatus(), UnitStatusEnum::Idle);
}

TEST_F(UnitStatusTest, IdleBeginPutsTheCellUnderTheViewPosition) {
  auto unit = MakeUnit(1, 12);
  unit->Location()->MoveToPosition({Data().PosX(57), Data().PosY(57), 0.f});
  // Battle sits in between because idle may not replace idle, and the cell is only taken from the
  // view when a new idle begins. The unit then ends on 57 instead of its first cell 12.
  unit->Status()->ChangeStatus(std::make_shared<UnitStatusBattle>(*unit->Status()));
  unit->Status()->ChangeStatus(std::make_shared<UnitStatusIdle>(*unit->Status()));
  EXPECT_EQ(unit->Location()->GridIndex(), 57);
}

TEST_F(UnitStatusTest, ALoopingActionTriggersAfterItsTimeAndReArmsOnTheNextStep) {
  struct Case {
    bool isLoop;
    std::vector<int64_t> triggers;
  };
  // The first step at 5000 starts the timer. At 6000 exactly 1000 ms have passed, which is not yet
  // enough, so the trigger comes at 6001. A looping action re-arms at 6002, is again exactly at
  // its limit at 7002 and triggers at 7003. Without looping nothing re-arms, so every step from
  // 6001 on triggers.
  const Case cases[] = {{true, {6001, 7003}}, {false, {6001, 6002, 7002, 7003}}};
  for (const Case& c : cases) {
    auto unit = MakeUnit();
    auto action = std::make_shared<UnitStatusDoAction>(*unit->Status());
    action->ActionMS = 1000;
    action->IsLoop = c.isLoop;
    std::vector<int64_t> triggers;
    action->TriggerAction = [&](int64_t now) { triggers.push_back(now); };
    // The fields and the trigger are filled in before the status is handed over, so they are in
    // place when it begins.
    unit->Status()->ChangeStatus(action);
    for (const int64_t t : {5000, 6000, 6001, 6002, 7002, 7003}) Step(*unit, t);
    EXPECT_EQ(triggers, c.triggers) << c.isLoop;
  }
}

TEST_F(UnitStatusTest, AMoveEndsOneStepAfterArrivalWithItsFinishActionThenIdles) {
  auto unit = MakeUnit(1, 10);
  auto move = std::make_shared<UnitStatusMove>(*unit->Status());
  std::vector<std::string> heard;
  move->SetOnMoveNextPoint([&](UnitStatusMove&, BaseMapUnit&, int32_t current, int32_t next, MoveCtrl::ForceEnum) {
    heard.push_back(std::to_string(current) + ">" + std::to_string(next));
    return false;
  });
  int32_t finished = 0;
  const std::vector<int32_t> path{10, 11, 12, 13};
  // The path is walked from 10 to 13 at 200 ms a cell, starting at time 1000, so the three legs
  // end at 1600. The last argument runs when the move finishes, not on arrival.
  move->SetPath(path, 10, 13, 200, 1000, [&](BaseMapUnit&) { ++finished; });
  unit->Status()->ChangeStatus(move);
  EXPECT_EQ(move->FinalIndex(), 13);
  // The length counts steps between two cells of the route in either direction: 13 and 11 are two
  // apart.
  EXPECT_EQ(move->RouteIntervalLength(13, 11), 2);

  // At 1450 two legs are done and the third is 50 ms old, yet the valid route is still the whole
  // path.
  Step(*unit, 1450);
  EXPECT_EQ(move->ValidRoute(), path);
  // This step only brings the unit to its final cell. The status notices the arrival in the
  // following step, so the finish action has not run and the status is still Move.
  Step(*unit, 1600);
  EXPECT_EQ(unit->Location()->GridIndex(), 13);
  EXPECT_EQ(StatusOf(*unit), UnitStatusEnum::Move);
  EXPECT_EQ(finished, 0);
  // The finish action and the change to idle happen together here, and the route is cleared, which
  // leaves -1 as the final index.
  Step(*unit, 1650);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(StatusOf(*unit), UnitStatusEnum::Idle);
  EXPECT_EQ(heard, (std::vector<std::string>{"10>11", "11>12", "12>13", "13>13"}));
  EXPECT_EQ(move->FinalIndex(), -1);
  EXPECT_TRUE(move->ValidRoute().empty());
}

TEST_F(UnitStatusTest, AReplacedMoveStopsWhereTheUnitStandsAndEndsItsWillFinishOnce) {
  auto unit = MakeUnit(1, 10);
  auto move = std::make_shared<UnitStatusMove>(*unit->Status());
  move->SetPath(std::vector<int32_t>{10, 11, 12, 13}, 10, 13, 200, 1000, nullptr);
  unit->Status()->ChangeStatus(move);
  int32_t ended = 0;
  // Registers a callback for cell 13. It has to run even though the unit will never get there, so
  // that whoever waits for the move is released.
  move->WillFinished(13, [&] { ++ended; });
  EXPECT_TRUE(move->WillFinish());
  // The first leg ends at 1200, so at 1250 the unit belongs to cell 11 and is sliding towards 12.
  Step(*unit, 1250);
  // Being replaced ends the old move: its callback runs, its route is emptied and the unit keeps
  // cell 11.
  unit->Status()->ChangeStatus(std::make_shared<UnitStatusBattle>(*unit->Status()));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(unit->Location()->GridIndex(), 11);
  EXPECT_TRUE(move->Route().empty());
  // The move was already ended by the change to battle. Ending it a second time must not run the
  // callback again.
  move->Over();
  EXPECT_EQ(ended, 1);
}

TEST_F(UnitStatusTest, AMoveGivenNoPathRaisesAfterTakingTheEmptyRoute) {
  auto unit = MakeUnit();
  UnitStatusMove move(*unit->Status());
  // A try block instead of EXPECT_THROW, so that the message can be compared as well. FAIL covers
  // the case where nothing is thrown.
  try {
    move.SetPath({}, 0, 1, 100, 0, nullptr);
    FAIL() << "no error";
  } catch (const CommonLang::ArgumentException& error) {
    EXPECT_STREQ(error.what(), "pathPoints cannot be null or empty.");
  }
  // The empty route was stored before the error was raised, so a length query finds no cells and
  // gives 0 instead of failing.
  EXPECT_EQ(move.RouteIntervalLength(0, 1), 0);
}

}  // namespace
