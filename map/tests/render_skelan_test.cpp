// The skeletal side of the render thread: the queue drained 7 a pass, the
// holder's add and remove queues applied every frame, and the share groups.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/map_render_tasks.h"
#include "map/tests/render_fakes.h"
#include "map/tests/render_skeleton_fixture.h"
#include "platform/engine/runtime.h"

namespace {

using MapRenderTesting::RenderIdle;

// --- skeletal queue ---

class RenderSkelanTest : public ::testing::Test {
 protected:
  // Each test has its own engine, so the types are registered anew, before a test makes its first
  // unit.
  RenderSkelanTest() { MapRenderTesting::RegisterRenderUnitTypes(mEngine); }

  // Makes the units and queues their components by shared pointer, then returns the units so that
  // the test can read their counters afterwards.
  std::vector<MapRenderTesting::RenderUnit> Queue(MapRenderTask_Skelan& task, int count) {
    std::vector<MapRenderTesting::RenderUnit> units;
    for (int i = 0; i < count; ++i) {
      units.push_back(MapRenderTesting::MakeRenderUnit(mEngine, "hero", true));
      task.AppendSelfRenderSkelanComp(
          std::static_pointer_cast<ClientSkelanComp>(units.back().comp->shared_from_this()));
    }
    return units;
  }
  // Gives the total over all units, so it shows how many advances took place but not which unit
  // made them.
  static int64_t Advanced(const std::vector<MapRenderTesting::RenderUnit>& units) {
    int64_t n = 0;
    for (const auto& u : units) n += u.Advances();
    return n;
  }

  Platform::Engine::Runtime mEngine;
};

TEST_F(RenderSkelanTest, QueueOfFifteenDrainsSevenAPass) {
  AllMapSkelanComp holder;
  MapRenderTask_Skelan& task = *holder.RenderSkelanTask();
  const auto units = Queue(task, 15);
  // Without a successful start a pass leaves the queue alone.
  task.DoTask();  // not locked yet
  EXPECT_EQ(Advanced(units), 0);
  ASSERT_TRUE(task.StartRenderSkelans(0.25f));
  // A second start is refused while the task is locked, and its 0.5 is discarded: the played time
  // at the end is still 0.25.
  EXPECT_FALSE(task.StartRenderSkelans(0.5f));

  struct Pass {
    int64_t advanced;
    bool locked;
  };
  // Totals after each pass: 7, then 14, then the one unit left over makes 15. The pass that
  // empties the queue also releases the lock, and a further pass changes nothing.
  const Pass passes[] = {{7, true}, {14, true}, {15, false}, {15, false}};
  for (const Pass& p : passes) {
    task.DoTask();
    EXPECT_EQ(Advanced(units), p.advanced);
    EXPECT_EQ(task.IsLock(), p.locked);
    EXPECT_EQ(task.IsFinished(), !p.locked);
  }
  EXPECT_EQ(task.QueuedCount(), 0);
  EXPECT_FLOAT_EQ(units.front().PlayedTime(), 0.25f);
}

TEST_F(RenderSkelanTest, DestroyedAnimationIsTakenButNotAdvanced) {
  MapRenderTask_Skelan task;
  const auto units = Queue(task, 3);
  // Destroyed while still queued, so the task meets a dead component in the middle of its pass.
  mEngine.DestroyImmediate(&units[1].comp->GetSceneObject());
  ASSERT_TRUE(task.StartRenderSkelans(0.25f));
  task.DoTask();
  // Both neighbours advance, and the dead entry leaves the queue without stopping the pass. Three
  // are fewer than seven, so one pass is enough.
  EXPECT_EQ(units[0].Advances() + units[2].Advances(), 2);
  EXPECT_EQ(task.QueuedCount(), 0);
  EXPECT_TRUE(RenderIdle(task));
}

// The holder's queues are emptied into the set on every application:
// removals first, the set holds each animation once, and animations whose
// owner let go drop out.
TEST_F(RenderSkelanTest, HolderQueuesDrainEveryApplication) {
  AllMapSkelanComp holder;
  // Only the animation is kept from each unit, so that the test can later let go of b by itself.
  auto a = MapRenderTesting::MakeRenderUnit(mEngine, "hero", true).animation;
  auto b = MapRenderTesting::MakeRenderUnit(mEngine, "hero", true).animation;
  auto c = MapRenderTesting::MakeRenderUnit(mEngine, "hero", true).animation;
  // Plain addresses for comparison only; pb must not be followed once b has been reset.
  UnitAnimation* const pa = a.get();
  UnitAnimation* const pb = b.get();
  UnitAnimation* const pc = c.get();
  using Used = std::vector<UnitAnimation*>;
  const auto used = [&holder] {
    Used raw;
    for (const auto& u : holder.UsedAnimations()) raw.push_back(u.get());
    return raw;
  };
  struct Step {
    const char* name;
    std::function<void()> queue;
    Used used;
  };
  // The steps share one holder and run in this order, so each expected set builds on the one
  // before. The lambdas capture by reference and run in the loop below, which is why b is still
  // alive until the fourth step.
  const Step steps[] = {
      {"additions join in order",
       [&] {
         holder.AppendUnitAnimation(a);
         holder.AppendUnitAnimation(b);
       },
       {pa, pb}},
      {"a second addition keeps one entry", [&] { holder.AppendUnitAnimation(a); }, {pa, pb}},
      {"removal and addition in one frame: removal first",
       [&] {
         // The removal of c is applied before its addition, although it was queued later. It finds
         // nothing to remove and c still joins, while a leaves: {a, b} becomes {b, c}.
         holder.AppendUnitAnimation(c);
         holder.RemoveUnitAnimation(c);
         holder.RemoveUnitAnimation(a);
       },
       {pb, pc}},
      {"an animation whose owner let go drops out",
       [&] {
         // The holder's entry does not keep b alive, so b disappears at the next application
         // without a removal. The returning a joins at the end, behind c.
         b.reset();
         holder.AppendUnitAnimation(a);
       },
       {pc, pa}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.queue();
    holder.ApplyQueues();
    EXPECT_EQ(holder.QueuedCount(), 0);
    EXPECT_EQ(used(), s.used);
  }
  // The same requests in every frame must not pile up: a stays a single entry, and removing c
  // after it has gone is harmless.
  for (int frame = 0; frame < 100; ++frame) {
    holder.AppendUnitAnimation(a);
    holder.RemoveUnitAnimation(c);
    holder.ApplyQueues();
  }
  EXPECT_EQ(holder.QueuedCount(), 0);
  EXPECT_EQ(used(), (Used{pa}));
}

// --- share groups ---

TEST_F(RenderSkelanTest, ActShareGroupAdvancesOneAndLendsItsMesh) {
  std::vector<MapRenderTesting::RenderUnit> units;
  auto group = AllSameActShareRenderSkelans::Get();
  for (int i = 0; i < 3; ++i) {
    units.push_back(MapRenderTesting::MakeRenderUnit(mEngine, "hero", false));
    group->AppendClientSkelanComp(units.back().skeleton->GetSceneObject().GetComponent<ClientSkelanComp>());
  }
  // Only the first unit appended is advanced; the other two draw its mesh and material instead of
  // computing their own. The update also empties the group, so members have to be appended again
  // for the next one.
  group->DoUpdate(0.125f);
  EXPECT_EQ(group->Count(), 0);
  EXPECT_EQ(units[0].Advances(), 1);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(units[i].Advances(), 0);
    EXPECT_EQ(units[i].DrawnMesh(), units[0].DrawnMesh());
    EXPECT_EQ(units[i].DrawnMaterial(), units[0].material);
  }
  EXPECT_EQ(group->SharedMesh(), units[0].DrawnMesh());

  auto file = AllSameFileShareRenderSkelans::Get();
  file->Add("Idle", group);
  // Raises the total so that the zero after Put shows a real reset.
  file->AppendSkelanCount();
  AllSameFileShareRenderSkelans::ActGroup found;
  EXPECT_TRUE(file->TryGetValue("Idle", found));
  EXPECT_EQ(found, group);
  // A second group under the same name is refused with an error instead of replacing the first.
  EXPECT_THROW(file->Add("Idle", AllSameActShareRenderSkelans::Get()), CommonLang::ArgumentException);
  // Putting the file group back also returns the act groups inside it, so group must not be put
  // back separately. The pointers are used after this only to see that the pooled objects were
  // reset.
  AllSameFileShareRenderSkelans::Put(file);
  EXPECT_EQ(file->TotalSkelanCount, 0);
  EXPECT_FALSE(file->TryGetValue("Idle", found));
  EXPECT_EQ(group->SharedMesh(), nullptr);  // returned to its pool, reset
}

}  // namespace
