// The render base: facing, layers, visibility, sound volume and the
// sounds an object starts; and the effect object's small record form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/battle_effect_object.h"
#include "battle_view/render_base.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/tests/effects/object/effect_files.h"
#include "battle_view/tests/view/view_world.h"
#include "platform/engine/component_registry.h"
#include "zone/data/launch_effect.h"

namespace BattleViewTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::Vector3;

// The least render object: fixed place, facing right.
class PlainRender final : public RenderBase {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    // RenderBase is named as the base type, and registration has to come before the fixture's
    // AddComponent call for this type.
    registry.Register<PlainRender, RenderBase>("PlainRender", "Tests.PlainRender");
  }
  FaceToEnum Face() const override { return FaceToEnum::Right; }
  float X() const override { return 1; }
  float Y() const override { return 2; }
  float Z() const override { return 3; }
  float Direction() const override { return 0; }
  bool IsValid() const override { return true; }
};

// Each test gets its own render, attached below the shown root and without a battle object. A test
// that needs a view makes one and hands it over with SetBattleObject.
class RenderBaseTest : public ViewWorld {
 protected:
  void SetUp() override {
    ViewWorld::SetUp();
    PlainRender::RegisterType(runtime.Registry());
    render = runtime.CreateObject("Render", &shownRoot->GetTransform())->AddComponent<PlainRender>();
  }
  Handle<PlainRender> render;
};

TEST_F(RenderBaseTest, FacingScalesByTheFacingVectorAndAZeroScaleCountsAsOne) {
  struct Case {
    FaceToEnum face;
    float scale;
    Vector3 expected;
  };
  // Left gives x the opposite sign and leaves y and z positive, so Left at 0.5 gives (-0.5, 0.5,
  // 0.5). The value 7 is no named facing and is treated like Left.
  for (const Case c : {Case{FaceToEnum::Left, 0, {-1, 1, 1}}, Case{FaceToEnum::Right, 2, {2, 2, 2}},
                       Case{FaceToEnum::Left, 0.5f, {-0.5f, 0.5f, 0.5f}}, Case{FaceToEnum::Right, 0, {1, 1, 1}},
                       Case{static_cast<FaceToEnum>(7), 1, {-1, 1, 1}}}) {
    // The same render goes through all the cases, so FaceTo must replace the old scale and not
    // multiply it. After (-1, 1, 1), Right at 2 has to give (2, 2, 2), not (-2, 2, 2).
    render->FaceTo(c.face, c.scale);
    EXPECT_EQ(render->GetTransform().GetLocalScale(), c.expected) << static_cast<int>(c.face) << " " << c.scale;
  }
}

TEST_F(RenderBaseTest, SetLayerReachesGrandchildrenAndVisibilityFollowsTheShownRoot) {
  auto child = runtime.CreateObject("Child", &render->GetTransform());
  auto grandchild = runtime.CreateObject("Grandchild", &child->GetTransform());
  // The member form starts at the render's own object and goes down the whole subtree, not just to
  // the direct children.
  render->SetLayer(kShownLayer);
  EXPECT_EQ(render->GetSceneObject().GetLayer(), kShownLayer);
  EXPECT_EQ(child->GetLayer(), kShownLayer);
  EXPECT_EQ(grandchild->GetLayer(), kShownLayer);
  EXPECT_TRUE(render->IsVisible());
  // The static form takes any transform as its start and touches only what lies below it, so the
  // render above the child keeps its layer.
  RenderBase::SetLayer(child->GetTransform(), kHiddenLayer);
  EXPECT_EQ(render->GetSceneObject().GetLayer(), kShownLayer);
  EXPECT_EQ(grandchild->GetLayer(), kHiddenLayer);
  // The object stays active here and only its layer changes, so visibility is decided by the layer
  // and not by the active state.
  render->SetLayer(kHiddenLayer);
  EXPECT_FALSE(render->IsVisible());
}

TEST_F(RenderBaseTest, ActiveUntilDestroyedAndSilentWithoutAViewOrInTheBackground) {
  EXPECT_TRUE(render->IsActive());
  // IsActive needs two things at once: an active scene object and a cleared IsDestroy. Each is
  // switched off alone to show that either one is enough to end it.
  render->GetSceneObject().SetActive(false);
  EXPECT_FALSE(render->IsActive());
  render->GetSceneObject().SetActive(true);
  render->IsDestroy = true;
  EXPECT_FALSE(render->IsActive());

  // No battle object has been set yet, so the volume is 0 and the missing view must not be
  // dereferenced.
  EXPECT_FLOAT_EQ(render->SoundVolume(), 0);
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  render->SetBattleObject(view);
  EXPECT_EQ(render->BattleObject(), view);
  view->InBackGround = false;
  EXPECT_FLOAT_EQ(render->SoundVolume(), 1);
  view->InBackGround = true;
  EXPECT_FLOAT_EQ(render->SoundVolume(), 0);
}

TEST_F(RenderBaseTest, WithoutASoundComponentNothingStartsAndNothingIsRecorded) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  // No frame may be stepped before this point, because the first one binds the sound component and
  // the case under test would be gone.
  ASSERT_FALSE(view->audioComp) << "bound only on the view's first frame";
  render->SetBattleObject(view);
  render->PlaySound("Sound/Hit", false, 1);
  EXPECT_TRUE(render->AllAudioInstanceId().empty());
  // Pausing, resuming and stopping with ids but no component ask nothing.
  render->allAudioInstanceId = {4, 5};
  EXPECT_NO_THROW(render->IsPause(true));
  // The pause flag is kept on the render itself, so it changes even when there is no component to
  // pass the pause on to.
  EXPECT_TRUE(render->IsPause());
  EXPECT_NO_THROW(render->StopSound());
  // StopSound leaves the ids in place when it has no component to stop them with.
  EXPECT_EQ(render->AllAudioInstanceId(), (std::vector<int32_t>{4, 5}));
  // A finished sound only takes its own id off the list, which needs no component: {4, 5} becomes
  // {5}.
  render->PlayAudioFinished(4);
  EXPECT_EQ(render->AllAudioInstanceId(), (std::vector<int32_t>{5}));
}

TEST_F(RenderBaseTest, FeatureDepthIsKeptUntilTheFeatureEnds) {
  // StartFeature stores the depth as given, sign included, and FinishFeature puts it back to 0.
  render->StartFeature(-150);
  EXPECT_FLOAT_EQ(render->featureZ, -150);
  render->FinishFeature();
  EXPECT_FLOAT_EQ(render->featureZ, 0);
}

TEST_F(RenderBaseTest, EffectRecordsAgeLeaveAndAreRemovedByUnitAndBuff) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  BattleEffectObject& effects = *view->effectObject;
  EffectTesting::EffectFiles files;
  files.Install(*runtime.CreateObject("BattleHost"), BattleMain::assetLoader());
  files.Animator("F_anim");
  view->AppendRenderUnit(Unit(7));  // pending effects of a unit need it
  auto timed = CommonLang::New<CommonAI::Zone::LaunchEffect>();
  timed->Name = CommonLang::Str("F_anim");
  timed->LaunchEffectTarget = CommonAI::Zone::LaunchEffectTarget::Scene;
  timed->EffectTimeMS = 100;
  // The clone is a separate record, so the loop flag and long time set on it leave the first one a
  // single run of 100 ms.
  auto loop = timed->CloneLaunchEffect();
  loop->IsLoop = true;
  loop->EffectTimeMS = 100000;

  // ShowEffect only queues. All four effects wait in the insert list until the next step moves
  // them to the live list, which is the one GetSpellEffect searches.
  const auto shortLived = effects.ShowEffect(timed, 0, 0, view);
  const auto buffA = effects.ShowEffect(loop, 0, 0, view);
  const auto keptOnDeath = effects.ShowEffect(loop, 0, 0, view);
  const auto buffB = effects.ShowEffect(loop, 0, 0, view);
  // The unit id and the buff template id together are the key by which GetSpellEffect finds an
  // effect, so they are set before the lookups below.
  for (const auto& e : {buffA, keptOnDeath, buffB}) e->targetId = 7;
  buffA->buffTemplateId = 1;
  buffB->buffTemplateId = 2;
  // Shown at a position, all outlive units; make two belong to unit 7.
  buffA->ignoralUnitDead = false;
  buffB->ignoralUnitDead = false;
  EXPECT_TRUE(keptOnDeath->ignoralUnitDead);
  EXPECT_EQ(effects.InsertList().size(), 4u);
  EXPECT_EQ(effects.GetSpellEffect(7, 1), nullptr) << "pending effects are not live yet";

  view->UpdateByCoroutine(33, 33);
  EXPECT_EQ(effects.ListSpellEffect().size(), 4u);
  EXPECT_EQ(effects.GetSpellEffect(7, 1), buffA);
  shortLived->AddLifeMS(-50);  // 50 ms left
  // Two steps of 33 ms use up the 50 ms left: 50 - 33 = 17, then 17 - 33 = -16, so the effect ends
  // in the second step.
  view->UpdateByCoroutine(33, 33);
  view->UpdateByCoroutine(33, 33);
  EXPECT_EQ(effects.ListSpellEffect().size(), 3u) << "ran out and left in the same step";

  // A unit's teardown spares the ones marked to outlive it.
  effects.RemoveUnitBuffEffect(7);
  // The result of a removal is read after one more step. Only buffA and buffB go, since the third
  // effect still has ignoralUnitDead set.
  view->UpdateByCoroutine(33, 33);
  ASSERT_EQ(effects.ListSpellEffect().size(), 1u);
  EXPECT_EQ(effects.ListSpellEffect()[0], keptOnDeath);
  // With 0 passed as the second argument, the effect that was spared before goes too, although its
  // mark has not changed.
  effects.RemoveUnitBuffEffect(7, 0);
  view->UpdateByCoroutine(33, 33);
  EXPECT_TRUE(effects.ListSpellEffect().empty());

  // Paused effects keep their life; clearing takes everything at once.
  const auto paused = effects.ShowEffect(timed, 0, 0, view);
  effects.Pause();
  // Five steps make 165 ms, more than the effect's 100 ms, so it would have run out if it aged
  // while paused. The lookup after the loop also shows that a queued effect still goes live during
  // a pause.
  for (int i = 0; i < 5; ++i) view->UpdateByCoroutine(33, 33);
  EXPECT_EQ(effects.GetSpellEffect(0, 0), paused);
  // Clearing needs no further step: both lists are empty right after the call, and the effect is
  // marked destroyed for whoever still holds it.
  effects.ClearAllEffect();
  EXPECT_TRUE(effects.ListSpellEffect().empty() && effects.InsertList().empty());
  EXPECT_TRUE(paused->isDestroy);
}

}  // namespace
}  // namespace BattleViewTesting
