// The three singleton bases: plain lazy, locked lazy and the component kind.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/mono_singleton_t.h"
#include "game_utils/singleton.h"
#include "game_utils/singleton_t.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;

// Checks when each kind of singleton is made, how often, and what a later read returns. The plain
// and locked probes count their own callbacks or constructions in static members, which outlast
// any single instance. The component probe is driven by a table: each row builds a fresh engine,
// places objects, may destroy the first, and then compares the returned object and the log. Static
// state is shared by the process, so the plain test releases its instance at the end.
class PlainSingletonProbe : public Singleton<PlainSingletonProbe> {
 public:
  void Init() override {
    ++inits;
    // Asking for the instance from inside Init gives this same object, which holds only if it is
    // stored before Init runs; otherwise the call would start making another.
    sawItself = instance().get() == this;
  }
  void Dispose() override { ++disposes; }
  inline static int inits = 0;
  inline static int disposes = 0;
  bool sawItself = false;
};

TEST(SingletonTest, MadeOnceInitedOnceAndRemadeAfterRelease) {
  const std::shared_ptr<PlainSingletonProbe> first = PlainSingletonProbe::instance();
  first->Startup();
  EXPECT_EQ(PlainSingletonProbe::instance(), first);
  EXPECT_EQ(PlainSingletonProbe::inits, 1);
  EXPECT_TRUE(first->sawItself);

  PlainSingletonProbe::Release();
  const std::shared_ptr<PlainSingletonProbe> second = PlainSingletonProbe::instance();
  // first still owns the released object, so its address cannot be reused and the inequality
  // proves that a new one was made.
  EXPECT_NE(second, first);
  EXPECT_EQ(PlainSingletonProbe::inits, 2);
  // Release lets go of the instance without calling Dispose.
  EXPECT_EQ(PlainSingletonProbe::disposes, 0);
  PlainSingletonProbe::Release();
}

// Private constructor, slow and failing once, so four threads arriving
// together race for the lock and one of them sees the failure first.
class LockedSingletonProbe {
 public:
  inline static std::atomic<int> made{0};
  inline static std::atomic<bool> failNext{false};

 private:
  friend class SingletonT<LockedSingletonProbe>;
  LockedSingletonProbe() {
    // exchange reads and clears the flag in one atomic step, so one construction fails per
    // setting; it throws before made is raised.
    if (failNext.exchange(false)) throw std::runtime_error("not yet");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++made;
  }
};

TEST(SingletonTTest, FailedFirstMakeRetriesAndFourThreadsGetOneInstance) {
  LockedSingletonProbe::failNext = true;
  // This call uses up the failure on the test's own thread, before the four threads start.
  EXPECT_THROW(SingletonT<LockedSingletonProbe>::Inst(), std::runtime_error);
  EXPECT_EQ(LockedSingletonProbe::made.load(), 0);

  std::atomic<bool> go{false};
  // Sized up front so that each thread writes its own slot without a lock; join makes the writes
  // visible below.
  std::vector<LockedSingletonProbe*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      seen[i] = &SingletonT<LockedSingletonProbe>::Inst();
    });
  go = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(LockedSingletonProbe::made.load(), 1);
  for (LockedSingletonProbe* p : seen) EXPECT_EQ(p, seen[0]);
}

class ComponentSingletonProbe : public MonoSingletonT<ComponentSingletonProbe> {};

constexpr const char* kProbeObjectName = "[MonoSingleton]ComponentSingletonProbe";
const std::string kProbeCreatedLine =
    "Log: [Singleton] An instance of Game.Tests.ComponentSingletonProbe is needed in the "
    "scene, so '[MonoSingleton]ComponentSingletonProbe' was created to survive scene loads.";

struct MonoSingletonCase {
  const char* name;
  std::vector<std::string> placed;  // objects carrying a probe, made in order
  bool destroyFirst;                // destroy the first placed before the read
  std::vector<std::string> lines;   // the log of setup and first read
  std::string returned;             // name of the object the read returns
  bool persists;                    // the instance survives a scene load
};

TEST(MonoSingletonTTest, FindsRegistersOrCreatesTheInstance) {
  const std::string duplicates =
      "Error: [MonoSingleton] Something went really wrong  - there should never be more than "
      "1 singleton! Reopening the scene might fix it.";
  // A registered object is renamed and kept across scene loads, so Holder comes back as
  // kProbeObjectName with nothing logged. One found later by the read keeps its name and stays
  // with its scene.
  const std::vector<MonoSingletonCase> cases = {
      {"none placed", {}, false, {kProbeCreatedLine}, kProbeObjectName, true},
      {"one placed registers itself", {"Holder"}, false, {}, kProbeObjectName, true},
      {"extra placed stays unregistered", {"Holder", "Spare"}, false, {}, kProbeObjectName,
       true},
      {"destroyed, none left", {"Holder"}, true, {kProbeCreatedLine}, kProbeObjectName, true},
      {"destroyed, one other",
       {"Holder", "Spare"},
       true,
       {"Log: [Singleton] Using instance already created: Spare"},
       "Spare",
       false},
      {"destroyed, two others", {"Holder", "SpareA", "SpareB"}, true, {duplicates}, "SpareA",
       false},
  };
  for (const MonoSingletonCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime engine;
    engine.Registry().Register<ComponentSingletonProbe, Platform::Engine::Behaviour>(
        "ComponentSingletonProbe", "Game.Tests.ComponentSingletonProbe");
    // Capture starts before the objects are placed, so a line logged during setup would show too.
    Platform::Engine::LogCapture log;
    std::vector<Handle<SceneObject>> placed;
    for (const std::string& name : c.placed) {
      placed.push_back(engine.CreateObject(name));
      placed.back()->AddComponent<ComponentSingletonProbe>();
    }
    // The second object keeps its own name, which shows that it did not register.
    if (c.placed.size() > 1) {
      EXPECT_EQ(placed[1]->GetName(), c.placed[1]);
    }
    if (c.destroyFirst) engine.DestroyImmediate(placed[0].Get());

    const Handle<ComponentSingletonProbe> first = ComponentSingletonProbe::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), c.returned);
    EXPECT_EQ(first->GetSceneObject().IsPersistent(), c.persists);
    EXPECT_EQ(ComponentSingletonProbe::Instance(), first);
    // The second read just above added no line.
    EXPECT_EQ(log.Lines(), c.lines);

    engine.LoadScene({"Next", {}});
    if (c.persists) {
      EXPECT_EQ(ComponentSingletonProbe::Instance(), first);
      EXPECT_EQ(log.Lines(), c.lines);
    }
  }
}

}  // namespace
