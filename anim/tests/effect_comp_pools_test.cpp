// The ready-component pools: the static pool of the effect pool, and the
// synchronous and asynchronous pools of one effect file.

#include <gtest/gtest.h>

#include "anim/effects/client_effect_comp_pool.h"
#include "anim/tests/effects_fixture.h"
#include "game_utils/app_quit_state.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using EffectsTesting::EffectWorld;
using EffectsTesting::kFxPath;

using EffectCompPoolsTest = EffectWorld;

TEST_F(EffectCompPoolsTest, StaticPoolParksOnceAndHandsOutHiddenStoppedComponents) {
  // Nothing is parked yet, so Get makes a new component, which comes out playing and visible.
  const EffectCompHandle fresh = ClientEffectResPool::Get("Fx_Loop", kFxPath, 1, mRoot, true);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->IsPlaying());
  EXPECT_TRUE(fresh->Object()->ActiveSelf());

  ClientEffectResPool::Put(fresh);
  ClientEffectResPool::Put(fresh);  // ignored: parked already
  EXPECT_EQ(ClientEffectResPool::ParkedCount("Fx_Loop"), 1u);

  const auto other = mRuntime.CreateObject("Other");
  // Asks with another parent: the parked component is moved under it but stays stopped, so whoever
  // gets it must start it again.
  const EffectCompHandle parked =
      ClientEffectResPool::Get("Fx_Loop", kFxPath, 1, Platform::Engine::HandleOf(&other->GetTransform()), true);
  EXPECT_EQ(parked, fresh);
  EXPECT_FALSE(parked->IsPlaying());
  EXPECT_EQ(&parked->GetTransform().GetParent()->GetSceneObject(), other.Get());
  // The pool is empty again, so this is a second component and the file now has two uses.
  const EffectCompHandle second = ClientEffectResPool::Get("Fx_Loop", kFxPath, 1, mRoot, true);
  EXPECT_NE(second, fresh);
  EXPECT_EQ(Uses("Fx_Loop"), 2);

  struct Case {
    const char* name;
    EffectCompHandle comp;
    bool quitting;
  };
  // Each row is a Put that must leave the pool empty: one made during quitting, and one of a
  // component played through PlayEffect, which carries no file name to park it under.
  const Case ignored[] = {
      {"while quitting", second, true},
      {"no file name", mPool->PlayEffect("Fx_Loop", 1, mRoot, true), false},
  };
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.name);
    // The flag is global, so it is set around the one Put and cleared before the check, for the
    // rows and tests that follow.
    GameUtils::AppQuitState::Flag = c.quitting;
    ClientEffectResPool::Put(c.comp);
    GameUtils::AppQuitState::Flag = false;
    EXPECT_EQ(ClientEffectResPool::ParkedCount("Fx_Loop"), 0u);
  }
  EXPECT_TRUE(second->IsPlaying());
}

TEST_F(EffectCompPoolsTest, ParkedComponentsGoneWithTheirRootAreSkipped) {
  const auto holder = mRuntime.CreateObject("Holder");
  ClientEffectCompPool pool(Platform::Engine::HandleOf(&holder->GetTransform()), "Fx_Loop", kFxPath,
                            AnimationTypeEnum::Particels);
  // Unlike the static pool, this one hands out a new component that is playing but still hidden.
  const EffectCompHandle made = pool.Get();
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsPlaying());
  EXPECT_FALSE(made->Object()->ActiveSelf());  // hidden: a particle effect hides by going inactive
  pool.Put(made);
  pool.Put(made);
  EXPECT_EQ(pool.IdleCount(), 1);
  // The parked component sits under the holder and goes with it, which gives its use of the file
  // back.
  mRuntime.Destroy(holder.Get());
  Run(0.25f);
  EXPECT_EQ(Uses("Fx_Loop"), 0);

  // Without a root there is no place for components: Get returns null, and Put has the component
  // destroyed instead of parking it.
  ClientEffectCompPool rootless("Fx_Loop", kFxPath, AnimationTypeEnum::Particels);
  EXPECT_FALSE(rootless.Get());
  const EffectCompHandle loose = Play("Fx_Loop", AnimationTypeEnum::Particels, true);
  rootless.Put(loose);
  Run(0.25f);
  EXPECT_FALSE(loose);
}

TEST_F(EffectCompPoolsTest, AsyncPoolAnswersAtOnceWhenParkedAndNeverForAFailedLoad) {
  const auto pool = ASyncClientEffectResPool::Create(mRoot, "Fx_Once", kFxPath, 1);
  EffectCompHandle got;
  int calls = 0;
  pool->Get([&](const EffectCompHandle& comp) {
    got = comp;
    ++calls;
  });
  Run(0.25f);
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  pool->Put(got);
  // With one parked, the callback runs inside Get: the count is 2 before any further frame. The
  // first request had to wait for the load during Run.
  pool->Get([&](const EffectCompHandle& comp) {
    EXPECT_EQ(comp, got);
    ++calls;
  });
  EXPECT_EQ(calls, 2);
  const auto missing = ASyncClientEffectResPool::Create(mRoot, "Fx_Missing", kFxPath, 1);
  // When the load fails the callback is not called at all, not even with a null handle, so a
  // caller gets no sign of the failure.
  missing->Get([&](const EffectCompHandle&) { ++calls; });
  Run(0.25f);
  EXPECT_EQ(calls, 2);
}

}  // namespace
