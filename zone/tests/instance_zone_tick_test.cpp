/*
 * Runs a zone tick by tick and compares what its handlers and its listener saw. A tick takes
 * actions, queued tasks, objects with spells ahead of units, update handlers, event delivery with
 * the position batch, time tasks, and last the clocks, so code called during a tick still reads
 * the time from before it. The position batch is one event object used again in later ticks, which
 * is why its contents are collected at delivery. Tests outside the fixture build their own zones
 * to look at construction, disposal and the logger a zone gets when it is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/system_messages.h"
#include "zone/messages/object_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/support/recording_listener.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

struct TickFixture : ::testing::Test {
  Ref<InstanceZone> zone = New<InstanceZone>(nullptr, &listener, nullptr, 1, 100, 7);
  RecordingListener listener;
  std::vector<std::string> trace;

  // Registers a traced unit or spell.
  template <class T>
  Ref<T> Add(uint32_t id) {
    auto o = MakeObject<T>(*zone, id);
    zone->Registry().AddObject(o);
    return o;
  }
  // Appends the ids of each position batch delivered from now on.
  void CollectBatchIds(std::vector<uint32_t>& ids) {
    // Takes over the listener's single callback and keeps a reference to ids, which must outlive
    // the deliveries. The ids are copied out at once because the next tick resets the same event.
    listener.onEvent = [&ids](const Ref<Event>& e) {
      auto* batch = dynamic_cast<SyncPosEvent*>(e.get());
      // A tick in which nothing moved delivers a batch without a position array.
      if (batch == nullptr || batch->units_pos == nullptr) return;
      for (int32_t i = 0; i < batch->units_pos->Length(); ++i) ids.push_back((*batch->units_pos)[i].ID());
    };
  }
};

TEST_F(TickFixture, OneTickRunsItsStepsInOrder) {
  // The callback below uses the cast to TickTestEvent unchecked, so a position batch reaching it
  // would be a null dereference.
  zone->SyncPos(false);
  auto unit = Add<TickUnit>(1);
  auto spell = Add<StubSpell>(2);
  unit->onTick = [&] {
    trace.push_back("unit");
    EXPECT_EQ(spell->updates, unit->updates);  // the spell went first
  };
  zone->OnInit().Add([&](InstanceZone&) { trace.push_back("init"); });
  zone->OnHandleAction().Add([&](InstanceZone&, Action&) {
    trace.push_back("action");
    // Actions come before the object walk, so the spell has not been updated yet.
    EXPECT_EQ(spell->updates, 0);
  });
  zone->OnUpdate().Add([&](InstanceZone& z) {
    trace.push_back("update");
    z.queueEvent(New<TickTestEvent>(1));
  });
  listener.onEvent = [&](const Ref<Event>& e) {
    auto* t = dynamic_cast<TickTestEvent*>(e.get());
    trace.push_back("event " + std::to_string(t->number));
    if (t->number == 1) {
      zone->queueEvent(New<TickTestEvent>(2));  // same tick, after the first
      // Added during delivery with no delay, the task still runs in this tick, because time tasks
      // come after the events. It sees Tick() at 0 in the first tick and at 1 in the second.
      zone->AddTimeDelayMS(0, [&](CommonLang::TimeTaskMS&) {
        trace.push_back("time task " + std::to_string(zone->Tick()));  // clocks not advanced yet
      });
    }
  };
  zone->pushAction(New<TickTestAction>());
  zone->queueTask([&](InstanceZone&) { trace.push_back("task"); });

  zone->Update(33);

  EXPECT_EQ(trace, (std::vector<std::string>{"init", "action", "task", "unit", "update",
                                             "event 1", "event 2", "time task 0"}));
  EXPECT_EQ(zone->Tick(), 1u);
  EXPECT_EQ(zone->PassTimeMS(), 33);
  EXPECT_EQ(zone->PendingTaskCount(), 0);

  trace.clear();
  zone->Update(33);
  // Init is raised once, and the action and the task were used up in the first tick. The rest
  // repeats because the update handler queues event 1 again.
  EXPECT_EQ(trace, (std::vector<std::string>{"unit", "update", "event 1", "event 2", "time task 1"}));
}

TEST_F(TickFixture, ATimeTaskAddedByATimeTaskWaitsForTheNextTick) {
  int inner = 0;
  zone->AddTimeDelayMS(0, [&](CommonLang::TimeTaskMS&) {
    // The inner delay is 0 too, yet the task is left for the next tick. A task that keeps adding
    // itself therefore cannot hold a single tick forever.
    zone->AddTimeDelayMS(0, [&](CommonLang::TimeTaskMS&) { ++inner; });
  });
  zone->Update(33);
  EXPECT_EQ(inner, 0);
  zone->Update(33);
  EXPECT_EQ(inner, 1);
}

TEST_F(TickFixture, MinStepComesFromTheFrameRateThenFromTheFirstInterval) {
  EXPECT_FLOAT_EQ(zone->MinStep(), 33 * 0.3f / 1000.0f);  // about 0.0099
  zone->Update(50);
  // 50 * 0.3 / 1000 = 0.015. The later interval of 20 would give 0.006, but the first one stays in
  // force for MinStep() while UpdateIntervalMS() follows the latest.
  EXPECT_FLOAT_EQ(zone->MinStep(), 0.015f);
  zone->Update(20);
  EXPECT_FLOAT_EQ(zone->MinStep(), 0.015f);
  EXPECT_EQ(zone->UpdateIntervalMS(), 20);
}

TEST_F(TickFixture, PassTimeSecondsTurnAtTheThirtySecondTick) {
  std::vector<int32_t> seconds;
  zone->OnUpdate().Add([&](InstanceZone& z) { seconds.push_back(z.PassTimeSEC()); });
  for (int i = 0; i < 32; ++i) zone->Update(33);
  // The handler runs before the clocks advance, so the 31st call sees 30 * 33 = 990 ms and the
  // 32nd sees 31 * 33 = 1023 ms.
  EXPECT_EQ(seconds[30], 0);  // 31st tick: PassTimeMS 990
  EXPECT_EQ(seconds[31], 1);  // 32nd: 1023
  EXPECT_EQ(zone->PassTimeMS(), 32 * 33);
}

TEST_F(TickFixture, ThePositionBatchListsMovedObjectsLastFirstInOneReusedEvent) {
  auto a = Add<TickUnit>(1);
  auto b = Add<TickUnit>(2);
  auto c = Add<TickUnit>(3);
  zone->IsSyncZ(true);
  zone->Update(33);  // first positions are reported
  listener.events.clear();
  a->MoveTo(5, 5);
  c->MoveTo(7, 7);
  zone->Update(33);
  zone->Update(33);  // nothing moved

  // Both entries point to one object, so the first batch can no longer be read here; the next test
  // collects the ids at delivery instead.
  const std::vector<SyncPosEvent*> batches = listener.Of<SyncPosEvent>();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0], batches[1]);  // one event object for every tick
  // The second tick reset the reused event: no arrays, its own time.
  EXPECT_EQ(batches[1]->units_pos, nullptr);
  EXPECT_EQ(batches[1]->units_st, nullptr);
  EXPECT_FALSE(batches[1]->IsHalf());
  EXPECT_TRUE(batches[1]->IsSyncZ());
  // The batch carries the time at which its tick began: two full ticks of 33 ms came before this
  // third one.
  EXPECT_EQ(batches[1]->PassTimeMS(), 66);
  EXPECT_EQ(zone->PositionBatch().Count(), 0);
}

TEST_F(TickFixture, TheBatchOfATickHoldsTheMovedObjectsInReverseOrder) {
  auto a = Add<TickUnit>(1);
  auto b = Add<TickUnit>(2);
  auto c = Add<TickUnit>(3);
  // Gets the first report of all three units out of the way, so the batch below holds moved units
  // only. Unit 2 stays put and must be missing from it.
  zone->Update(33);
  a->MoveTo(5, 5);
  c->MoveTo(7, 7);
  std::vector<uint32_t> ids;
  CollectBatchIds(ids);
  zone->Update(33);
  EXPECT_EQ(ids, (std::vector<uint32_t>{3, 1}));
}

TEST_F(TickFixture, AnObjectRemovedAfterItMovedIsStillInItsTicksBatchThenFreed) {
  auto a = Add<TickUnit>(1);
  auto b = Add<TickUnit>(2);
  zone->Update(33);
  a->MoveTo(5, 5);
  b->MoveTo(6, 6);
  const std::weak_ptr<TickUnit> gone = a;
  // Update handlers run after the walk that notes the moves and before delivery, so the removal
  // falls between the two. The handler clears a after using it and is good for one tick only.
  zone->OnUpdate().Add([&](InstanceZone& z) {
    // Out of the registry, its snapshot rebuilt, and no other count left.
    z.Registry().RemoveObject(*a);
    z.Registry().Units();
    a = nullptr;
  });
  std::vector<uint32_t> ids;
  CollectBatchIds(ids);
  zone->Update(33);
  EXPECT_EQ(ids, (std::vector<uint32_t>{2, 1}));
  // The batch was the last holder; once the tick is over it must have let the unit go.
  EXPECT_TRUE(gone.expired());
}

TEST_F(TickFixture, TheBatchGoesAfterEventsQueuedBeforeDeliveryAndBeforeThoseQueuedDuringIt) {
  zone->queueEvent(New<TickTestEvent>(1));
  listener.onEvent = [&](const Ref<Event>& e) {
    // Event 2 is queued while the batch is being delivered and must still go out in the same tick,
    // behind the batch.
    if (dynamic_cast<SyncPosEvent*>(e.get()) != nullptr) zone->queueEvent(New<TickTestEvent>(2));
  };
  zone->Update(33);
  ASSERT_EQ(listener.events.size(), 3u);
  EXPECT_EQ(dynamic_cast<TickTestEvent*>(listener.events[0].get())->number, 1);
  EXPECT_NE(dynamic_cast<SyncPosEvent*>(listener.events[1].get()), nullptr);
  EXPECT_EQ(dynamic_cast<TickTestEvent*>(listener.events[2].get())->number, 2);

  // Without a batch nothing queues event 2 either, so the next tick delivers no event at all.
  zone->SyncPos(false);
  listener.events.clear();
  zone->Update(33);
  EXPECT_TRUE(listener.events.empty());
}

TEST_F(TickFixture, APingIsAnsweredWithAPongInTheSameTick) {
  zone->SyncPos(false);
  bool handled = false;
  zone->OnHandleAction().Add([&](InstanceZone&, Action&) { handled = true; });
  auto ping = New<Ping>();
  ping->DayOfMS = 1234;
  zone->pushAction(ping);
  zone->Update(33);
  const std::vector<Pong*> pongs = listener.Of<Pong>();
  ASSERT_EQ(pongs.size(), 1u);
  EXPECT_EQ(pongs[0]->ClientTimeDayOfMS, 1234u);
  // The zone answers the ping itself and does not raise the action handlers for it.
  EXPECT_FALSE(handled);
}

// Keeps the loggers it makes, to read what a zone logged.
class KeepingLoggerFactory : public CommonLang::LoggerFactory {
 public:
  Ref<CommonLang::Logger> CreateLogger(const Str& name) override {
    // last holds the most recent logger only, which is enough while a single zone is made with
    // this factory.
    last = New<CommonLang::ListLogger>(name);
    return last;
  }
  Ref<CommonLang::ListLogger> last;
};

TEST(InstanceZoneTickTest, AnActionForAMissingUnitIsDroppedWithALogLine) {
  const Ref<CommonLang::LoggerFactory> saved = CommonLang::LoggerFactory::CurrentFactory();
  auto factory = New<KeepingLoggerFactory>();
  CommonLang::LoggerFactory::SetFactory(factory);
  RecordingListener listener;
  auto zone = New<InstanceZone>(nullptr, &listener, nullptr, 1, 100, 7);
  // The factory is global to the process. The zone took its logger during construction, so the old
  // factory can go back at once, before a failing assertion could leave this one in place.
  CommonLang::LoggerFactory::SetFactory(saved);
  ASSERT_NE(factory->last, nullptr);

  int handled = 0;
  zone->OnHandleObjectAction().Add([&](InstanceUnit&, ObjectAction&) { ++handled; });
  zone->OnHandleAction().Add([&](InstanceZone&, Action&) { ++handled; });
  auto act = New<ObjectAction>(42);
  zone->pushAction(act);
  zone->Update(33);

  CommonLang::List<Str> lines;
  factory->last->PopLogs(lines);
  ASSERT_EQ(lines.Count(), 1);
  // The logger was made for this zone alone, so the single line must be the drop message with the
  // action's own text. Neither handler may have seen the action.
  EXPECT_EQ(lines[0], Str("Drop message : ") + act->ToString());
  EXPECT_EQ(handled, 0);
}

TEST_F(TickFixture, AnObjectActionGoesToItsUnitByIdOrBySender) {
  auto unit = Add<TickUnit>(3);
  std::vector<uint32_t> seen;
  zone->OnHandleObjectAction().Add([&](InstanceUnit& u, ObjectAction&) { seen.push_back(u.ID()); });
  zone->pushAction(New<ObjectAction>(3));
  // No unit has id 99, so the action can reach unit 3 only through its sender. That is why 3 is
  // expected twice.
  auto bySender = New<ObjectAction>(99);
  bySender->sender = unit.get();
  zone->pushAction(bySender);
  zone->Update(33);
  EXPECT_EQ(seen, (std::vector<uint32_t>{3, 3}));
}

TEST_F(TickFixture, AnActionPushedWhileDrainingIsTakenInTheSameDrain) {
  int n = 0;
  zone->OnHandleAction().Add([&](InstanceZone& z, Action&) {
    // The handler pushes on its first call only; doing so each time would keep the drain going
    // without end, since new actions join the same drain.
    if (++n == 1) z.pushAction(New<TickTestAction>());
  });
  zone->pushAction(New<TickTestAction>());
  zone->Update(33);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(zone->PendingActionCount(), 0);
}

TEST_F(TickFixture, GameOverIsDeliveredThenPostedThenRaisedAndTheZoneRunsOn) {
  zone->SyncPos(false);
  std::vector<std::string> order;
  listener.onEvent = [&](const Ref<Event>&) { order.push_back("listener"); };
  zone->OnPostEvent().Add([&](InstanceZone&, const Ref<Event>&) { order.push_back("post"); });
  zone->OnGameOver().Add([&](InstanceZone&, GameOverEvent& e) {
    order.push_back("over " + std::to_string(e.WinForce));
  });
  // Queues the event; the listener, the post handlers and the game over handlers get it during the
  // next Update.
  EXPECT_TRUE(zone->GameOver(2, "won"));
  zone->Update(33);
  EXPECT_EQ(order, (std::vector<std::string>{"listener", "post", "over 2"}));
  // The end of the game does not stop the zone: another Update still moves the tick count.
  zone->Update(33);
  EXPECT_EQ(zone->Tick(), 2u);
}

TEST_F(TickFixture, CloseQueueEventSilencesOnlyTheZonesOwnWriters) {
  zone->SyncPos(false);
  zone->CloseQueueEvent(true);
  // The calls report true even while the queue is closed, so the return value does not tell
  // whether an event was queued.
  EXPECT_TRUE(zone->GameOver(1, "x"));
  EXPECT_TRUE(zone->SendScriptCommand("cmd"));
  zone->DoClientScript("file");
  EXPECT_TRUE(zone->SendingEvents().empty());

  // These four ways in are not affected by the closed queue. No Update runs in this test, so the
  // events pile up and can be counted.
  zone->queueEvent(New<TickTestEvent>(1));
  zone->queueEventInternal(New<TickTestEvent>(2));
  zone->sendMessageBox("box");
  auto obj = New<StubObject>(*zone, 5);
  zone->queueObjectEvent(*obj, New<SpellPauseEvent>(0, true));
  EXPECT_EQ(zone->SendingEvents().size(), 4u);

  zone->CloseQueueEvent(false);
  zone->GameOver(1, "x");
  zone->SendScriptCommand("cmd");
  zone->DoClientScript("file");
  EXPECT_EQ(zone->SendingEvents().size(), 7u);
  // Indices 0 to 3 are the events queued while closed; the zone's own three follow in the order of
  // the calls.
  EXPECT_NE(dynamic_cast<GameOverEvent*>(zone->SendingEvents()[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<ScriptCommandEvent*>(zone->SendingEvents()[5].get()), nullptr);
  EXPECT_NE(dynamic_cast<DoScriptEvent*>(zone->SendingEvents()[6].get()), nullptr);
}

TEST_F(TickFixture, ReportRunsUpdateObjectsButDeliverNothingAndKeepNothing) {
  auto unit = Add<TickUnit>(1);
  int raised = 0;
  zone->OnInit().Add([&](InstanceZone&) { ++raised; });
  zone->OnUpdate().Add([&](InstanceZone&) { ++raised; });
  unit->onTick = [&] { zone->queueEvent(New<TickTestEvent>(1)); };
  int timed = 0;
  zone->AddTimePeriodicMS(33, [&](CommonLang::TimeTaskMS&) { ++timed; });
  int tasks = 0;
  zone->queueTask([&](InstanceZone&) { ++tasks; });
  // 100 runs of 33 ms make 3300 ms, hence the 3 full seconds checked at the end. The unit queues
  // an event in each run, which must neither reach the listener nor stay in the queue.
  for (int i = 0; i < 100; ++i) zone->UpdateReport(33);
  EXPECT_EQ(tasks, 1);
  EXPECT_EQ(zone->PendingTaskCount(), 0);
  EXPECT_EQ(unit->updates, 100);
  EXPECT_GT(timed, 0);
  // The init and update handlers are skipped in report runs, although objects, tasks and time
  // tasks do run.
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(listener.events.empty());
  // Headless runs would otherwise keep every event of the battle.
  EXPECT_TRUE(zone->SendingEvents().empty());
  EXPECT_EQ(zone->Tick(), 100u);
  EXPECT_EQ(zone->PassTimeSEC(), 3);
}

// The exception passes straight out of Update, and the clocks, which move last, keep their old
// values.
TEST_F(TickFixture, AThrowLeavesTheTickWithTheClocksUnmoved) {
  zone->OnUpdate().Add([](InstanceZone&) { throw std::runtime_error("boom"); });
  EXPECT_THROW(zone->Update(33), std::runtime_error);
  EXPECT_EQ(zone->Tick(), 0u);
}

TEST(InstanceZoneTickTest, SpaceDivSizeBelowOneFailsAndLeavesNoZoneCounted) {
  const int32_t before = InstanceZone::AllocZoneCount();
  const int32_t active = InstanceZone::ActiveZoneCount();
  // Caught by hand so that the message can be compared. FAIL() ends the test if the constructor
  // does not throw.
  try {
    InstanceZone zone(nullptr, nullptr, nullptr, 0, 100, 7);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "SpaceDivSize must large than map 1 !");
  }
  // The constructor threw, so there is no zone to dispose of and both counters must be back where
  // they were.
  EXPECT_EQ(InstanceZone::AllocZoneCount(), before);
  EXPECT_EQ(InstanceZone::ActiveZoneCount(), active);
}

TEST(InstanceZoneTickTest, DisposalClearsHandlersFirstAndRunsOnce) {
  RecordingListener listener;
  auto zone = New<InstanceZone>(nullptr, &listener, nullptr, 1, 100, 7);
  const int32_t active = InstanceZone::ActiveZoneCount();
  auto unit = MakeUnit<TickUnit>(*zone, 1);
  zone->Registry().AddObject(unit);
  int removedRaised = 0;
  zone->OnUnitRemoved().Add([&](InstanceZone&, InstanceUnit&) { ++removedRaised; });
  // Starts at -1 to tell an onDispose that never ran from one that found no handlers.
  int handlersAtDispose = -1;
  unit->onDispose = [&] { handlersAtDispose = zone->OnUnitRemoved().Count(); };
  zone->queueEvent(New<TickTestEvent>(1));
  zone->Dispose();
  EXPECT_TRUE(unit->IsDesposed());
  EXPECT_EQ(handlersAtDispose, 0);  // handlers were dropped before the objects
  EXPECT_EQ(removedRaised, 0);
  EXPECT_TRUE(zone->SendingEvents().empty());
  EXPECT_EQ(InstanceZone::ActiveZoneCount(), active - 1);
  // A second Dispose must not lower the active count again.
  zone->Dispose();
  EXPECT_EQ(InstanceZone::ActiveZoneCount(), active - 1);
}

TEST_F(TickFixture, HalfSyncNeedsATerrainOfAtMost255By255) {
  zone->IsHalfSync(true);
  EXPECT_FALSE(zone->IsHalfSync());  // no terrain
  struct Case {
    int32_t columns;
    bool expected;
  };
  for (const Case& c : {Case{25, true}, Case{26, false}}) {  // cells 10 wide: 250 and 260
    zone->SetupTerrain(testing::TerrainOf({std::string(static_cast<size_t>(c.columns), '.')}));
    // Asked again for each terrain, as the answer depends on its size. The second row starts with
    // the flag on from the first, so it must not carry over to the wider terrain.
    zone->IsHalfSync(true);
    EXPECT_EQ(zone->IsHalfSync(), c.expected) << c.columns;
  }
}

TEST_F(TickFixture, ActorResponsesAndZoneEventsAreStamped) {
  auto obj = New<StubObject>(*zone, 5);
  ActorRequest request(5);
  // The response has to come back with this message id, which ties it to its request.
  request.SetMessageID(77);
  zone->sendActorResponse(*obj, request, New<ActorResponse>());
  // An object with id 0 gets no response: only the one for object 5 ends up in the queue.
  auto outside = New<StubObject>(*zone, 0);
  zone->sendActorResponse(*outside, request, New<ActorResponse>());
  ASSERT_EQ(zone->SendingEvents().size(), 1u);
  auto* rsp = dynamic_cast<ActorResponse*>(zone->SendingEvents()[0].get());
  EXPECT_EQ(rsp->MessageID(), 77);
  EXPECT_EQ(rsp->object_id, 5u);
  EXPECT_EQ(rsp->sender, obj.get());

  auto evt = New<TickTestEvent>();
  zone->queueEvent(evt, obj.get());
  EXPECT_EQ(evt->sender, obj.get());
  auto kept = New<TickTestEvent>();
  kept->sender = obj.get();
  zone->queueEvent(kept);
  EXPECT_EQ(kept->sender, obj.get());  // no sender given: left as it was
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
