// The view's render units: registry, the per-step pass at a time scale,
// inactive and destroyed units, HP listeners, the feature pause and the
// teardown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

// The animation header reads the renderer types without including them.
#include "platform/engine/render/renderer.h"

#include "anim/skeleton/unit_animation.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/buff_de.h"
#include "battle_view/feature_card_effect.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/tests/view/view_world.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/scene_description.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace BattleViewTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Skeleton::SkeletonAnimation;

// The "body" attachment matches the region named in GiveSkeleton's atlas text, and "Idle" is the
// animation that helper starts. It has no timelines, so a step shows in the track time and not in
// a pose.
constexpr const char* kSkeletonText = R"({"skeleton": {"name": "Knight"},
 "bones": [{"name": "root"}],
 "skins": [{"name": "default", "attachments": ["body"]}],
 "animations": [{"name": "Idle", "duration": 10, "timelines": []}]})";

// A view that steps as the map kind does.
class MapStepView final : public NormalBattleObject {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<MapStepView, NormalBattleObject>("MapStepView", "Tests.MapStepView");
  }
  // Sends the virtual step down the map variant, so one test can drive both variants through a
  // BaseBattleObject pointer.
  void UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) override {
    UpdateByCoroutineOnMap(intervalMS, delayMS);
  }
};

class ViewUnitsTest : public ViewWorld {
 protected:
  // The base SetUp has to come first: it installs the factory that MakeView calls.
  void SetUp() override {
    ViewWorld::SetUp();
    view = MakeView();
    ASSERT_NE(view, nullptr);
    Step();
  }

  // Relies on AppendRenderUnit putting the new unit at the back of listUnit, which is where
  // LastUnit looks.
  BaseRenderUnit* Append(uint32_t id, uint8_t force = 0, int64_t hp = 100) {
    view->AppendRenderUnit(Unit(id, force, hp));
    return LastUnit(*view);
  }

  // Gives the unit a running skeleton at time scale 1, so its steps show
  // in the track time.
  Handle<SkeletonAnimation> GiveSkeleton(BaseRenderUnit& unit) {
    // The texture list stays empty: these tests read times and flags, so the page needs no
    // picture.
    auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
        "page knight.png\nbody\n", std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
        std::make_shared<Platform::Engine::Material>(nullptr, "Knight_Material"));
    auto data = Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(kSkeletonText, {atlas}, true, 1);
    Handle<SkeletonAnimation> skeleton = SkeletonAnimation::NewSkeletonAnimationGameObject(runtime, data);
    unit.unitAnimation->SetSkeletonAnimation(skeleton);
    skeleton->GetAnimationState()->SetAnimation(0, "Idle", true);
    skeleton->SetTimeScale(1);
    return skeleton;
  }

  // Call it only after GiveSkeleton, because the entry of track 0 is dereferenced unchecked.
  static float TrackTime(SkeletonAnimation& skeleton) {
    return skeleton.GetAnimationState()->GetCurrent(0)->TrackTime();
  }

  // Borrowed: the shared pointer that MakeView stored in views owns the object.
  NormalBattleObject* view = nullptr;
};

TEST_F(ViewUnitsTest, AppendedUnitsAreNormalUnitsUnderUnitsFoundByIdWhileNotDestroyed) {
  BaseRenderUnit* a = Append(1);
  BaseRenderUnit* b = Append(2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(dynamic_cast<NormalRenderUnit*>(a), nullptr);
  EXPECT_EQ(a->GetTransform().GetParent().Get(), view->TransUnits.Get());
  EXPECT_EQ(a->BattleObject(), view);
  EXPECT_EQ(view->GetRenderUnit(2), b);
  EXPECT_EQ(view->GetRenderUnit(9), nullptr);
  // No step follows, so the lookup itself has to pass over a unit that is flagged but not yet
  // removed.
  a->IsDestroy = true;
  EXPECT_EQ(view->GetRenderUnit(1), nullptr);
}

TEST_F(ViewUnitsTest, AStepAtTimeScaleTwoGivesSkeletonsHalfTheStepAndBuffIconsTwice) {
  BaseRenderUnit* unit = Append(1);
  ASSERT_NE(unit, nullptr);
  Handle<SkeletonAnimation> skeleton = GiveSkeleton(*unit);
  auto buff = CommonLang::New<BuffDE>();
  buff->templateId = 42;
  buff->buffTimeMS = 1000;
  buff->iconId = 7;
  ASSERT_TRUE(unit->UI_UnitHP_SP());
  // As a loaded unit: enabled, its bar placed on it.
  unit->SetEnabled(true);
  // This gives the bar its unit and, through it, the view. Without a unit the bar's Update returns
  // at once, and the queued buff would never get an icon.
  unit->UI_UnitHP_SP()->SetPosition(unit);
  unit->UI_UnitHP_SP()->AppendBuff(buff);
  Step();  // the bar takes its icon from the view's pool in its next frame
  const Handle<UI_BuffState> icon = unit->UI_UnitHP_SP()->GetBuffState(42);
  ASSERT_TRUE(icon);
  // The frame above may already have moved both clocks, so the checks compare differences and not
  // totals.
  const float passBefore = icon->passTime;
  const float trackBefore = TrackTime(*skeleton);

  view->SetTimeScale(2);
  // Set after the view's scale, so the skeleton's own rate is 1 at the step whatever SetTimeScale
  // did to it.
  skeleton->SetTimeScale(1);
  view->UpdateByCoroutine(33, 33);

  EXPECT_FLOAT_EQ(view->deltaTime, 0.033f);
  // The step is 0.033 s. At scale 2 the skeleton is handed 0.033 / 2 = 0.0165 and the icon 0.033 *
  // 2 = 0.066, while the view's deltaTime above stays unscaled.
  EXPECT_NEAR(TrackTime(*skeleton) - trackBefore, 0.0165f, 1e-6);
  EXPECT_NEAR(icon->passTime - passBefore, 0.066f, 1e-6);
  EXPECT_TRUE(view->needUpdateUnits.empty());
}

TEST_F(ViewUnitsTest, InactiveOrPausedUnitsAreSkippedAndDestroyedOnesLeaveOnTheNextStep) {
  BaseRenderUnit* live = Append(1);
  BaseRenderUnit* hidden = Append(2);
  BaseRenderUnit* paused = Append(3);
  BaseRenderUnit* gone = Append(4);
  ASSERT_TRUE(live && hidden && paused && gone);
  Handle<SkeletonAnimation> skeletons[4] = {GiveSkeleton(*live), GiveSkeleton(*hidden), GiveSkeleton(*paused),
                                            GiveSkeleton(*gone)};
  // Three separate reasons to skip a unit: its scene object is inactive, it is paused, or it is
  // marked destroyed. Only the first unit has none of them.
  hidden->GetSceneObject().SetActive(false);
  paused->Pause = true;
  gone->IsDestroy = true;
  view->UpdateByCoroutine(33, 33);
  const float moved[4] = {TrackTime(*skeletons[0]), TrackTime(*skeletons[1]), TrackTime(*skeletons[2]),
                          TrackTime(*skeletons[3])};
  EXPECT_NEAR(moved[0], 0.033f, 1e-6);
  EXPECT_FLOAT_EQ(moved[1], 0);
  EXPECT_FLOAT_EQ(moved[2], 0);
  EXPECT_FLOAT_EQ(moved[3], 0);
  // The inactive and the paused stay listed; the destroyed one is gone.
  ASSERT_EQ(view->listUnit.size(), 3u);
  // Comparing the entries by position also shows that removing a unit keeps the others in order.
  EXPECT_EQ(view->listUnit[0].Get(), live);
  EXPECT_EQ(view->listUnit[1].Get(), hidden);
  EXPECT_EQ(view->listUnit[2].Get(), paused);
}

TEST_F(ViewUnitsTest, TheMapStepTestsTheHierarchyAndTheNormalStepTheObjectItself) {
  // The fixture registers the shared component types but not this test's own class, so it goes in
  // before AddComponent makes one.
  MapStepView::RegisterType(runtime.Registry());
  const Handle<Platform::Engine::SceneObject> object =
      BattleMain::assetLoader().LoadGameObjectSync("Prefabs/Battle/MapBattleObject");
  ASSERT_TRUE(object);
  MapStepView* mapView = object->AddComponent<MapStepView>().Get();
  ASSERT_NE(mapView, nullptr);
  struct Case {
    const char* name;
    BaseBattleObject* stepper;
    // The track time in seconds expected after one step of 33 ms.
    float moved;
  };
  for (const Case c : {Case{"normal", view, 0.033f}, Case{"map", mapView, 0}}) {
    SCOPED_TRACE(c.name);
    // Both units enter the same zone layer, so each case takes its own id.
    c.stepper->AppendRenderUnit(Unit(c.stepper == view ? 1 : 2));
    BaseRenderUnit* unit = LastUnit(*c.stepper);
    ASSERT_NE(unit, nullptr);
    Handle<SkeletonAnimation> skeleton = GiveSkeleton(*unit);
    // Active itself, under an inactive parent.
    auto shelf = runtime.CreateObject("Shelf", c.stepper->TransUnits.Get());
    shelf->SetActive(false);
    // The unit's own active flag stays true while its hierarchy is now inactive. The normal step
    // looks at the flag and moves the skeleton by 0.033; the map step looks at the hierarchy and
    // moves it by 0.
    unit->GetTransform().SetParent(&shelf->GetTransform());
    c.stepper->UpdateByCoroutine(33, 33);
    EXPECT_NEAR(TrackTime(*skeleton), c.moved, 1e-6);
    EXPECT_EQ(c.stepper->listUnit.size(), 1u);
  }
  // The map view counts its own time for the step even though its one unit was skipped.
  EXPECT_FLOAT_EQ(mapView->updateTime, 0.033f);
}

TEST_F(ViewUnitsTest, ANewHpListenerHearsEveryUnitAtOnceInListOrder) {
  Append(1, 0, 80);
  Append(2, 1, 60);
  Append(3, 0, 40);
  using Heard = std::tuple<int32_t, int32_t, int64_t, int64_t>;
  std::vector<Heard> heard;
  view->RegistUnitHpChangedListener(
      [&](int32_t force, int32_t index, int64_t hp, int64_t maxHp) { heard.emplace_back(force, index, hp, maxHp); });
  // Registering alone filled the list. The index is 3 throughout because AddUnit places its units
  // at formation slot 3, and the maximum is its fixed 100.
  EXPECT_EQ(heard, (std::vector<Heard>{{0, 3, 80, 100}, {1, 3, 60, 100}, {0, 3, 40, 100}}));
  // No unit here has force 1 and slot 2, so this shows that the values are passed to the listener
  // as given, without a lookup.
  view->OnUnitHpChanged(1, 2, 5, 10);
  EXPECT_EQ(heard.back(), (Heard{1, 2, 5, 10}));
}

TEST_F(ViewUnitsTest, AFeaturePausesEveryUnitAndTheEffectsUntilItFinishes) {
  Platform::Engine::ObjectDescription card;
  card.name = "FeatureSkillCard";
  // The description holds nothing but a name, so the FeatureCardEffect found on the card below
  // does not come from the template.
  ResourceManager::SetCodeTemplate(BaseBattleObject::FeatureCardEffectPath,
                                   std::make_shared<const Platform::Engine::ObjectDescription>(card));
  view->SetVisible(true);
  BaseRenderUnit* star = Append(1);
  BaseRenderUnit* other = Append(2);
  ASSERT_TRUE(star && other);
  view->StartFeature(star, 0, 9001);
  EXPECT_TRUE(star->Pause) << "the normal view pauses the featuring unit too";
  EXPECT_TRUE(other->Pause);
  EXPECT_TRUE(view->effectObject->IsPause());
  EXPECT_TRUE(star->IsFeatureTime);
  EXPECT_FLOAT_EQ(star->featureZ, BattleEffectObject::OffsetZ_Mask_Unit);
  // A card under "Effects" shows the unit's template and the skill.
  ASSERT_EQ(view->TransEffect->ChildCount(), 1);
  const Handle<FeatureCardEffect> shown =
      view->TransEffect->GetChild(0)->GetSceneObject().GetComponent<FeatureCardEffect>();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->battleObject, view);
  EXPECT_TRUE(shown->IsEnabled());
  // One call has to release both units and the effect object; nothing here resumes them singly.
  view->FinishUnitFeature();
  EXPECT_FALSE(star->Pause);
  EXPECT_FALSE(other->Pause);
  EXPECT_FALSE(view->effectObject->IsPause());
}

TEST_F(ViewUnitsTest, ReadyDisposeDestroysEveryLiveUnitAndEmptiesTheList) {
  BaseRenderUnit* a = Append(1);
  BaseRenderUnit* b = Append(2);
  ASSERT_TRUE(a && b);
  view->ReadyDispose();
  EXPECT_TRUE(view->listUnit.empty());
  // Both flags are read through raw pointers right after the call, before another frame runs, so
  // the units' memory has to outlast ReadyDispose itself.
  EXPECT_TRUE(a->IsDestroy);
  EXPECT_TRUE(b->IsDestroy);
}

}  // namespace
}  // namespace BattleViewTesting
