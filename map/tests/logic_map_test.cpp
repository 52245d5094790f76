// The logic map base: its seed-and-step random, its components, and the
// timing of the B2M and M2B queues; the home and stage logics' routing of
// M2B events and the stage logic's custom hook.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "map/a_map_base_logic.h"
#include "map/home_base_logic.h"
#include "map/map_logic_events.h"
#include "map/map_moveabler_comp.h"
#include "map/stage_base_logic.h"
#include "map/tests/logic_test_scene.h"
#include "platform/engine/engine_log.h"

namespace {

using LogicTesting::Lines;

// A custom M2B kind that carries a word, and one no logic handles.
class TestCustomEvent final : public M2BCustomEvent {
 public:
  explicit TestCustomEvent(std::string word) : word(std::move(word)) {}
  std::string word;
};
class TestStrayEvent final : public MapM2BBaseEvent {};

class TestB2MEvent final : public MapB2MBaseEvent {
 public:
  // Each notice made here has the same key, 1, so tests tell notices apart by their word.
  explicit TestB2MEvent(std::string word) : MapB2MBaseEvent(1), word(std::move(word)) {}
  std::string word;
};

// A logic whose steps and deliveries write into one journal: M2B events
// carry their word; each step sends "b2m@TIME".
class JournalLogic : public AMapBaseLogic {
 public:
  using AMapBaseLogic::AMapBaseLogic;

  // The cast is unchecked, so only a TestCustomEvent may be queued on this logic once it is wired.
  // The word is journaled before the throw, which lets a test see that a failing delivery did
  // begin, and "again" queues a further request from inside a delivery.
  void InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) override {
    const auto& e = static_cast<const TestCustomEvent&>(*recvEvent);
    journal.push_back("m2b " + e.word);
    if (e.word == "again") RecvMapEvent(std::make_shared<TestCustomEvent>("joined"));
    if (e.word == "throw") throw std::runtime_error("bad request");
  }
  // This replaces the base step without calling it, so tests that want components stepped call
  // UpdateAllComps themselves.
  void Update(int64_t time) override {
    journal.push_back("step " + std::to_string(time));
    SendMapEvent(std::make_shared<TestB2MEvent>("b2m@" + std::to_string(time)));
  }
  // Writes the two fields directly, without InitMap, so a case can start from an exact seed and
  // step.
  void SetRandom(int32_t seed, int32_t step) noexcept {
    RandomSeed = seed;
    RandomStep = step;
  }
  // Until this has run the logic has no queues, and what is sent or received is dropped. The
  // callback casts unchecked, so each notice sent must be a TestB2MEvent.
  void Wire() {
    SetEventDispatch([this](const std::shared_ptr<MapB2MBaseEvent>& event) {
      const auto& e = static_cast<const TestB2MEvent&>(*event);
      journal.push_back("b2m " + e.word);
      if (e.word == "b2m@2000") SendMapEvent(std::make_shared<TestB2MEvent>("joined"));
      if (e.word == "throw") throw std::runtime_error("bad notice");
    });
  }
  // Clearing first means the result holds this tick's lines alone. Requests are delivered in
  // PerUpdate, ahead of the step, and notices in LateUpdate, after it, so what a step sends is
  // heard in the same tick.
  Lines Tick(int64_t time) {
    journal.clear();
    PerUpdate(time);
    Update(time);
    LateUpdate(time);
    return journal;
  }

  Lines journal;
};

TEST(LogicMapTest, RandomDrawsLowerTheSeedByTheStepTimesOnePointSixFive) {
  struct Case {
    const char* what;
    int32_t seed, step, min, max;
    int32_t value, seedAfter, stepAfter;
  };
  // The third row traced: the value is 5 + 850000007 mod 10 = 12, then 1234 x 1.65 = 2036.1 is cut
  // to 2036 and the seed falls to 849997971. In the reseeded rows the new step is the last four
  // digits of the new seed, as 801619256 gives 9256.
  const Case cases[] = {
      {"2,000 x 1.65 = 3,300", 850000000, 2000, 0, 10, 0, 849996700, 2000},
      {"9,999 x 1.65 = 16,498", 850000000, 9999, 0, 10, 0, 849983502, 9999},
      {"the value is taken before the fall", 850000007, 1234, 5, 15, 12, 849997971, 1234},
      {"an empty range changes nothing", 850000000, 2000, 7, 7, 7, 850000000, 2000},
      {"a reversed range changes nothing", 850000000, 2000, 9, 3, 9, 850000000, 2000},
      // 100,000,000 - 8,250 falls below 99,999,999: reseeded from step + 520,000.
      {"a low seed is reseeded", 100000000, 5000, 0, 10, 0, 801619256, 9256},
      {"the reseed uses the old step", 100001000, 9999, 0, 1000, 0, 862033819, 3819},
  };
  for (const Case& c : cases) {
    // A new logic for each row keeps one row's seed and step out of the next.
    JournalLogic logic;
    logic.SetRandom(c.seed, c.step);
    EXPECT_EQ(logic.RandomRange(c.min, c.max), c.value) << c.what;
    EXPECT_EQ(logic.GetRandomSeed(), c.seedAfter) << c.what;
    EXPECT_EQ(logic.GetRandomStep(), c.stepAfter) << c.what;
  }
}

TEST(LogicMapTest, TheIntegerFallEqualsTheTruncatedSinglePrecisionProduct) {
  JournalLogic logic;
  // A step is a seed mod 10000, so 0 to 9999 covers each value it can have. The largest fall,
  // 16498, leaves 850000000 far above the reseed limit, so the difference in seeds is the fall
  // alone.
  for (int32_t step = 0; step < 10000; ++step) {
    logic.SetRandom(850000000, step);
    // The range must not be empty, or the seed would stay put and the fall would read as 0.
    logic.RandomRange(0, 2);
    // volatile makes the product a stored single-precision value; extra precision kept in a
    // register could truncate to a different integer.
    const volatile float product = static_cast<float>(step) * 1.65f;
    ASSERT_EQ(850000000 - logic.GetRandomSeed(), static_cast<int32_t>(product)) << step;
  }
}

TEST(LogicMapTest, InitMapSeedsFromItsSeedSourceOrTheClock) {
  JournalLogic seeded([] { return 12345; });
  seeded.InitMap(nullptr);
  EXPECT_EQ(seeded.GetRandomSeed(), 806674693);  // the reference generator's first draw for 12345
  EXPECT_EQ(seeded.GetRandomStep(), 4693);
  // 520000 is also what a reseed of a low seed would start from if the step were 0.
  JournalLogic fixedStart([] { return 520000; });
  fixedStart.InitMap(nullptr);
  EXPECT_EQ(fixedStart.GetRandomSeed(), 888962161);

  // With no seed source the start depends on the clock, so only its range and the link between
  // step and seed can be checked.
  JournalLogic clocked;
  clocked.InitMap(nullptr);
  EXPECT_GE(clocked.GetRandomSeed(), 800000000);
  EXPECT_LT(clocked.GetRandomSeed(), 900000000);
  EXPECT_EQ(clocked.GetRandomStep(), clocked.GetRandomSeed() % 10000);
  // A null map is accepted and leaves the grid answers at their defaults: not staggered, no
  // columns.
  EXPECT_FALSE(clocked.UseStaggered());
  EXPECT_EQ(clocked.MaxCol(), 0);
}

TEST(LogicMapTest, RandomPercentLeavesTheSeedAlone) {
  JournalLogic logic;
  logic.SetRandom(850000000, 2000);
  // The two arguments lie at the ends of the scale: 99 must hold for any draw and -1 for none, so
  // the test needs no fixed random source. The rounds only make a stray result more likely to
  // show.
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(logic.RandomPercent(99));
    EXPECT_FALSE(logic.RandomPercent(-1));
  }
  EXPECT_EQ(logic.GetRandomSeed(), 850000000);
}

// Components that journal their calls; B derives from A.
class JournalComp : public ABaseLogicComponent {
 public:
  // The journal is held by reference and must outlive the component. useUpdate belongs to the base
  // class, so it can only be set in the body.
  JournalComp(AMapBaseLogic& logic, Lines& journal, const char* name, bool update)
      : ABaseLogicComponent(logic), journal(journal), name(name) {
    useUpdate = update;
  }
  void Update(int64_t time) override {
    journal.push_back(std::string(name) + ".Update " + std::to_string(time));
  }
  void Reset() override { journal.push_back(std::string(name) + ".Reset"); }
  Lines& journal;
  const char* name;
};
// AddComponent is called without arguments and hands the constructor just the logic, so the
// components need a journal they can reach by themselves. It outlives each test, hence the clear
// before use.
Lines gLogicMapJournal;
class CompA : public JournalComp {
 public:
  // The defaulted name lets CompB pass its own while AddComponent can still build a CompA from the
  // logic alone.
  explicit CompA(AMapBaseLogic& logic, const char* name = "A")
      : JournalComp(logic, gLogicMapJournal, name, true) {}
};
class CompB : public CompA {
 public:
  explicit CompB(AMapBaseLogic& logic) : CompA(logic, "B") {}
};
class CompC : public JournalComp {
 public:
  explicit CompC(AMapBaseLogic& logic) : JournalComp(logic, gLogicMapJournal, "C", false) {}
};

TEST(LogicMapTest, ComponentsAreFoundByClassAndSteppedWhenTheyUseUpdates) {
  gLogicMapJournal.clear();
  JournalLogic logic;
  // C goes in before B so that the reset order below shows the order of adding, not the order of
  // names.
  CompC* c = logic.AddComponent<CompC>();
  CompB* b = logic.AddComponent<CompB>();
  // Asking for A finds the B already there and adds nothing, and the second request for C does the
  // same. That is why the reset journals two lines, not four.
  EXPECT_EQ(logic.AddComponent<CompA>(), b);  // a derived one serves
  EXPECT_EQ(logic.GetComponent<CompA>(), b);
  EXPECT_EQ(logic.AddComponent<CompC>(), c);
  EXPECT_EQ(b->GetBaseLogic(), &logic);
  logic.UpdateAllComps(500);
  logic.ResetAllComps();
  // C was built with useUpdate false: the update passes it by, but the reset still reaches it.
  EXPECT_EQ(gLogicMapJournal, (Lines{"B.Update 500", "C.Reset", "B.Reset"}));
}

TEST(LogicMapTest, EachQueueIsDeliveredInItsPhaseAndDrainedUntilEmpty) {
  JournalLogic logic;
  logic.Wire();
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("first"));
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("again"));
  // "again" queues "joined" while the queue is being drained, and the same pass delivers it,
  // before the step.
  EXPECT_EQ(logic.Tick(1000),
            (Lines{"m2b first", "m2b again", "m2b joined", "step 1000", "b2m b2m@1000"}));
  // Queued between ticks: the next pre-step. Queued in a delivery: the same pass.
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("late"));
  EXPECT_EQ(logic.Tick(2000), (Lines{"m2b late", "step 2000", "b2m b2m@2000", "b2m joined"}));
}

TEST(LogicMapTest, AThrowingReceiverIsLoggedAndThePassGoesOn) {
  // The capture has to exist before the passes run, since the errors are logged while they
  // deliver.
  const Platform::Engine::LogCapture log;
  JournalLogic logic;
  logic.Wire();
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("throw"));
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("after"));
  logic.journal.clear();
  logic.PerUpdate(1000);
  logic.SendMapEvent(std::make_shared<TestB2MEvent>("throw"));
  logic.SendMapEvent(std::make_shared<TestB2MEvent>("after"));
  logic.LateUpdate(1000);
  // Both passes go on to "after": a receiver that throws costs its own event only, in either
  // direction.
  EXPECT_EQ(logic.journal, (Lines{"m2b throw", "m2b after", "b2m throw", "b2m after"}));
  const Lines lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The prefix names the phase that caught the error, followed by the exception's text.
  EXPECT_TRUE(lines[0].starts_with("Error: EventDispatch PerUpdate:  bad request")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("Error: EventDispatch LateUpdate:  bad notice")) << lines[1];
}

TEST(LogicMapTest, WithoutQueuesOrWhilePausedEventsAreDropped) {
  JournalLogic logic;
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("lost"));
  // The step itself still runs without queues; the request before it and the notice it sends are
  // both lost.
  EXPECT_EQ(logic.Tick(1000), (Lines{"step 1000"}));

  logic.Wire();
  logic.GetEventDispatch()->Reset();  // paused
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("lost"));
  EXPECT_EQ(logic.Tick(2000), (Lines{"step 2000"}));
  // The step at 2000 sent a notice as well, so a count of 0 shows that pausing refuses both
  // directions.
  EXPECT_EQ(logic.GetEventDispatch()->B2MCount(), 0u);

  // This one is sent while paused and refused at once. The next is accepted after Start but thrown
  // out by the second Reset, so the tick hears only its own notice.
  logic.SendMapEvent(std::make_shared<TestB2MEvent>("queued"));
  logic.GetEventDispatch()->Start();
  logic.SendMapEvent(std::make_shared<TestB2MEvent>("queued"));
  logic.GetEventDispatch()->Reset();  // pausing drops what waits
  logic.GetEventDispatch()->Start();
  EXPECT_EQ(logic.Tick(3000), (Lines{"step 3000", "b2m b2m@3000"}));
}

TEST(LogicMapTest, TheStageLogicHandsCustomEventsToItsHook) {
  const Platform::Engine::LogCapture log;
  LogicTesting::LogicScene<StageBaseLogic> scene;
  StageBaseLogic& logic = *scene.logic;
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("no hook"));
  logic.RecvMapEvent(std::make_shared<TestStrayEvent>());
  // Neither a custom event without a hook nor a kind the logic doesn't route produces a notice.
  // Neither logs anything either, since the one line counted at the end belongs to the throwing
  // hook.
  EXPECT_EQ(scene.Tick(1000), Lines{});

  Lines heard;
  logic.InvokeRecvCustomEventHandler = [&](std::shared_ptr<M2BCustomEvent> event) {
    const std::string& word = static_cast<TestCustomEvent&>(*event).word;
    if (word == "throw") throw std::runtime_error("hook failed");
    heard.push_back(word);
  };
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("throw"));
  logic.RecvMapEvent(std::make_shared<TestCustomEvent>("hello"));
  scene.Tick(1100);
  EXPECT_EQ(heard, (Lines{"hello"}));
  ASSERT_EQ(log.Lines().size(), 1u);
  // The prefix is the stage logic's own, not that of the PerUpdate dispatch, so the error is
  // caught around the hook and logged once.
  EXPECT_TRUE(log.Lines()[0].starts_with(
      "Error: StageBaseLogic InvokeRecvCustomEventHandler:  hook failed"));
}

TEST(LogicMapTest, TheHomeLogicIgnoresCountDownAndCustomEvents) {
  LogicTesting::LogicScene<HomeBaseLogic> scene;
  const int sets = M2BSetCountDownEvent::PoolCount();
  // Made directly rather than taken from the pool, so the count changes only if the logic puts the
  // event back.
  std::shared_ptr<M2BSetCountDownEvent> set = std::make_shared<M2BSetCountDownEvent>();
  set->Set(1, 0, -1, 1000, 1000);
  scene.logic->RecvMapEvent(set);
  scene.logic->RecvMapEvent(std::make_shared<TestCustomEvent>("custom"));
  // A valid path after the two ignored events shows that the same pass still handles what follows
  // them.
  scene.SetPath(3, {10, 11}, 10, 100);
  EXPECT_EQ(scene.Tick(1000), (Lines{"start 3 10 11 8"}));
  EXPECT_EQ(M2BSetCountDownEvent::PoolCount(), sets);  // unhandled: not pooled
  // Every component matches the base class, so this lookup gives the first one found, here the
  // moveabler.
  EXPECT_EQ(scene.logic->GetComponent<ABaseLogicComponent>(), scene.logic->MoveablerComp());
}

}  // namespace
