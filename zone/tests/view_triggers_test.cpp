// View triggers: when enters and leaves are reported, in which order, and
// the shapes of the fan and rectangle kinds.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/view_trigger.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;

// Records every report as "enter <id>" / "leave <id>" with the update
// number; selects every object unless its id is in `rejected`.
class RecordingListener : public ViewTrigger::ViewTriggerListener {
 public:
  void onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) override {
    log.push_back(std::to_string(update) + " enter " + std::to_string(obj.ID()));
  }
  void onObjectLeaveView(ViewTrigger&, InstanceZoneObject& obj) override {
    log.push_back(std::to_string(update) + " leave " + std::to_string(obj.ID()));
  }
  bool select(ViewTrigger&, InstanceZoneObject& obj) override {
    ++selects;
    for (uint32_t id : rejected)
      if (id == obj.ID()) return false;
    return true;
  }

  int32_t update = 0;
  int32_t selects = 0;
  std::vector<uint32_t> rejected;
  std::vector<std::string> log;
};

class ViewTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = MakeTestZone();
    zone->Update(33);  // the step length the triggers read
  }

  Ref<TestUnit> UnitAt(uint32_t id, float x, float y) {
    auto u = MakeUnit<TestUnit>(*zone, id);
    u->Place(x, y);
    zone->Registry().AddObject(u);
    return u;
  }

  // Runs updates until (and including) update number `last`.
  void UpdateTo(ViewTrigger& trigger, int32_t last, float x = 0, float y = 0) {
    while (listener.update < last) {
      ++listener.update;
      trigger.onLookUpdate(x, y);
    }
  }

  template <class T, class... A>
  Ref<T> Make(A... args) {
    auto t = New<T>(*zone, args...);
    t->setListener(&listener);
    return t;
  }

  Ref<InstanceZone> zone;
  RecordingListener listener;
};

TEST_F(ViewTriggersTest, LeavesAreSeenAtOnceAndEntersOnlyAtTheReadyChecks) {
  auto trigger = Make<ViewTriggerRoundCenter>(10.0f);
  auto u = UnitAt(1, 3, 0);
  UpdateTo(*trigger, 40);
  u->Place(20, 0);  // walks out
  UpdateTo(*trigger, 41);
  u->Place(2, 0);  // and back in
  UpdateTo(*trigger, 100);
  // 1000 ms of 33 ms steps: ready at the 32nd update, then every 32nd.
  EXPECT_EQ(listener.log, (std::vector<std::string>{"32 enter 1", "41 leave 1", "64 enter 1"}));
}

TEST_F(ViewTriggersTest, ObjectsNoLongerInTheZoneOrNoLongerSelectedLeave) {
  auto trigger = Make<ViewTriggerRoundCenter>(10.0f);
  auto a = UnitAt(1, 1, 0);
  auto b = UnitAt(2, 2, 0);
  auto gone = UnitAt(3, 3, 0);
  gone->MarkRemoved();
  UpdateTo(*trigger, 32);
  ASSERT_EQ(trigger->InViewed().Count(), 2);
  a->MarkRemoved();
  listener.rejected = {2};
  UpdateTo(*trigger, 33);
  UpdateTo(*trigger, 64);
  // Objects enter in the zone's near order (no grid: last registered first).
  EXPECT_EQ(listener.log, (std::vector<std::string>{"32 enter 2", "32 enter 1", "33 leave 1",
                                                    "33 leave 2"}));
  EXPECT_EQ(trigger->InViewed().Count(), 0);
}

TEST_F(ViewTriggersTest, DisablingReportsTheViewedFromTheLastEnteredAndDisposeReportsNothing) {
  auto trigger = Make<ViewTriggerRoundCenter>(10.0f);
  UnitAt(1, 1, 0);
  UnitAt(2, 2, 0);
  UnitAt(3, 3, 0);
  UpdateTo(*trigger, 32);
  listener.log.clear();
  trigger->Enable(false);
  EXPECT_EQ(trigger->InViewed().Count(), 3);  // nothing happens until the update
  UpdateTo(*trigger, 33);
  EXPECT_EQ(listener.log, (std::vector<std::string>{"33 leave 1", "33 leave 2", "33 leave 3"}));
  EXPECT_EQ(trigger->InViewed().Count(), 0);

  trigger->Enable(true);
  UpdateTo(*trigger, 33 + 32);
  listener.log.clear();
  trigger->Dispose();
  UpdateTo(*trigger, 100);
  EXPECT_TRUE(listener.log.empty());
  EXPECT_EQ(trigger->InViewed().Count(), 0);
  EXPECT_FALSE(trigger->Enable());
}

TEST_F(ViewTriggersTest, AnObjectMarkedViewedIsNotReportedEnteringButIsReportedLeaving) {
  auto trigger = Make<ViewTriggerRoundCenter>(10.0f);
  auto u = UnitAt(1, 1, 0);
  trigger->addViewed(*u);
  UpdateTo(*trigger, 40);
  EXPECT_TRUE(listener.log.empty());
  u->Place(50, 0);
  UpdateTo(*trigger, 41);
  EXPECT_EQ(listener.log, (std::vector<std::string>{"41 leave 1"}));
}

TEST_F(ViewTriggersTest, ABlindTriggerNeverAsksOrTellsItsListener) {
  auto trigger = Make<ViewTriggerBlind>();
  UnitAt(1, 0, 0);
  UpdateTo(*trigger, 100);
  trigger->Enable(false);
  UpdateTo(*trigger, 101);
  EXPECT_EQ(listener.selects, 0);
  EXPECT_TRUE(listener.log.empty());
}

TEST_F(ViewTriggersTest, ATriggerWithoutAListenerSeesNothing) {
  auto trigger = New<ViewTriggerRoundCenter>(*zone, 10.0f);
  UnitAt(1, 1, 0);
  for (int i = 0; i < 40; ++i) trigger->onLookUpdate(0, 0);
  EXPECT_EQ(trigger->InViewed().Count(), 0);
}

TEST_F(ViewTriggersTest, TheTwoFanKindsReadTheirAngleAsHalfAndWholeOpening) {
  auto center = Make<ViewTriggerFanCenter>(10.0f, 0.5f);
  auto body = Make<ViewTriggerFanBody>(10.0f, 0.5f);
  center->onLookUpdate(0, 0);
  body->onLookUpdate(0, 0);
  EXPECT_FLOAT_EQ(center->StartAngle(), -0.5f);
  EXPECT_FLOAT_EQ(center->EndAngle(), 0.5f);
  EXPECT_FLOAT_EQ(body->StartAngle(), -0.25f);
  EXPECT_FLOAT_EQ(body->EndAngle(), 0.25f);

  // A point 0.4 rad off the direction is in the half-opening fan only.
  auto u = UnitAt(1, 5.0f * std::cos(0.4f), 5.0f * std::sin(0.4f));
  EXPECT_TRUE(center->TestInView(*u, 0, 0));
  EXPECT_FALSE(body->TestInView(*u, 0, 0));
}

TEST_F(ViewTriggersTest, ARectangleTriggerFollowsThePositionOfTheLastCheck) {
  auto trigger = Make<ViewTriggerRectCenter>(10.0f, 4.0f);
  auto u = UnitAt(1, 104, 51);
  EXPECT_FALSE(trigger->TestInView(*u, 100, 50));  // no shape before the first check
  UpdateTo(*trigger, 32, 100, 50);
  EXPECT_EQ(listener.log, (std::vector<std::string>{"32 enter 1"}));
  u->Place(104, 53);  // above the 4-high rectangle
  UpdateTo(*trigger, 33, 100, 50);
  EXPECT_EQ(listener.log.back(), "33 leave 1");
}

TEST_F(ViewTriggersTest, RandomViewedDrawsFromTheViewedList) {
  auto trigger = Make<ViewTriggerRoundCenter>(10.0f);
  CommonLang::Random random(3);
  EXPECT_EQ(trigger->getRandomViewed(random), nullptr);
  auto a = UnitAt(1, 1, 0);
  auto b = UnitAt(2, 2, 0);
  trigger->addViewed(*a);
  trigger->addViewed(*b);
  InstanceZoneObject* pick = trigger->getRandomViewed(random);
  EXPECT_TRUE(pick == a.get() || pick == b.get());
  ViewTrigger::ObjectList ret;
  ret.Add(a);
  trigger->getRandomViewedList(random, ret);
  EXPECT_EQ(ret.Count(), 3);  // what it held, then the viewed list
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
