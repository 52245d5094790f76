/*
 * Checks the queue that holds map events until their time, with events that carry a name so that
 * order can be read from lists of names. Sending puts a timed event into the queue by time and
 * hands an untimed one, with time 0, straight to the callback. Dispatching with a time then
 * delivers what is due by it and leaves the rest. The fixture's queue, its list of delivered names
 * and an optional reaction to a delivery are shared within a test, so each expectation builds on
 * the calls before it.
 */
#include "map/map_event_dispatch.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "map/map_event_receive.h"

namespace {

// The name identifies an event in the expectations; the time goes to the base class, which the
// queue sorts by.
class NamedEvent : public BaseMapEvent {
 public:
  NamedEvent(int64_t time, std::string name) : BaseMapEvent(time), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }

 private:
  std::string mName;
};

using Names = std::vector<std::string>;

class MapEventDispatchTest : public testing::Test {
 protected:
  void Send(int64_t time, const std::string& name) { mDispatch.SendMapEvent(std::make_shared<NamedEvent>(time, name)); }
  // Lists the queue from its head, so the result shows the order of delivery to come. The cast
  // holds because Send, which puts in nothing but NamedEvents, is what feeds mDispatch.
  Names Waiting() const {
    Names names;
    for (const auto& e : mDispatch.AllMapEvents()) names.push_back(static_cast<const NamedEvent&>(*e).Name());
    return names;
  }

  Names mDelivered;
  std::function<void(const NamedEvent&)> mOnDeliver;
  // Declared last because its callback uses the two members above; they are built before it and
  // destroyed after it.
  MapEventDispatch mDispatch{[this](const std::shared_ptr<BaseMapEvent>& e) {
    const auto& named = static_cast<const NamedEvent&>(*e);
    // Recorded before the reaction runs, so an event sent by the reaction is listed after the one
    // that caused it.
    mDelivered.push_back(named.Name());
    if (mOnDeliver) mOnDeliver(named);
  }};
};

TEST_F(MapEventDispatchTest, TimedEventsWaitInTimeOrderAndEqualTimesKeepSendingOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, std::string>> sends;
    Names order;
  };
  // In the second case y and w, both at 100, go behind x and ahead of z at 200: a new event is
  // placed after those with the same time.
  const Case cases[] = {
      {"out of order", {{300, "c"}, {100, "a"}, {200, "b"}}, {"a", "b", "c"}},
      {"equal times", {{100, "x"}, {200, "z"}, {100, "y"}, {100, "w"}}, {"x", "y", "w", "z"}},
      {"earlier than all goes to the head", {{100, "a"}, {200, "b"}, {50, "first"}}, {"first", "a", "b"}},
  };
  for (const Case& c : cases) {
    Names delivered;
    MapEventDispatch queue([&](const std::shared_ptr<BaseMapEvent>& e) {
      delivered.push_back(static_cast<const NamedEvent&>(*e).Name());
    });
    for (const auto& [time, name] : c.sends) queue.SendMapEvent(std::make_shared<NamedEvent>(time, name));
    // Sending a timed event calls nothing, whatever its time; delivery needs a dispatch.
    EXPECT_TRUE(delivered.empty()) << c.what;
    EXPECT_EQ(queue.TotalCount(), static_cast<int32_t>(c.sends.size())) << c.what;
    queue.DispatchEvents(1000);
    EXPECT_EQ(delivered, c.order) << c.what;
    EXPECT_TRUE(queue.AllMapEvents().empty()) << c.what;
  }
}

TEST_F(MapEventDispatchTest, DispatchDeliversOnlyWhatIsDue) {
  Send(200, "b");
  Send(100, "a");
  mDispatch.DispatchEvents(150);
  EXPECT_EQ(mDelivered, Names{"a"});
  EXPECT_EQ(Waiting(), Names{"b"});
  // One short of b's time keeps it waiting; at exactly 200 it goes, so the bound is inclusive.
  // LateUpdate dispatches just as DispatchEvents does.
  mDispatch.DispatchEvents(199);
  EXPECT_EQ(mDelivered, Names{"a"});
  mDispatch.LateUpdate(200);
  EXPECT_EQ(mDelivered, (Names{"a", "b"}));
}

TEST_F(MapEventDispatchTest, UntimedEventsGoAtOnceAndPauseDropsSendsButNotWaitingEvents) {
  Send(100, "waits");
  Send(0, "now");
  EXPECT_EQ(mDelivered, Names{"now"});
  EXPECT_EQ(Waiting(), Names{"waits"});

  mDispatch.Reset();  // pauses and drops
  EXPECT_TRUE(mDispatch.IsPause());
  EXPECT_TRUE(Waiting().empty());
  Send(0, "lost");
  Send(100, "lost too");
  // Far past both times, yet nothing comes: sends made while paused are dropped and not held back
  // for ReStart.
  mDispatch.DispatchEvents(1000);
  EXPECT_EQ(mDelivered, Names{"now"});

  mDispatch.ReStart();
  Send(100, "kept");
  Send(0, "again");
  EXPECT_EQ(mDelivered, (Names{"now", "again"}));
  mDispatch.DispatchEvents(100);
  EXPECT_EQ(mDelivered, (Names{"now", "again", "kept"}));
}

TEST_F(MapEventDispatchTest, SendsDuringADeliveryWaitUnlessUntimed) {
  Send(100, "a");
  Send(120, "b");
  Send(300, "late");
  // Reacts to "a" alone, since the events sent here are delivered through the same callback.
  mOnDeliver = [this](const NamedEvent& e) {
    if (e.Name() == "a") {
      Send(0, "a-now");
      Send(110, "a-due");  // due, but waits for the next dispatch
      Send(50, "a-past");
    }
  };
  // What goes in this dispatch is settled before the callbacks run: b at 120 is delivered,
  // although a-due at 110 now stands ahead of it in the queue. The second dispatch at the same
  // time picks up a-past and a-due.
  mDispatch.DispatchEvents(150);
  EXPECT_EQ(mDelivered, (Names{"a", "a-now", "b"}));
  EXPECT_EQ(Waiting(), (Names{"a-past", "a-due", "late"}));
  mDispatch.DispatchEvents(150);
  EXPECT_EQ(mDelivered, (Names{"a", "a-now", "b", "a-past", "a-due"}));
}

TEST_F(MapEventDispatchTest, AMissingCallbackDropsDueEventsAndReceiveForwards) {
  MapEventDispatch mute(nullptr);
  mute.SendMapEvent(std::make_shared<NamedEvent>(10, "x"));
  // The event leaves the queue although nobody receives it, so a queue without a callback does not
  // grow with due events.
  mute.DispatchEvents(10);
  EXPECT_TRUE(mute.AllMapEvents().empty());

  Names got;
  const MapEventReceive receive([&](const std::shared_ptr<BaseMapEvent>& e) {
    got.push_back(static_cast<const NamedEvent&>(*e).Name());
  });
  // Forwarded at once in spite of its time of 5, as there is no queue here.
  receive.ReceiveMapEvent(std::make_shared<NamedEvent>(5, "r"));
  EXPECT_EQ(got, Names{"r"});
}

TEST(BaseMapEventTest, TimeIsSetForReuse) {
  // Frame and TimeMS read the same value, so a change through Reset or SetTimeMS shows in both.
  BaseMapEvent::SyncFrameEvent event(40);
  EXPECT_EQ(event.Frame(), 40);
  event.Reset(70);
  EXPECT_EQ(event.TimeMS(), 70);
  event.SetTimeMS(0);
  EXPECT_EQ(event.Frame(), 0);
}

}  // namespace
