// The skeletal unit controller over pooled fixture heroes: play semantics
// (same-name requests, idle returns, counted plays, chains and queues, the
// main-thread completion hand-off), the reset for reuse, the data swap,
// fades and the pool's hand-over and take-back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "game_utils/loom.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/resource_manager.h"

namespace {

namespace fs = std::filesystem;
using Platform::Skeleton::SkeletonAnimation;

// An exact binary fraction, so loop ends can be hit precisely: the 0.75 s of Attack are six steps.
constexpr float kUnitAnimStep = 0.125f;

// The folder must exist already; the constructor creates it before the first write.
void UnitAnimWrite(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A runtime with Loom and the pool over the fixture heroes, and one unit
// bound to a pooled hero_a. Time moves in steps: the skeleton is advanced
// as a view would, then the frame runs (Loom's pass included).
class UnitAnimWorld {
 public:
  // Static state is reset first, since the ResourceManager and Loom outlive a single world. Types
  // are registered before their components are made, and the pool and Loom each get a frame before
  // hero_a is loaded and bound to the unit.
  UnitAnimWorld() {
    for (const char* name : {"hero_a", "hero_b"}) {
      const fs::path to = mFolder.Path() / "Role" / name;
      fs::create_directories(to);
      for (const auto& file :
           fs::directory_iterator(CommonLang::testing::TestDataPath(std::string("anim/role/") + name)))
        fs::copy_file(file.path(), to / file.path().filename());
      UnitAnimWrite(to / (std::string(name) + ".asset"), Platform::Assets::BundleBuilder().AddTexture(name, 8, 8).Build());
      UnitAnimWrite(to / (std::string(name) + "_Material.asset"),
                    Platform::Assets::BundleBuilder().AddMaterial(std::string(name) + "_Material", "Spine/Skeleton").Build());
    }
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
    Loom::ResetForTests();
    Loom::RegisterType(runtime.Registry());
    SkelanPool::RegisterTypes(runtime.Registry());
    pool = runtime.CreateObject("ResMain")->AddComponent<SkelanPool>().Get();
    runtime.Step(kUnitAnimStep);
    Loom::Initialize();
    runtime.Step(kUnitAnimStep);
    object = SkelanPool::LoadSkelan("hero_a", {}, false);
    comp = object->GetComponent<ClientSkelanComp>().Get();
    unit.SetSkeletonAnimation(comp->Animation());
    // Appended to the list, so handlers already there keep running. It records the skeleton's own
    // completions, whereas calls holds what the unit passed on, and the tests compare the two.
    comp->Animation()->GetAnimationState()->GetHandlers().complete.push_back(
        [this](Platform::Skeleton::TrackEntry& e) { completed.push_back(e.AnimationName()); });
  }
  // Runs while the runtime and the folder still exist, because members are destroyed after this
  // body.
  ~UnitAnimWorld() { ResourceManager::TEST_Reset(); }

  void Run(float seconds) {
    // The small tolerance absorbs rounding so that no extra step is run: 0.5 s gives four steps.
    // Times between steps round up, so 0.8 s would give seven, 0.875 s.
    for (float t = 0; t < seconds - 1e-4f; t += kUnitAnimStep) {
      // The skeleton moves before the frame, so a completion posted here can reach its callback in
      // the same step. The check lets Run go on after a test has destroyed the object.
      if (comp != nullptr && !comp->IsDestroy()) comp->UpdateAnimation(kUnitAnimStep);
      runtime.Step(kUnitAnimStep);
    }
  }
  // What the skeleton really plays, which may differ from both the name last requested of the unit
  // and the unit's state.
  std::string Playing() const { return comp->CurrentPlayActName().str(); }
  // Shared, so a test can hold an entry past its replacement. While it is held, its address cannot
  // be reused, and comparing pointers reliably tells a new entry from the old one.
  std::shared_ptr<Platform::Skeleton::TrackEntry> Entry() const {
    return comp->Animation()->GetAnimationState()->GetCurrent(0);
  }
  int Completions(const std::string& name) const {
    return static_cast<int>(std::count(completed.begin(), completed.end(), name));
  }
  // Copies the label, so the callback may run long after the caller's string is gone, though not
  // after the world.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { calls.push_back(what); };
  }

  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture log;
  Platform::Engine::Runtime runtime;
  SkelanPool* pool = nullptr;
  SkelanPool::GameObject object;
  // Borrowed from the pooled object; a test that destroys the object sets it to null.
  ClientSkelanComp* comp = nullptr;
  // Declared after the runtime and therefore destroyed before it.
  UnitAnimation unit;
  std::vector<std::string> completed;  // every complete event, as fired
  std::vector<std::string> calls;      // callbacks, as run
};

struct UnitAnimCase {
  const char* name;
  std::function<void(UnitAnimWorld&)> run;
};

const UnitAnimCase kUnitAnimCases[] = {
    {"the playing animation asked again looping only takes the new callback",
     [](UnitAnimWorld& w) {
       w.unit.PlayAnimation(0, std::string("Attack"), true, w.Note("first"));
       w.Run(0.5f);
       const auto entry = w.Entry();
       w.unit.PlayAnimation(0, std::string("Attack"), true, w.Note("second"));
       // The entry is kept and its time runs on from 0.5 s. The second callback has replaced the
       // first, which is never called, and it runs at both loop ends because a looping play
       // reports each one.
       EXPECT_EQ(w.Entry(), entry);
       EXPECT_FLOAT_EQ(entry->TrackTime(), 0.5f);
       w.Run(1.0f);  // loops end at 0.75 s and 1.5 s
       EXPECT_EQ(w.calls, (std::vector<std::string>{"second", "second"}));
     }},
    {"the playing animation asked again once restarts its entry without the setup pose",
     [](UnitAnimWorld& w) {
       w.unit.PlayAnimation(0, std::string("Attack"), true, nullptr);
       w.Run(0.5f);
       const auto entry = w.Entry();
       // A marker value: applying the setup pose would overwrite it, so finding 777 after the
       // restart shows that the pose was left alone.
       w.comp->Animation()->GetSkeleton()->Bones()[1].y = 777;
       // Only the loop flag differs from a request that would keep the entry. Asking for a single
       // play makes a new one, at time 0 and without mixing from the old.
       w.unit.PlayAnimation(0, std::string("Attack"), false, w.Note("once"));
       ASSERT_NE(w.Entry(), entry);
       EXPECT_FALSE(w.Entry()->Loop());
       EXPECT_EQ(w.Entry()->TrackTime(), 0);
       EXPECT_EQ(w.Entry()->MixDuration(), 0);
       EXPECT_EQ(w.Entry()->AttachmentThreshold(), 0.5f);
       EXPECT_EQ(w.comp->Animation()->GetSkeleton()->Bones()[1].y, 777);
       w.Run(1.0f);
       // Attack ends at 0.75 s of the 1 s run, and a single play reports once.
       EXPECT_EQ(w.calls, std::vector<std::string>{"once"});
     }},
    {"a hurt unit returns to idle, a dead one stays on its last frame",
     [](UnitAnimWorld& w) {
       w.unit.PlayHurt();
       w.Run(0.75f);
       EXPECT_EQ(w.Playing(), "Idle");
       w.unit.PlayDead();
       w.Run(1.25f);
       EXPECT_EQ(w.Playing(), "Death");
       // Being hurt still plays on a dead unit, but the return to idle is left out: Damaged stays
       // on its last frame and IsDead remains true.
       w.unit.PlayHurt();
       w.Run(1.0f);
       EXPECT_EQ(w.Playing(), "Damaged");
       // One completion for each PlayHurt, so the second did not loop although it stayed current
       // for the full second.
       EXPECT_EQ(w.Completions("Damaged"), 2);
       EXPECT_TRUE(w.unit.IsDead);
     }},
    {"a missing animation plays nothing and silences the running one",
     [](UnitAnimWorld& w) {
       w.unit.PlayAnimation(0, std::string("Attack"), true, w.Note("attack"));
       // The request replaces the stored name and callback even though nothing starts. Attack runs
       // on and completes at 0.75 s, but its callback is gone and that of "Nope" does not run for
       // it either.
       w.unit.PlayAnimation(0, std::string("Nope"), true, w.Note("nope"));
       EXPECT_EQ(w.unit.CurAnimationName(), "Nope");
       w.Run(1.0f);
       EXPECT_EQ(w.Playing(), "Attack");
       EXPECT_TRUE(w.calls.empty());
     }},
    {"PlayMoreAni plays the chain in order, then idle; an index past the end plays nothing",
     [](UnitAnimWorld& w) {
       // The second argument is the index to start from; with two names, 2 is the first value past
       // the end, and Idle goes on.
       w.unit.PlayMoreAni({"Attack", "Damaged"}, 2);
       EXPECT_EQ(w.Playing(), "Idle");
       EXPECT_EQ(w.unit.CurAnimationName(), "");
       w.unit.PlayMoreAni({"Attack", "Damaged"}, 0);
       std::vector<std::string> seen{w.Playing()};
       // Sixteen steps make 2 s, enough for both acts and the return. A name is noted only when it
       // changes, so the list shows the order without depending on how long each act lasts.
       for (int i = 0; i < 16; ++i) {
         w.Run(kUnitAnimStep);
         if (seen.back() != w.Playing()) seen.push_back(w.Playing());
       }
       EXPECT_EQ(seen, (std::vector<std::string>{"Attack", "Damaged", "Idle"}));
     }},
    {"queued acts follow the first without callbacks",
     [](UnitAnimWorld& w) {
       w.unit.PlayQueueActs(std::vector<PlayerActionData>{{"Attack", false}, {"Move", true}});
       // The unit keeps the name of the first act; the later ones are known only to the skeleton's
       // queue.
       EXPECT_EQ(w.unit.CurAnimationName(), "Attack");
       w.Run(1.0f);
       EXPECT_EQ(w.Playing(), "Move");
       // An empty queue is ignored and does not stop what is playing.
       w.unit.PlayQueueActs(std::vector<std::string>{});
       EXPECT_EQ(w.Playing(), "Move");
     }},
    {"a callback replaced between the completion and the main-thread pass is the one that runs",
     [](UnitAnimWorld& w) {
       w.unit.PlayAnimation(0, std::string("Attack"), false, w.Note("old"));
       // Advances the skeleton alone, past the end at 0.75 s, without a frame. The completion has
       // fired but the callback is still waiting for the main thread, which is the gap this case
       // needs.
       w.comp->UpdateAnimation(0.8f);
       EXPECT_EQ(w.Completions("Attack"), 1);
       EXPECT_TRUE(w.calls.empty());  // posted, not run
       w.unit.PlayAnimation(0, std::string("Attack"), true, w.Note("new"));
       // Only the frame runs and the skeleton stands still, so the single call comes from the
       // completion posted earlier. The callback is looked up when that post runs, not when it is
       // made.
       w.runtime.Step(kUnitAnimStep);
       EXPECT_EQ(w.calls, std::vector<std::string>{"new"});
     }},
    {"CurrentPlayActName reads the state, not the playing animation",
     [](UnitAnimWorld& w) {
       w.unit.PlayAnimation(0, std::string("Attack"), true, nullptr);
       // Playing by name leaves the state at Idle; only a play by UnitAnimationState changes it.
       EXPECT_EQ(w.unit.CurrentPlayActName(), "Idle");
       w.unit.PlayAnimation(0, UnitAnimationState::Victory, true, nullptr);
       EXPECT_EQ(w.unit.CurrentPlayActName(), "Victory");
       EXPECT_EQ(w.Playing(), "Victory");
       w.unit.PlayAnimation(0, UnitAnimationState::Skill_2, true, nullptr);  // not in the file
       // A state whose animation the file lacks is not taken over, so the previous one stays.
       EXPECT_EQ(w.unit.UnitState(), UnitAnimationState::Victory);
       EXPECT_EQ(w.unit.ResType(), ActorAnimationResType::Skelan);
     }},
    {"speed scales the skeleton around the unit's base",
     [](UnitAnimWorld& w) {
       w.unit.SetTimeScale(2);
       // Multiplies the unit's base for the skeleton only: 2 x 1.5 = 3, while the unit still
       // reports 2. ResetTimeScale can therefore return to 2, not to 1.
       w.unit.ChangeTimeScale(1.5f);
       EXPECT_FLOAT_EQ(w.comp->Animation()->TimeScale(), 3);
       EXPECT_FLOAT_EQ(w.unit.TimeScale(), 2);
       w.unit.ResetTimeScale();
       EXPECT_FLOAT_EQ(w.comp->Animation()->TimeScale(), 2);
     }},
    {"after Reset the object is hidden far away, opaque, unlit and idle",
     [](UnitAnimWorld& w) {
       EXPECT_TRUE(w.unit.RenderEnabled());
       // Death and a faded tint come first, so that Reset has a changed animation, flag and alpha
       // to undo.
       w.unit.PlayDead();
       SkelanTools::SetAlpha(w.unit.SkeletonAnimation(), 0.25f);
       w.unit.Reset();
       const Platform::Engine::Transform& t = w.object->GetTransform();
       EXPECT_EQ(t.GetPosition().x, 9999);
       EXPECT_EQ(t.GetPosition().z, 9999);
       EXPECT_EQ(t.GetLocalScale().y, 0);
       EXPECT_EQ(w.comp->Animation()->GetSkeleton()->A, 1);
       EXPECT_FALSE(w.unit.RenderEnabled());
       EXPECT_EQ(w.Playing(), "Idle");
       EXPECT_TRUE(w.Entry()->Loop());
       EXPECT_FALSE(w.unit.IsDead);
       EXPECT_TRUE(w.unit.IsReset);
       // Ends the reset state; the flag is set by Reset and stays until then.
       w.unit.Resume();
       EXPECT_FALSE(w.unit.IsReset);
     }},
    {"ChangeRender swaps the data and keeps the handlers",
     [](UnitAnimWorld& w) {
       SkelanPool::SkeletonData data;
       SkelanPool::LoadSkeletonDataAssetSync("hero_b", [&](SkelanPool::SkeletonData d) { data = d; }, false);
       ASSERT_NE(data, nullptr);
       // Taken before the swap, because the check needs the resource that hero_a was using even
       // after the component has left it.
       const SkelanPool::ResPtr old = w.pool->allUsedSkelanRes["hero_a"];
       w.unit.ChangeRender(data);
       // ChangeRender swaps the data on the skeleton and Change tells the component which file it
       // now uses. The count of hero_a is checked after both, when its last reference is gone.
       w.comp->Change("hero_b");
       EXPECT_EQ(old->refCount, 0);
       EXPECT_EQ(w.comp->Animation()->GetSkeletonDataAsset(), data);
       EXPECT_NE(w.comp->Animation()->GetSkeleton()->FindBone("torso"), nullptr);
       w.unit.PlayAnimation(0, std::string("Cheer"), false, w.Note("cheer"));
       w.Run(0.75f);
       // The recorder was attached in the constructor, when the object still was hero_a, so a
       // completion counted here shows that the handlers survived the swap.
       EXPECT_EQ(w.Completions("Cheer"), 1);
       EXPECT_EQ(w.calls, std::vector<std::string>{"cheer"});
     }},
    {"bone positions come from the skeleton in world space, zero for a missing bone",
     [](UnitAnimWorld& w) {
       w.object->GetTransform().SetPosition({10, 20, 5});
       // One step after the move, so that the bone's world values are computed before they are
       // read.
       w.Run(kUnitAnimStep);
       const Platform::Skeleton::Bone* head = w.comp->Animation()->GetSkeleton()->FindBone("head");
       const auto at = w.unit.GetBonePosition("head");
       EXPECT_FLOAT_EQ(at.x, 10 + head->worldX);
       EXPECT_FLOAT_EQ(at.y, 20 + head->worldY);
       // The depth is not simply the object's: z is 10 for an object at z 5, while x and y are the
       // object's position plus the bone's offset.
       EXPECT_FLOAT_EQ(at.z, 10);
       const auto none = w.unit.GetBonePosition("tail");
       EXPECT_EQ(none.x + none.y + none.z, 0);
     }},
    {"DOFade moves the tint and calls back at its end; without skeleton at once",
     [](UnitAnimWorld& w) {
       w.unit.DOFade(0.5f, 0.2f, w.Note("faded"));
       // Half of the 0.5 s fade, so the callback must not have run; the next run goes beyond the
       // end, to 0.75 s.
       w.Run(0.25f);
       EXPECT_TRUE(w.calls.empty());
       w.Run(0.5f);
       EXPECT_EQ(w.calls, std::vector<std::string>{"faded"});
       EXPECT_FLOAT_EQ(w.comp->Animation()->GetSkeleton()->A, 0.2f);
       UnitAnimation empty;
       // No step follows: with no skeleton to fade, the callback runs inside the call, so a caller
       // waiting for it is not left hanging.
       empty.DOFade(0.5f, 0, w.Note("empty"));
       EXPECT_EQ(w.calls.back(), "empty");
     }},
    {"Destroy resets the object and hands it back to the pool",
     [](UnitAnimWorld& w) {
       // Held before the hand-back, so the count can still be read once the pool has moved the
       // resource.
       const SkelanPool::ResPtr res = w.pool->allUsedSkelanRes["hero_a"];
       w.unit.Destroy();
       w.Run(kUnitAnimStep);
       EXPECT_FALSE(w.object);
       EXPECT_FALSE(w.unit.IsValid());
       EXPECT_FALSE(w.unit.GameObject());
       EXPECT_EQ(res->refCount, 0);
       EXPECT_TRUE(w.pool->allUsedSkelanObj["hero_a"].empty());
       // The component went with its object, so the raw pointer is dropped; Run checks it for
       // null.
       w.comp = nullptr;
     }},
};

TEST(UnitAnimationTest, PlaySemantics) {
  for (const UnitAnimCase& c : kUnitAnimCases) {
    SCOPED_TRACE(c.name);
    UnitAnimWorld world;
    c.run(world);
  }
}

// The 4 s are longer than the finite plays need: three loops of Attack take 2.25 s. Zero still
// plays once. With -1 the loop is endless: 4 / 0.75 gives five whole loops, and the callback never
// comes.
TEST(UnitAnimationTest, CountedPlays) {
  struct Row {
    int32_t loopCount;
    int plays;      // completions seen in 4 s
    // Called once when the whole count is done, not for each loop: three plays give one callback.
    int callbacks;  // finished callbacks
  };
  for (const Row row : {Row{3, 3, 1}, Row{0, 1, 1}, Row{-1, 5, 0}}) {
    SCOPED_TRACE(row.loopCount);
    UnitAnimWorld w;
    w.unit.PlaySignalActUseLoopCount("Attack", row.loopCount, w.Note("done"));
    w.Run(4.0f);
    // Endless: a loop every 0.75 s.
    EXPECT_EQ(w.Completions("Attack"), row.plays);
    EXPECT_EQ(static_cast<int>(w.calls.size()), row.callbacks);
  }
}

TEST(UnitAnimationTest, PoolHandsOverABoundUnit) {
  UnitAnimWorld w;
  std::shared_ptr<UnitAnimation> made;
  SkelanPool::LoadSkelanAsyncByUnitAnimation(
      "hero_b", {}, [&](std::shared_ptr<UnitAnimation> u) { made = std::move(u); }, false);
  // The limit of 60 frames turns a load that never answers into a failed ASSERT instead of an
  // endless loop.
  for (int i = 0; i < 60 && made == nullptr; ++i) w.runtime.Step(kUnitAnimStep);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ResName, "hero_b");
  EXPECT_TRUE(made->IsValid());
  EXPECT_FLOAT_EQ(made->SkeletonAnimation()->TimeScale(), 1);
  EXPECT_NE(made->SkelanComp(), nullptr);
  // The unit is identified by the instance ID of the animation it is bound to.
  EXPECT_EQ(made->ID, made->SkeletonAnimation()->GetInstanceID());
  // A component list of one file reports only the drawn ones.
  UnitSkelanAnimation files("hero_b");
  files.AppendUnitAnimation(Platform::Engine::HandleOf(made->SkelanComp()));
  // The same component is added a second time on purpose: the list keeps one entry per component.
  files.AppendUnitAnimation(Platform::Engine::HandleOf(made->SkelanComp()));
  EXPECT_EQ(files.allUnitAnimations.size(), 1u);
  std::vector<UnitSkelanAnimation::CompHandle> valid;
  files.ToValidList(valid);
  EXPECT_EQ(valid.size(), 1u);
  // Hidden components stay in the file's list but are left out of the valid ones.
  files.SetAllAnimationsRenderEnabled(false);
  // Emptied by hand, so the check does not depend on whether ToValidList clears the vector it
  // fills.
  valid.clear();
  files.ToValidList(valid);
  EXPECT_TRUE(valid.empty());
}

}  // namespace
