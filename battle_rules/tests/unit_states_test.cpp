// The game unit's own states: the fight (launch choice, approach, border
// check), the moves toward a unit and a point, the attack approach, the
// story-rescue entry, the walks forward, entering a state over a skill or
// a stun, and the plain move AI.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/unit_move_ai.h"
#include "battle_rules/rules/unit_states.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::InstanceZoneObject;
using CommonAI::Zone::Instance::MoveBlockResult;
using CommonAI::Zone::Instance::MoveResult;
using CommonAI::Zone::testing::ActionBuilder;
using CommonAI::Zone::testing::SkillBuilder;
using CommonAI::Zone::testing::UnitBuilder;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;

// Length of one zone step in milliseconds, also used by StepOf to predict how far a unit gets.
constexpr int32_t kStep = 33;

// A game unit whose blocking moves are counted and, while `wall` is set,
// refused with that object as the blocker.
class StepUnit : public Testing::RecordingGameUnit {
 public:
  using RecordingGameUnit::RecordingGameUnit;

  // The count goes up before the wall is looked at, so refused moves count as well. A refusal
  // returns without the base move and leaves the position as it was.
  MoveBlockResult moveBlock(float dx, float dy) override {
    ++blockMoves;
    if (wall != nullptr) {
      MoveBlockResult r(MoveResult::MOVE_RESULT_BLOCK_OBJ);
      r.obj = wall;
      return r;
    }
    return RecordingGameUnit::moveBlock(dx, dy);
  }

  // The plain move AI takes the speed it finds when made, which is none
  // until a battle kind sets one; the tests make it again afterwards.
  void RenewMoveAI() { moveAI = CreateUnitMoveAI(); }

  int blockMoves = 0;
  // Not owned; null lets moves through. The object is just reported as the blocker, wherever it
  // stands.
  InstanceZoneObject* wall = nullptr;
};

// Columns 0 to 10 and rows 0 to 8 of the border are scene points; the
// stage and the bounds switch are the test's; border checks are recorded.
class StatesScene : public Testing::GameUnitScene {
 public:
  // The handlers return the column and row themselves, so column 10 lies at x = 10 and the tests
  // can use plain coordinates. The border taken here with Get is handed back with Put in the
  // destructor.
  StatesScene() {
    sceneBorder = SceneBorder::Get(this);
    sceneBorder->RegistHandler([](int32_t col, int32_t) { return static_cast<float>(col); },
                               [](int32_t, int32_t row) { return static_cast<float>(row); });
    sceneBorder->SetColRow(0, 10, 0, 8);
  }
  ~StatesScene() override { SceneBorder::Put(sceneBorder); }

  // Makes each unit of this scene a StepUnit, which the cast in Add depends on.
  Ref<InstanceUnit> CreateUnit(const Ref<UnitInfo>& info, const CommonLang::Str& name, uint8_t force,
                               int32_t level) override {
    return InstanceUnit::Create<StepUnit>(*this, info, name, force, level);
  }
  // Replaces the real check with a record of the unit's id, so a check has no effect on the unit
  // itself.
  void CheckBorder(HalvoUnit& unit) override { checked.push_back(unit.ID()); }

  void Stage(StageState s) { state = s; }
  void CheckBounds(bool on) { isCheckBounds = on; }

  std::vector<uint32_t> checked;
};

class UnitStatesTest : public ::testing::Test {
 protected:
  // The formula is a local object, but the walks test later reads its configuration through the
  // static GameFormula::Config().
  UnitStatesTest() {
    GameFormula formula;
    formula.InitPluginsData(Testing::BuffDataRoot());
    scene->OnInitScene(lua);
  }
  ~UnitStatesTest() override { scene->Dispose(); }

  // A unit at (x, y), activated by one zone step (it then idles).
  StepUnit* Add(uint8_t force, float x, float y, const std::function<void(UnitInfo&)>& edit = {}) {
    // Each unit gets a template id of its own, so an edit made for one unit can't change another.
    auto info = UnitBuilder(nextTemplate++).Name("u").HP(100).Speed(3).Body(0.5f).Build();
    if (edit) edit(*info);
    infos.push_back(info);
    auto* u = dynamic_cast<StepUnit*>(scene->AddUnit(info, "u", force, 1, x, y, 0));
    // The speed must be set before the move AI is renewed, because the AI keeps the speed it finds
    // when made. In the other order it would go on with the old one.
    u->InitMoveSpeed(info->MoveSpeedSEC);
    u->RenewMoveAI();
    scene->Update(kStep);
    return u;
  }

  // A skill of `u` (outside its rotation) aimed at `target`, range 3.
  Ref<HalvoSkill> Skill(HalvoUnit* u, HalvoUnit* target,
                        const std::function<void(HalvoSkillProp&, SkillTemplate&)>& edit = {}) {
    // Each call uses a new skill id, so one unit can be given several skills in a test without a
    // clash.
    auto tmpl = SkillBuilder(nextSkill++).Range(3).CoolDown(5000).Action(ActionBuilder(1000)).Build();
    auto prop = std::dynamic_pointer_cast<HalvoSkillProp>(tmpl->Properties);
    prop->SkillType = HalvoSkillType::SmallSkill;
    prop->TarCDFresh = false;
    if (prop->TargetProperties != nullptr) prop->TargetProperties->TarType = TargetType::Random;  // kept
    // Runs after the defaults, so that a test can override them, and before the template is handed
    // to the unit.
    if (edit) edit(*prop, *tmpl);
    u->skillLevel.Put(tmpl->ID, 1);  // the engine launches only known skills
    auto skill = New<HalvoSkill>();
    skill->Init(u->AddSkill(tmpl, false), 1);
    skill->Target(target);
    return skill;
  }

  // Puts `u` into the fight with `skill` as its current choice.
  StateGuard& Guard(HalvoUnit* u, const Ref<HalvoSkill>& skill) {
    // The state change takes effect in the zone step. The skill is set after that step, so it
    // replaces whatever choice the step may have made, and the cleared change flag goes with it.
    u->ChangeToStateGuard();
    scene->Update(kStep);
    u->curSkill = skill;
    u->IsSkillChange = false;
    auto* guard = dynamic_cast<StateGuard*>(u->CurrentState());
    EXPECT_NE(guard, nullptr);
    return *guard;
  }

  // Distance covered in one zone step: at speed 3 it is 3 * 33 / 1000 = 0.099.
  static float StepOf(float speed) { return speed * kStep / 1000.0f; }

  std::shared_ptr<Testing::FakeLuaState> lua = std::make_shared<Testing::FakeLuaState>();
  Ref<StatesScene> scene = New<StatesScene>();
  std::vector<Ref<UnitInfo>> infos;
  int32_t nextTemplate = 1001;
  int32_t nextSkill = 30101;
};

// Matches the exact type, so a state derived from S doesn't count. A unit without a state gives
// false; the null check must come first, since typeid on a null dereference throws.
template <class S>
bool In(const HalvoUnit& u) {
  const InstanceUnit::State* state = u.CurrentState();
  return state != nullptr && typeid(*state) == typeid(S);
}

// ---- The fight ----

TEST_F(UnitStatesTest, TheFightWaitsWhileTheUnitCannotLaunchSkills) {
  // Stage, bounds switch and start flag are all set so that a border check would be due. The empty
  // list further down therefore shows that being frozen holds up the fight before it gets that
  // far.
  scene->Stage(StageState::Guard);
  scene->CheckBounds(true);
  StepUnit* u = Add(0, 2, 4);
  StepUnit* enemy = Add(1, 3, 4);
  auto skill = Skill(u, enemy);
  StateGuard& guard = Guard(u, skill);
  u->IsStart = true;
  u->IsLaunchSkill = true;
  // Adding units and entering the fight ran zone steps that may already have recorded checks.
  scene->checked.clear();
  u->UnitVirtual()->IsFrozen = true;
  // Called directly instead of through the scene, so exactly one pass of the fight runs between
  // the checks.
  guard.update();
  EXPECT_EQ(u->curSkill, skill);
  EXPECT_TRUE(u->IsLaunchSkill);
  EXPECT_TRUE(scene->checked.empty());

  u->UnitVirtual()->IsFrozen = false;
  guard.update();
  EXPECT_EQ(u->curSkill, nullptr);  // launched
  EXPECT_TRUE(u->IsLaunchSkill);
}

// A launch needs a standing unit and a skill off its cooldown, and then either the interval over
// or the big skill. The big skill thus gets past the interval, but not past movement or its own
// cooldown.
TEST_F(UnitStatesTest, TheFightLaunchesOnlyWhenStandingAndFreeOrWithTheBigSkill) {
  struct Case {
    const char* name;
    bool moving;
    bool cdOver;
    bool big;
    bool ready;
    bool launches;
  };
  const Case cases[] = {
      {"standing, interval over", false, true, false, true, true},
      {"moving", true, true, false, true, false},
      {"moving with the big skill", true, true, true, true, false},
      {"interval running", false, false, false, true, false},
      {"interval running, big skill", false, false, true, true, true},
      {"interval running, big skill cooling", false, false, true, false, false},
      {"skill cooling", false, true, false, false, false},
  };
  // Each case has a row of its own, from 0.5 to 6.5, because the units of earlier cases stay in
  // the scene. All seven rows lie within the border's 0 to 8.
  float y = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepUnit* u = Add(0, 2, y);
    // One unit away with a range of 3, so distance is not what holds a launch back.
    StepUnit* enemy = Add(1, 3, y);
    y += 1;
    auto skill = Skill(u, enemy, [&](HalvoSkillProp& p, SkillTemplate&) {
      if (c.big) p.SkillType = HalvoSkillType::BigSkill;
    });
    // MP is full in all cases, so a lack of it can't explain a refusal.
    u->MaxMP(1000);
    u->CurrentMP(1000);
    if (!c.ready) skill->state->StartCD(5000);
    StateGuard& guard = Guard(u, skill);
    // The flags are set after Guard, whose zone step could otherwise change them before the update
    // under test.
    u->IsSkillCDOver = c.cdOver;
    u->IsLaunchSkill = true;
    u->SetActionStatus(c.moving ? UnitActionStatus::Move : UnitActionStatus::Idle);
    guard.update();
    if (c.launches) {
      // The update uses up the choice at once, but the unit is seen in its skill state after the
      // next zone step.
      EXPECT_EQ(u->curSkill, nullptr);
      EXPECT_TRUE(u->IsLaunchSkill);
      scene->Update(kStep);
      EXPECT_TRUE(u->IsStateSkill());
    } else {
      // A refusal keeps the chosen skill for a later try and drops the launch flag. A frozen unit,
      // by contrast, keeps the flag too, because its update stops earlier.
      EXPECT_EQ(u->curSkill, skill);
      EXPECT_FALSE(u->IsLaunchSkill);
      scene->Update(kStep);
      EXPECT_FALSE(u->IsStateSkill());
    }
  }
}

TEST_F(UnitStatesTest, TheFightApproachesAndChecksTheBorderOnlyOnceStarted) {
  scene->Stage(StageState::Guard);
  scene->CheckBounds(true);
  StepUnit* u = Add(0, 2, 4);
  StepUnit* enemy = Add(1, 8, 4);  // out of range
  StateGuard& guard = Guard(u, Skill(u, enemy));
  // Before the start flag is set the fight neither walks nor checks the border, though the enemy
  // is 6 away and the range is 3.
  u->IsStart = false;
  scene->checked.clear();
  guard.update();
  EXPECT_FLOAT_EQ(u->X(), 2);
  EXPECT_TRUE(scene->checked.empty());

  u->IsStart = true;
  // One update is one step of the approach, and the border check comes with it.
  guard.update();
  EXPECT_NEAR(u->X(), 2 + StepOf(u->MoveSpeedSEC()), 1e-5);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  EXPECT_EQ(scene->checked, std::vector<uint32_t>{u->ID()});

  scene->CheckBounds(false);
  guard.update();
  // The list is not cleared in between: a size still at 1 means that the second update added no
  // check once the bounds were off.
  EXPECT_EQ(scene->checked.size(), 1u);
}

// ---- Moves toward the target or a point ----

TEST_F(UnitStatesTest, UnitMoveIdlesWithoutATargetOrInRangeAndWalksOtherwise) {
  StepUnit* u = Add(0, 2, 4);
  StepUnit* enemy = Add(1, 4, 4);
  StepUnit* far = Add(1, 8, 4);
  // Built on the stack and not entered, so UnitMove can be called on its own while the unit's real
  // state stays as Add left it.
  StateGuard guard(*u);

  struct Case {
    const char* name;
    HalvoUnit* stored;  // the skill's target
    HalvoUnit* given;   // the one to walk to
    bool dresser;
    bool walks;
  };
  // The first case has an enemy to walk to, but the skill stores no target, and that alone makes
  // the unit idle. The near enemy is 2 away and the far one 6, against a range of 3; a dresser
  // skill walks even when in range.
  const Case cases[] = {
      {"no target", nullptr, enemy, false, false},
      {"in range", enemy, enemy, false, false},
      {"out of range", far, far, false, true},
      {"a dresser skill in range", enemy, enemy, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Position and facing are reset because an earlier case may have walked. Facing 3.0 is far
    // from the enemy's direction 0, so a turn, or the lack of one, shows clearly.
    u->setPos(2, 4);
    u->faceTo(3.0f);
    u->curSkill = Skill(u, c.stored, [&](HalvoSkillProp&, SkillTemplate& t) { t.IsDresserSkill = c.dresser; });
    // Starts as Move so that Idle afterwards must come from UnitMove.
    u->SetActionStatus(UnitActionStatus::Move);
    guard.UnitMove(c.given);
    if (c.walks) {
      EXPECT_NEAR(u->Direction(), 0, 1e-6);  // faces the enemy
      EXPECT_GT(u->X(), 2);
      EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
    } else {
      EXPECT_FLOAT_EQ(u->X(), 2);
      EXPECT_FLOAT_EQ(u->Direction(), 3.0f);
      EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
    }
  }
}

TEST_F(UnitStatesTest, UnitMoveFacesOnlyAnEnemyAndIdlesOnArrival) {
  StepUnit* u = Add(0, 2, 4);
  StepUnit* ally = Add(0, 8, 4);
  StateGuard guard(*u);
  u->curSkill = Skill(u, ally);
  u->faceTo(3.0f);
  // The ally is 6 away and out of range, so the unit walks to it, but it keeps its old facing of
  // 3.0.
  guard.UnitMove(ally);
  EXPECT_FLOAT_EQ(u->Direction(), 3.0f);
  EXPECT_GT(u->X(), 2);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);

  // One short step onto the target's spot arrives.
  u->curSkill = Skill(u, ally, [](HalvoSkillProp&, SkillTemplate& t) { t.AttackRange = 0.001f; });
  // The 0.01 left is more than the range of 0.001, so the unit still walks, and less than a step
  // of 0.099, so it lands on the target instead of passing it.
  u->setPos(7.99f, 4);
  guard.UnitMove(ally);
  EXPECT_FLOAT_EQ(u->X(), 8);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
}

TEST_F(UnitStatesTest, MovesWaitWhileTheUnitIsPausedOrStopped) {
  StepUnit* u = Add(0, 2, 4);
  StepUnit* far = Add(1, 8, 4);
  StateGuard guard(*u);
  const Vector2 point(8, 7);
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused" : "stopped");
    // The target is out of range, so without the pause or stop this skill would make the unit
    // walk.
    u->curSkill = Skill(u, far);
    if (paused) {
      u->Pause(true, 0);
    } else {
      u->UnitVirtual()->IsStop = true;
    }
    u->SetActionStatus(UnitActionStatus::Move);
    guard.UnitMove(far);
    guard.UnitMoveToPoint(&point);
    // Position, skill and action status are all untouched: the moves return before they could turn
    // the unit to Idle or drop its skill.
    EXPECT_FLOAT_EQ(u->X(), 2);
    EXPECT_NE(u->curSkill, nullptr);
    EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
    // Both blocks are lifted after each round, so the second round tests the stop without the
    // pause.
    u->Pause(false, 0);
    u->UnitVirtual()->IsStop = false;
  }
}

TEST_F(UnitStatesTest, AMoveToAPointArrivesWithinATenthOnEitherAxis) {
  StepUnit* u = Add(0, 2, 4);
  StateGuard guard(*u);
  struct Case {
    float x, y;
    Vector2 point;
    bool arrived;
  };
  const Case cases[] = {
      {10.05f, 0, Vector2(10, 5), true},
      {3, 4.95f, Vector2(8, 5), true},
      {2, 4, Vector2(8, 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    u->setPos(c.x, c.y);
    auto skill = Skill(u, nullptr);
    // The skill owns this copy of the point, and arrival resets it, so the pointer passed to
    // UnitMoveToPoint must not be used after the call.
    skill->TargetPoint = New<Vector2>(c.point);
    u->curSkill = skill;
    u->IsLaunchSkill = true;
    // The status starts as the opposite of the expected one, so the check can't pass on a leftover
    // value.
    u->SetActionStatus(c.arrived ? UnitActionStatus::Move : UnitActionStatus::Idle);
    guard.UnitMoveToPoint(skill->TargetPoint.get());
    if (c.arrived) {
      EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
      // Arrival ends the skill as well as the walk: point, current choice and launch flag all go.
      // The local Ref keeps the skill alive so that its point can still be read here.
      EXPECT_EQ(skill->TargetPoint, nullptr);
      EXPECT_EQ(u->curSkill, nullptr);
      EXPECT_FALSE(u->IsLaunchSkill);
      EXPECT_FLOAT_EQ(u->X(), c.x);
    } else {
      EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
      // The point is 6 across and 3 up, a distance of sqrt(45), about 6.708. A step of 0.099
      // therefore adds about 0.0885 to x and 0.0443 to y.
      EXPECT_NEAR(u->Direction(), std::atan2(3.0f, 6.0f), 1e-5);
      const float step = StepOf(u->MoveSpeedSEC());
      EXPECT_NEAR(u->X(), 2 + step * 6 / std::sqrt(45.0f), 1e-5);
      EXPECT_NEAR(u->Y(), 4 + step * 3 / std::sqrt(45.0f), 1e-5);
      EXPECT_EQ(u->curSkill, skill);
      EXPECT_TRUE(u->IsLaunchSkill);
    }
  }
  // A null point leaves the status at Move, as the last case set it; it is not treated as an
  // arrival.
  guard.UnitMoveToPoint(nullptr);  // nothing to do
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
}

// ---- Attack approach ----

TEST_F(UnitStatesTest, AnAttackWaitsOutsideThenWalksToTheTargetAndFights) {
  // Starts left of column 0, outside the border, where the attack state holds the unit in place.
  StepUnit* u = Add(0, -1, 4);
  StepUnit* target = Add(1, 6, 4);
  u->ChangeToAttackTarget(target, 99);
  scene->Update(kStep);
  ASSERT_TRUE(u->IsInStateAttackTarget());
  EXPECT_FLOAT_EQ(u->X(), -1);  // not inside yet

  // Set inside by hand, as the unit doesn't walk in by itself in this state.
  u->setPos(1, 4);
  float last = u->X();
  // The 5 units to the target take about 51 steps at 0.099 each, so 100 leaves ample room and
  // still ends the loop if the handover fails. A step without movement marks the handover.
  for (int steps = 0; steps < 100; ++steps) {
    scene->Update(kStep);
    if (u->X() == last) break;  // the target is within reach: hands over
    EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
    EXPECT_NEAR(u->Direction(), 0, 1e-6);
    last = u->X();
  }
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
  // The change to the fight was requested in the step before and shows after this one.
  scene->Update(kStep);
  EXPECT_TRUE(In<StateGuard>(*u));
  // Stopped as soon as the target came within the body block size.
  EXPECT_LE(6 - u->X(), u->BodyBlockSize());
  // The unit stops at the first step that brings it within the body block size, so it can be at
  // most one step deeper than that. The small extra term absorbs rounding.
  EXPECT_GT(6 - u->X(), u->BodyBlockSize() - StepOf(u->MoveSpeedSEC()) - 1e-5f);
}

TEST_F(UnitStatesTest, AnAttackOnADeadOrMissingTargetFightsAtOnce) {
  StepUnit* dead = Add(1, 8, 6);
  dead->kill(nullptr, true, nullptr);
  // The casts give the list a single element type, which it couldn't deduce from a StepUnit
  // pointer and a null.
  for (HalvoUnit* target : {static_cast<HalvoUnit*>(dead), static_cast<HalvoUnit*>(nullptr)}) {
    StepUnit* u = Add(0, 2, 4);
    u->ChangeToAttackTarget(target, 1);
    scene->Update(kStep);  // enters and hands over
    scene->Update(kStep);
    EXPECT_TRUE(In<StateGuard>(*u));
    // An unchanged x shows that no approach was made, not even towards the dead unit's spot.
    EXPECT_FLOAT_EQ(u->X(), 2);
  }
}

// ---- Story rescue entry ----

TEST_F(UnitStatesTest, ARescueWalksInThenAlongItsRowToTheSpotAndWaits) {
  StepUnit* u = Add(0, -0.5f, 3);
  u->faceTo(1.0f);  // the entry turns to the front first
  // The spot lies in row 6 while the unit enters in row 3. It keeps its own row all the way, so
  // just the spot's x of 2 decides where it stops.
  u->ChangeToStoryRescueEnter(Vector2(2, 6));
  int outsideSteps = 0;
  int steps = 0;
  // About 26 steps cover the 2.5 units, so the limit of 200 matters when the wait is not reached.
  while (!In<StateWait>(*u) && steps++ < 200) {
    // Read before the step, because that step may carry the unit over the edge while the checks
    // below concern where it began.
    const bool outside = u->X() < 0;
    const int before = u->blockMoves;
    scene->Update(kStep);
    if (outside) {
      ++outsideSteps;
      EXPECT_GT(u->blockMoves, before);  // with collision
      EXPECT_FLOAT_EQ(u->Direction(), u->Front);
      EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
    }
    EXPECT_FLOAT_EQ(u->Y(), 3);
    EXPECT_LE(u->X(), 2 + 1e-5f);
  }
  // Makes sure that the checks for the part outside the border really ran.
  EXPECT_GT(outsideSteps, 0);
  ASSERT_TRUE(In<StateWait>(*u));
  EXPECT_NEAR(u->X(), 2, 1e-5);
}

TEST_F(UnitStatesTest, ARescueBlockedInsideWaitsWhereItIs) {
  StepUnit* u = Add(0, 1, 3);
  StepUnit* other = Add(1, 5, 3);
  u->ChangeToStoryRescueEnter(Vector2(8, 3));
  scene->Update(kStep);
  scene->Update(kStep);
  ASSERT_FALSE(In<StateWait>(*u));
  const float x = u->X();
  EXPECT_GT(x, 1);
  // From here on blocking moves are refused, although the other unit stands well away. The rescue
  // takes the block as its end and waits short of the spot at x = 8.
  u->wall = other;
  for (int i = 0; i < 3 && !In<StateWait>(*u); ++i) scene->Update(kStep);
  // One more step after the wait began, to show that the unit doesn't creep on.
  scene->Update(kStep);
  EXPECT_TRUE(In<StateWait>(*u));
  EXPECT_FLOAT_EQ(u->X(), x);
}

// ---- Walking forward ----

TEST_F(UnitStatesTest, TheWalksForwardStepAlongTheFront) {
  auto config = GameFormula::Config();
  ASSERT_NE(config, nullptr);
  struct Case {
    const char* name;
    std::function<void(HalvoUnit&)> enter;
    bool collides;
    float speed;  // 0: the unit's own
  };
  const Case cases[] = {
      {"formation", [](HalvoUnit& u) { u.ChangeToFormate(); }, false, 0},
      {"next stage", [](HalvoUnit& u) { u.ChangeToGotoNext(); }, false,
       scene->ViewCoordinateValue(config->GotoNextSpeed)},
      {"backward escape", [](HalvoUnit& u) { u.ChangeToBackEscapeState(); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On side 1 the front points to lower x, so the expected position is 8 minus one step.
    StepUnit* u = Add(1, 8, 4);
    // Turned away first, so that facing the front afterwards must be the walk's doing.
    u->faceTo(1.0f);
    c.enter(*u);
    const int before = u->blockMoves;
    scene->Update(kStep);
    const float speed = c.speed != 0 ? c.speed : u->MoveSpeedSEC();
    EXPECT_FLOAT_EQ(u->Direction(), u->Front);
    EXPECT_NEAR(u->X(), 8 - StepOf(speed), 1e-4);
    EXPECT_NEAR(u->Y(), 4, 1e-4);
    // The formation and next-stage walks don't go through moveBlock, so other units can't stop
    // them there; the backward escape does go through it.
    EXPECT_EQ(u->blockMoves > before, c.collides);
    EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  }
}

TEST_F(UnitStatesTest, WaitingIdlesAndAnEscapeIdlesWhenItEnds) {
  StepUnit* u = Add(0, 5, 4);
  u->ChangeToBackEscapeState();
  scene->Update(kStep);
  ASSERT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  // Leaving the escape has to reset the action status, or the unit would still count as moving in
  // its next state.
  u->ChangeToStateGuard();
  scene->Update(kStep);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);

  // Set to Move by hand, so the Idle below must come from the wait state.
  u->SetActionStatus(UnitActionStatus::Move);
  u->ChangeToWaitState();
  scene->Update(kStep);
  EXPECT_TRUE(In<StateWait>(*u));
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
}

TEST_F(UnitStatesTest, PlayingInPlaceEffectsStartsTheirLaunch) {
  StepUnit* u = Add(0, 5, 4);
  // Cleared first, so that true afterwards proves the launch ran; with no effects to play it
  // finishes within the same step.
  u->IsLaunchIPESkillFinished = false;
  u->ChangeToPlayIPESkill();
  scene->Update(kStep);
  EXPECT_TRUE(In<StatePlayIPESkill>(*u));
  EXPECT_TRUE(u->IsLaunchIPESkillFinished);  // nothing to play
}

// ---- Entering a state over a skill or a stun ----

TEST_F(UnitStatesTest, EnteringAStateEndsARunningSkillOrClearsAStun) {
  StepUnit* u = Add(0, 2, 4);
  StepUnit* enemy = Add(1, 3, 4);
  auto skill = Skill(u, enemy);
  u->curSkill = skill;
  ASSERT_TRUE(u->LaunchSkill(nullptr, false));
  scene->Update(kStep);
  ASSERT_TRUE(u->IsStateSkill());
  // The skill was launched just one step earlier, so the wait state has to cut it short instead of
  // following its natural end.
  u->ChangeToWaitState();
  scene->Update(kStep);
  EXPECT_TRUE(In<StateWait>(*u));

  // The stun is set for 5000 ms and just a few steps of 33 ms pass, so it can't have run out by
  // itself. Entering the escape state must clear it.
  u->SetStunTimeMS(5000);
  u->changeState(New<InstanceUnit::StateStun>(*u));
  scene->Update(kStep);
  ASSERT_TRUE(In<InstanceUnit::StateStun>(*u));
  u->ChangeToBackEscapeState();
  scene->Update(kStep);
  EXPECT_TRUE(u->IsInStateBackEscape());
  EXPECT_FALSE(u->IsStun());
}

// ---- The plain move AI ----

TEST_F(UnitStatesTest, TheMoveAIKeepsItsFirstSpeedAndReportsTheBlocker) {
  StepUnit* u = Add(0, 2, 4);
  StepUnit* other = Add(1, 6, 4);
  const float speed = u->MoveSpeedSEC();
  // Made before the speed is doubled; the distance covered below still matches the old speed.
  HalvoMoveAI ai(*u);
  u->InitMoveSpeed(speed * 2);
  MoveBlockResult r = ai.MoveToTargetPoint(Vector2(8, 4));
  EXPECT_NEAR(u->X(), 2 + StepOf(speed), 1e-5);
  EXPECT_FALSE(r.HasFlag(MoveResult::MOVE_RESULT_ARRIVED));
  EXPECT_EQ(u->blockMoves, 1);

  // The remaining 0.01 is shorter than a step, so the move ends exactly on the point and reports
  // the arrival.
  u->setPos(7.99f, 4);
  r = ai.MoveToTargetPoint(Vector2(8, 4));
  EXPECT_TRUE(r.HasFlag(MoveResult::MOVE_RESULT_ARRIVED));
  EXPECT_FLOAT_EQ(u->X(), 8);

  u->wall = other;
  r = ai.MoveToTargetPoint(Vector2(2, 4));
  // The blocker is passed on to the caller in the result, and the unit stays where it was.
  EXPECT_EQ(r.obj, other);
  EXPECT_FLOAT_EQ(u->X(), 8);
}

TEST_F(UnitStatesTest, TheMoveAIOutsideTheGridSceneWalksToTheTargetItself) {
  StepUnit* u = Add(0, 2, 4);
  StepUnit* target = Add(1, 6, 7);
  HalvoMoveAI ai(*u);
  ai.MoveToTargetUnit(*target, 2);
  // The destination is the target's own position, (6, 7), not a spot beside it, and the first step
  // goes towards it on both axes through one blocking move.
  EXPECT_FLOAT_EQ(u->moveToPos.x, 6);
  EXPECT_FLOAT_EQ(u->moveToPos.y, 7);
  EXPECT_EQ(u->blockMoves, 1);
  EXPECT_GT(u->X(), 2);
  EXPECT_GT(u->Y(), 4);
}

}  // namespace
}  // namespace HalvoCommon
