// The deferred event bus: queueing and cover, delivery passes and their
// order, listener groups, changes made during a pass, failures, timing.

#include "frame/game_event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "frame/game_event_component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using CommonLang::Dyn;
using GameEventArgs = GameEventManager::EventArgs;
using Platform::Engine::Handle;
using Platform::Engine::LogCapture;
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;

// Makes a new array on each call. An empty list gives an empty array, which is not the same as
// null: the trace shows "()" for one and "(null)" for the other.
GameEventArgs BusArgs(std::initializer_list<Dyn> values) {
  return CommonLang::New<CommonLang::Array<Dyn>>(values);
}

// Raises `key` with cover and no arguments, as the client's raisers do.
void BusRaise(const char* key) {
  GameEventManager::CallEvent(key, true, BusArgs({}));
}

std::string BusArgsText(const GameEventArgs& args) {
  if (args == nullptr) return "(null)";
  std::string text = "(";
  // A comma is added once the text is longer than its opening bracket, so the values 1 and 2 give
  // "(1,2)" and an empty array gives "()".
  for (const Dyn& value : *args) {
    if (text.size() > 1) text += ",";
    text += value.ToString().str();
  }
  return text + ")";
}

// A runtime with the bus on one object, and a trace of deliveries.
struct GameEventBusRig {
  GameEventBusRig() {
    // The component type has to be known to the runtime before AddComponent can make it. From then
    // on the static calls of GameEventManager reach this bus.
    GameEventManager::RegisterType(engine.Registry());
    holder = engine.CreateObject("EventBus");
    bus = holder->AddComponent<GameEventManager>().Get();
  }

  // A handler that appends "tag:key(args)" to the trace.
  GameEventManager::EventHandler Rec(std::string tag) {
    // The handler keeps a copy of the tag but a plain pointer to the rig, so the rig must stay
    // where it is for as long as the bus may call the handler.
    return [this, tag](const std::string& key, const GameEventArgs& args) {
      trace.push_back(tag + ":" + key + BusArgsText(args));
    };
  }
  // Registers a handler that records, then runs `then`.
  void RegistThen(const std::string& key, const std::string& tag, std::function<void()> then) {
    GameEventManager::RegistEvent(key, tag,
                                  [this, tag, then](const std::string& k, const GameEventArgs& a) {
                                    // The trace entry is written before `then` runs, so a delivery
                                    // is on record even when `then` throws.
                                    trace.push_back(tag + ":" + k + BusArgsText(a));
                                    then();
                                  });
  }
  // Runs a pass at once, without stepping the engine. The cases therefore decide exactly what is
  // queued before each pass, and the bus's own timing plays no part.
  void Pass() { bus->DispatchEvents(); }

  // Declared before the handle, and so destroyed after it: members go in reverse order, and the
  // handle must not outlive the runtime it refers to.
  Runtime engine;
  Handle<SceneObject> holder;
  GameEventManager* bus = nullptr;
  std::vector<std::string> trace;
};

// A group that counts the events handed to it.
class CountingEventGroup : public GameEventComponent {
 public:
  using GameEventComponent::GameEventComponent;
  void InvokeGameEvent(const GameEventManager::EventData& eventData) override {
    // Counts before handing on, so an event is counted even when the group has no handler for its
    // key.
    ++invoked;
    GameEventComponent::InvokeGameEvent(eventData);
  }
  int invoked = 0;
};

// A group whose delivery itself fails on one key.
class FailingEventGroup : public GameEventComponent {
 public:
  using GameEventComponent::GameEventComponent;
  void InvokeGameEvent(const GameEventManager::EventData& eventData) override {
    // The error leaves the delivery method itself, not a handler. A failing handler costs its
    // group one key, while this ends the whole pass.
    if (eventData.key == "Poison") throw std::runtime_error("delivery broke");
    GameEventComponent::InvokeGameEvent(eventData);
  }
};

// One script for a fresh rig and the complete trace it must leave. A delivery too many fails the
// case just as a missing one does.
struct GameEventBusCase {
  const char* name;
  std::function<void(GameEventBusRig&)> run;  // raises, registers and passes
  std::vector<std::string> trace;
};

TEST(GameEventManagerTest, DeliversAsQueuedCoveredAndRegistered) {
  const std::vector<GameEventBusCase> cases = {
      {"cover moves the event to the end with the second arguments",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "T", r.Rec("T"));
         GameEventManager::RegistEvent("B", "T", r.Rec("T"));
         GameEventManager::CallEvent("A", true, BusArgs({1}));
         GameEventManager::CallEvent("B", true, BusArgs({2}));
         // The queue holds A(1), B(2) at this point. Cover takes A(1) out and puts A(3) at the
         // end, so B(2) is delivered first.
         GameEventManager::CallEvent("A", true, BusArgs({3}));
         r.Pass();
       },
       {"T:B(2)", "T:A(3)"}},
      {"without cover both are delivered in raising order; cover removes only the first",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "T", r.Rec("T"));
         GameEventManager::CallEvent("A", false, BusArgs({1}));
         GameEventManager::CallEvent("A", false, BusArgs({2}));
         r.Pass();
         GameEventManager::CallEvent("A", false, BusArgs({3}));
         GameEventManager::CallEvent("A", false, BusArgs({4}));
         // Cover takes out one queued event of the key, the oldest. The queue A(3), A(4) loses
         // A(3) and gains A(5), which leaves A(4), A(5).
         GameEventManager::CallEvent("A", true, BusArgs({5}));
         r.Pass();
       },
       {"T:A(1)", "T:A(2)", "T:A(4)", "T:A(5)"}},
      {"cover does not reach the batch of the running pass",
       [](GameEventBusRig& r) {
         // The pass has already taken A and B(1) as its batch when this handler runs. The new B(9)
         // goes to the queue for the next pass and finds nothing there to cover, so both B events
         // arrive.
         r.RegistThen("A", "T", [] { GameEventManager::CallEvent("B", true, BusArgs({9})); });
         GameEventManager::RegistEvent("B", "T", r.Rec("T"));
         BusRaise("A");
         GameEventManager::CallEvent("B", true, BusArgs({1}));
         r.Pass();
         r.Pass();
       },
       {"T:A()", "T:B(1)", "T:B(9)"}},
      {"an event raised inside a handler waits for the next pass",
       [](GameEventBusRig& r) {
         r.RegistThen("A", "T", [] { BusRaise("A2"); });
         GameEventManager::RegistEvent("A2", "T", r.Rec("T"));
         BusRaise("A");
         r.Pass();
         // The bar marks the border between two passes, so the trace also shows in which pass a
         // delivery came.
         r.trace.push_back("|");
         r.Pass();
       },
       {"T:A()", "|", "T:A2()"}},
      {"a second handler of a key in a group replaces the first",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "T", r.Rec("first"));
         // A group holds one handler per key, so registering again under the same tag replaces the
         // handler rather than adding a second.
         GameEventManager::RegistEvent("A", "T", r.Rec("second"));
         BusRaise("A");
         r.Pass();
       },
       {"second:A()"}},
      {"event-major delivery: every group hears an event before any hears the next",
       [](GameEventBusRig& r) {
         for (const char* tag : {"G1", "G2", "G3"}) {
           GameEventManager::RegistEvent("A", tag, r.Rec(tag));
           GameEventManager::RegistEvent("B", tag, r.Rec(tag));
         }
         // Takes one key from G2 and leaves the group itself in place, which is why G2 is missing
         // for A but still hears B. The groups are served in the order in which they were
         // registered.
         GameEventManager::UnRegistEvent("A", "G2");
         BusRaise("A");
         BusRaise("B");
         r.Pass();
       },
       {"G1:A()", "G3:A()", "G1:B()", "G2:B()", "G3:B()"}},
      {"a group dropping its own tag during a pass hears nothing more",
       [](GameEventBusRig& r) {
         // The tag is dropped while B is still waiting in the batch, so the group must be passed
         // over for the rest of the running pass too. In the second pass A has no listener left
         // and B reaches Other alone.
         r.RegistThen("A", "Self", [] { GameEventManager::UnRegistByTag("Self"); });
         GameEventManager::RegistEvent("B", "Self", r.Rec("Self"));
         GameEventManager::RegistEvent("B", "Other", r.Rec("Other"));
         BusRaise("A");
         BusRaise("B");
         r.Pass();
         BusRaise("A");
         BusRaise("B");
         r.Pass();
       },
       {"Self:A()", "Other:B()", "Other:B()"}},
      {"a handler unregistered during a pass hears nothing more of it",
       [](GameEventBusRig& r) {
         // Handlers are looked up when their event is delivered, not when the pass starts. G2 has
         // lost B by the time B comes up, but its handler for C still runs.
         r.RegistThen("A", "G1", [] { GameEventManager::UnRegistEvent("B", "G2"); });
         GameEventManager::RegistEvent("B", "G2", r.Rec("G2"));
         GameEventManager::RegistEvent("C", "G2", r.Rec("G2"));
         BusRaise("A");
         BusRaise("B");
         BusRaise("C");
         r.Pass();
       },
       {"G1:A()", "G2:C()"}},
      {"a handler registered in an active group during a pass hears the rest of it",
       [](GameEventBusRig& r) {
         // G1 is already being served by this pass, so a handler added to it counts from the next
         // event on and hears the B of the same batch.
         r.RegistThen("A", "G1", [&r] { GameEventManager::RegistEvent("B", "G1", r.Rec("G1")); });
         BusRaise("A");
         BusRaise("B");
         r.Pass();
       },
       {"G1:A()", "G1:B()"}},
      {"a group made during a pass joins at the next and hears what is queued then",
       [](GameEventBusRig& r) {
         // The new group is not among those served by the running pass, so B(1) goes by unheard.
         // B(2) waits in the queue, and the next pass takes in the group before it delivers.
         r.RegistThen("A", "G1", [&r] {
           GameEventManager::RegistEvent("B", "New", r.Rec("New"));
           GameEventManager::CallEvent("B", true, BusArgs({2}));
         });
         BusRaise("A");
         GameEventManager::CallEvent("B", true, BusArgs({1}));
         r.Pass();
         r.trace.push_back("|");
         r.Pass();
       },
       {"G1:A()", "|", "New:B(2)"}},
      {"a tag registered and dropped between two passes never receives",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "Stay", r.Rec("Stay"));
         GameEventManager::RegistEvent("A", "Brief", r.Rec("Brief"));
         // The group was registered and dropped with no pass in between. The next pass settles
         // both changes, so "Brief" is never served and Get no longer finds it afterwards.
         GameEventManager::UnRegistByTag("Brief");
         EXPECT_NE(r.bus->Get("Brief"), nullptr);  // found until the next pass
         auto removed = std::make_shared<GameEventComponent>("Removed");
         removed->RegistGameEvent("A", r.Rec("Removed"));
         // The same rule through the calls that take a group object: added and removed before a
         // pass, it never receives.
         r.bus->AddGameEventComponent(removed);
         r.bus->RemoveGameEventComponent("Removed");
         BusRaise("A");
         r.Pass();
         EXPECT_EQ(r.bus->Get("Brief"), nullptr);
         EXPECT_EQ(r.bus->Get("Removed"), nullptr);
         EXPECT_TRUE(removed->ContainsKey("A"));  // removal leaves the handlers alone
       },
       {"Stay:A()"}},
      {"a group registered after the raise but before the pass receives",
       [](GameEventBusRig& r) {
         GameEventManager::CallEvent("A", true, BusArgs({7}));
         // A queued event does not record who should hear it. The listeners are found when the
         // pass runs, so one registered after the raise still receives A(7).
         GameEventManager::RegistEvent("A", "Late", r.Rec("Late"));
         r.Pass();
       },
       {"Late:A(7)"}},
      {"a group marked UnClear survives UnRegistByTag and Clear",
       [](GameEventBusRig& r) {
         // The second argument marks the group as UnClear, which protects it from both
         // UnRegistByTag and Clear.
         auto kept = std::make_shared<GameEventComponent>("Kept", true);
         kept->RegistGameEvent("A", r.Rec("Kept"));
         r.bus->AddGameEventComponent(kept);
         GameEventManager::RegistEvent("A", "Gone", r.Rec("Gone"));
         // Nothing is queued yet. This pass lets the two groups join, so that the calls below act
         // on active groups and not on pending ones.
         r.Pass();
         GameEventManager::UnRegistByTag("Kept");
         // Clear takes effect at once for Get, whereas a group dropped by UnRegistByTag is still
         // found until the next pass.
         GameEventManager::Clear();
         EXPECT_EQ(r.bus->Get("Kept"), kept);
         EXPECT_EQ(r.bus->Get("Gone"), nullptr);  // at once
         BusRaise("A");
         r.Pass();
       },
       {"Kept:A()"}},
      {"Clear during a pass leaves the served groups hearing the rest of it",
       [](GameEventBusRig& r) {
         // Clear runs while the pass is serving both groups. The groups keep their handlers, so
         // Second still hears A and then B. The A raised after the bar finds no group left.
         r.RegistThen("A", "First", [] { GameEventManager::Clear(); });
         GameEventManager::RegistEvent("A", "Second", r.Rec("Second"));
         GameEventManager::RegistEvent("B", "Second", r.Rec("Second"));
         r.Pass();
         BusRaise("A");
         BusRaise("B");
         r.Pass();
         r.trace.push_back("|");
         BusRaise("A");
         r.Pass();
       },
       {"First:A()", "Second:A()", "Second:B()", "|"}},
      // The dropped group is still found until the next pass, so a
      // registration made meanwhile leaves with it.
      {"a registration under a dropped tag before the next pass leaves with the group",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "P", r.Rec("P"));
         r.Pass();
         GameEventManager::UnRegistByTag("P");
         GameEventManager::RegistEvent("A", "P", r.Rec("P again"));
         BusRaise("A");
         r.Pass();
       },
       {}},
      {"a pass started from inside a pass does nothing",
       [](GameEventBusRig& r) {
         r.RegistThen("A", "T", [&r] {
           BusRaise("B");
           // The outer pass is still running, so this call returns without delivering. B stays in
           // the queue and arrives in the pass after the bar.
           r.bus->DispatchEvents();
         });
         GameEventManager::RegistEvent("B", "T", r.Rec("T"));
         BusRaise("A");
         r.Pass();
         r.trace.push_back("|");
         r.Pass();
       },
       {"T:A()", "|", "T:B()"}},
      {"null arguments reach the handler as null",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "T", r.Rec("T"));
         // Null is handed on as it is and not turned into an empty array, so a handler has to
         // expect it.
         GameEventManager::CallEvent("A", true, nullptr);
         r.Pass();
       },
       {"T:A(null)"}},
      {"UnRegistByTag of an empty or unknown tag and unknown keys change nothing",
       [](GameEventBusRig& r) {
         GameEventManager::RegistEvent("A", "T", r.Rec("T"));
         GameEventManager::UnRegistByTag("");
         GameEventManager::UnRegistByTag("Unknown");
         GameEventManager::UnRegistEvent("Unknown", "T");
         GameEventManager::UnRegistEvent("A", "Unknown");
         GameEventManager::UnRegistEvent("A", "t");  // tags are case-sensitive
         // Keys are case-sensitive as well as tags: "a" reaches nobody, and the single delivery in
         // the trace comes from "A".
         BusRaise("a");
         BusRaise("A");
         r.Pass();
       },
       {"T:A()"}},
  };
  for (const GameEventBusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own runtime and bus, and both are gone before the next case starts. No
    // queued event or group can pass from one case to another.
    GameEventBusRig rig;
    c.run(rig);
    EXPECT_EQ(rig.trace, c.trace);
  }
}

TEST(GameEventManagerTest, EveryHandlerOfAnEventGetsTheRaisersArray) {
  GameEventBusRig rig;
  std::vector<const CommonLang::Array<Dyn>*> seen;
  for (const char* tag : {"G1", "G2"})
    GameEventManager::RegistEvent("A", tag,
                                  [&seen](const std::string& key, const GameEventArgs& args) {
                                    EXPECT_EQ(key, "A");
                                    // A plain pointer is enough, because `args` below keeps the
                                    // array alive until the end of the test.
                                    seen.push_back(args.get());
                                  });
  const GameEventArgs inner = BusArgs({});
  const GameEventArgs args = BusArgs({42, "text", inner});
  GameEventManager::CallEvent("A", true, args);
  rig.Pass();
  ASSERT_EQ(seen.size(), 2u);
  // Compares addresses, not contents: the bus hands on the raiser's array without copying it. What
  // one handler writes into it would therefore be seen by the handlers after it.
  EXPECT_EQ(seen[0], args.get());
  EXPECT_EQ(seen[1], args.get());
  EXPECT_EQ((*args)[0].Signed(), 42);
  EXPECT_EQ((*args)[1].Text(), "text");
  // The nested array keeps its identity too, so an object can travel inside the arguments.
  EXPECT_EQ((*args)[2].ObjectRef(), inner);
}

TEST(GameEventManagerTest, ThrowingHandlerIsLoggedWithItsTagAndNeverCalledAgain) {
  struct Thrown {
    const char* name;
    std::function<void()> raise;
    std::string line;
  };
  // The log text depends on what was thrown: the project's own exceptions give their type name and
  // message, a std::exception its message alone, and any other value a fixed text. Each line
  // starts with the tag of the failing group and ends with two spaces.
  const std::vector<Thrown> kinds = {
      {"own kind", [] { throw CommonLang::InvalidOperationException("boom"); },
       "Error: Tag: Bad\nInvalidOperationException: boom  "},
      {"std::exception", [] { throw std::runtime_error("bang"); }, "Error: Tag: Bad\nbang  "},
      {"anything else", [] { throw 7; }, "Error: Tag: Bad\nunknown exception  "},
  };
  for (const Thrown& kind : kinds) {
    SCOPED_TRACE(kind.name);
    GameEventBusRig rig;
    LogCapture log;
    rig.RegistThen("A", "Bad", kind.raise);
    // A second key in the failing group shows that the group keeps its other handlers: Bad still
    // hears B in the very same pass.
    GameEventManager::RegistEvent("B", "Bad", rig.Rec("Bad"));
    GameEventManager::RegistEvent("A", "Good", rig.Rec("Good"));
    BusRaise("A");
    BusRaise("B");
    rig.Pass();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{kind.line});
    // The failed handler has been taken out of its group, so the key is no longer found there and
    // has no index.
    EXPECT_FALSE(rig.bus->Get("Bad")->ContainsKey("A"));
    EXPECT_EQ(rig.bus->Get("Bad")->IndexOfKey("A"), -1);
    // The second A reaches Good alone and adds no log line, which is why the trace has one
    // "Bad:A()" but two "Good:A()".
    BusRaise("A");
    rig.Pass();
    EXPECT_EQ(rig.trace, (std::vector<std::string>{"Bad:A()", "Good:A()", "Bad:B()", "Good:A()"}));
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST(GameEventManagerTest, FailedPassIsLoggedReturnsItsListAndDropsItsBatch) {
  GameEventBusRig rig;
  LogCapture log;
  GameEventManager::RegistEvent("Poison", "Before", rig.Rec("Before"));
  GameEventManager::RegistEvent("Next", "Before", rig.Rec("Before"));
  // The failing group stands between Before and After, so it can be seen how far a pass gets:
  // Before has heard Poison, and After hears nothing.
  rig.bus->AddGameEventComponent(std::make_shared<FailingEventGroup>("Failing"));
  GameEventManager::RegistEvent("Poison", "After", rig.Rec("After"));
  GameEventManager::RegistEvent("Next", "After", rig.Rec("After"));
  // A pass borrows its list of groups from this shared pool. An active count of 0 after the
  // failure means that the list was given back although the pass ended early.
  const auto& pool = CommonLang::ListObjectPool<std::shared_ptr<GameEventComponent>>::Pool();

  BusRaise("Poison");
  // Queued behind Poison in the same batch. When the pass fails this event is lost and not put
  // back in the queue, so Next(1) never shows up in the trace.
  GameEventManager::CallEvent("Next", true, BusArgs({1}));
  rig.Pass();
  EXPECT_EQ(rig.trace, std::vector<std::string>{"Before:Poison()"});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Error: delivery broke  "});
  EXPECT_EQ(pool.countActive(), 0);

  rig.Pass();  // nothing comes back
  // The failure costs the batch but no group: Before and After are both still registered and hear
  // Next(2).
  GameEventManager::CallEvent("Next", true, BusArgs({2}));
  rig.Pass();
  EXPECT_EQ(rig.trace,
            (std::vector<std::string>{"Before:Poison()", "Before:Next(2)", "After:Next(2)"}));
  EXPECT_EQ(pool.countActive(), 0);
}

TEST(GameEventManagerTest, EmptyPassTouchesNoGroup) {
  GameEventBusRig rig;
  auto counting = std::make_shared<CountingEventGroup>("Counting");
  counting->RegistGameEvent("A", rig.Rec("Counting"));
  rig.bus->AddGameEventComponent(counting);
  const auto& pool = CommonLang::ListObjectPool<std::shared_ptr<GameEventComponent>>::Pool();
  // The pool is shared by the whole process and may already hold lists from earlier tests, so the
  // number is compared with its own start value and not with 0.
  const int64_t lists = pool.countAll();
  rig.Pass();
  rig.Pass();
  EXPECT_EQ(counting->invoked, 0);
  EXPECT_EQ(pool.countAll(), lists);
  // One queued event is enough to make the pass serve its groups. The group is offered the key and
  // ignores it, since it knows only "A".
  BusRaise("Unheard");
  rig.Pass();
  EXPECT_EQ(counting->invoked, 1);  // offered, not heard
  EXPECT_TRUE(rig.trace.empty());
}

TEST(GameEventManagerTest, AddingAGroupRefusesATagInUse) {
  GameEventBusRig rig;
  GameEventManager::RegistEvent("A", "Active", rig.Rec("Active"));
  // Makes "Active" an active group. "Pending" is registered after this pass and is still waiting
  // when its tag is tried, so both states are covered.
  rig.Pass();
  const std::shared_ptr<GameEventComponent> active = rig.bus->Get("Active");
  // Written as try and catch because the message is checked too, and it must name the tag. Without
  // a throw, ADD_FAILURE reports the missing refusal.
  try {
    rig.bus->AddGameEventComponent(std::make_shared<GameEventComponent>("Active"));
    ADD_FAILURE() << "an active tag was taken twice";
  } catch (const CommonLang::DuplicateKeyException& e) {
    EXPECT_EQ(e.Message(), "Has Same Tag Component! Tag : Active");
  }
  GameEventManager::RegistEvent("A", "Pending", rig.Rec("Pending"));
  const std::shared_ptr<GameEventComponent> pending = rig.bus->Get("Pending");
  EXPECT_THROW(rig.bus->AddGameEventComponent(std::make_shared<GameEventComponent>("Pending")),
               CommonLang::DuplicateKeyException);
  // A null group is refused with an exception of its own kind, separate from the one for a tag in
  // use.
  EXPECT_THROW(rig.bus->AddGameEventComponent(nullptr), CommonLang::ArgumentNullException);
  EXPECT_EQ(rig.bus->Get("Active"), active);
  EXPECT_EQ(rig.bus->Get("Pending"), pending);
  // The refused groups have left nothing behind: the first holders of both tags still receive, in
  // their old order.
  BusRaise("A");
  rig.Pass();
  EXPECT_EQ(rig.trace, (std::vector<std::string>{"Active:A()", "Pending:A()"}));
}

TEST(GameEventManagerTest, GroupKeepsOneEntryPerKey) {
  GameEventComponent group("G");
  // The handlers are never called here. The test is about the group's own bookkeeping and needs no
  // bus.
  const auto none = [](const std::string&, const GameEventArgs&) {};
  group.RegistGameEvent("A", none);
  group.RegistGameEvent("B", none);
  // Replacing removes the old entry and appends the new one, so the indexes change: A goes from 0
  // to 1 and B moves up to 0. Code that keeps an index across a registration would point to the
  // wrong entry.
  group.RegistGameEvent("A", none);  // replaced, now last
  EXPECT_EQ(group.IndexOfKey("B"), 0);
  EXPECT_EQ(group.IndexOfKey("A"), 1);
  EXPECT_TRUE(group.ContainsKey("A"));
  group.UnRegistGameEvent("A");
  // Removing a key the group does not hold is allowed and does nothing.
  group.UnRegistGameEvent("Z");
  EXPECT_FALSE(group.ContainsKey("A"));
  EXPECT_EQ(group.IndexOfKey("A"), -1);
  EXPECT_TRUE(group.ContainsKey("B"));
  // Clear empties the handlers but leaves the tag, so the group can be filled again under the same
  // name.
  group.Clear();
  EXPECT_FALSE(group.ContainsKey("B"));
  EXPECT_EQ(group.IndexOfKey("B"), -1);
  EXPECT_EQ(group.Tag(), "G");
  EXPECT_FALSE(group.UnClear());
}

// Passes run at creation and then on the first frame after each 0.05 s
// wait: every second frame at 1/32 s.
TEST(GameEventManagerTest, PassesRunOnTheFirstFrameAfterEachWait) {
  struct Timing {
    int framesBeforeBus;
    std::vector<int64_t> passFrames;
  };
  // One frame lasts 0.03125 s, less than the 0.05 s wait, and two last 0.0625 s. A bus made at
  // frame 0 therefore passes at 2, 4, 6 and so on, and one made at frame 3 at 5, 7, 9 and 11. The
  // frames count from the bus's creation, not from the engine's start.
  const std::vector<Timing> timings = {
      {0, {2, 4, 6, 8, 10, 12}},
      {3, {5, 7, 9, 11}},
  };
  for (const Timing& t : timings) {
    SCOPED_TRACE(t.framesBeforeBus);
    Runtime engine;
    GameEventManager::RegisterType(engine.Registry());
    for (int i = 0; i < t.framesBeforeBus; ++i) engine.Step(1.0f / 32);
    engine.CreateObject("EventBus")->AddComponent<GameEventManager>();
    std::vector<int64_t> passFrames;
    // Registered after the bus was made, so the pass at creation has nobody to deliver to and does
    // not appear in the list.
    GameEventManager::RegistEvent("Tick", "Clock", [&](const std::string&, const GameEventArgs&) {
      passFrames.push_back(engine.FrameCount());
    });
    GameEventManager::RegistEvent("Tick", "Faulty", [](const std::string&, const GameEventArgs&) {
      throw std::runtime_error("faulty");  // the routine outlives it
    });
    while (engine.FrameCount() < 12) {
      // Raised before each step so that an event is waiting whenever a pass runs. Cover keeps at
      // most one Tick in the queue, so a pass adds a single frame number even after two raises.
      BusRaise("Tick");
      engine.Step(1.0f / 32);
    }
    EXPECT_EQ(passFrames, t.passFrames);
  }
}

TEST(GameEventManagerTest, InstanceLastsAsLongAsItsComponent) {
  EXPECT_EQ(GameEventManager::Instance(), nullptr);
  {
    GameEventBusRig rig;
    EXPECT_EQ(GameEventManager::Instance(), rig.bus);
    rig.engine.Destroy(rig.holder.Get());
    // The engine has to take a step before the destruction has its effect and the instance is
    // cleared.
    rig.engine.Step(1.0f / 32);
    EXPECT_EQ(GameEventManager::Instance(), nullptr);
    // Without a bus the entry points do nothing.
    GameEventManager::RegistEvent("A", "T", rig.Rec("T"));
    BusRaise("A");
    GameEventManager::UnRegistEvent("A", "T");
    GameEventManager::UnRegistByTag("T");
    GameEventManager::Clear();
    // Four frames make 0.125 s, longer than the 0.05 s wait, so a pass routine that had outlived
    // its component would have run by now.
    for (int i = 0; i < 4; ++i) rig.engine.Step(1.0f / 32);
    EXPECT_TRUE(rig.trace.empty());
  }
  EXPECT_EQ(GameEventManager::Instance(), nullptr);
  // A later bus can take the place of the destroyed one and becomes the instance.
  GameEventBusRig next;
  EXPECT_EQ(GameEventManager::Instance(), next.bus);
}

}  // namespace
