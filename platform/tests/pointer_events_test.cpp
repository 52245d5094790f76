// Pointer events reach the live handlers of one object in component order;
// a throwing handler is logged and the rest still hear the event.

#include "platform/engine/pointer_events.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

using PointerTraceLines = std::vector<std::string>;

// Coordinates are cut to whole numbers to keep the text free of float formatting; a click at (12,
// 34) by pointer 0 reads "OnPointerClick(12,34,#0)".
std::string PointerText(const char* callback, const PointerEvent& event) {
  return std::string(callback) + "(" + std::to_string(static_cast<int>(event.position.x)) + "," +
         std::to_string(static_cast<int>(event.position.y)) + ",#" + std::to_string(event.pointerId) + ")";
}

// Notes every event as "<tag>.<callback>(x,y,#id)".
class PointerProbe : public Behaviour, public IPointerHandler {
 public:
  // Shared by all probes, so that one list shows the order across components. It is null outside a
  // fixture, and probes then note nothing.
  inline static PointerTraceLines* sTrace = nullptr;
  std::string mTag = "probe";
  // Lets a test change or destroy the object while an event is still being delivered.
  std::function<void()> mOnEvent;  // runs after the note

  void OnPointerDown(const PointerEvent& event) override { Note("OnPointerDown", event); }
  void OnPointerUp(const PointerEvent& event) override { Note("OnPointerUp", event); }
  void OnPointerClick(const PointerEvent& event) override { Note("OnPointerClick", event); }
  void OnPointerEnter(const PointerEvent& event) override { Note("OnPointerEnter", event); }
  void OnPointerExit(const PointerEvent& event) override { Note("OnPointerExit", event); }

 private:
  // The note comes before the hook, because the hook may destroy this very object and the trace
  // must still show that the event arrived.
  void Note(const char* callback, const PointerEvent& event) {
    if (sTrace != nullptr) sTrace->push_back(mTag + "." + PointerText(callback, event));
    if (mOnEvent) mOnEvent();
  }
};

// Hears clicks only and throws on them.
class PointerThrower : public Behaviour, public IPointerHandler {
 public:
  // The other callbacks keep the interface's defaults, so this handler is called for each kind of
  // event but acts on one.
  void OnPointerClick(const PointerEvent& /*event*/) override {
    throw CommonLang::InvalidOperationException("click refused");
  }
};

// A handler that is no behaviour: never live, never called.
class PointerPlainHandler : public Component, public IPointerHandler {
 public:
  // Fails the test from inside the handler, so a wrong call is reported even where the trace would
  // not show it.
  void OnPointerClick(const PointerEvent& /*event*/) override { ADD_FAILURE() << "called a plain component"; }
};

// A behaviour without the handler interface.
class PointerDeaf : public Behaviour {};

// Owns the trace and the runtime, and points the probes' static trace at its own list for as long
// as the test lasts.
class PointerEventsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 32;

  PointerEventsTest() {
    PointerProbe::sTrace = &mTrace;
    ComponentRegistry& registry = mRuntime.Registry();
    registry.Register<PointerProbe, Behaviour>("PointerProbe", "Tests.Pointer.Probe");
    registry.Register<PointerThrower, Behaviour>("PointerThrower", "Tests.Pointer.Thrower");
    registry.Register<PointerPlainHandler, Component>("PointerPlainHandler", "Tests.Pointer.Plain");
    registry.Register<PointerDeaf, Behaviour>("PointerDeaf", "Tests.Pointer.Deaf");
  }
  // The list dies with the fixture, so the static pointer is cleared and cannot dangle into the
  // next test.
  ~PointerEventsTest() override { PointerProbe::sTrace = nullptr; }

  // The tag is what tells several probes on one object apart in the trace. The handle is returned
  // so a caller can go on to disable the probe or give it a hook.
  Handle<PointerProbe> Probe(SceneObject& object, std::string tag) {
    Handle<PointerProbe> probe = object.AddComponent<PointerProbe>();
    probe->mTag = std::move(tag);
    return probe;
  }
  // Hands over the lines and leaves the list empty, so each check sees just the events since the
  // last call. Called without using the result, it clears the trace.
  PointerTraceLines Take() { return std::exchange(mTrace, {}); }

  static constexpr PointerEvent kClick{PointerEventKind::Click, {12, 34}, 0};

  PointerTraceLines mTrace;
  Runtime mRuntime;
};

TEST_F(PointerEventsTest, EachKindReachesItsCallbackWithPositionAndPointer) {
  const Handle<SceneObject> button = mRuntime.CreateObject("Button");
  Probe(*button, "b");
  // Each case has its own position and pointer id, so mixed-up fields or values left from an
  // earlier event would show in the text.
  const struct {
    PointerEvent event;
    const char* line;
  } cases[] = {
      {{PointerEventKind::Enter, {1, 2}, -1}, "b.OnPointerEnter(1,2,#-1)"},
      {{PointerEventKind::Down, {3, 4}, 0}, "b.OnPointerDown(3,4,#0)"},
      {{PointerEventKind::Up, {5, 6}, 1}, "b.OnPointerUp(5,6,#1)"},
      {{PointerEventKind::Click, {7, 8}, 2}, "b.OnPointerClick(7,8,#2)"},
      {{PointerEventKind::Exit, {9, 10}, 3}, "b.OnPointerExit(9,10,#3)"},
  };
  for (const auto& c : cases) {
    // The result is the number of handlers that were called.
    EXPECT_EQ(SendPointerEvent(*button, c.event), 1);
    EXPECT_EQ(Take(), (PointerTraceLines{c.line}));
  }
  EXPECT_STREQ(PointerCallbackName(PointerEventKind::Enter), "OnPointerEnter");
}

TEST_F(PointerEventsTest, OnlyLiveBehaviourHandlersHearInComponentOrder) {
  const Handle<SceneObject> button = mRuntime.CreateObject("Button");
  Probe(*button, "first");
  button->AddComponent<PointerDeaf>();
  Probe(*button, "off")->SetEnabled(false);
  button->AddComponent<PointerPlainHandler>();
  Probe(*button, "last");
  // Five components, two listeners: the deaf one lacks the interface, "off" is disabled, and the
  // plain handler is not a behaviour.
  EXPECT_EQ(SendPointerEvent(*button, kClick), 2);
  EXPECT_EQ(Take(), (PointerTraceLines{"first.OnPointerClick(12,34,#0)", "last.OnPointerClick(12,34,#0)"}));

  // Nothing reaches an object that is not active in the hierarchy.
  const Handle<SceneObject> parent = mRuntime.CreateObject("Parent");
  const Handle<SceneObject> child = mRuntime.CreateObject("Child", &parent->GetTransform());
  Probe(*child, "child");
  parent->SetActive(false);
  // The child is active itself but its parent is not, which is enough to cut it off. Of the three
  // sends to the child, the trace below holds the one made while both were active.
  EXPECT_EQ(SendPointerEvent(*child, kClick), 0);
  parent->SetActive(true);
  EXPECT_EQ(SendPointerEvent(*child, kClick), 1);
  child->SetActive(false);
  EXPECT_EQ(SendPointerEvent(*child, kClick), 0);
  EXPECT_EQ(Take(), (PointerTraceLines{"child.OnPointerClick(12,34,#0)"}));

  // Nor to a behaviour or object due for destruction, nor once destroyed.
  const Handle<PointerProbe> doomed = button->GetComponent<PointerProbe>();
  // The first probe in component order is the one removed. Destroy takes effect at the end of the
  // frame, so the step completes it and "last" remains.
  mRuntime.Destroy(doomed.Get());
  mRuntime.Step(kFrame);
  EXPECT_EQ(SendPointerEvent(*button, kClick), 1);
  EXPECT_EQ(Take(), (PointerTraceLines{"last.OnPointerClick(12,34,#0)"}));
  // Taken before the destruction, because the handle no longer leads to the object afterwards.
  SceneObject& raw = *button;
  mRuntime.DestroyImmediate(button.Get());
  EXPECT_EQ(SendPointerEvent(raw, kClick), 0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PointerEventsTest, HandlersChangingTheObjectMidDeliveryAreRespected) {
  const Handle<SceneObject> button = mRuntime.CreateObject("Button");
  const Handle<PointerProbe> first = Probe(*button, "first");
  const Handle<PointerProbe> second = Probe(*button, "second");
  const Handle<PointerProbe> third = Probe(*button, "third");
  // The first turns the second off and adds a fourth: neither hears this event.
  first->mOnEvent = [&] {
    // Whether a handler is live is checked just before its turn, so switching "second" off now
    // still keeps the event from it.
    second->SetEnabled(false);
    Probe(*button, "fourth");
  };
  // The receivers are those present when delivery began. "fourth" is live but came too late, which
  // leaves "first" and "third".
  EXPECT_EQ(SendPointerEvent(*button, kClick), 2);
  EXPECT_EQ(Take(), (PointerTraceLines{"first.OnPointerClick(12,34,#0)", "third.OnPointerClick(12,34,#0)"}));
  first->mOnEvent = nullptr;
  // With the hook removed, "fourth" takes part like the others, while "second" is still disabled:
  // three in all.
  EXPECT_EQ(SendPointerEvent(*button, kClick), 3);
  EXPECT_EQ(Take(), (PointerTraceLines{"first.OnPointerClick(12,34,#0)", "third.OnPointerClick(12,34,#0)",
                                       "fourth.OnPointerClick(12,34,#0)"}));

  // Destroy waits for the end of the frame: the others still hear this event.
  first->mOnEvent = [&] { mRuntime.Destroy(button.Get()); };
  // The object is marked for destruction three times over if each handler did it, but just the
  // first one does, and the mark does not cut short a delivery under way.
  EXPECT_EQ(SendPointerEvent(*button, kClick), 3);
  Take();
  mRuntime.Step(kFrame);
  EXPECT_FALSE(button);

  // DestroyImmediate from a handler ends the delivery there.
  const Handle<SceneObject> other = mRuntime.CreateObject("Other");
  Probe(*other, "a")->mOnEvent = [&] { mRuntime.DestroyImmediate(other.Get()); };
  Probe(*other, "b");
  SceneObject& raw = *other;
  // "a" counts, as it was called before the object went; "b" is gone when its turn comes.
  EXPECT_EQ(SendPointerEvent(raw, kClick), 1);
  EXPECT_EQ(Take(), (PointerTraceLines{"a.OnPointerClick(12,34,#0)"}));
}

TEST_F(PointerEventsTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  const Handle<SceneObject> button = mRuntime.CreateObject("Button");
  Probe(*button, "before");
  button->AddComponent<PointerThrower>();
  Probe(*button, "after");
  LogCapture log;
  // The handler that threw is counted too: the number tells how many were called, not how many
  // succeeded.
  EXPECT_EQ(SendPointerEvent(*button, kClick), 3);
  EXPECT_EQ(Take(), (PointerTraceLines{"before.OnPointerClick(12,34,#0)", "after.OnPointerClick(12,34,#0)"}));
  // The entry joins the exception's type name with its message and names the component and
  // callback it came from, so a log line leads to the failing handler.
  EXPECT_EQ(log.Entries(), (std::vector<LogEntry>{{LogType::Exception, "InvalidOperationException: click refused",
                                                   "PointerThrower.OnPointerClick"}}));
  // The thrower ignores the other kinds: nothing logged.
  log.Clear();
  // Again 3, although the thrower does nothing with a press: a handler counts even when its
  // callback is the interface's empty default.
  EXPECT_EQ(SendPointerEvent(*button, {PointerEventKind::Down, {0, 0}, 5}), 3);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(Take(), (PointerTraceLines{"before.OnPointerDown(0,0,#5)", "after.OnPointerDown(0,0,#5)"}));
}

}  // namespace
}  // namespace Platform::Engine
