// Agents on the actor: hosting, start and end through the layer's task
// pass, and the path-walking move agent.

#include <string>
#include <vector>

#include "base/math/math_vector.h"
#include "zone_client/agents/abstract_agent.h"
#include "zone_client/agents/actor_move_agent.h"
#include "zone_client/tests/zone_actor_fixture.h"

namespace CommonAIClient::testing_actor {
namespace {

using FindPathResult = ActorMoveAgent::FindPathResult;

// Appends what happens to it to a shared log.
class LogAgent : public AbstractAgent {
 public:
  // Keeps a pointer to `log`, so the vector must outlive the agent: OnDispose still appends to it.
  // Both handlers are added at construction, before an actor can start the agent, so neither a
  // start nor an end goes unlogged.
  LogAgent(std::string name, std::vector<std::string>& log, bool duplicate = false)
      : mName(std::move(name)), mLog(&log), mDuplicate(duplicate) {
    AddOnStart([this](AbstractAgent&) { mLog->push_back(mName + " start"); });
    AddOnEnd([this](AbstractAgent&) { mLog->push_back(mName + " end"); });
  }
  bool IsEnd() const override { return done; }
  bool IsDuplicate() const override { return mDuplicate; }
  bool done = false;

 protected:
  void OnInit(ZoneActor&) override { mLog->push_back(mName + " init"); }
  void OnDispose() override { mLog->push_back(mName + " dispose"); }
  void BeginUpdate(int32_t) override { mLog->push_back(mName + " begin"); }
  void EndUpdate(int32_t) override { mLog->push_back(mName + " end-update"); }

 private:
  std::string mName;
  std::vector<std::string>* mLog;
  bool mDuplicate;
};

// Differs from LogAgent in its class alone, to show that agents are matched by exact class: a
// subclass neither replaces a LogAgent nor is replaced by one.
class OtherAgent : public LogAgent {
 public:
  using LogAgent::LogAgent;
};

class ActorAgentsTest : public ActorTest {
 protected:
  // Outlives the actors, whose disposal in TearDown still logs.
  std::vector<std::string> log;
};

// Without duplicates, `second` pushes `first` out and leaves two agents, itself and `other`. With
// duplicates all three stay, and the lookup by type returns the earliest one added. Adding an
// agent that is already on the actor returns null in both cases and changes no count.
TEST_F(ActorAgentsTest, AgentsOfOneClassReplaceEachOtherUnlessDuplicatesAreAllowed) {
  struct Case {
    const char* name;
    bool duplicate;
    int count;
  };
  const Case cases[] = {{"no duplicates", false, 1}, {"duplicates", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneActor* actor = Lock(2, 3);
    auto first = CommonLang::New<LogAgent>("a", log, c.duplicate);
    auto second = CommonLang::New<LogAgent>("b", log, c.duplicate);
    auto other = CommonLang::New<OtherAgent>("o", log);
    EXPECT_EQ(actor->AddAgent(first), first);
    EXPECT_EQ(actor->AddAgent(other), other);
    EXPECT_EQ(actor->AddAgent(second), second);
    EXPECT_EQ(actor->AddAgent(second), nullptr);
    EXPECT_EQ(actor->AgentCount(), c.count + 1);
    EXPECT_EQ(actor->GetAgentByType<LogAgent>(), c.duplicate ? first.get() : second.get());
    EXPECT_EQ(actor->GetAgentByType<OtherAgent>(), other.get());
  }
}

// AddAgent runs OnInit at once, but the start handler waits for the next Step, where it comes
// ahead of the agent's first update. The end is spread out too: one Step takes the finished agent
// off the actor without a log line, and the following one logs the end and then the dispose.
TEST_F(ActorAgentsTest, StartAndEndRunInTheLayersTaskPass) {
  ZoneActor* actor = Lock(2, 3);
  auto agent = CommonLang::New<LogAgent>("a", log);
  actor->AddAgent(agent);
  EXPECT_EQ(log, (std::vector<std::string>{"a init"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a init", "a start", "a begin", "a end-update"}));
  log.clear();
  agent->done = true;
  Step();  // removed during the walk, ended at the next task pass
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(actor->AgentCount(), 0);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a end", "a dispose"}));
  EXPECT_TRUE(agent->IsDisposed());
  // The agent already left the actor during the walk, so there is nothing to remove and the call
  // reports false.
  EXPECT_FALSE(actor->RemoveAgent(agent));
}

class MoveAgentTest : public ActorTest {
 protected:
  // A wall across row 3 with a gap at the east end.
  const std::vector<std::string> kRoom = {
      "........", "........", "........", "######..", "........", "........", "........", "........",
  };

  // Builds the room anew on each call, so a test that loops over cases gets a fresh actor at the
  // given position.
  ZoneActor* Walker(float x, float y) {
    Terrain(kRoom);
    ClientMode();
    return Lock(x, y);
  }
};

// The target is 0.3 away and the end distance is 0.5, so the agent is finished as soon as it is
// added, with no way points. It still counts as an agent until the Step takes it off.
TEST_F(MoveAgentTest, TargetWithinEndDistanceIsDestination) {
  ZoneActor* actor = Walker(1.5f, 1.5f);
  auto agent = CommonLang::New<ActorMoveAgent>(1.8f, 1.5f, 0.5f, UnitActionStatus::Move, false);
  actor->AddAgent(agent);
  EXPECT_EQ(agent->Result(), FindPathResult::Destination);
  EXPECT_EQ(agent->WayPoints(), nullptr);
  EXPECT_TRUE(agent->IsEnd());
  EXPECT_TRUE(agent->IsFinish());
  Step();
  EXPECT_EQ(actor->AgentCount(), 0);
}

// A step longer than the way to the first point must not stop there: what is left of it is spent
// toward the second point within the same update.
TEST_F(MoveAgentTest, StepPastAWayPointCarriesOnTowardTheNext) {
  ZoneActor* actor = Walker(1.5f, 1.5f);
  auto agent = CommonLang::New<ActorMoveAgent>(1.5f, 5.5f, 0.1f, UnitActionStatus::Move, false);
  actor->AddAgent(agent);
  ASSERT_EQ(agent->Result(), FindPathResult::Cross);
  ActorMoveAgent::MWayPoint* first = agent->WayPoints();
  ASSERT_NE(first, nullptr);
  ActorMoveAgent::MWayPoint* second = first->Next();
  ASSERT_NE(second, nullptr);
  const float d = CommonLang::MathVector::getDistance(1.5f, 1.5f, first->PosX(), first->PosY());
  // One step 0.5 longer than the way to the first point.
  const int32_t intervalMS = static_cast<int32_t>((d + 0.5f) * 100.0f);
  // The actor covers 10 units per second. With d = 3 the interval is 350 ms and the step 3.5,
  // which leaves 0.5 for the second leg. The step is computed back from intervalMS because the
  // cast to whole milliseconds cuts off a fraction.
  const float step = static_cast<float>(intervalMS) * 10.0f / 1000.0f;
  float x = first->PosX();
  float y = first->PosY();
  CommonLang::MathVector::moveTo(x, y, second->PosX(), second->PosY(), step - d);
  // Read before the step, because the step moves the agent's list on and its head is then the
  // second point.
  const float secondX = second->PosX();
  Step(intervalMS);
  EXPECT_FLOAT_EQ(actor->X(), x);
  EXPECT_FLOAT_EQ(actor->Y(), y);
  ASSERT_NE(agent->WayPoints(), nullptr);
  EXPECT_FLOAT_EQ(agent->WayPoints()->PosX(), secondX);
  EXPECT_EQ(actor->CurrentState(), UnitActionStatus::Move);
}

TEST_F(MoveAgentTest, WalkArrivesAndEnds) {
  ZoneActor* actor = Walker(1.5f, 1.5f);
  auto agent = CommonLang::New<ActorMoveAgent>(1.5f, 5.5f, 0.1f, UnitActionStatus::Move, false);
  actor->AddAgent(agent);
  // The bound of 40 steps turns a walk that never ends into a failed check instead of a hang.
  for (int i = 0; i < 40 && actor->AgentCount() > 0; ++i) Step();
  EXPECT_EQ(actor->AgentCount(), 0);
  // The walk may stop anywhere within its end distance of 0.1; the other 0.01 leaves room for
  // float rounding.
  EXPECT_NEAR(actor->X(), 1.5f, 0.11f);
  EXPECT_NEAR(actor->Y(), 5.5f, 0.11f);
}

// The forced position takes effect while the message is processed, with no Step in between: the
// agent is over, the actor stands at the new place, and TryStep refuses to move it again.
TEST_F(MoveAgentTest, ZoneForcedPositionEndsTheWalk) {
  ZoneActor* actor = Walker(1.5f, 1.5f);
  auto agent = CommonLang::New<ActorMoveAgent>(1.5f, 5.5f, 0.1f, UnitActionStatus::Move, false);
  actor->AddAgent(agent);
  Step();
  ASSERT_FALSE(agent->IsEnd());
  layer->ProcessMessage(New<CommonAI::Zone::UnitForceSyncPosEvent>(
      kActorID, 2.5f, 0.5f, 0.0f, static_cast<uint8_t>(UnitActionStatus::Idle), 0));
  EXPECT_TRUE(agent->IsEnd());
  EXPECT_FLOAT_EQ(actor->X(), 2.5f);
  EXPECT_FALSE(agent->TryStep());
}

// TryStep succeeds while the actor is in control. The stun is noticed in the next Step, which ends
// the agent.
TEST_F(MoveAgentTest, LostControlDropsThePath) {
  ZoneActor* actor = Walker(1.5f, 1.5f);
  auto agent = CommonLang::New<ActorMoveAgent>(1.5f, 5.5f, 0.1f, UnitActionStatus::Move, false);
  actor->AddAgent(agent);
  EXPECT_TRUE(agent->TryStep());
  actor->SetCurrentState(UnitActionStatus::Stun);
  Step();
  EXPECT_TRUE(agent->IsEnd());
}

// The target at y 3.5 lies in the wall's row. Taken as given, it yields no path; with the
// adjustment on, it moves to a y below 3.0, on the walker's side of the wall, and a path is found.
TEST_F(MoveAgentTest, UnreachableTargetIsPulledBackWhenAsked) {
  struct Case {
    const char* name;
    bool autoAdjust;
    bool walks;
  };
  const Case cases[] = {{"as given", false, false}, {"pulled back", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneActor* actor = Walker(1.5f, 1.5f);
    // Inside the wall.
    auto agent = CommonLang::New<ActorMoveAgent>(1.5f, 3.5f, 0.5f, UnitActionStatus::Move, c.autoAdjust);
    actor->AddAgent(agent);
    EXPECT_EQ(agent->Result() == FindPathResult::Cross, c.walks);
    if (c.walks) {
      EXPECT_LT(agent->TargetY(), 3.0f);
    }
  }
}

}  // namespace
}  // namespace CommonAIClient::testing_actor
