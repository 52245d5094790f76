// The reward icon flights and the currency particle steering on a stepped
// clock, with the script exports on a real Lua state.

#include <gtest/gtest.h>

#include <string>

#include "game_utils/fun.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "frame/frame_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resources_lua_types.h"
#include "support/ui_reward_world.h"
#include "ui/widgets/fly_target_layer_helper.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

class RewardFlightsTest : public ::testing::Test {
 protected:
  // Places the target by world position under the top layer. The cast turns the general transform
  // into the rect transform that the reward calls take.
  Handle<RectTransform> MakeTarget(const char* name, Vector3 at) {
    Handle<Platform::Engine::SceneObject> obj = rw.world.runtime.CreateUIObject(name, &rw.Top());
    obj->GetTransform().SetPosition(at);
    return Platform::Engine::HandleOf(dynamic_cast<RectTransform*>(&obj->GetTransform()));
  }
  // Predicts the side of the hop by drawing the first number for the seed: 0, 3, 6 or 9 gives -50,
  // and a draw such as 4 gives 50. The seed is then set again so that the code under test draws
  // the same number. Nothing may draw between this call and ShowReward, or the prediction no
  // longer holds.
  static float FirstSide(uint32_t seed) {
    Fun::SetRandomSeed(seed);
    const float side = Fun::RandomRange(0, 10) % 3 == 0 ? -50.0f : 50.0f;
    Fun::SetRandomSeed(seed);
    return side;
  }

  UiRewardTesting::RewardWorld rw;
};

TEST_F(RewardFlightsTest, AnIconHopsByTheSeededSideWithTheCrossedConstantsThenArrivesAndPulsesItsTarget) {
  for (uint32_t seed : {1u, 2u, 3u, 7u}) {
    SCOPED_TRACE(seed);
    const Handle<RectTransform> target = MakeTarget("Bag", {40, 180, 0});
    const float side = FirstSide(seed);
    int calls = 0;
    Handle<RewardItemHelper> icon = RewardItemHelper::ShowReward(7, 1200, {0, 0, 0}, target, &rw.Top(), false,
                                                                 [&] { ++calls; }, true, 3);
    ASSERT_TRUE(icon);
    auto& rect = dynamic_cast<RectTransform&>(icon->GetTransform());
    // Read before any step, so the hop can be checked as an offset from where the icon really
    // began.
    const float startX = rect.GetAnchoredPosition().x, startY = rect.GetAnchoredPosition().y;
    EXPECT_EQ(icon->GetTransform().GetLocalScale().x, 0.5f);
    rw.Run(0.4f);  // the hop's scale: RewardToBagScaleTime / 10000 over RewardToBagStartScale / 1000 s
    EXPECT_FLOAT_EQ(icon->GetTransform().GetLocalScale().x, 1.2f);
    // At 0.7 s in total the icon has moved by the drawn side and 150 up.
    rw.Run(0.3f);  // the hop ends in this frame; the final flight starts with the next
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().x, startX + side);
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().y, startY + 150);
    EXPECT_EQ(calls, 0);
    // Taking one anchored unit as one world unit, a hop to (-50, 150) leaves about 95 units to
    // (40, 180), or 6.3 s at 15 units a second. Ten seconds therefore cover either side.
    rw.Run(10.0f);  // world distance / 15 s
    EXPECT_EQ(calls, 1);
    // The handle turns empty once the icon is destroyed, so arrival is seen without touching the
    // dead object.
    EXPECT_FALSE(icon);
    EXPECT_TRUE(target->GetSceneObject().GetComponent<FlyTargetLayerHelper>());
    // Each seed makes its own "Bag", so the old one is removed before the next round.
    rw.world.runtime.DestroyImmediate(&target->GetSceneObject());
  }
}

TEST_F(RewardFlightsTest, AnIconWhoseTargetGoesIsDestroyedWithoutItsCallback) {
  for (float goneAfter : {0.2f, 0.75f}) {  // during the hop, during the final flight
    SCOPED_TRACE(goneAfter);
    // The target is far off so that the final flight is still under way at 0.75 s. Even the
    // straight way from the origin is about 671 units, some 45 s at 15 a second, so the 60 s below
    // would have been enough for an arrival and its callback.
    const Handle<RectTransform> target = MakeTarget("Bag", {300, 600, 0});
    int calls = 0;
    Handle<RewardItemHelper> icon =
        RewardItemHelper::ShowReward(7, 5, {0, 0, 0}, target, &rw.Top(), false, [&] { ++calls; }, true, 0);
    rw.Run(goneAfter);
    rw.world.runtime.DestroyImmediate(&target->GetSceneObject());
    rw.Run(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(icon);
  }
}

TEST_F(RewardFlightsTest, OnlyTheLastOfThreeRewardsCarriesTheFinishCallback) {
  // With all targets alive the callback comes once. With the last target gone it does not come at
  // all, although the other two icons can still arrive, so it is not passed on to them.
  for (bool lastAlive : {true, false}) {
    SCOPED_TRACE(lastAlive);
    auto list = ItemFlyReward::CreateItemFlyRewardList();
    std::vector<Handle<RectTransform>> targets;
    for (int i = 0; i < 3; ++i) {
      auto r = ItemFlyReward::CreateItemFlyReward();
      r->itemCid = 10 + i;
      r->itemNum = 1;
      r->targetTrans = MakeTarget("Bag", {20.0f * static_cast<float>(i), 160, 0});
      // The handles are kept apart from the list, so the third target can be destroyed after the
      // list has been given away.
      targets.push_back(r->targetTrans);
      list->Add(r);
    }
    int calls = 0;
    RewardItemHelper::ShowMoreRewardEffect(list, false, [&] { ++calls; }, true, 0);
    // The target goes after the call but before the first frame, so the last icon loses it at the
    // very start.
    if (!lastAlive) rw.world.runtime.DestroyImmediate(&targets[2]->GetSceneObject());
    rw.Run(20);
    EXPECT_EQ(calls, lastAlive ? 1 : 0);
    // An empty handle means that no icon was left behind, including the one whose target vanished.
    EXPECT_EQ(rw.Top().Find("Item_RewardFlyAnimation"), Handle<Transform>());
    // A destroyed target's handle tests false, so the third one is not destroyed twice.
    for (auto& t : targets)
      if (t) rw.world.runtime.DestroyImmediate(&t->GetSceneObject());
  }
}

TEST_F(RewardFlightsTest, WithTheBurstTheCallbackComesRightAfterTheIconIsSpawnedAtTheBurst) {
  const Handle<RectTransform> target = MakeTarget("Bag", {40, 180, 0});
  int calls = 0;
  RewardItemHelper::ShowEffect({0, 0, 0}, target, 3, 9, true, [&] { ++calls; }, true, 0);
  Transform* burstParent = UI_FlyReward::Instance().effectTrans.Get();
  // The pointer is used again at the end of the test, so a null stops the test here.
  ASSERT_NE(burstParent, nullptr);
  rw.Run(1.0f);
  EXPECT_EQ(calls, 0);
  rw.Run(0.1f);  // the burst's 1.05 s timer has ended
  EXPECT_EQ(calls, 1);
  // The icon is still there when the callback has already come, so with the burst the callback
  // marks the spawning and not the arrival.
  EXPECT_TRUE(burstParent->Find("Item_RewardFlyAnimation"));
}

class ParticleSteeringTest : public RewardFlightsTest {
 protected:
  // A currency effect whose helper runs before its particle system, so it
  // reads the particles as the previous frame left them.
  Handle<RewardParticleHelper> MakeEffect(const Handle<RectTransform>& target) {
    auto obj = rw.world.runtime.CreateObject("Currency", &rw.Top());
    Handle<RewardParticleHelper> helper = obj->AddComponent<RewardParticleHelper>();
    helper->par = obj->AddComponent<Platform::Engine::ParticleSystem>();
    helper->SetTarget(target);
    return helper;
  }
};

TEST_F(ParticleSteeringTest, ARouteReachesTheTargetAboutARouteMarginBeforeDeathAndShortLivesGetNone) {
  const Handle<RectTransform> target = MakeTarget("Coins", {0, 0, 0});
  target->SetAnchoredPosition3D({200, 300, 0});
  Handle<RewardParticleHelper> helper = MakeEffect(target);
  // The three lives fall on different sides of the limits. 0.55 leaves 0.25 s above the 0.3 s
  // margin, or 12.5 steps of 0.02 s, and gets a route. 0.31 leaves half a step, and 0.9 is too
  // long to be looked at yet.
  helper->par->SetParticles({{{10, 20, 0}, 0.55f, 1}, {{-5, 5, 0}, 0.31f, 1}, {{1, 1, 0}, 0.9f, 1}}, 3);
  rw.world.Step();
  // The map has three states: no entry for a particle not yet considered, a null entry for one
  // considered and left alone, and a route. Asking contains first tells a null entry from a
  // missing one.
  ASSERT_TRUE(helper->allParRoutes.contains(0));
  ASSERT_NE(helper->allParRoutes[0], nullptr);
  EXPECT_EQ(helper->allParRoutes[0]->Length(), 13);  // (0.55 - 0.3) / 0.02 steps
  ASSERT_TRUE(helper->allParRoutes.contains(1));
  EXPECT_EQ(helper->allParRoutes[1], nullptr);  // fewer than two steps: left to the system
  EXPECT_FALSE(helper->allParRoutes.contains(2));  // not yet below waitTime

  std::vector<Platform::Engine::Particle> live;
  // The negative start doubles as "not arrived". If no frame brings the particle to the target, it
  // stays -1 and the range check below fails.
  float arrivedWithLife = -1;
  for (int frame = 0; frame < 16 && arrivedWithLife < 0; ++frame) {
    rw.world.Step();
    helper->par->GetParticles(live);
    // The comparison is exact, so the route has to end on the target's own position and not merely
    // near it.
    if (live[0].position == Vector3{200, 300, 0}) arrivedWithLife = live[0].remainingLifetime;
  }
  EXPECT_NEAR(arrivedWithLife, 0.3f, 0.04f);
  // The particle with the null entry has not been moved by the steering.
  EXPECT_EQ(live[1].position, (Vector3{-5, 5, 0}));
}

TEST_F(ParticleSteeringTest, AnEffectWithoutTargetOrNameIsNotStartedAndItsSystemStopCallsBackOnce) {
  const Handle<RectTransform> target = MakeTarget("Coins", {0, 0, 0});
  int calls = 0;
  // An empty name and an empty target are tried in turn. Neither start may call back, and both
  // share the counter with the last part, where exactly one call is expected.
  RewardParticleHelper::ShowEffect({0, 0, 0}, target, 1, "", false, 1, [&] { ++calls; });
  RewardParticleHelper::ShowEffect({0, 0, 0}, {}, 1, "Coin", false, 1, [&] { ++calls; });
  rw.Run(0.5f);
  EXPECT_EQ(calls, 0);

  Handle<RewardParticleHelper> helper = MakeEffect(target);
  helper->Play(target, [&] { ++calls; });
  // Stopping the system is what finishes a running effect: the helper calls back and is then
  // destroyed, so the handle ends up empty.
  helper->par->Stop();
  rw.Run(0.2f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(helper);
}

TEST_F(ParticleSteeringTest, ScriptsFillRewardsAndTuneTheParticleHelper) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterFrameLuaTypes(registry);
  RegisterResourcesLuaTypes(registry);
  RegisterUiRewardsLuaTypes(registry);
  registry.RegisterAll(state.State());
  // The amount lies above 2147483647, the largest signed 32-bit value, so it would come back
  // changed if it were narrowed on the way. math.tointeger makes it print without a decimal part.
  EXPECT_EQ(state.ToText(state.DoString("local r = ItemFlyReward.CreateItemFlyReward() "
                                        "r.itemCid = 12 r.itemNum = 3000000000 "
                                        "assert(ItemFlyReward.CreateItemFlyRewardList() ~= nil) "
                                        "return r.itemCid .. ':' .. math.tointeger(r.itemNum)",
                                        "rewards")
                             .at(0)),
            "12:3000000000");
  // The script gets a handle to the live component, so its writes can be checked on the C++ object
  // afterwards.
  Handle<RewardParticleHelper> helper = MakeEffect(MakeTarget("Coins", {0, 0, 0}));
  state.SetField(state.Globals(), "helper",
                 [&](lua_State* L) { Platform::Lua::Marshal<Handle<RewardParticleHelper>>::Push(L, helper); });
  state.DoString("helper.waitTime = 0.8 helper.paddingUp = 100 helper.paddingDown = -20", "tune");
  // Lua holds 0.8 as a double and the field is a float, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(helper->waitTime, 0.8f);
  EXPECT_EQ(helper->paddingUp, 100);
  EXPECT_EQ(helper->paddingDown, -20);
}

}  // namespace
