// The client mode's prediction: axis steps against terrain and units, the
// push-out, the movement primitives, client skill actions and the target
// pick for a launch.

#include <cmath>

#include "zone/data/template_records.h"
#include "zone_client/tests/zone_actor_fixture.h"

namespace CommonAIClient::testing_actor {
namespace {

using CommonAI::Zone::UnitAxisAction;
using CommonAI::Zone::UnitLaunchSkillEvent;

// A room of 10 × 10 cells with a wall in column 5.
const std::vector<std::string> kWallAtFive = {
    ".....#....", ".....#....", ".....#....", ".....#....", ".....#....",
    ".....#....", ".....#....", ".....#....", "..........", "..........",
};

// Compares predicted movement, client skill actions and target picks with numbers worked out by
// hand. They rest on the base world: 10 per second over a 100 ms frame is a step of 1, and two
// bodies of size 1 touch at a centre distance of 2. ClientActor sets the mode and then locks.
// Skill tests put the skill into the lock event, start it with a launch event and play it with
// Step. Case loops share one layer, so each round removes the units it added.
class ActorPredictionTest : public ActorTest {
 protected:
  ZoneActor* ClientActor(float x, float y) {
    ClientMode();
    return Lock(x, y);
  }
};

TEST_F(ActorPredictionTest, AxisStepsStopAtTerrainAndSlideAlongIt) {
  Terrain(kWallAtFive);
  ZoneActor* actor = ClientActor(3.5f, 3.5f);
  actor->SendUnitAxis(0.0f);  // east, one cell a frame
  Step();
  EXPECT_FLOAT_EQ(actor->X(), 4.5f);
  // The next step would end at 5.5, inside the wall of column 5. It is dropped whole, not cut
  // short at the wall's edge at 5.0.
  Step();
  EXPECT_FLOAT_EQ(actor->X(), 4.5f);  // the wall holds

  // Each axis is tried on its own: x would reach about 5.2 and is refused, while y still gains sin
  // 45° = sqrt(0.5), about 0.707.
  actor->SendUnitAxis(0.7853982f);  // north-east: x blocked, y slides
  Step();
  EXPECT_FLOAT_EQ(actor->X(), 4.5f);
  EXPECT_NEAR(actor->Y(), 3.5f + std::sqrt(0.5f), 1e-5f);
}

TEST_F(ActorPredictionTest, AxisStepsIntoUnitsAreBlockedOrPushedThrough) {
  struct Case {
    const char* name;
    float actorX;
    float expectX;
  };
  // With the unit at 6.0, a step from 3.5 to 4.5 would leave a distance of 1.5, below the 2 at
  // which bodies touch. From 5.5 the distance is already 0.5, so the actor comes out at 6.0 + 1 +
  // 1 = 8.0.
  const Case cases[] = {
      // Apart: the step that would touch the unit is dropped.
      {"apart", 3.5f, 3.5f},
      // Already overlapping: the step lands on the unit's far side, both
      // body sizes from its centre.
      {"overlapping", 5.5f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneActor* actor = ClientActor(c.actorX, 3.5f);
    AddUnit(7, 6.0f, 3.5f);
    actor->SendUnitAxis(0.0f);
    Step();
    EXPECT_FLOAT_EQ(actor->X(), c.expectX);
    EXPECT_FLOAT_EQ(actor->Y(), 3.5f);
    layer->ProcessMessage(New<CommonAI::Zone::RemoveObjectEvent>(7));
  }
}

TEST_F(ActorPredictionTest, ActorsWithoutTouchPassUnits) {
  // The setting is in place before the lock and wins over the snapshot, which asks for object
  // touch.
  templates().CFG()->PLAYER_NONE_TOUCH = true;
  ZoneActor* actor = ClientActor(3.5f, 3.5f);
  AddUnit(7, 6.0f, 3.5f);
  EXPECT_FALSE(actor->TouchObj());
  actor->SendUnitAxis(0.0f);
  Step();
  Step();
  // Two full steps end 0.5 from the unit's centre, well inside the distance that would otherwise
  // block.
  EXPECT_FLOAT_EQ(actor->X(), 5.5f);
}

TEST_F(ActorPredictionTest, ElasticPushOutMovesOnlyTheActor) {
  struct Case {
    const char* name;
    std::vector<std::string> terrain;  // empty: no terrain
    float expectX;
  };
  // The open row must come first, because terrain stays on the layer once it is set. Pushed out to
  // the near side, the actor would stand at 6.0 - 2 = 4.0; in the second row that is a wall cell,
  // so it stays at 5.5.
  const Case cases[] = {
      {"open ground", {}, 4.0f},
      {"wall behind", {"....#.....", "....#.....", "....#.....", "....#.....", "....#....."}, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.terrain.empty()) Terrain(c.terrain);
    ZoneActor* actor = ClientActor(5.5f, 3.5f);
    ZoneUnit* wolf = AddUnit(7, 6.0f, 3.5f);
    // The result tells that an overlap was found, not that the actor moved: it is true in the wall
    // row as well. Once the unit is gone it is false.
    EXPECT_TRUE(actor->PreElasticOtherObjects());
    EXPECT_FLOAT_EQ(actor->X(), c.expectX);
    EXPECT_FLOAT_EQ(wolf->X(), 6.0f);
    layer->ProcessMessage(New<CommonAI::Zone::RemoveObjectEvent>(7));
    EXPECT_FALSE(actor->PreElasticOtherObjects());
  }
}

TEST_F(ActorPredictionTest, PreMoveToStepsTowardThePoint) {
  struct Case {
    const char* name;
    float toX;
    float toY;
    float speed;
    bool result;
    float expectX;
    float expectY;
  };
  // At speed 10 the step is 1. The first point is only about 0.54 away, so the actor stays put;
  // the far point is approached by one step. At speed 0.1 the step is 0.01, too short to be made,
  // and only this row returns true. The result therefore does not mean arrival.
  const Case cases[] = {
      {"closer than a step stays", 4.0f, 3.7f, 10.0f, false, 3.5f, 3.5f},
      {"below the minimum step", 9.0f, 3.5f, 0.1f, true, 3.5f, 3.5f},
      {"far point", 9.5f, 3.5f, 10.0f, false, 4.5f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneActor* actor = ClientActor(3.5f, 3.5f);
    Step();  // sets the layer's interval
    EXPECT_EQ(actor->PreMoveTo(c.toX, c.toY, c.speed, 100), c.result);
    EXPECT_FLOAT_EQ(actor->X(), c.expectX);
    EXPECT_FLOAT_EQ(actor->Y(), c.expectY);
  }
}

TEST_F(ActorPredictionTest, JumpsPassUnitsButNotTerrain) {
  Terrain(kWallAtFive);
  ZoneActor* actor = ClientActor(2.5f, 3.5f);
  AddUnit(7, 3.5f, 3.5f);
  actor->PreJumpTo(0.0f, 10.0f, 100);
  EXPECT_FLOAT_EQ(actor->X(), 3.5f);  // on top of the unit
  // 15 per second gives a jump of 1.5, ending at 5.0, the first x of the wall column. The whole
  // jump is undone.
  actor->PreJumpTo(0.0f, 15.0f, 100);
  EXPECT_FLOAT_EQ(actor->X(), 3.5f);  // into the wall: back
  // A refused jump leaves no lasting block: a shorter one, ending in the last open column, works
  // again.
  actor->PreJumpTo(0.0f, 10.0f, 100);
  EXPECT_FLOAT_EQ(actor->X(), 4.5f);
}

TEST_F(ActorPredictionTest, KeyFrameMoveFliesForItsExpectedTime) {
  auto sk = AddSkill(300, {2000});
  auto frame = New<UnitActionData::KeyFrame>();
  frame->FrameMS = 0;
  frame->Move = New<CommonAI::Zone::StartMove>();
  // Rising at 5 under a gravity of 10, a body needs about 2 × 5 / 10 = 1 s to land, far more than
  // the 200 ms of KeepTimeMS. The move must last as long as the flight, or it would end in
  // mid-air.
  frame->Move->SpeedSEC = 10.0f;
  frame->Move->ZSpeedSEC = 5.0f;
  frame->Move->KeepTimeMS = 200;
  frame->Move->OverrideGravity = 10.0f;
  (*sk->ActionQueue)[0]->KeyFrames = New<CommonLang::List<Ref<UnitActionData::KeyFrame>>>();
  (*sk->ActionQueue)[0]->KeyFrames->Add(frame);
  ClientMode();
  auto e = LockEvent(2.5f, 3.5f);
  GiveSkills(*e, {sk});
  ZoneActor* actor = Lock(e);
  layer->ProcessMessage(New<UnitLaunchSkillEvent>(kActorID, *sk, 0, 1.0f, 1000, false, nullptr, 0));
  // The key frame sits at 0 ms, so the first frame already starts its move.
  Step();
  ZoneActor::PreSkillStartMove* move = actor->SkillMove();
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->HasFly());
  ASSERT_NE(actor->HitFlyState(), nullptr);
  EXPECT_EQ(move->TotalTimeMS(), actor->HitFlyState()->ExpectTimeMS());
  EXPECT_GT(move->TotalTimeMS(), 200);
}

TEST_F(ActorPredictionTest, AxisDuringAClientSkillCancelsOrSteers) {
  struct Case {
    const char* name;
    bool cancelable;
    bool stillPlaying;
    int axisSent;
  };
  // A cancelable action ends and the axis goes to the server. One that is not cancelable plays on
  // and takes the axis as steering, so nothing is sent and its move point shifts east of 2.5.
  const Case cases[] = {
      {"cancelable by move", true, false, 1},
      {"not cancelable", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sk = AddSkill(300, {1000});
    (*sk->ActionQueue)[0]->IsCancelable = c.cancelable;
    (*sk->ActionQueue)[0]->IsControlMoveable = true;
    ClientMode();
    auto e = LockEvent(2.5f, 3.5f);
    GiveSkills(*e, {sk});
    ZoneActor* actor = Lock(e);
    layer->ProcessMessage(New<UnitLaunchSkillEvent>(kActorID, *sk, 0, 1.0f, 1000, false, nullptr, 0));
    ASSERT_NE(dynamic_cast<ZoneActor::PreSkillByClient*>(actor->CurrentSkillAction()), nullptr);
    EXPECT_EQ(actor->CurrentSkillState(), actor->GetSkillState(300));
    client.sent.clear();
    actor->SendUnitAxis(0.0f);
    Step();
    auto* playing = dynamic_cast<ZoneActor::PreSkillByClient*>(actor->CurrentSkillAction());
    EXPECT_EQ(playing != nullptr, c.stillPlaying);
    EXPECT_EQ(client.Count<UnitAxisAction>(), c.axisSent);
    if (playing != nullptr) {
      ASSERT_TRUE(playing->MoveToPoint().has_value());
      EXPECT_GT(playing->MoveToPoint()->x, 2.5f);
    }
  }
}

TEST_F(ActorPredictionTest, ServerModeLaunchPlaysAsTheServerAction) {
  auto sk = AddSkill(300, {1000});
  (*sk->ActionQueue)[0]->IsControlFaceable = true;
  auto e = LockEvent(2.5f, 3.5f);
  GiveSkills(*e, {sk});
  ZoneActor* actor = Lock(e);
  layer->ProcessMessage(New<UnitLaunchSkillEvent>(kActorID, *sk, 0, 1.0f, 1000, false, nullptr, 0));
  ASSERT_NE(dynamic_cast<ZoneActor::PreSkillByServer*>(actor->CurrentSkillAction()), nullptr);
  // The control queries are asked in the skill state; there the action permits facing but not
  // moving.
  actor->SetCurrentState(UnitActionStatus::Skill);
  EXPECT_FALSE(actor->IsCanControlMove());
  EXPECT_TRUE(actor->IsCanControlFaceTo());
  // Skill 301 is registered only after the lock, so the actor holds no state for it. Such a launch
  // still ends the running action, and the right to turn goes with it.
  layer->ProcessMessage(New<UnitLaunchSkillEvent>(kActorID, *AddSkill(301, {100}), 0, 1.0f, 0, false, nullptr, 0));
  EXPECT_EQ(actor->CurrentSkillAction(), nullptr);  // no state of that skill
  EXPECT_FALSE(actor->IsCanControlFaceTo());
}

TEST_F(ActorPredictionTest, ClientSkillFacesItsTargetWhileTheLayerHoldsIt) {
  auto sk = AddSkill(300, {1000});
  (*sk->ActionQueue)[0]->IsFaceToTarget = true;
  ClientMode();
  auto e = LockEvent(2.5f, 3.5f);
  GiveSkills(*e, {sk});
  ZoneActor* actor = Lock(e);
  AddUnit(7, 2.5f, 8.5f);  // north
  // The last argument names the target unit. The actor turns to it on launch, before any frame:
  // due north is a quarter turn, pi / 2.
  layer->ProcessMessage(New<UnitLaunchSkillEvent>(kActorID, *sk, 0, 1.0f, 1000, false, nullptr, 7));
  auto* playing = dynamic_cast<ZoneActor::PreSkillByClient*>(actor->CurrentSkillAction());
  ASSERT_NE(playing, nullptr);
  EXPECT_NEAR(actor->Direction(), 1.5707964f, 1e-6f);
  float x = 0;
  float y = 0;
  EXPECT_TRUE(playing->getTargetPos(x, y));
  EXPECT_FLOAT_EQ(y, 8.5f);
  layer->ProcessMessage(New<CommonAI::Zone::RemoveObjectEvent>(7));
  EXPECT_EQ(playing->TargetUnit(), nullptr);
  // The outputs are written even when the result is false, so callers must check the result before
  // taking x and y as a target.
  EXPECT_FALSE(playing->getTargetPos(x, y));
  EXPECT_FLOAT_EQ(y, 3.5f);  // the actor's own position
  // Losing the target does not end the action.
  Step();
  EXPECT_EQ(actor->CurrentSkillAction(), playing);
}

// Actor at the origin facing east; the skill reaches 10 in a quarter-turn
// fan.
TEST_F(ActorPredictionTest, TargetPickPrefersTheFanThenTheFrontThenTheNearest) {
  struct Unit {
    uint32_t id;
    float x;
    float y;
  };
  struct Case {
    const char* name;
    std::vector<Unit> units;
    uint32_t expect;
    bool turn;
  };
  const Unit inFan{11, 5, 1};
  const Unit inFront{12, 2, 5};
  const Unit behindNear{13, -3, 0};
  const Unit behindFar{14, -6, 1};
  // The wanted unit is never first in its list, so taking the first one added would fail. In the
  // first row it also wins against a nearer unit, 5.1 away against 3. The fan reaches 45° to each
  // side: (5, 1) lies at about 11° and (2, 5) at about 68°, so picking the latter asks for a turn.
  const Case cases[] = {
      {"fan first", {inFront, inFan, behindNear}, 11, false},
      {"front half next", {behindNear, inFront}, 12, true},
      {"nearest behind", {behindFar, behindNear}, 13, true},
      {"none", {}, 0, false},
  };
  // The skill is handed straight to the pick and needs no registration or lock event.
  auto sk = New<SkillTemplate>(400);
  sk->AttackRange = 10.0f;
  sk->AttackAngle = 1.5707964f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneActor* actor = ClientActor(0.0f, 0.0f);
    for (const Unit& u : c.units) AddUnit(u.id, u.x, u.y);
    bool turn = false;
    ZoneUnit* pick = actor->PreGetSkillAttackableFirstTarget(*sk, turn);
    // A missing pick is read as id 0, which none of the units uses.
    EXPECT_EQ(pick != nullptr ? pick->ObjectID() : 0u, c.expect);
    EXPECT_EQ(turn, c.turn);
    for (const Unit& u : c.units) layer->ProcessMessage(New<CommonAI::Zone::RemoveObjectEvent>(u.id));
  }
}

}  // namespace
}  // namespace CommonAIClient::testing_actor
