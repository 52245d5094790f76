// The unit, its standard components and the unit kinds.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "map/follow_unit.h"
#include "map/monster_unit.h"
#include "map/npc_unit.h"
#include "map/patrol_unit.h"
#include "map/team_unit.h"
#include "map/tests/unit_map_fixture.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_life_comp.h"
#include "map/unit_owner_comp.h"
#include "map/unit_status_follow.h"
#include "map/unit_status_move.h"
#include "map/unit_walk_around_comp.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/wall_clock.h"

namespace {

using ForceEnum = MapBasicData::ForceEnum;

// Records its steps into a shared trace; may switch another component off.
class MapUnitTraceComp : public UnitComp {
 public:
  // The borrowed PatrolComp kind is the handle the tests use to look this component up and to
  // remove it.
  explicit MapUnitTraceComp(BaseMapUnit& unit) : UnitComp(unit) { compType = UnitCompTypeEnum::PatrolComp; }
  void Init() override { initialised = true; }
  void Update(int64_t, int32_t) override {
    // Nothing is recorded until a test points trace at its own vector, so a component can be added
    // and stepped before that.
    if (trace != nullptr) trace->push_back(name);
    // Runs after the push, so a component still records itself in the step in which it silences
    // another.
    if (switchOff != nullptr) switchOff->SetNeedUpdate(false);
  }
  bool initialised = false;
  std::string name = "trace";
  std::vector<std::string>* trace = nullptr;
  // Not owned: the target has to stay on the unit for as long as this component is stepped.
  UnitComp* switchOff = nullptr;
};

// Sets its kind after the base constructor has chosen PatrolComp, so both recorders can sit on one
// unit and be told apart by kind as well as by name.
class MapUnitLaterComp : public MapUnitTraceComp {
 public:
  explicit MapUnitLaterComp(BaseMapUnit& unit) : MapUnitTraceComp(unit) {
    compType = UnitCompTypeEnum::BattleComp;
    name = "later";
  }
};

class MapUnitInvalidComp : public UnitComp {
 public:
  // The flag is already false when construction ends, so AddComponent can hand the object back
  // without the unit keeping it.
  explicit MapUnitInvalidComp(BaseMapUnit& unit) : UnitComp(unit) { isValid = false; }
  void Init() override {}
};

class MapUnitTest : public UnitMapFixture {
 protected:
  // These hooks and the notice level are static and outlive a test. Clearing them in the
  // destructor also covers a test that an ASSERT ended early, and no later test can then call a
  // lambda whose captured locals are gone.
  ~MapUnitTest() override {
    Fun::NoticeLv = 4;
    ConfigTools::GetHeroSkinCidByHeroCid = nullptr;
    ConfigTools::GetHeroSkinName = nullptr;
    ConfigTools::GetStageRefreshAvatar = nullptr;
    ConfigTools::GetPlayerStageAvatar = nullptr;
  }
};

TEST_F(MapUnitTest, AUnitStartsIdleWithItsFourStandardComponentsInOrder) {
  auto unit = MakeUnit();
  // Has to be an ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(unit->AllComps().size(), 4u);
  EXPECT_EQ(unit->AllComps()[0].get(), unit->Location());
  EXPECT_EQ(unit->AllComps()[1].get(), unit->Avatar());
  EXPECT_EQ(unit->AllComps()[2].get(), unit->Status());
  EXPECT_EQ(unit->AllComps()[3].get(), unit->Owner());
  EXPECT_EQ(StatusOf(*unit), UnitStatusEnum::Idle);
  EXPECT_EQ(unit->Avatar()->PlayStatus(), UnitStatusEnum::Idle);
  EXPECT_EQ(unit->UnitType(), MapUnitTypeEnum::None);
  EXPECT_FALSE(unit->CanBattle(nullptr));
  EXPECT_TRUE(unit->HasComponent(UnitCompTypeEnum::LocationComp));
  EXPECT_TRUE(unit->HasComponent(UnitCompTypeEnum::StatusComp));
}

TEST_F(MapUnitTest, ComponentsAreFoundByClassOrKindAndInvalidOnesAreNotKept) {
  auto unit = MakeUnit();
  auto trace = unit->AddComponent<MapUnitTraceComp>();
  EXPECT_TRUE(trace->initialised);
  // Adding the same class again returns the component already there instead of a second one.
  EXPECT_EQ(unit->AddComponent<MapUnitTraceComp>(), trace);
  EXPECT_EQ(unit->GetComponent<MapUnitTraceComp>(UnitCompTypeEnum::PatrolComp), trace.get());
  // The kind matches but the class does not: a MapUnitTraceComp is no MapUnitLaterComp, so the
  // typed lookup gives null rather than a wrong cast.
  EXPECT_EQ(unit->GetComponent<MapUnitLaterComp>(UnitCompTypeEnum::PatrolComp), nullptr);

  auto invalid = unit->AddComponent<MapUnitInvalidComp>();
  // The caller still receives the object, yet the unit drops it: four standard components plus the
  // trace make the five counted below.
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(unit->GetComponent<MapUnitInvalidComp>(), nullptr);
  EXPECT_EQ(unit->AllComps().size(), 5u);

  unit->RemoveComponent(UnitCompTypeEnum::PatrolComp);
  EXPECT_FALSE(unit->HasComponent(UnitCompTypeEnum::PatrolComp));
  // A standard component can be removed as well, and its accessor then returns null. Five less the
  // trace and the owner leaves three.
  unit->RemoveComponent<UnitOwnerComp>();
  EXPECT_EQ(unit->Owner(), nullptr);
  EXPECT_EQ(unit->AllComps().size(), 3u);
}

TEST_F(MapUnitTest, TheStepSkipsComponentsSwitchedOffEarlierInTheSameStep) {
  auto unit = MakeUnit();
  std::vector<std::string> trace;
  // The order of adding is the order of stepping, so this one gets its turn before the later one
  // and can switch it off in time.
  auto first = unit->AddComponent<MapUnitTraceComp>();
  auto later = unit->AddComponent<MapUnitLaterComp>();
  first->trace = &trace;
  later->trace = &trace;
  Step(*unit, 100);
  first->switchOff = later.get();
  Step(*unit, 200);
  // Time 100 records both components. At 200 the first records itself and switches the other off
  // before its turn, which adds just one entry.
  EXPECT_EQ(trace, (std::vector<std::string>{"trace", "later", "trace"}));
}

TEST_F(MapUnitTest, DrawingOrderFollowsTheZOrderRule) {
  // Zero and negative values fall back to the cell's base: 30000 + 1100 = 31100. The round values
  // 5000 and 1000 replace the base and gain the same 1100. The others gain a hundred times their
  // last digits: 7 + 700 = 707 and 5023 + 2300 = 7323.
  struct Case {
    int32_t tZOrder;
    int32_t expected;
  };
  // Cell (1, 2): base sorting order 30000.
  const Case cases[] = {{0, 31100}, {-5, 31100}, {5000, 6100}, {5023, 7323}, {1000, 2100}, {7, 707}};
  auto unit = MakeUnit();
  for (const Case& c : cases) {
    unit->Location()->SetLocation(21, c.tZOrder);
    EXPECT_EQ(unit->Location()->ZOrder(), c.expected) << c.tZOrder;
  }
  EXPECT_EQ(unit->Location()->GridCol(), 1);
  EXPECT_EQ(unit->Location()->GridRow(), 2);
  EXPECT_EQ(unit->Location()->Position().x, Data().PosX(21));
  EXPECT_EQ(unit->Location()->Position().y, Data().PosY(21));
  EXPECT_FALSE(unit->Location()->IsEven());
  EXPECT_FALSE(unit->Location()->IsInFog());
}

TEST_F(MapUnitTest, TheSyncLocationListenerHearsWhetherTheCellChanged) {
  auto unit = MakeUnit(1, 21);
  std::vector<bool> heard;
  unit->Location()->AddListener(UnitLocationComp::ListenerKind::SyncLocation,
                                std::function<void(bool)>([&](bool isMove) { heard.push_back(isMove); }));
  unit->Location()->SetLocation(21, 0);
  unit->Location()->SetLocation(22, 0);
  unit->Location()->SetLocationPos(45);
  unit->Location()->SetLocationGrid(46);  // no listener
  const Platform::Engine::Vector3 middle{Data().PosX(47), Data().PosY(47), 9.f};
  unit->Location()->MoveToPosition(middle);
  // The unit starts on 21, so writing 21 reports false and 22 reports true. SetLocationPos reports
  // false although 45 is another cell, and MoveToPosition reports true although the stored cell
  // stays the same, so a listener can't read the flag as a plain comparison of cells.
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(unit->Location()->GridIndex(), 46);  // moving the view keeps the cell
  // The drawing order follows the cell under the new position, 47, while the stored cell is still
  // 46.
  EXPECT_EQ(unit->Location()->ZOrder(), Data().GetBaseSortingOrder(47) + 1100);
  // The z of 9 passed in is dropped.
  EXPECT_EQ(unit->Location()->Position().z, 0.f);

  // Reset also forgets the listeners, so the next write leaves the count at four.
  unit->Location()->Reset();
  unit->Location()->SetLocation(1, 0);
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(MapUnitTest, WritingTheCurrentFacingTellsNobody) {
  auto unit = MakeUnit();
  int32_t told = 0;
  unit->Location()->AddListener(UnitLocationComp::ListenerKind::SyncForce, [&] { ++told; });
  // A new unit already faces ForceNone, so this write is no change. Of the three writes only the
  // first ForceLeft is told.
  unit->SetForce(ForceEnum::ForceNone);
  unit->SetForce(ForceEnum::ForceLeft);
  unit->SetForce(ForceEnum::ForceLeft);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(unit->Force(), ForceEnum::ForceLeft);
}

TEST_F(MapUnitTest, TheAvatarTakesItsSkinFromTheHooksAndRefusesIdZero) {
  const Platform::Engine::LogCapture log;
  // At this level the notice about id 0 reaches the log capture, which the checks below read.
  Fun::NoticeLv = 0;
  int32_t asked = 0;
  ConfigTools::GetHeroSkinCidByHeroCid = [&](int32_t cid) {
    ++asked;
    return cid * 10;
  };
  ConfigTools::GetHeroSkinName = [](int32_t skin) { return CommonLang::Str("skin_" + std::to_string(skin)); };
  auto npc = MakeUnit<NpcUnit>();
  EXPECT_EQ(npc->UnitType(), MapUnitTypeEnum::Npc);
  npc->SetUnitCid(0);
  EXPECT_EQ(npc->Avatar()->UnitCid(), 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Notice: SetUnitCid = 0"), std::string::npos);

  npc->SetUnitCid(7);
  // The repeated id is answered without asking the hook again, hence one lookup for two calls. The
  // skin is 7 * 10 = 70, and its name comes from the second hook.
  npc->SetUnitCid(7);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(npc->Avatar()->UnitSkinCid(), 70);
  EXPECT_EQ(npc->Avatar()->AvatarFileName().view(), "skin_70");
}

TEST_F(MapUnitTest, AMonsterTakesItsStageInfoFacingAndAvatar) {
  // The two hooks answer differently on purpose: stage 9 gives 109 here and 0 from the other, so
  // the avatar id shows that only PassStage takes this one.
  ConfigTools::GetPlayerStageAvatar = [](int32_t stage) { return stage + 100; };
  ConfigTools::GetStageRefreshAvatar = [](int32_t) { return 0; };
  struct Case {
    BattleModelEnum model;
    // An odd draw gives ForceRightUp and an even one ForceLeftUp. The draws run on from one
    // monster to the next, so the order of the rows is part of what is expected.
    ForceEnum facing;  // the map's draws: 888,962,161 then 888,960,000 (mod 2)
    int32_t unitCid;
  };
  const Case cases[] = {{BattleModelEnum::PassStage, ForceEnum::ForceRightUp, 109},
                        {BattleModelEnum::HangUp, ForceEnum::ForceLeftUp, 0},
                        {BattleModelEnum::Normal, ForceEnum::ForceRightUp, 0}};
  for (const Case& c : cases) {
    auto monster = MakeUnit<MonsterUnit>();
    // The arguments are area, stage, cell and model, in that order, as the checks below read them
    // back.
    monster->SetUnitInfo(3, 9, 21, c.model);
    EXPECT_EQ(monster->UnitType(), MapUnitTypeEnum::Monster);
    EXPECT_EQ(monster->StageID(), 9);
    EXPECT_EQ(monster->ModelEnum(), c.model);
    EXPECT_EQ(monster->MapAreaID, 3);
    EXPECT_EQ(monster->Location()->GridIndex(), 21);
    EXPECT_EQ(monster->Force(), c.facing);
    EXPECT_EQ(monster->Avatar()->UnitCid(), c.unitCid);
    EXPECT_EQ(monster->Owner()->GetOwnerValue()->OwnerType(), UnitOwnerTypeEnum::System);
  }
  auto monster = MakeUnit<MonsterUnit>();
  EXPECT_TRUE(monster->CanToBattle());
  EXPECT_TRUE(monster->CanBattle(nullptr));
  // Battle is entered by status alone: no scene exists afterwards, and the status is enough to
  // make CanBattle refuse.
  monster->ChangeToBattle();
  EXPECT_EQ(StatusOf(*monster), UnitStatusEnum::Battle);
  EXPECT_FALSE(monster->CanBattle(nullptr));
  EXPECT_EQ(monster->GetBattleScene(), nullptr);
}

TEST_F(MapUnitTest, TeamAndPatrolUnitsKeepTheirKindsAndOwners) {
  auto team = MakeUnit<TeamUnit>();
  team->SetPlayerId(42);
  // The cast proves that SetPlayerId installed a PlayerOwner; the ASSERT then guards the reads
  // through the pointer. Only the player id was given, so the union id stays 0.
  const auto* owner = dynamic_cast<const PlayerOwner*>(team->Owner()->GetOwnerValue().get());
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->playerId, 42);
  EXPECT_EQ(owner->unionId, 0);
  EXPECT_EQ(owner->OwnerType(), UnitOwnerTypeEnum::Player);
  EXPECT_EQ(team->UnitType(), MapUnitTypeEnum::PlayerTeam);
  EXPECT_EQ(team->TeamStatus(), TeamStatusEnum::Explore);
  EXPECT_EQ(team->TargetID, -1);
  EXPECT_FALSE(team->CanBattle(nullptr));
  EXPECT_EQ(MakeUnit<PatrolUnit>()->UnitType(), MapUnitTypeEnum::Patrol);
}

TEST_F(MapUnitTest, TheLifeCallbackRunsOnEveryStepAfterTheEnd) {
  auto unit = MakeUnit();
  auto life = unit->AddComponent<UnitLifeComp>();
  int32_t finished = 0;
  life->FinishAction = [&] { ++finished; };
  // No end has been set yet, so even a late time finishes nothing.
  Step(*unit, 5000);
  life->finalLifeMS = 1000;
  // The end itself still counts as alive; the callback needs a time strictly past 1000.
  Step(*unit, 1000);
  EXPECT_EQ(finished, 0);
  Step(*unit, 1001);
  Step(*unit, 1002);
  // Once for 1001 and once for 1002. The component does not switch itself off, so a FinishAction
  // has to bear being called repeatedly.
  EXPECT_EQ(finished, 2);
}

TEST_F(MapUnitTest, WanderingWaitsADrawUpToTheConstantAfterAMove) {
  auto constant = std::make_shared<ConstantConfig>();
  constant->WaitWalkAroundMS = 5000;
  // Has to be in place before the component is added, because the static wait is expected to hold
  // the configured 5000 right after that.
  ConfigMain::constant = constant;
  TimeHelper::ClearServerTime();
  // Pins the time, since the expected wait is an absolute time counted from 1,000,000.
  Platform::Engine::WallClock::SetFixed(1'000'000);
  auto unit = MakeUnit();
  auto walk = unit->AddComponent<UnitWalkAroundComp>();
  EXPECT_EQ(UnitWalkAroundComp::WaitWalkAroundMS, 5000);
  walk->StartWalkAround();
  EXPECT_TRUE(walk->IsStart());
  // Called directly, in place of a real move, to reach the draw of the next wait.
  walk->MoveFinish(*unit);
  // 1000 + 888,962,161 mod 4000.
  EXPECT_EQ(walk->WaitMS(), 1'000'000 + 1000 + 2161);
  EXPECT_EQ(walk->CurrentStep(), UnitStatusEnum::Idle);
  EXPECT_EQ(StatusOf(*unit), UnitStatusEnum::Idle);

  // Clock, constants and the static wait are shared by the whole process. The checks above are
  // EXPECTs, so this runs even when one fails; an ASSERT among them could skip it.
  Platform::Engine::WallClock::SetOffset(0);
  ConfigMain::constant = nullptr;
  UnitWalkAroundComp::WaitWalkAroundMS = 2000;
}

TEST_F(MapUnitTest, AFollowerWaitsItsTurnOnceItsLeaderMoves) {
  auto leader = MakeUnit(1, 11);
  auto follower = MakeUnit<FollowUnit>(2);
  follower->SetFollowUnit(leader, 2);
  // This wait sets the times below: a leader seen moving at 1100 is followed at 1100 + 400 = 1500.
  EXPECT_EQ(follower->GetWaitTime(), 400);
  ASSERT_EQ(StatusOf(*follower), UnitStatusEnum::Follow);
  // The cast is unchecked and relies on the ASSERT above having found the Follow status.
  auto* follow = static_cast<UnitStatusFollow*>(follower->Status()->GetUnitStatus());
  std::vector<std::pair<float, int32_t>> targets;
  follow->setMoveTargetAction = [&](const Platform::Engine::Vector3& pos, int32_t waitMS) {
    targets.emplace_back(pos.x, waitMS);
  };
  EXPECT_EQ(UnitStatusFollow::DIS, Data().viewTiledHW);

  Step(*follower, 1000);
  EXPECT_EQ(follow->GetState(), UnitStatusFollow::State::Stop);
  // The leader gets a move status without any route; the status alone wakes the follower from
  // Stop.
  auto move = std::make_shared<UnitStatusMove>(*leader->Status());
  leader->Status()->ChangeStatus(move);
  Step(*follower, 1100);
  EXPECT_EQ(follow->GetState(), UnitStatusFollow::State::Wait);
  EXPECT_EQ(follow->WaitTime(), 1500);
  Step(*follower, 1499);
  EXPECT_TRUE(targets.empty());
  // Reaching the wait time is enough, unlike the end of a life, which has to be passed. The target
  // is the leader's cell, 11, handed over together with the 400 ms.
  Step(*follower, 1500);
  EXPECT_EQ(follow->GetState(), UnitStatusFollow::State::Move);
  EXPECT_EQ(targets, (std::vector<std::pair<float, int32_t>>{{Data().PosX(11), 400}}));
}

}  // namespace
