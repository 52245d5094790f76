// The skeletal pool over the fixture heroes: resource lifecycle (grace,
// release passes, hand-backs, the async loader, clearing, missing files),
// the runtime's track events seen through pooled objects, and the
// render-thread hand-off under a destroying main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "platform/assets/asset.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Skeleton::SkeletonAnimation;

// A binary fraction, so summed frame times stay exact: 32 frames make 1 s without rounding drift.
constexpr float kSkelPoolFrame = 1.0f / 32;

// Creates the parent folders, so callers may name a path in a role folder that does not exist yet.
// Binary mode keeps the bundle bytes unaltered on platforms that translate line ends.
void SkelPoolWrite(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A runtime with the pool over a local folder holding the fixture heroes,
// each with a texture and a material beside its texts.
class SkelanPoolWorld {
 public:
  // Fills the folder before the ResourceManager is pointed at it, and registers the pool's types
  // before the component is added. The closing Step gives the new component a frame before a test
  // uses it.
  SkelanPoolWorld() {
    // "broken" gets the same texture and material as the heroes, so neither of these can be the
    // reason its load fails.
    for (const char* name : {"hero_a", "hero_b", "broken"}) {
      const fs::path from = CommonLang::testing::TestDataPath(std::string("anim/role/") + name);
      const fs::path to = mFolder.Path() / "Role" / name;
      fs::create_directories(to);
      for (const auto& file : fs::directory_iterator(from)) fs::copy_file(file.path(), to / file.path().filename());
      SkelPoolWrite(to / (std::string(name) + ".asset"),
                    Platform::Assets::BundleBuilder().AddTexture(name, 64, 64).Build());
      SkelPoolWrite(to / (std::string(name) + "_Material.asset"),
                    Platform::Assets::BundleBuilder().AddMaterial(std::string(name) + "_Material", "Spine/Skeleton").Build());
    }
    // ResourceManager is static state shared by all worlds of the process, so what an earlier
    // world left there goes before the new folder is set.
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
    SkelanPool::RegisterTypes(runtime.Registry());
    pool = runtime.CreateObject("ResMain")->AddComponent<SkelanPool>().Get();
    Step();
  }
  // The day/night handlers capture this world, so they are unhooked before any member is
  // destroyed. The runtime goes after removedDayNight, and a removal reported during its teardown
  // would otherwise write to a dead vector.
  ~SkelanPoolWorld() {
    SkelanPool::RegistDayNightMatHandler(nullptr, nullptr);
    ResourceManager::TEST_Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kSkelPoolFrame);
  }
  // Rounds up past the asked time by adding one frame: Advance(10) runs 321 frames, 10.03 s, and
  // Advance(1.5f) runs 49, 1.53 s. Tests near a time limit have to allow for that extra frame.
  void Advance(float seconds) { Step(static_cast<int>(seconds / kSkelPoolFrame) + 1); }
  // Runs at most 60 frames, just under 2 s of game time, so a request that never answers fails the
  // test instead of hanging it. The condition is checked before each frame, and one already true
  // costs none.
  template <class F>
  bool StepUntil(F done) {
    for (int i = 0; i < 60 && !done(); ++i) Step();
    return done();
  }
  // Uses find because operator[] would insert an empty entry and spoil later emptiness checks. The
  // returned pointer shares ownership: a test that expects the resource to be destroyed must hold
  // it weakly.
  SkelanPool::ResPtr Used(const std::string& name) {
    const auto it = pool->allUsedSkelanRes.find(name);
    return it == pool->allUsedSkelanRes.end() ? nullptr : it->second;
  }
  // Compares by identity, so a second resource loaded for the same file does not count as a match.
  bool Invalid(const SkelanPool::ResPtr& res) {
    for (const auto& r : pool->allInvalidSkelanRes)
      if (r == res) return true;
    return false;
  }
  // Installs a supplier whose day/night materials count their requests.
  void InstallDayNight() {
    SkelanPool::RegistDayNightMatHandler(
        [this](const std::string& file, GameSkelanRes&) {
          // Counted per request, so a test can prove that no variant was asked for as well as that
          // one was.
          ++suppliedDayNight;
          return std::make_shared<Platform::Assets::MaterialAsset>(
              std::make_shared<Platform::Engine::Material>(nullptr, file + "_DayNight"));
        },
        [this](const std::string& file) { removedDayNight.push_back(file); });
  }
  // Gives null for an empty handle and also for one whose object has been destroyed. The pointer
  // is borrowed, and the object must outlive its use.
  static ClientSkelanComp* Comp(const SkelanPool::GameObject& object) {
    return object ? object->GetComponent<ClientSkelanComp>().Get() : nullptr;
  }

  // Members are destroyed in reverse order, so the folder and the log outlive the runtime that
  // uses them.
  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture log;
  Platform::Engine::Runtime runtime;
  SkelanPool* pool = nullptr;
  int suppliedDayNight = 0;
  std::vector<std::string> removedDayNight;
};

// A case is a name for the failure trace and a body run on its own world. The body returns void
// because the ASSERT macros need that; a failed ASSERT leaves only that body, and the loop goes on
// with the next case.
struct SkelPoolCase {
  const char* name;
  std::function<void(SkelanPoolWorld&)> run;
};

const SkelPoolCase kSkelPoolCases[] = {
    {"an object released and asked again within 20 s reuses its resource",
     [](SkelanPoolWorld& w) {
       const auto first = w.pool->LoadSkelan("hero_a", {}, false);
       const SkelanPool::ResPtr res = w.Used("hero_a");
       ASSERT_NE(res, nullptr);
       SkelanPool::DestroySkelanObject(first);
       // The move to the invalid list happens inside the destroy call; no frame has run in
       // between.
       EXPECT_TRUE(w.Invalid(res));
       EXPECT_EQ(res->refCount, 0);
       // 321 frames, about 10 s, which is well inside the grace, so the release passes leave the
       // resource alone.
       w.Advance(10);
       ASSERT_TRUE(SkelanPool::LoadSkelan("hero_a", {}, false));
       // The same pointer, not merely an equal name: the resource came back from the invalid list
       // with its count raised from 0 to 1, and its skeleton data was kept.
       EXPECT_EQ(w.Used("hero_a"), res);
       EXPECT_EQ(res->refCount, 1);
       EXPECT_NE(res->skelanDataAsset, nullptr);
     }},
    {"a resource past its grace is destroyed by a release pass and loaded anew",
     [](SkelanPoolWorld& w) {
       SkelanPool::DestroySkelanObject(SkelanPool::LoadSkelan("hero_a", {}, false));
       // Held weakly, because a shared pointer here would keep the resource alive and the check
       // for its destruction could not succeed.
       const std::weak_ptr<GameSkelanRes> old = w.pool->allInvalidSkelanRes.front();
       // The two waits bracket the limit: 609 frames reach 19.03 s, when the resource must still
       // be listed, and 49 more reach 20.56 s, when it must be gone.
       w.Advance(19);
       EXPECT_EQ(w.pool->allInvalidSkelanRes.size(), 1u);
       w.Advance(1.5f);
       EXPECT_TRUE(w.pool->allInvalidSkelanRes.empty());
       EXPECT_EQ(old.lock(), nullptr);
       ASSERT_TRUE(SkelanPool::LoadSkelan("hero_a", {}, false));
       EXPECT_EQ(w.Used("hero_a")->refCount, 1);
     }},
    {"handing back the last skeleton data gives no grace",
     [](SkelanPoolWorld& w) {
       SkelanPool::SkeletonData data;
       // The callback runs before the call returns, which is why data can be checked without a
       // Step and the lambda may capture a local by reference.
       SkelanPool::LoadSkeletonDataAssetSync("hero_a", [&](SkelanPool::SkeletonData d) { data = d; }, false);
       ASSERT_NE(data, nullptr);
       EXPECT_EQ(data->GetName(), "hero_a_SkeletonData");
       const SkelanPool::ResPtr res = w.Used("hero_a");
       // The data alone holds this reference; no pooled object was made.
       EXPECT_EQ(res->refCount, 1);
       SkelanPool::UnloadSkeletonDataAsset(data);
       EXPECT_TRUE(w.Invalid(res));
       // Zero in place of a release time leaves nothing to wait for, so the next passes destroy
       // the resource within two frames instead of after 20 s.
       EXPECT_EQ(res->invalidTime, 0);
       w.Step(2);
       EXPECT_TRUE(w.pool->allInvalidSkelanRes.empty());
       // The local pointer keeps the C++ object readable, while the asset itself reports that it
       // was destroyed.
       EXPECT_TRUE(data->IsDestroyed());
     }},
    {"handing back day/night data releases its reference",
     [](SkelanPoolWorld& w) {
       // Has to come before the load, since the supplier is asked for its material while the
       // day/night data is built.
       w.InstallDayNight();
       SkelanPool::SkeletonData data;
       SkelanPool::LoadSkeletonDataAssetSync("hero_a", [&](SkelanPool::SkeletonData d) { data = d; }, true);
       ASSERT_NE(data, nullptr);
       EXPECT_EQ(data->GetName(), "hero_a_DayNight_SkeletonData");
       const SkelanPool::ResPtr res = w.Used("hero_a");
       EXPECT_EQ(res->refCount, 1);
       SkelanPool::UnloadSkeletonDataAsset(data);
       // The variant's data has a name of its own, yet handing it back must find the resource of
       // hero_a and lower the count there.
       EXPECT_EQ(res->refCount, 0);
       EXPECT_TRUE(w.Invalid(res));
       w.Step(2);
       // The removal handler gets the plain file name, without the _DayNight suffix, and is called
       // exactly once.
       EXPECT_EQ(w.removedDayNight, std::vector<std::string>{"hero_a"});
     }},
    {"two async requests in one frame load once and make two objects",
     [](SkelanPoolWorld& w) {
       std::vector<SkelanPool::GameObject> made;
       // Both requests are made before any frame runs, so the second meets the first one's task
       // still pending and joins it.
       for (int i = 0; i < 2; ++i)
         SkelanPool::LoadSkelanAsync("hero_a", {}, [&](SkelanPool::GameObject o) { made.push_back(o); }, false);
       EXPECT_EQ(w.pool->allLoadResTask.size(), 1u);
       ASSERT_TRUE(w.StepUntil([&] { return made.size() == 2; }));
       EXPECT_NE(made[0], made[1]);
       const SkelanPool::ResPtr res = w.Used("hero_a");
       ASSERT_NE(res, nullptr);
       // Two counts at two levels: the pool's resource has one reference per object, 2 here, while
       // the loader's entry for the .skel file stays at 1 because the file was requested once.
       EXPECT_EQ(res->refCount, 2);
       EXPECT_EQ(w.pool->allUsedSkelanObj["hero_a"].size(), 2u);
       EXPECT_EQ(w.pool->Loader().FindObjectRes("Role/hero_a/hero_a.skel")->refCount, 1);
       EXPECT_EQ(made[0]->GetName(), "hero_a");
       EXPECT_EQ(SkelanPoolWorld::Comp(made[1])->CurrentPlayActName(), "Idle");
       // The answers arrive during a frame; one more is run before the task list is expected to be
       // empty.
       w.Step();
       EXPECT_TRUE(w.pool->allLoadResTask.empty());
     }},
    {"a file loaded only asynchronously gives plain objects to day/night requests",
     [](SkelanPoolWorld& w) {
       w.InstallDayNight();
       SkelanPool::GameObject made;
       SkelanPool::LoadSkelanAsync("hero_b", {}, [&](SkelanPool::GameObject o) { made = o; }, true);
       ASSERT_TRUE(w.StepUntil([&] { return static_cast<bool>(made); }));
       const auto animation = SkelanPoolWorld::Comp(made)->Animation();
       // The request asked for day/night but gets the plain data, and the supplier was never
       // called: the asynchronous path does not build the variant.
       EXPECT_FALSE(animation->UseDayNight());
       EXPECT_EQ(animation->GetSkeletonDataAsset()->GetName(), "hero_b_SkeletonData");
       EXPECT_EQ(w.suppliedDayNight, 0);
       // The synchronous path builds the variant; later objects use it.
       const auto sync = SkelanPool::LoadSkelan("hero_b", {}, true);
       EXPECT_TRUE(SkelanPoolWorld::Comp(sync)->Animation()->UseDayNight());
       // No default skin: the first one.
       EXPECT_EQ(SkelanPoolWorld::Comp(sync)->Animation()->GetSkeleton()->Skin()->name, "plain");
     }},
    {"ClearAll destroys every object with references outstanding",
     [](SkelanPoolWorld& w) {
       const auto a = SkelanPool::LoadSkelan("hero_a", {}, false);
       const auto b = SkelanPool::LoadSkelan("hero_b", {}, false);
       // Weak again, so the later check shows that the pool itself let go although both objects
       // were still out.
       const std::weak_ptr<GameSkelanRes> old = w.Used("hero_a");
       SkelanPool::Clean();
       // The frame after Clean lets the destruction take effect, and the handles a and b then turn
       // false by themselves.
       w.Step();
       EXPECT_FALSE(a);
       EXPECT_FALSE(b);
       EXPECT_TRUE(w.pool->allUsedSkelanRes.empty());
       EXPECT_TRUE(w.pool->allInvalidSkelanRes.empty());
       EXPECT_EQ(old.lock(), nullptr);
       EXPECT_EQ(w.pool->Loader().LoadedObjCount(), 0);
       // The pool has to stay usable after clearing: a new load starts again with a count of 1 and
       // carries nothing over.
       ASSERT_TRUE(SkelanPool::LoadSkelan("hero_a", {}, false));
       EXPECT_EQ(w.Used("hero_a")->refCount, 1);
     }},
    {"a file without skeleton file gives nothing, sync and async",
     [](SkelanPoolWorld& w) {
       EXPECT_FALSE(SkelanPool::LoadSkelan("broken", {}, false));
       EXPECT_TRUE(w.pool->allUsedSkelanRes.empty());
       bool logged = false;
       // Matches a part of the line only, so text around the message may change without failing
       // the test.
       for (const std::string& line : w.log.Lines()) logged = logged || line.find("LoadRes Error : fileName = broken") != std::string::npos;
       EXPECT_TRUE(logged);
       // Kept apart from comp, because an empty handle alone could not tell a failed load that
       // answered from one that never did.
       bool answered = false;
       SkelanCompHandle comp;
       w.pool->LoadSkelanCompAsync("broken", {}, false, [&](SkelanCompHandle c) {
         answered = true;
         comp = c;
       });
       ASSERT_TRUE(w.StepUntil([&] { return answered; }));
       EXPECT_FALSE(comp);
       EXPECT_TRUE(w.pool->allUsedSkelanRes.empty());
       EXPECT_FALSE(SkelanPool::LoadSkelan("", {}, false));
     }},
};

TEST(SkelanPoolTest, ResourceLifecycle) {
  for (const SkelPoolCase& c : kSkelPoolCases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so counts, lists and handlers of one cannot reach the next.
    SkelanPoolWorld world;
    c.run(world);
  }
}

// Events of one pooled object's state, as "kind:animation" in order.
struct SkelPoolEvents {
  // The handlers hold this, so the recorder must stay where it is while the animation advances.
  // They are added to the lists next to existing ones, and only events after construction are
  // seen: a start fired earlier is missing.
  explicit SkelPoolEvents(SkeletonAnimation& animation) {
    auto& handlers = animation.GetAnimationState()->GetHandlers();
    handlers.start.push_back([this](Platform::Skeleton::TrackEntry& e) { seen.push_back("start:" + e.AnimationName()); });
    handlers.end.push_back([this](Platform::Skeleton::TrackEntry& e) { seen.push_back("end:" + e.AnimationName()); });
    handlers.complete.push_back(
        [this](Platform::Skeleton::TrackEntry& e) { seen.push_back("complete:" + e.AnimationName()); });
    handlers.event.push_back([this](Platform::Skeleton::TrackEntry&, const Platform::Skeleton::EventKey& k) {
      seen.push_back("event:" + k.name);
    });
  }
  std::vector<std::string> seen;
};

TEST(SkelanPoolTest, LoopingEntryCompletesOncePerLoop) {
  SkelanPoolWorld w;
  ClientSkelanComp* comp = SkelanPoolWorld::Comp(SkelanPool::LoadSkelan("hero_a", {}, false));
  const auto animation = comp->Animation();
  // Set explicitly, so a second passed to UpdateAnimation is a second on the track.
  animation->SetTimeScale(1);
  comp->PlayAnimation(0, "Attack", true);
  const auto entry = animation->GetAnimationState()->GetCurrent(0);
  EXPECT_EQ(entry->AttachmentThreshold(), 0.5f);
  EXPECT_EQ(entry->MixDuration(), 0);
  SkelPoolEvents events(*animation);
  // Three steps fill one loop, so its end falls exactly on a step: 0.75, 1.5 and 2.25 s. The third
  // completion therefore belongs to the ninth and last update.
  for (int i = 0; i < 9; ++i) comp->UpdateAnimation(0.25f);  // 2.25 s: three loops of 0.75 s
  // The hit comes before its loop's completion each time, and looping fires neither end nor start,
  // as the entry is never replaced.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"event:hit", "complete:Attack", "event:hit", "complete:Attack",
                                                   "event:hit", "complete:Attack"}));
  EXPECT_EQ(entry->CompletedLoops(), 3);
  EXPECT_EQ(animation->MeshRefreshCount(), 9);
}

TEST(SkelanPoolTest, QueuedEntryStartsWhenThePreviousEnds) {
  SkelanPoolWorld w;
  ClientSkelanComp* comp = SkelanPoolWorld::Comp(SkelanPool::LoadSkelan("hero_a", {}, false));
  const auto animation = comp->Animation();
  animation->SetTimeScale(1);
  comp->PlayAnimation(0, "Move", true);  // 0.5 s a loop
  SkelPoolEvents events(*animation);
  comp->UpdateAnimation(0.625f);  // inside the second loop
  // With a delay of 0 the queued entry waits for the running loop to finish, at 1 s, and does not
  // cut in at 0.625 s.
  animation->GetAnimationState()->AddAnimation(0, "Damaged", false, 0);
  comp->UpdateAnimation(0.25f);
  EXPECT_EQ(comp->CurrentPlayActName(), "Move");
  comp->UpdateAnimation(0.25f);  // 1.125 s: the second loop ended at 1 s
  EXPECT_EQ(comp->CurrentPlayActName(), "Damaged");
  // The time past the loop's end is carried over: 1.125 s less 1 s leaves 0.125 s on the new
  // entry.
  EXPECT_NEAR(animation->GetAnimationState()->GetCurrent(0)->TrackTime(), 0.125f, 1e-5f);
  comp->UpdateAnimation(0.5f);
  // At the switch the old entry completes its second loop and ends before the new one starts.
  // Damaged completes but has no end event, because nothing replaces it.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"complete:Move", "complete:Move", "end:Move", "start:Damaged",
                                                   "complete:Damaged"}));
  EXPECT_EQ(comp->CurrentPlayActName(), "Damaged");  // holds its last pose
}

TEST(SkelanPoolTest, RenderThreadAdvancesWhileMainThreadDestroys) {
  SkelanPoolWorld w;
  std::vector<SkelanPool::GameObject> objects;
  // Shared ownership keeps the component's memory valid for the render thread after the main
  // thread has destroyed its object. The vector is filled before the thread starts and not changed
  // afterwards, so it needs no lock.
  std::vector<std::shared_ptr<ClientSkelanComp>> queue;
  for (int i = 0; i < 24; ++i) {
    objects.push_back(SkelanPool::LoadSkelan(i % 2 == 0 ? "hero_a" : "hero_b", {}, false));
    ClientSkelanComp* comp = SkelanPoolWorld::Comp(objects.back());
    // An ASSERT is fine here only because the thread does not exist yet. Leaving the test with a
    // joinable std::thread would terminate the process, so only EXPECTs follow its start.
    ASSERT_NE(comp, nullptr);
    comp->UpdateAways = i % 3 == 0;
    queue.push_back(std::static_pointer_cast<ClientSkelanComp>(comp->shared_from_this()));
  }
  std::atomic<bool> stop{false};
  std::atomic<int64_t> advanced{0};
  // The thread just records a bad result; it is checked on the main thread after the join.
  std::atomic<bool> badResult{false};
  std::thread render([&] {
    while (!stop.load()) {
      for (const auto& comp : queue) {
        // A result of 1 is an advance; 0 and 2 are accepted as ways of not advancing, since a
        // component may be destroyed at any moment. Anything else fails the test.
        const int32_t result = comp->UpdateSkelanAnimation(kSkelPoolFrame);
        if (result == 1) advanced.fetch_add(1);
        else if (result != 0 && result != 2) badResult.store(true);
      }
    }
  });
  // The render thread is under way before anything goes.
  while (advanced.load() == 0) std::this_thread::yield();
  for (size_t i = 0; i < objects.size(); ++i) {
    w.Step();
    SkelanPool::DestroySkelanObject(objects[i]);
    // Clears on the first pass already, with the other 23 objects still out, so later destroy
    // calls also meet objects the pool has cleared before.
    if (i % 4 == 0) w.pool->ClearAll();
  }
  // Runs with the render thread still active, so the last destructions also happen under it.
  w.Step(3);
  stop.store(true);
  render.join();
  EXPECT_FALSE(badResult.load());
  // The order matters: operator[] is reached only when the map has entries, and passes if hero_a
  // has no objects left.
  EXPECT_TRUE(w.pool->allUsedSkelanObj.empty() || w.pool->allUsedSkelanObj["hero_a"].empty());
  // Handed back: no skeleton; cleared with the pool: a destroyed one.
  for (const auto& comp : queue) EXPECT_NE(comp->UpdateSkelanAnimation(kSkelPoolFrame), 1);
}

}  // namespace
