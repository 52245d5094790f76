// The effect resources on a stepped clock: users counted per component,
// the destroy queue, the 120 s cache with revival and the bounded unload
// steps, the shared assets released once, and the leaks closed (a failed
// play's resource, engine-destroyed components).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim/effects/animator_effect_comp.h"
#include "anim/effects/effect_res_kinds.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/renderer.h"
#include "anim/effects/particels_effect_comp.h"
#include "anim/tests/effects_fixture.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using EffectsTesting::EffectWorld;

using EffectResPoolTest = EffectWorld;

// Each case plays the effect, queues its component and waits for one side of the 120 s limit
// before playing it again. The component is gone after 0.125 s, so the second play comes about 119
// s or 121 s into the cache time. Each case ends with an empty pool because the next one starts on
// the same fixture.
TEST_F(EffectResPoolTest, CachedResourceRevivesWithinTheCacheTimeAndIsDestroyedAfterIt) {
  struct Case {
    const char* name;
    float wait;  // after the last component went
    bool revived;
  };
  const Case cases[] = {{"119 s: revived", 119, true}, {"121 s: destroyed", 121, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EffectCompHandle comp = Play("Fx_Loop", AnimationTypeEnum::Particels, true);
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->FileName(), "Fx_Loop");
    // Holding the first resource keeps its address from being reused, so an equal pointer after
    // the second play can only mean the same object.
    const std::shared_ptr<AClientEffectRes> first = comp->Res();
    EXPECT_EQ(MaterialUses("Fx_Add"), 1);
    mPool->DestroyEffectComp(comp);
    Run(0.125f);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(Cached("Fx_Loop"));
    EXPECT_FALSE(Loaded("Fx_Loop"));
    Run(c.wait);
    const EffectCompHandle again = Play("Fx_Loop", AnimationTypeEnum::Particels, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Res() == first, c.revived);
    EXPECT_EQ(Uses("Fx_Loop"), 1);
    // A resource in use carries no destroy time. Had a revived one kept its old time, it could be
    // taken for an expired one while the new component still shows it.
    EXPECT_EQ(again->Res()->DestroyTime(), 0);
    // Registered once either way: a revived resource registers nothing again.
    EXPECT_EQ(MaterialUses("Fx_Add"), 1);
    EXPECT_EQ(TextureUses("Fx_Spark"), 1);
    mPool->DestroyEffectComp(again);
    Run(122);
    EXPECT_EQ(Uses("Fx_Loop"), -1);
    EXPECT_EQ(MaterialUses("Fx_Add"), 0);
    EXPECT_EQ(TextureUses("Fx_Spark"), 0);
    EXPECT_TRUE(mShared->AllUsedTimelineRes().Count() == 0);
  }
}

// The five resources enter the cache together and so expire together, which leaves the limit of
// three per step as the only thing spreading the unloads: 5, then 2, then 0.
TEST_F(EffectResPoolTest, AtMostThreeExpiredResourcesAreDestroyedPerStep) {
  const char* names[] = {"Fx_Anim", "Fx_Loop", "Fx_Once", "Fx_Line", "Fx_Bare"};
  // Fx_Bare is played as an animator effect because it has no particle systems and would fail as a
  // particle one.
  const AnimationTypeEnum kinds[] = {AnimationTypeEnum::Animator, AnimationTypeEnum::Particels,
                                     AnimationTypeEnum::Particels, AnimationTypeEnum::Line,
                                     AnimationTypeEnum::Animator};
  for (int i = 0; i < 5; ++i) {
    const EffectCompHandle comp = Play(names[i], kinds[i]);
    ASSERT_TRUE(comp) << names[i];
    mPool->DestroyEffectComp(comp);
  }
  Run(0.125f);
  ASSERT_EQ(mPool->AllCachedRes().size(), 5u);
  // Step until the first destruction, then count per 0.1 s step.
  int guard = 0;
  while (mPool->AllCachedRes().size() == 5 && guard++ < 5000) mRuntime.Step(EffectsTesting::kStep);
  // The loop gives up after 5000 frames, 156.25 s and well past the cache time, so a pool that
  // unloads nothing fails here instead of hanging.
  EXPECT_EQ(mPool->AllCachedRes().size(), 2u);
  EXPECT_EQ(mPool->AllCachedRes()[0].first, "Fx_Line");  // scan in caching order
  Run(0.125f);
  EXPECT_EQ(mPool->AllCachedRes().size(), 0u);
}

TEST_F(EffectResPoolTest, EachComponentReleasesItsUseExactlyOnce) {
  struct Case {
    const char* name;
    int queued;          // DestroyEffectComp calls
    bool parentDestroyed;  // the engine destroys it with its parent
  };
  const Case cases[] = {{"queued twice", 2, false}, {"destroyed with its parent", 0, true},
                        {"queued, then its parent goes", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto holder = mRuntime.CreateObject("Holder");
    const auto parent = Platform::Engine::HandleOf(&holder->GetTransform());
    // This second user sits under the root and stays alive, so the resource remains loaded and a
    // double release would show as a count of 0 instead of 1.
    const EffectCompHandle keep = mPool->PlayerEffectByLocalPath("Fx_Once", EffectsTesting::kFxPath, 1, mRoot, false);
    const EffectCompHandle comp = mPool->PlayerEffectByLocalPath("Fx_Once", EffectsTesting::kFxPath, 1, parent, false);
    ASSERT_EQ(Uses("Fx_Once"), 2);
    for (int i = 0; i < c.queued; ++i) mPool->DestroyEffectComp(comp);
    // In the last case the component is already queued when its parent goes, so the queue comes
    // upon a destroyed component and must not release the use again.
    if (c.parentDestroyed) mRuntime.Destroy(holder.Get());
    Run(0.25f);
    EXPECT_EQ(Uses("Fx_Once"), 1);
    EXPECT_TRUE(Loaded("Fx_Once"));
    mPool->DestroyEffectComp(keep);
    Run(0.25f);
    EXPECT_TRUE(Cached("Fx_Once"));
    EXPECT_EQ(Uses("Fx_Once"), 0);
    Run(121);
  }
}

TEST_F(EffectResPoolTest, FailedPlaysLeaveNoLoadedResourceBehind) {
  Platform::Engine::LogCapture log;
  struct Case {
    const char* name;
    const char* file;
    int32_t kind;
    // Tells a play refused before a resource was made, which leaves nothing, from one that failed
    // later and whose resource went to the cache.
    bool cached;
  };
  const Case cases[] = {
      {"empty name", "", 1, false},
      {"kind out of range", "Fx_Loop", 3, false},
      {"missing object", "Fx_Missing", 1, true},
      {"no particle systems", "Fx_Bare", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No frame runs between the play and the checks, so the failed play gives its resource back
    // within the call.
    EXPECT_FALSE(mPool->PlayerEffectByLocalPath(c.file, EffectsTesting::kFxPath, c.kind, mRoot, false));
    EXPECT_FALSE(Loaded(c.file));
    EXPECT_EQ(Cached(c.file), c.cached);
  }
  std::vector<std::string> errors;
  for (const Platform::Engine::LogEntry& entry : log.Entries())
    if (entry.type == Platform::Engine::LogType::Error) errors.push_back(entry.text);
  const std::vector<std::string> expected = {"CreateParticelsEffectComp Error obj.name = Fx_Bare",
                                             "the effect has no particle systems"};
  // The two lines, one after the other.
  const auto first = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
    return e.starts_with(expected[0]);
  });
  ASSERT_NE(first, errors.end());
  ASSERT_NE(first + 1, errors.end());
  EXPECT_TRUE((first + 1)->starts_with(expected[1])) << *(first + 1);
}

TEST_F(EffectResPoolTest, FirstRequestFixesTheKindAndPlayEffectLeavesTheNameUnset) {
  const EffectCompHandle a = Play("Fx_Once", AnimationTypeEnum::Particels);
  const EffectCompHandle b = Play("Fx_Once", AnimationTypeEnum::Animator);
  ASSERT_TRUE(a && b);
  // The kind belongs to the resource, which the first play made for particles, so asking for an
  // animator only adds a second user to it.
  EXPECT_EQ(b->EffectType(), AnimationTypeEnum::Particels);
  EXPECT_EQ(Uses("Fx_Once"), 2);
  mPool->SetResPath("Prefabs/Effect/");
  // "Prefabs/Effect/Fx_Line/Fx_Line" does not exist; the root-path form
  // looks there and finds nothing.
  EXPECT_FALSE(mPool->PlayEffect("Fx_Line", 2, mRoot, false));
}

TEST_F(EffectResPoolTest, AsyncPlayAnswersWithTheNameAndNeverForAMissingObject) {
  EffectCompHandle got;
  int calls = 0;
  // The callback writes to locals of this test by reference, so the answer has to arrive before
  // the test returns; the frames run below see to that.
  mPool->ASyncPlayEffectByLocalPath("Fx_Loop", EffectsTesting::kFxPath, 1, mRoot, true,
                                    [&](const EffectCompHandle& comp) {
                                      got = comp;
                                      ++calls;
                                    });
  Run(0.25f);
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->FileName(), "Fx_Loop");
  EXPECT_TRUE(got->IsPlaying());
  mPool->ASyncPlayEffectByLocalPath("Fx_Missing", EffectsTesting::kFxPath, 1, mRoot, true,
                                    [&](const EffectCompHandle&) { ++calls; });
  Run(0.25f);
  EXPECT_EQ(calls, 1);
}

TEST_F(EffectResPoolTest, AnimatorTexturesCountOncePerResource) {
  AnimatorEffectComp::SpriteTexture = [](const std::string& sprite) {
    // One texture object serves every call, so all components report the same texture and the use
    // count can rise only through repeated registration.
    static auto texture = std::make_shared<Platform::Assets::Texture>("Fx_Sheet", 32, 32);
    return sprite.empty() ? nullptr : texture;
  };
  const EffectCompHandle a = Play("Fx_Anim", AnimationTypeEnum::Animator);
  ASSERT_TRUE(a);
  a->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>()->SetSprite("Fx_Sheet_0");
  Run(0.125f);
  const EffectCompHandle b = Play("Fx_Anim", AnimationTypeEnum::Animator);
  const EffectCompHandle c = Play("Fx_Anim", AnimationTypeEnum::Animator);
  EXPECT_EQ(TextureUses("Fx_Sheet"), 1);
  for (const auto& comp : {a, b, c}) mPool->DestroyEffectComp(comp);
  Run(122);
  EXPECT_EQ(TextureUses("Fx_Sheet"), 0);
  // The hook is static and would otherwise stay in place for the tests that run after this one.
  AnimatorEffectComp::SpriteTexture = nullptr;
}

}  // namespace
