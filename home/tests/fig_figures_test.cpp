// The figures that stand and play: the fisherman's endless cycle, the
// statue hero's attack and rest, decorative figures and plain client
// units, and how the worker component dispatches each.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/fisherman_order.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/player_home_type.h"
#include "home/statue_show_order.h"
#include "home/tests/fig_fixture.h"
#include "home/unit_order_groups.h"
#include "home/view_order.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_do_action.h"
#include "platform/engine/engine_log.h"

namespace {

using FigTesting::FigAct;
using FigTesting::kFigStand;
using HomeTesting::DrawTwin;
using ForceEnum = MapBasicData::ForceEnum;

// One animation as the running do-action status reports it: its name, its length in ms and whether
// it loops. The name is copied into a std::string, so an entry stays valid after the status has
// moved on. The defaulted equality compares all three fields, which lets whole vectors be checked
// against a literal list in one EXPECT_EQ.
struct FigPlayed {
  std::string name;
  int32_t actionMS;
  bool isLoop;
  bool operator==(const FigPlayed&) const = default;
};

// Joins two sources that each know half of an animation. The act hook's list `acts` gives name and
// time but no length, while the unit's do-action status gives length and loop flag but no start
// time. RunActs pairs them by reading the status right after the tick in which the hook heard
// something.
class FigFiguresTest : public FigTesting::FigHome {
 protected:
  // Null when the unit's current status is of another kind, for example while it idles, so callers
  // check before reading. The pointer is borrowed from the unit; ask again after a tick or a new
  // animation instead of keeping it.
  static UnitStatusDoAction* DoActionOf(const HomeWorkerUnit& unit) {
    return dynamic_cast<UnitStatusDoAction*>(unit.Status()->GetUnitStatus());
  }
  // Gives an empty pointer both when the unit has no order and when its order is of another type;
  // the tests therefore assert on the result before using it.
  template <class Order>
  static std::shared_ptr<Order> OrderOf(const HomeWorkerUnit& unit) {
    return std::dynamic_pointer_cast<Order>(unit.OrderComp()->WorkerOrder());
  }
  // Ticks of `stepMs` until the act hook has heard `count` animations (or
  // `limitMs` passed); after the tick of each notice the running
  // do-action status is noted.
  std::vector<FigPlayed> RunActs(const HomeWorkerUnit& unit, size_t count, int64_t stepMs,
                                 int64_t limitMs) {
    // `count` is compared with the whole of `acts`, not with what this call adds. Call RecordActs
    // first, and clear entries left by earlier steps, or the loop ends early or at once with
    // nothing noted. `limitMs` ends the run for a figure that never changes its animation.
    std::vector<FigPlayed> played;
    for (int64_t passed = 0; acts.size() < count && passed < limitMs; passed += stepMs) {
      const size_t before = acts.size();
      clock->Tick(stepMs);
      // At most one entry is noted per tick, however many animations the hook heard in it. Keep
      // `stepMs` below the shortest animation, or the result falls behind `acts` and the two no
      // longer match index by index.
      if (acts.size() == before) continue;
      const UnitStatusDoAction* action = DoActionOf(unit);
      played.push_back(action != nullptr
                           ? FigPlayed{action->ActionName.str(), action->ActionMS, action->IsLoop}
                           : FigPlayed{"(no action)", 0, false});
    }
    return played;
  }
};

// Checks the dispatch, then two rounds of the cycle. Steps 1, 3 and 4 have fixed lengths (867,
// 3000 and 800 ms); step 2 loops for a drawn time, which the twin predicts.
TEST_F(FigFiguresTest, AFishermanCyclesFourStepsWithTheLongWaitDrawn) {
  DrawTwin twin(*home);
  const auto unit = Workers().DispatchFisherman(5001, Cell(3, 3));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::Fisherman);
  EXPECT_EQ(unit->Avatar()->UnitCid(), 5001);
  EXPECT_EQ(unit->WorkerLocation()->MapLocation(), Cell(3, 3));
  EXPECT_EQ(unit->WorkerLocation()->Force(), ForceEnum::ForceLeft);
  EXPECT_EQ(Workers().GetWorkerUnitByUid(unit->ID()), unit);
  ASSERT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().size(), 1u);
  const auto order = OrderOf<FishermanOrder>(*unit);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->CurrentStep(), 1);
  EXPECT_EQ(home->OrderComp()->GetOrderGroupByUnitId(unit->ID()), order->OrderGroups());

  // Dispatched: the first step plays at once.
  const UnitStatusDoAction* first = DoActionOf(*unit);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((FigPlayed{first->ActionName.str(), first->ActionMS, first->IsLoop}),
            (FigPlayed{"Fishing_1", 867, false}));
  EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Fishing_1");
  EXPECT_EQ(unit->Avatar()->PlayStatus(), UnitStatusEnum::DoAction);

  // The two draws stand in the order in which the cycle reaches its long waits. A further random
  // draw by the order would shift the sequence and break the expected lengths.
  const int32_t wait1 = 1600 + twin.Next(14400);
  const int32_t wait2 = 1600 + twin.Next(14400);
  const std::vector<FigPlayed> expected = {
      {"Fishing_2", wait1, true}, {"Fishing_3", 3000, false}, {"Fishing_4", 800, false},
      {"Fishing_1", 867, false},  {"Fishing_2", wait2, true}, {"Fishing_3", 3000, false},
      {"Fishing_4", 800, false},  {"Fishing_1", 867, false},
  };
  // Recording begins after the first \"Fishing_1\" has started, which is why the expected list
  // opens with \"Fishing_2\".
  RecordActs(*unit);
  constexpr int64_t kStep = 10;
  const std::vector<FigPlayed> played = RunActs(*unit, expected.size(), kStep, 60000);
  EXPECT_EQ(played, expected);
  ASSERT_EQ(acts.size(), expected.size());
  // Each step lasts its time (ticks of 10 ms: the end is seen up to three ticks late).
  int64_t stepStart = HomeTesting::WorkerHomeClock::kStartMs;
  int32_t stepMS = 867;
  for (size_t i = 0; i < acts.size(); ++i) {
    SCOPED_TRACE(acts[i].name + " #" + std::to_string(i));
    EXPECT_EQ(acts[i].name, expected[i].name);
    EXPECT_GE(acts[i].atMS - stepStart, stepMS);
    EXPECT_LE(acts[i].atMS - stepStart, stepMS + 3 * kStep);
    stepStart = acts[i].atMS;
    // The next notice ends the step that has just begun, so that step's own length is the one to
    // compare with on the next pass.
    stepMS = expected[i].actionMS;
  }
}

// Asking for step 2 on a fresh order still begins with \"Fishing_1\". Steps 3, 0 and 4 are stored
// as the current step but play nothing, and the unit stays idle.
TEST_F(FigFiguresTest, OnlySteps1And2StartTheCycle) {
  const struct {
    int32_t step;
    const char* plays;
  } cases[] = {{1, "Fishing_1"}, {2, "Fishing_1"}, {3, ""}, {0, ""}, {4, ""}};
  int64_t id = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // All cases share one list of heard animations, so a former case's entries would make a silent
    // step look as if it had played.
    acts.clear();
    const auto unit = HomeTesting::PlaceWorkerOnMap(*home, ++id, Cell(2, 2));
    RecordActs(*unit);
    home->OrderComp()->AppendFishermanOrder(unit)->Start();
    const auto order = OrderOf<FishermanOrder>(*unit);
    ASSERT_NE(order, nullptr);
    order->ChangeStatus(c.step);
    EXPECT_EQ(order->CurrentStep(), c.step);
    clock->Tick(2000);
    // An empty name in the table marks a step that must stay silent. For the others just the first
    // animation is compared, since the 2 s tick is longer than that step.
    if (*c.plays == '\0') {
      EXPECT_TRUE(acts.empty());
      EXPECT_EQ(unit->Status()->StatusType(), UnitStatusEnum::Idle);
    } else {
      ASSERT_FALSE(acts.empty());
      EXPECT_EQ(acts.front().name, c.plays);
    }
    // Takes the figure off the map so that the next case runs with its own figure alone.
    Workers().RemoveWorkerUnit(unit);
  }
}

// The result is percent * time / 100, with exact halves going to the even neighbour: 150 % of 865
// is 1297.5 and gives 1298, while 150 % of 863 is 1294.5 and gives 1294. Rounding halves up would
// fail on 867, 863 and 125 % of 10 (12.5, expected 12); cutting off would fail on 865 and 50 % of
// 3 (1.5, expected 2).
TEST_F(FigFiguresTest, AttackTimeIsTheSpeedShareRoundedHalfToEven) {
  const struct {
    int32_t percent, timeMS, expected;
  } cases[] = {{150, 867, 1300}, {150, 865, 1298}, {150, 863, 1294}, {100, 500, 500},
               {125, 10, 12},    {50, 3, 2},       {33, 10, 3},      {0, 999, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(StatueShowOrder::AttackActionMS(c.percent, c.timeMS), c.expected)
        << c.percent << " " << c.timeMS;
}

TEST_F(FigFiguresTest, AStatueHeroAlternatesAttackAndRestOnItsPosition) {
  Constant().HomeStatueShowActionSpeed = 150;
  Constant().HomeStatueShowInterval = 2000;
  ConfigTools::GetHeroCfgID = [](int64_t heroUid) { return heroUid == 900 ? 7001 : 0; };
  std::vector<int32_t> askedCids;
  // The 5 ms answer for names other than \"Attack\" must not turn up below: the rest takes its
  // 2000 ms from the show interval, not from this lookup.
  ConfigTools::GetHeroCfgSkelanActTime = [&](int32_t cid, CommonLang::Str name) {
    askedCids.push_back(cid);
    return name == "Attack" ? 867 : 5;
  };
  // The hero config names its rest but not its attack.
  ConfigTools::GetHeroCfgSkelanActName = [](int32_t, CommonLang::Str name) {
    return name == "Idle" ? CommonLang::Str("Idle") : CommonLang::Str("");
  };
  // In the checks below, offsets of 2500 and -5000 become shifts of 0.25 and -0.5, so they count
  // in ten-thousandths. The last value sets the facing: -1 turns the hero left and 3 turns him
  // right.
  standPositions = {{0, 4, 2500, -5000, -1}, {0, 0, 0, 0, 3}};
  const auto statue = Build(50, kFigStand, 4, 4);

  // The hero's uid serves as the unit's id, while the avatar and the animation lookups use the
  // config id 7001 that GetHeroCfgID returns for it.
  Workers().DispatchStatueWorker(50, 900, PlayerHomeType::UnitStatus_Work, 0);
  const auto unit = Workers().GetWorkerUnitByUid(900);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::StatueShow);
  EXPECT_EQ(unit->Avatar()->UnitCid(), 7001);
  const auto order = OrderOf<StatueShowOrder>(*unit);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->BindBuildingDE(), statue);
  EXPECT_EQ(order->HeroUid(), 900);
  EXPECT_EQ(order->CurrentStatus(), PlayerHomeType::UnitStatus_Work);
  // On position 0: its logic cell, shifted by (0.25, -0.5), facing left.
  const int32_t logic0 = statue->GetLogicByInsideConfigGrid(0, 4);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), logic0);
  EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().x, PosOf(logic0, 0.25f, -0.5f).x);
  EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().y, PosOf(logic0, 0.25f, -0.5f).y);
  EXPECT_EQ(unit->WorkerLocation()->Force(), ForceEnum::ForceLeft);
  // No attack name in the hero config: "Attack", for 150 % of 867 ms (1300.5, to even).
  const UnitStatusDoAction* action = DoActionOf(*unit);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ((FigPlayed{action->ActionName.str(), action->ActionMS, action->IsLoop}),
            (FigPlayed{"Attack", 1300, true}));

  // The first attack is already playing when recording starts, so the four heard animations begin
  // with the rest.
  RecordActs(*unit);
  constexpr int64_t kStep = 10;
  const std::vector<FigPlayed> played = RunActs(*unit, 4, kStep, 20000);
  EXPECT_EQ(played, (std::vector<FigPlayed>{{"Idle", 2000, true},
                                            {"Attack", 1300, true},
                                            {"Idle", 2000, true},
                                            {"Attack", 1300, true}}));
  ASSERT_EQ(acts.size(), 4u);
  // Each lasts its time (the loop re-arms one tick after it comes round).
  int64_t shownAt = HomeTesting::WorkerHomeClock::kStartMs;
  int64_t shownMS = 1300;
  for (size_t i = 0; i < acts.size(); ++i) {
    EXPECT_GE(acts[i].atMS - shownAt, shownMS) << i;
    EXPECT_LE(acts[i].atMS - shownAt, shownMS + 3 * kStep) << i;
    shownAt = acts[i].atMS;
    shownMS = played[i].actionMS;
  }

  // A second dispatch keeps the hero and runs the entry again, now on position 1 facing right.
  const size_t appendEvents = Sent<HomeMapEvent::WorkerUnitAppendEvent>().size();
  // The clock does not move between this clearing and the check of `acts`, so the check proves
  // that the dispatch itself restarts the attack, without waiting for a tick.
  acts.clear();
  Workers().DispatchStatueWorker(50, 900, PlayerHomeType::UnitStatus_Work, 1);
  EXPECT_EQ(Workers().AllWorkers().size(), 1u);
  EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().size(), appendEvents);
  EXPECT_EQ(order->ShowIndex(), 1);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), statue->GetLogicByInsideConfigGrid(0, 0));
  EXPECT_EQ(unit->WorkerLocation()->Force(), ForceEnum::ForceRight);
  EXPECT_EQ(acts, (std::vector<FigAct>{{"Attack", home->CurrentTimeMS()}}));
  // The animation lookups ask for the hero's own config.
  ASSERT_FALSE(askedCids.empty());
  for (const int32_t cid : askedCids) EXPECT_EQ(cid, 7001);
}

// The length is looked up under \"Attack\" even though the hero config plays it as \"Slash\": 200
// % of 400 ms gives 800, whereas a lookup under \"Slash\" would have given 0.
TEST_F(FigFiguresTest, TheRestUsesTheIntervalAndANamedAttackItsName) {
  Constant().HomeStatueShowActionSpeed = 200;
  Constant().HomeStatueShowInterval = 700;
  ConfigTools::GetHeroCfgSkelanActTime = [](int32_t, CommonLang::Str name) {
    return name == "Attack" ? 400 : 0;
  };
  ConfigTools::GetHeroCfgSkelanActName = [](int32_t, CommonLang::Str name) {
    return name == "Attack" ? CommonLang::Str("Slash") : CommonLang::Str("Idle");
  };
  standPositions = {{0, 4, 0, 0, 0}};
  Build(51, kFigStand, 2, 2);
  Workers().DispatchStatueWorker(51, 901, PlayerHomeType::UnitStatus_Work, 0);
  const auto unit = Workers().GetWorkerUnitByUid(901);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Slash");
  RecordActs(*unit);
  // "Slash" is neither attack nor rest by name: it keeps looping and nothing changes.
  const std::vector<FigPlayed> played = RunActs(*unit, 1, 10, 5000);
  EXPECT_TRUE(played.empty());
  const UnitStatusDoAction* action = DoActionOf(*unit);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ((FigPlayed{action->ActionName.str(), action->ActionMS, action->IsLoop}),
            (FigPlayed{"Slash", 800, true}));

  // Resting by status: the hero's resident table has no entry, so "Idle"; the rest, once it comes
  // round, names "Idle" and lasts the interval.
  const auto order = OrderOf<StatueShowOrder>(*unit);
  // The rest has to be started by hand here, because the loop never leaves \"Slash\" by itself.
  order->PlayWorkAct("Idle");
  EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Idle");
  EXPECT_EQ(DoActionOf(*unit)->ActionMS, 700);
  // If the rest just started stayed in the list, RunActs with a count of 1 would return before its
  // first tick.
  acts.clear();
  const std::vector<FigPlayed> next = RunActs(*unit, 1, 10, 5000);
  EXPECT_EQ(next, (std::vector<FigPlayed>{{"Slash", 800, true}}));
}

// No building 404 exists, yet the hero is still created. The work status plays nothing without a
// building, while the idle status plays \"Idle\" within the dispatch call and through the idle
// status, not a do-action.
TEST_F(FigFiguresTest, AStatueWithoutItsBuildingOnlyRests) {
  Workers().DispatchStatueWorker(404, 902, PlayerHomeType::UnitStatus_Work, 0);
  const auto unit = Workers().GetWorkerUnitByUid(902);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(DoActionOf(*unit), nullptr);
  RecordActs(*unit);
  clock->Tick(1000);
  EXPECT_TRUE(acts.empty());
  Workers().DispatchStatueWorker(404, 902, PlayerHomeType::UnitStatus_Idle, 0);
  EXPECT_EQ(acts, (std::vector<FigAct>{{"Idle", home->CurrentTimeMS()}}));
  EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Idle");
  EXPECT_EQ(unit->Avatar()->PlayStatus(), UnitStatusEnum::Idle);
}

// The cases build on each other and must keep their order: the third is refused because the second
// took id 77, and the fourth shows that neither the configured id nor the refusal used up a client
// id. A configured id of 0 asks for the next client id.
TEST_F(FigFiguresTest, DecorativeFiguresTakeTheirIdOnceAndStandWherePut) {
  const int64_t firstClientId = Workers().GetClientWorkerUnitUid() + 1;
  const int32_t logicA = home->HomeBlockComp()->MapToMiddleLogic(Cell(1, 1));
  const int32_t logicB = home->HomeBlockComp()->MapToMiddleLogic(Cell(5, 6));
  const struct {
    const char* name;
    int64_t configUnitId;
    int64_t id;  // 0: refused
  } cases[] = {
      {"next client id", 0, firstClientId},
      {"configured id", 77, 77},
      {"configured id taken", 77, 0},
      {"next client id again", 0, firstClientId + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t listed = Workers().AllWorkers().size();
    const size_t appends = Sent<HomeMapEvent::WorkerUnitAppendEvent>().size();
    // Made anew for each case, so the refused dispatch is checked against its own single log line.
    Platform::Engine::LogCapture log;
    const auto unit = Workers().DispatchMapShowWorker(3001, "red", logicA, c.configUnitId, 12);
    if (c.id == 0) {
      EXPECT_EQ(unit, nullptr);
      EXPECT_EQ(Workers().AllWorkers().size(), listed);
      EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().size(), appends);
      const auto lines = log.Lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("DispatchMapShowWorker unit id is taken : 77"), std::string::npos);
      continue;
    }
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->ID(), c.id);
    EXPECT_EQ(Workers().GetWorkerUnitByUid(c.id), unit);
    EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().size(), appends + 1);
    EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::MapShow);
    EXPECT_EQ(unit->Avatar()->UnitCid(), 3001);
    EXPECT_EQ(unit->Avatar()->SkinName(), "red");
    const auto order = OrderOf<ViewOrder>(*unit);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Type(), WorkerOrderType::None);
    EXPECT_EQ(order->OrderGroups()->ToString(), " OrderGroups : 0.ViewOrder");
  }
  // They keep their cells as time goes by.
  clock->Run(5000, 500);
  EXPECT_EQ(Workers().GetWorkerUnitByUid(77)->WorkerLocation()->LogicLocation(), logicA);

  // A plain client unit draws from the same id counter, so it gets the third client id. Unlike the
  // decorative figures it has neither an order nor an order group, though its arrival is announced
  // in the same way.
  const auto plain = Workers().CreateClientWorkerUnit(WorkerType::View, 3002, logicB);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->ID(), firstClientId + 2);
  EXPECT_EQ(plain->UnitInfoComp()->GetWorkerType(), WorkerType::View);
  EXPECT_EQ(plain->Avatar()->UnitCid(), 3002);
  EXPECT_EQ(plain->WorkerLocation()->LogicLocation(), logicB);
  EXPECT_EQ(plain->OrderComp()->WorkerOrder(), nullptr);
  EXPECT_EQ(home->OrderComp()->GetOrderGroupByUnitId(plain->ID()), nullptr);
  EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().back()->WorkerUnit, plain);
}

}  // namespace
