// The two kinds of render unit: depth and facing, the glide that follows
// each position sync, canvas and bar placement, the feature notices and
// the big-skill background of each kind, and the death's HP effect.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_flow/game_module_battle.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/effect_pool_components.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/tests/units/render_unit_fixture.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/tween.h"
#include "resources/resource_manager.h"

namespace RenderUnitTesting {
namespace {

using HalvoCommon::HalvoSkillType;

class RenderUnitKindsTest : public RenderUnitWorld {
 protected:
  // An animator effect "Prefabs/Spell/<name>/<name>" whose state
  // "<name>_Anim" lasts `length` s (the world's pool and hook serve it).
  void ServeEffect(const std::string& name, float length) { effectFiles.Animator(name, length); }
  // Fields not given here keep the UnitPlan defaults, among them the hero_a skeleton.
  static UnitPlan At(uint32_t id, uint8_t force, float x, float y) {
    UnitPlan plan;
    plan.id = id;
    plan.force = force;
    plan.x = x;
    plan.y = y;
    return plan;
  }
};

TEST_F(RenderUnitKindsTest, MapDepthPutsForceZeroJustInFront) {
  // Set before the units are made, because their position is worked out on creation. At (12, 34)
  // it gives 12 * 100 + 34 = 1234.
  MapRenderUnit::MapDepth = [](float x, float y) { return x * 100 + y; };
  MapRenderUnit* left = MakeUnit<MapRenderUnit>(At(1, 0, 12, 34));
  MapRenderUnit* right = MakeUnit<MapRenderUnit>(At(2, 1, 12, 34));
  EXPECT_FLOAT_EQ(left->Z(), 1234);
  EXPECT_FLOAT_EQ(right->Z(), 1234);
  // The depth is scaled and negated: 1234 becomes -0.01234. The unit of force 0 lies another 0.001
  // lower, at -0.01334, so two units on one spot do not share a depth.
  EXPECT_FLOAT_EQ(right->position.z, 1234.0f / 1000 * 1000 / -100000);
  EXPECT_FLOAT_EQ(left->position.z, right->position.z - 0.001f);
  EXPECT_FLOAT_EQ(left->position.x, 12);
  EXPECT_FLOAT_EQ(left->position.y, 34);
}

TEST_F(RenderUnitKindsTest, FormationDepthFollowsY) {
  NormalRenderUnit* back = MakeUnit(At(1, 1, 0, 500));
  NormalRenderUnit* front = MakeUnit(At(2, 0, 0, 500));
  // In a formation the depth is y divided by 100000 and stays positive: 500 gives 0.005.
  EXPECT_FLOAT_EQ(back->position.z, 0.005f);
  // Here the 0.001 for force 0 is taken off before the division, so the two z values differ by
  // only 0.00000001; on the map it is taken off the final z.
  EXPECT_FLOAT_EQ(front->Z(), 499.999f);
  EXPECT_FLOAT_EQ(front->position.z, 499.999f / 100000);
}

TEST_F(RenderUnitKindsTest, FacingWaitsForTheSkeleton) {
  // Static, and read when the skeleton loads, so it is set before the unit is made.
  NormalBattleObject::ScaleObject = 0.05f;
  NormalRenderUnit* unit = MakeUnit(At(1, 0, 3, 4));
  unit->FaceTo(FaceToEnum::Left, 2);  // no skeleton yet: nothing
  EXPECT_EQ(unit->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  // The plan puts the unit at (3, 4), yet the object stays at the origin until the load places it.
  EXPECT_EQ(unit->GetTransform().GetPosition(), (Vector3{0, 0, 0}));
  ASSERT_TRUE(LoadSkeleton(*unit));
  // The load placed the object and applied the facing at the view's scale.
  EXPECT_EQ(unit->GetTransform().GetPosition(), unit->position.ToVector3());
  Platform::Engine::Transform& skeleton = unit->SkeletonAnimation()->GetTransform();
  // The sign of x holds the facing, which the load chooses itself, so only the size is compared.
  EXPECT_FLOAT_EQ(std::abs(skeleton.GetLocalScale().x), 0.05f);
  EXPECT_FLOAT_EQ(skeleton.GetLocalScale().y, 0.05f);
  unit->FaceTo(FaceToEnum::Left, 2);
  // The scale is 0.05 * 2 = 0.1, and facing left negates x alone.
  EXPECT_EQ(skeleton.GetLocalScale(), (Vector3{-0.1f, 0.1f, 0.1f}));
  MapRenderUnit* map = MakeUnit<MapRenderUnit>(At(2, 0, 3, 4));
  ASSERT_TRUE(LoadSkeleton(*map));
  map->FaceTo(FaceToEnum::Right, 2);
  // The map kind does not use ScaleObject: a factor of 2 gives 0.16, from a base of 0.08.
  EXPECT_EQ(map->SkeletonAnimation()->GetTransform().GetLocalScale(), (Vector3{0.16f, 0.16f, 0.16f}));
}

TEST_F(RenderUnitKindsTest, ASyncCutsTheGlideWhereItStands) {
  NormalRenderUnit* unit = MakeUnit(At(1, 0, 0, 0));
  ASSERT_TRUE(LoadSkeleton(*unit));
  // Four frames, so that nothing from the load is still moving when the measured glide begins.
  Run(0.1f);
  Platform::Engine::Transform& transform = unit->GetTransform();
  const Ref<UnitDE> de = unit->GetUnitDE();
  ASSERT_TRUE(de->OnSyncPosAction);

  // ForceSyncPos changes where the zone unit stands; the delegate is then called by hand to start
  // the glide at a known moment.
  layer->GetUnit(1)->ForceSyncPos(33, 0);
  de->OnSyncPosAction();
  runtime.Step(0.010f);
  const Vector3 cut = transform.GetPosition();
  EXPECT_NEAR(cut.x, 10, 1e-3);  // 10 ms of a 33 ms glide

  layer->GetUnit(1)->ForceSyncPos(33, 66);
  de->OnSyncPosAction();
  EXPECT_EQ(transform.GetPosition(), cut);  // the cut glide does not jump
  runtime.Step(0.0165f);
  // The new glide takes its full 33 ms from the point of the cut. After 16.5 ms it is halfway: x
  // at 10 + 23 / 2 = 21.5 and y at 33.
  EXPECT_NEAR(transform.GetPosition().x, cut.x + (33 - cut.x) / 2, 1e-3);
  EXPECT_NEAR(transform.GetPosition().y, 33, 1e-3);
  runtime.Step(0.0165f);
  EXPECT_NEAR(transform.GetPosition().x, 33, 1e-4);
  EXPECT_NEAR(transform.GetPosition().y, 66, 1e-4);
  EXPECT_EQ(unit->moveTween, nullptr);  // dropped when done
}

TEST_F(RenderUnitKindsTest, RemovalKillsTheGlide) {
  MapRenderUnit* unit = MakeUnit<MapRenderUnit>(At(1, 0, 0, 0));
  ASSERT_TRUE(LoadSkeleton(*unit));
  layer->GetUnit(1)->ForceSyncPos(40, 0);
  unit->SetPosition();
  // A handle of its own, so the tween can still be asked about after the unit is gone.
  const Platform::Engine::TweenHandle glide = unit->moveTween;
  ASSERT_NE(glide, nullptr);
  runtime.Destroy(&unit->GetSceneObject());
  runtime.Step(kStep);
  EXPECT_FALSE(glide->IsActive());
}

TEST_F(RenderUnitKindsTest, CanvasAndBarFollowTheOrderAndTheHeight) {
  NormalBattleObject::ScaleObject = 0.05f;
  struct Case {
    bool map;
    float barScale;
  };
  uint32_t id = 1;
  for (const Case c : {Case{false, 1.2f}, Case{true, 0.8f}}) {
    // The two branches have unrelated pointer types, so one is cast to the common base for the
    // conditional to compile.
    BaseRenderUnit* unit = c.map ? static_cast<BaseRenderUnit*>(MakeUnit<MapRenderUnit>(At(id, 0, 0, 0)))
                                 : MakeUnit(At(id, 0, 0, 0));
    ++id;
    auto* canvas = unit->GetTransform().Find("PanelUI")->GetSceneObject().GetComponent<Platform::Engine::Canvas>().Get();
    ASSERT_NE(canvas, nullptr);
    if (!c.map) {
      EXPECT_EQ(canvas->GetSortingOrder(), 40);
    }
    unit->SetOrder(55);
    EXPECT_EQ(canvas->GetSortingOrder(), 55);

    Platform::Engine::Transform& bar = unit->UI_UnitHP_SP()->GetTransform();
    const float before = bar.GetLocalPosition().y;
    unit->SetUIUnitHPSPSize();
    // Height 2 * scale 0.05 * 1000 moves the bar up by 100. The shift is added to the place the
    // bar had before, so it is the difference that is checked.
    EXPECT_FLOAT_EQ(bar.GetLocalPosition().y, before + 2 * 0.05f * 1000);  // height 2
    EXPECT_EQ(bar.GetLocalScale(), (Vector3{c.barScale, c.barScale, 0}));
  }
  auto* map = MakeUnit<MapRenderUnit>(At(9, 0, 0, 0));
  Platform::Engine::Transform& text = *map->transFloatText;
  // An odd scale to start from, so that the return to 1 below is visible.
  text.SetLocalScale({3, 3, 3});
  const float before = text.GetLocalPosition().y;
  map->SetFloatTextPosition();
  // The map's floating text rises by 2 * 60 * 0.5 = 60, independent of ScaleObject.
  EXPECT_FLOAT_EQ(text.GetLocalPosition().y, before + 2 * 60 * 0.5f);
  EXPECT_EQ(text.GetLocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(RenderUnitKindsTest, FeatureNoticesStartAndEndTheUnitsFeature) {
  auto skill = AddSkill(41, HalvoSkillType::BigSkill);
  // AddSkill puts a HalvoSkillProp here, so the cast does not give null.
  auto* prop = dynamic_cast<HalvoCommon::HalvoSkillProp*>(skill->Properties.get());
  prop->FeatureTime = 1500;
  prop->FeatureTimeScale = 2500;
  NormalRenderUnit* unit = MakeUnit(At(1, 0, 0, 0));
  ASSERT_TRUE(LoadSkeleton(*unit));
  unit->OnFeatureAction(true, 41);
  EXPECT_EQ(view->features, (std::vector<std::pair<int32_t, int32_t>>{{1500, 41}}));

  // The test view only records the start, so the state of a running feature is set by hand for the
  // end notice to undo.
  unit->IsFeatureTime = true;
  unit->Pause = true;
  unit->StartFeature(-150);
  ServeEffect("Raised", 1);
  auto raised = SpellEffectAnimation::LoadSpellAnimation(view->assetLoader, "Raised", nullptr, view);
  ASSERT_NE(raised, nullptr);
  // Lifted to the order used during a feature; the end notice has to bring it back to Order_Unit.
  raised->SetSortingOrder(IBattleView::Order_Mask_Unit);
  auto lifted = std::make_shared<FeatureTimeEffectAnimation>(raised, 0.5f);
  unit->AddFeatureTimeEffectAnimaion(lifted);
  unit->AddFeatureTimeEffectAnimaion(lifted);  // once
  EXPECT_EQ(unit->FeatureTimeEffectAnimaionList.size(), 1u);

  unit->OnFeatureAction(false, 41);
  EXPECT_FALSE(unit->Pause);
  EXPECT_FALSE(unit->IsFeatureTime);
  EXPECT_EQ(unit->featureZ, 0);
  EXPECT_EQ(unit->SortingOrder(), 40);
  EXPECT_TRUE(unit->FeatureTimeEffectAnimaionList.empty());
  EXPECT_EQ(raised->renderer->GetSortingOrder(), IBattleView::Order_Unit);
  EXPECT_EQ(view->finishedFeatures, 1);

  // The end notice cleared the flag, so it is set again to show that this second notice clears it
  // too.
  unit->Pause = true;
  unit->OnDisplayerFeatureAction(41);
  EXPECT_FALSE(unit->Pause);
  EXPECT_TRUE(control->isUnitFeatureSkillTimeScale);
  // The unit has dropped the effect from its list without destroying it, so the test does that
  // itself.
  raised->Destroy();
}

TEST_F(RenderUnitKindsTest, FormationBackgroundComesFromTheHostPoolAndGoesBack) {
  // 0.099 s is three frames of 0.033.
  ServeEffect("BigBg", 0.099f);
  UnitPlan plain = At(1, 0, 0, 0);
  NormalRenderUnit* without = MakeUnit(plain);
  without->PlayFeatureBg();
  EXPECT_EQ(without->featureBgAnimation, nullptr);

  UnitPlan withBg = At(2, 0, 0, 0);
  withBg.bigSkillBg = "BigBg";
  NormalRenderUnit* unit = MakeUnit(withBg);
  BattleMain::SwitchEffectOpen = false;  // not asked by this kind
  unit->PlayFeatureBg();
  ASSERT_NE(unit->featureBgAnimation, nullptr);
  Platform::Engine::Transform& bg = unit->featureBgAnimation->Object()->GetTransform();
  // The background hangs under the view's units transform and not under the unit, so it does not
  // move or scale with it.
  EXPECT_EQ(bg.GetParent().Get(), view->TransUnits.Get());
  EXPECT_EQ(bg.GetLocalScale(), (Vector3{0.45f, 0.45f, 0.45f}));
  EXPECT_NEAR(bg.GetPosition().y, -9.2f, 1e-5);
  EXPECT_EQ(unit->featureBgAnimation->renderer->GetSortingOrder(), 75);
  EXPECT_TRUE(unit->featureBgAnimation->playFinishedCallback);
  // Seven frames, enough for the three of the effect and for its finish callback, which clears the
  // field and gives the animation back to the host's pool.
  Run(0.2f);  // three battle steps of life, stepped by the unit's frames
  EXPECT_EQ(unit->featureBgAnimation, nullptr);
  EXPECT_EQ(host.FeatureBgCount("BigBg"), 1u);
}

TEST_F(RenderUnitKindsTest, MapBackgroundIsReplacedByTheNextFeature) {
  // Long enough to be still running when the second feature asks for it, so it is replaced and
  // does not simply end.
  ServeEffect("BigBg", 0.5f);
  UnitPlan withBg = At(1, 0, 0, 0);
  withBg.bigSkillBg = "BigBg";
  MapRenderUnit* unit = MakeUnit<MapRenderUnit>(withBg);
  // Unlike the formation kind, the map kind checks this switch and shows nothing while it is off.
  BattleMain::SwitchEffectOpen = false;
  unit->PlayFeatureBg();
  EXPECT_EQ(unit->featureBgAnimation, nullptr);
  BattleMain::SwitchEffectOpen = true;
  unit->PlayFeatureBg();
  ASSERT_NE(unit->featureBgAnimation, nullptr);
  // Held until the end, so the second animation cannot reuse its address and the comparison below
  // means something.
  const auto first = unit->featureBgAnimation;
  const Handle<SceneObject> firstObject = first->Object();
  Platform::Engine::Transform& bg = firstObject->GetTransform();
  EXPECT_EQ(bg.GetLocalScale(), (Vector3{0.45f, 0.45f, 0.45f}));
  EXPECT_NEAR(bg.GetPosition().y, -1.15f, 1e-5);
  EXPECT_EQ(first->renderer->GetSortingOrder(), 75);
  EXPECT_FALSE(first->playFinishedCallback);  // shown by the map view's own steps

  unit->PlayFeatureBg();
  // The replaced object is gone after the next frame, when its handle turns null.
  runtime.Step(kStep);
  EXPECT_FALSE(firstObject);
  ASSERT_NE(unit->featureBgAnimation, nullptr);
  EXPECT_NE(unit->featureBgAnimation, first);
}

TEST_F(RenderUnitKindsTest, DeathShowsTheHpEffectOverTheBar) {
  ServeEffect("Death_EffectHP", 0.75f);
  NormalRenderUnit* unit = MakeUnit(At(1, 0, 5, 5));
  ASSERT_TRUE(LoadSkeleton(*unit));
  unit->PlayDeadEffect();
  ASSERT_NE(unit->hpEffectAnimation, nullptr);
  const auto& hp = *unit->hpEffectAnimation;
  EXPECT_EQ(hp.renderer->GetSortingOrder(), 100);
  EXPECT_FALSE(hp.isLoop);
  // Despite its name the field holds seconds here: the clip of 0.75 s reads back as 0.75.
  EXPECT_FLOAT_EQ(hp.lifeMS, 0.75f);
  Platform::Engine::Transform& transform = hp.Object()->GetTransform();
  // As a child of the unit it goes away with it, which the destruction below confirms.
  EXPECT_EQ(transform.GetParent().Get(), &unit->GetTransform());
  EXPECT_EQ(transform.GetLocalScale(), (Vector3{0.11f, 0.11f, 0.11f}));
  const Vector3 bar = unit->UI_UnitHP_SP_Pos();
  EXPECT_NEAR(transform.GetPosition().y, bar.y + 0.005f, 1e-5);
  EXPECT_NEAR(transform.GetPosition().x, bar.x, 1e-5);

  // Taken before DestroyUnit; `hp` refers into the unit's effect and must not be used after that
  // call.
  const Handle<SceneObject> object = hp.Object();
  unit->DestroyUnit();
  runtime.Step(kStep);
  EXPECT_FALSE(object);

  BattleMain::SwitchEffectOpen = false;
  NormalRenderUnit* other = MakeUnit(At(2, 0, 5, 5));
  other->PlayDeadEffect();
  EXPECT_EQ(other->hpEffectAnimation, nullptr);
  // The single entry comes from the first unit, whose death was shown while effects were on.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Death_Effect"}))
      << "effects off: no death effect either";
}

}  // namespace
}  // namespace RenderUnitTesting
