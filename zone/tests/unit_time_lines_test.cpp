// Status periods of a unit: overlapping periods per status, early removal,
// stale handles, the stun state request and the sync record's reports.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/time/time_pools.h"
#include "zone/messages/object_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::TimeExpireHandle;
using testing::TestZone;
using testing::UnitBuilder;

// Shared setup for the status period tests. A test sets, clears or removes periods on the unit,
// advances them with UpdateTimeLines in milliseconds, and reads the outcome from the unit's status
// queries or from the records the handler stored. The three vectors grow together, so the same
// index in reports, reportIds and queued describes the same event.
class UnitTimeLinesTest : public ::testing::Test {
 protected:
  UnitTimeLinesTest() : zone(New<TestZone>()) {
    unit = zone->AddUnit(UnitBuilder(1).HP(100), "u", 1, 10, 10);
    unit->ClearInvincible();  // the spawn protection of an added unit
    // Every sync record the unit queues, as flag lists.
    unit->OnObjectSendingEvent().Add([this](InstanceZoneObject&, Ref<ObjectEvent>& evt) {
      // The handler is called with the general event type, so the cast picks out the sync records
      // and ignores whatever else the unit sends.
      if (auto* sync = dynamic_cast<UnitSyncMultiTimeLine*>(evt.get())) {
        // The flags are copied out at sending time, while queued holds the event object itself.
        // Comparing the two later shows whether an event was changed after it was handed on.
        std::vector<bool> flags;
        for (int32_t i = 0; i < sync->timelines->Count(); ++i)
          flags.push_back((*sync->timelines)[i]);
        reports.push_back(flags);
        reportIds.push_back(sync->object_id);
        // The dynamic_cast above has already proved the type, so the static cast is enough here.
        // The stored reference shares ownership and keeps the event alive for later checks.
        queued.push_back(std::static_pointer_cast<UnitSyncMultiTimeLine>(evt));
      }
    });
  }

  Ref<TestZone> zone;
  InstanceUnit* unit = nullptr;
  std::vector<std::vector<bool>> reports;
  std::vector<uint32_t> reportIds;
  std::vector<Ref<UnitSyncMultiTimeLine>> queued;
};

// The five statuses, with their line number, add, remove and test.
struct StatusCase {
  const char* name;
  // Used both as the argument of GetTimeLine and IsTimeLineEnable and, in the report tests, as the
  // position of the status in the flag list.
  int32_t index;
  std::function<TimeExpireHandle(InstanceUnit&, int32_t)> add;
  std::function<bool(InstanceUnit&, const TimeExpireHandle&)> remove;
  std::function<void(InstanceUnit&)> clear;
  // True while the status is in force. The invisible row has to negate IsVisible to fit this
  // meaning.
  std::function<bool(const InstanceUnit&)> on;
};

std::vector<StatusCase> StatusCases() {
  return {
      {"no-block", 0, [](InstanceUnit& u, int32_t t) { return u.SetNoneBlockTimeMS(t); },
       [](InstanceUnit& u, const TimeExpireHandle& h) { return u.RemoveNoneBlock(h); },
       [](InstanceUnit& u) { u.ClearNoneBlock(); },
       [](const InstanceUnit& u) { return u.IsNoneBlock(); }},
      {"stun", 1, [](InstanceUnit& u, int32_t t) { return u.SetStunTimeMS(t); },
       [](InstanceUnit& u, const TimeExpireHandle& h) { return u.RemoveStun(h); },
       [](InstanceUnit& u) { u.ClearStun(); }, [](const InstanceUnit& u) { return u.IsStun(); }},
      {"invisible", 2, [](InstanceUnit& u, int32_t t) { return u.SetInvisibleTimeMS(t); },
       [](InstanceUnit& u, const TimeExpireHandle& h) { return u.RemoveInvisible(h); },
       [](InstanceUnit& u) { u.ClearInvisible(); },
       [](const InstanceUnit& u) { return !u.IsVisible(); }},
      {"invincible", 3, [](InstanceUnit& u, int32_t t) { return u.SetInvincibleTimeMS(t); },
       [](InstanceUnit& u, const TimeExpireHandle& h) { return u.RemoveInvincible(h); },
       [](InstanceUnit& u) { u.ClearInvincible(); },
       [](const InstanceUnit& u) { return u.IsInvincible(); }},
      {"silent", 4, [](InstanceUnit& u, int32_t t) { return u.SetSilentTimeMS(t); },
       [](InstanceUnit& u, const TimeExpireHandle& h) { return u.RemoveSilent(h); },
       [](InstanceUnit& u) { u.ClearSilent(); },
       [](const InstanceUnit& u) { return u.IsSilent(); }},
  };
}

// Runs the same sequence over each row of the table. A row must leave its status off again,
// because the next row checks that no line but its own is enabled.
TEST_F(UnitTimeLinesTest, EachStatusIsItsOwnNumberedLine) {
  for (const StatusCase& c : StatusCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.on(*unit));
    const TimeExpireHandle h = c.add(*unit, 500);
    EXPECT_TRUE(c.on(*unit));
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(unit->IsTimeLineEnable(i), i == c.index) << i;
    // GetTimeLineIndex is the reverse of GetTimeLine and goes by the address of the line.
    EXPECT_EQ(unit->GetTimeLineIndex(&unit->GetTimeLine(c.index)), c.index);

    EXPECT_TRUE(c.remove(*unit, h));
    EXPECT_FALSE(c.on(*unit));
    EXPECT_FALSE(c.remove(*unit, h));  // already off

    // Two periods overlap here, so a clear that dropped just one of them would leave the status
    // on.
    c.add(*unit, 500);
    c.add(*unit, 700);
    c.clear(*unit);
    EXPECT_FALSE(c.on(*unit));
  }
  // A line the unit does not own gives -1, and so does null; unlike a bad number, neither throws.
  CommonLang::MultiTimeLine foreign;
  EXPECT_EQ(unit->GetTimeLineIndex(&foreign), -1);
  EXPECT_EQ(unit->GetTimeLineIndex(nullptr), -1);
}

TEST_F(UnitTimeLinesTest, NumbersOutsideTheGroupAreIndexErrors) {
  using CommonLang::IndexOutOfRangeException;
  // The nearest values on both sides of the valid range 0 to 4.
  for (int32_t bad : {-1, 5}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(unit->GetTimeLine(bad), IndexOutOfRangeException);
    EXPECT_THROW(unit->IsTimeLineEnable(bad), IndexOutOfRangeException);
    EXPECT_THROW(unit->AddTimeLineTask(bad, 100), IndexOutOfRangeException);
    EXPECT_THROW(unit->RemoveTimeLineTask(bad, TimeExpireHandle()), IndexOutOfRangeException);
  }
  // An out parameter: the starting -1 is replaced by the number of the new line. With 0 to 4
  // taken, that is 5, the same number that threw in the loop above.
  int32_t index = -1;
  const auto& line = unit->RegistMultiTimeLine(index);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(unit->GetTimeLineIndex(line.get()), 5);
  const TimeExpireHandle h = unit->AddTimeLineTask(5, 100);
  EXPECT_TRUE(unit->IsTimeLineEnable(5));
  EXPECT_TRUE(unit->RemoveTimeLineTask(5, h));
  EXPECT_FALSE(unit->IsTimeLineEnable(5));
}

// With updates of 100 ms, the 1000 ms period is used up in update 10 and leaves in update 11, so
// step 10 is the last with a stun if the longer one is gone. The 2000 ms period moves that to step
// 20. The loop runs to 25 to see that the stun stays off.
TEST_F(UnitTimeLinesTest, OverlappingStunPeriodsHoldUntilTheLastLeaves) {
  // A period leaves in the update after the one that used up its time.
  struct Case {
    const char* name;
    bool removeLongerAtStep5;
    int32_t lastStunStep;
  };
  for (const Case& c : {Case{"both run out", false, 20}, Case{"longer removed early", true, 10}}) {
    SCOPED_TRACE(c.name);
    unit->ClearStun();
    unit->SetStunTimeMS(1000);
    const TimeExpireHandle longer = unit->SetStunTimeMS(2000);
    for (int32_t step = 1; step <= 25; ++step) {
      unit->UpdateTimeLines(100);
      // The removal comes before the check of the same step, so step 5 already shows that the
      // shorter period alone keeps the stun on.
      if (step == 5 && c.removeLongerAtStep5) {
        EXPECT_TRUE(unit->RemoveStun(longer));
      }
      EXPECT_EQ(unit->IsStun(), step <= c.lastStunStep) << "after update " << step;
    }
  }
}

TEST_F(UnitTimeLinesTest, StunRequestsTheStunStateUnlessDead) {
  InstanceUnit* dying = zone->AddUnit(UnitBuilder(2).HP(100), "d", 1, 20, 10);
  zone->Step(1);  // both idle now
  unit->SetStunTimeMS(300);
  // Setting the stun only requests the state, which shows up as NextState at once. It becomes
  // CurrentState after the zone has stepped.
  EXPECT_NE(dynamic_cast<InstanceUnit::StateStun*>(unit->NextState()), nullptr);
  zone->Step(1);
  EXPECT_NE(dynamic_cast<InstanceUnit::StateStun*>(unit->CurrentState()), nullptr);
  EXPECT_FALSE(unit->IsControllable());

  ASSERT_TRUE(dying->changeState(New<InstanceUnit::StateDead>(*dying, nullptr, false)));
  ASSERT_TRUE(dying->IsStateDead());
  // Kept as a pointer so that the comparison below notices any replacement, even by another state
  // of the same type.
  InstanceUnit::State* dead = dying->NextState();
  dying->SetStunTimeMS(1000);
  // The status line itself still switches on for a dead unit; what is held back is the state
  // request.
  EXPECT_TRUE(dying->IsStun());
  EXPECT_EQ(dying->NextState(), dead);
}

TEST_F(UnitTimeLinesTest, ReportsOnlyWhenALineSwitches) {
  unit->UpdateTimeLines(100);  // the first update always reports
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::vector<bool>(5, false));
  EXPECT_EQ(reportIds[0], unit->ID());

  unit->UpdateTimeLines(100);
  EXPECT_EQ(reports.size(), 1u);

  // On and off again before the update: nothing changed by then.
  const TimeExpireHandle brief = unit->SetSilentTimeMS(1000);
  EXPECT_TRUE(unit->RemoveSilent(brief));
  unit->UpdateTimeLines(100);
  EXPECT_EQ(reports.size(), 1u);

  // The 100 ms are used up by the next update, yet the period is still there when that update
  // reports, so the flag at position 2 is seen as true. The update after it drops the period and
  // reports again.
  unit->SetInvisibleTimeMS(100);
  unit->UpdateTimeLines(100);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], (std::vector<bool>{false, false, true, false, false}));
  unit->UpdateTimeLines(100);  // leaves now
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[2], std::vector<bool>(5, false));

  int32_t index = 0;
  // Registering a line lengthens the list from 5 to 6 flags. That alone causes a report, although
  // no line is on.
  unit->RegistMultiTimeLine(index);
  unit->UpdateTimeLines(100);
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[3], std::vector<bool>(6, false));

  // Events already handed on keep what they reported.
  ASSERT_EQ(queued.size(), 4u);
  // This event was sent while the unit had 5 lines and was invisible. Two later reports, one of
  // them with 6 lines, must not show through, so a record cannot share its list with the unit's
  // later ones.
  EXPECT_EQ(queued[1]->timelines->Count(), 5);
  EXPECT_TRUE((*queued[1]->timelines)[2]);
}

TEST_F(UnitTimeLinesTest, AClosedEventQueueGetsNoReport) {
  zone->CloseQueueEvent(true);
  unit->SetNoneBlockTimeMS(1000);
  unit->UpdateTimeLines(100);
  EXPECT_TRUE(reports.empty());
  zone->CloseQueueEvent(false);
  // The status is cleared before the next update, so the one report that arrives describes the
  // lines as they are now, not the no-block period that went by while the queue was closed.
  unit->ClearNoneBlock();
  unit->UpdateTimeLines(100);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::vector<bool>(5, false));
}

TEST_F(UnitTimeLinesTest, AStaleHandleRemovesNothing) {
  const TimeExpireHandle stale = unit->SetStunTimeMS(0);
  // Kept for its address, to recognise the same countdown object when a later period gets it.
  CommonLang::TimeExpire<int32_t>* countdown = stale.Lock().get();
  unit->UpdateTimeLines(100);  // a 0 ms period leaves in the next update
  ASSERT_FALSE(unit->IsStun());

  // Take periods until one reuses the stale handle's countdown.
  const int32_t tries = CommonLang::IntTimeExpirePool::TimePool.Count() + 1;
  bool reused = false;
  for (int32_t i = 0; i < tries && !reused; ++i) {
    const TimeExpireHandle h = unit->SetStunTimeMS(5000);
    reused = h.Lock().get() == countdown;
  }
  ASSERT_TRUE(reused);
  const size_t periods = unit->GetTimeLine(1).Times().size();

  // The handle now refers to a countdown that belongs to a newer period, and must still be
  // refused.
  EXPECT_FALSE(unit->RemoveStun(stale));
  EXPECT_FALSE(unit->RemoveTimeLineTask(1, stale));
  EXPECT_EQ(unit->GetTimeLine(1).Times().size(), periods);
  // Had the stale handle ended the reused countdown without removing its period, this update would
  // drop it and the count would fall. The 5000 ms periods are far from running out by themselves.
  unit->UpdateTimeLines(100);
  EXPECT_EQ(unit->GetTimeLine(1).Times().size(), periods);  // none was ended either
}

TEST_F(UnitTimeLinesTest, AHandleOfAnotherLineTouchesNothing) {
  const TimeExpireHandle invisible = unit->SetInvisibleTimeMS(1000);
  EXPECT_FALSE(unit->RemoveStun(invisible));
  // An ended period leaves only during an update, so damage done by the wrong line would show
  // here. Two updates use 200 of the 1000 ms.
  unit->UpdateTimeLines(100);
  unit->UpdateTimeLines(100);
  EXPECT_FALSE(unit->IsVisible());  // not ended by the wrong line
  EXPECT_TRUE(unit->RemoveInvisible(invisible));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
