// The normal view's placement of effects, link lines and fly words: the
// offsets, facing, mirroring and depths of its own constants.

#include <gtest/gtest.h>

#include <string>

#include "battle_view/battle_effect_object.h"
#include "battle_view/normal_render_spell.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_base.h"
#include "battle_view/render_spell_components.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_de.h"
#include "battle_view/tests/view/view_world.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/line_renderer.h"
#include "zone/data/launch_effect.h"

namespace BattleViewTesting {
namespace {

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;
using CommonAI::Zone::LaunchEffectTarget;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// A render at a set place, facing and direction.
class PlacedRender final : public RenderBase {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<PlacedRender, RenderBase>("PlacedRender", "Tests.PlacedRender");
  }
  FaceToEnum Face() const override { return face; }
  float X() const override { return x; }
  float Y() const override { return y; }
  float Z() const override { return z; }
  float Direction() const override { return direction; }
  bool IsValid() const override { return valid; }

  // The values are plain public fields, so a test can move, turn or invalidate the render between
  // two calls.
  FaceToEnum face = FaceToEnum::Right;
  float x = 0, y = 0, z = 0, direction = 0;
  bool valid = true;
};

class ViewPlacementTest : public ViewWorld {
 protected:
  void SetUp() override {
    ViewWorld::SetUp();
    PlacedRender::RegisterType(runtime.Registry());
    view = MakeView();
    ASSERT_NE(view, nullptr);
    // The render has no parent, so its set values can be compared directly with world positions.
    render = runtime.CreateObject("Render")->AddComponent<PlacedRender>();
    render->x = 2;
    render->y = 3;
    // The depth of 5000 is far from the y of 3, so a result shows which of the two the view used.
    render->z = 5000;
    effectObject = runtime.CreateObject("Effect");
  }

  static CommonLang::Ref<LaunchEffect> Effect(LaunchEffectLayer layer, float offsetX = 10, float offsetY = 20) {
    auto e = CommonLang::New<LaunchEffect>();
    e->LaunchEffectLayer = layer;
    e->OffsetX = offsetX;
    e->OffsetY = offsetY;
    // The offset depth of 2 is used as it is on the ground, upper and top layers, while the body
    // layer takes a tenth of it and adds a share from a position.
    e->RealyOffsetZ = 2;
    return e;
  }

  NormalBattleObject* view = nullptr;
  Handle<PlacedRender> render;
  Handle<SceneObject> effectObject;
};

TEST_F(ViewPlacementTest, EffectsOnARenderTakeOffsetsByFacingAndDepthByLayer) {
  struct Case {
    const char* name;
    FaceToEnum face;
    LaunchEffectLayer layer;
    bool sameUnitTargetZ;
    Vector3 expected;
    float scaleX;  // after placement, from 1
  };
  // x = 2 ± 10 × 0.04; y = 3 + 20 × 0.04; Body depth from the render's y:
  // 2 × 0.1 + 3 ÷ 1000 × 1000 ÷ 100000.
  const Case cases[] = {
      {"upper right", FaceToEnum::Right, LaunchEffectLayer::Layer_Upper, false, {2.4f, 3.8f, 2}, 1},
      {"top left", FaceToEnum::Left, LaunchEffectLayer::Layer_Top, false, {1.6f, 3.8f, 2}, -1},
      {"ground right", FaceToEnum::Right, LaunchEffectLayer::Layer_Ground, false, {2.4f, 3.8f, 2}, 1},
      {"body by the render's y", FaceToEnum::Right, LaunchEffectLayer::Layer_Body, false, {2.4f, 3.8f, 0.20003f}, 1},
      {"body bound to a unit's depth, no spell", FaceToEnum::Left, LaunchEffectLayer::Layer_Body, true,
       {1.6f, 3.8f, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render->face = c.face;
    // The scale is set back for each case because facing left changes the sign of x, and a
    // leftover -1 would spoil the next case.
    effectObject->GetTransform().SetLocalScale({1, 1, 1});
    auto effect = Effect(c.layer);
    effect->isSameUnitTargetZ = c.sameUnitTargetZ;
    // No spell effect is passed. For the last case this means there is no target unit to take a
    // depth from, and the result is 0.
    view->SetEffectPosByRenderBase(*effectObject, render.Get(), *effect, nullptr);
    const Vector3 at = effectObject->GetTransform().GetPosition();
    EXPECT_NEAR(at.x, c.expected.x, 1e-5);
    EXPECT_NEAR(at.y, c.expected.y, 1e-5);
    // The tolerance matters here: 0.20003 differs from a plain 0.2 by only 0.00003, so a looser
    // one would not notice a missing y share.
    EXPECT_NEAR(at.z, c.expected.z, 1e-5);
    EXPECT_FLOAT_EQ(effectObject->GetTransform().GetLocalScale().x, c.scaleX);
  }
}

// A formation unit at a set depth.
class DeepUnit final : public NormalRenderUnit {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<DeepUnit, NormalRenderUnit>("DeepUnit", "Tests.DeepUnit");
  }
  // The depth is fixed, so the expected value does not depend on where the unit's data would place
  // it.
  float Z() const override { return 5000; }
};

TEST_F(ViewPlacementTest, BodyEffectsOfASpellTakeTheDepthOfItsTargetUnitAndBelongToIt) {
  // The render spell types must be registered before the spell component is added. This also
  // changes a static hook, which the end of the test clears.
  RegisterRenderSpellComponents(runtime.Registry());
  DeepUnit::RegisterType(runtime.Registry());
  // The unit is built from the view's own unit template under the units node, and the DeepUnit
  // component is then added to it.
  const Handle<SceneObject> unitObject =
      view->assetLoader.LoadGameObjectSync(NormalBattleObject::RenderUnitPath, view->TransUnits);
  DeepUnit* unit = unitObject->AddComponent<DeepUnit>().Get();
  unit->SetBattleObject(view);
  unit->SetUnitDE(Unit(21), 1, view);
  // The view finds a target by its id among the units in this list. A unit that is not listed
  // counts as missing, as unit 22 does below.
  view->listUnit.push_back(Platform::Engine::HandleOf<BaseRenderUnit>(unit));
  Handle<NormalRenderSpell> spell =
      runtime.CreateObject("Spell")->AddComponent<NormalRenderSpell>();
  spell->spellDE = CommonLang::New<SpellDE>();
  struct Case {
    const char* name;
    uint32_t target;
    float z;
    // For unit 21 the sum is 0.2 + 5000 ÷ 100000 = 0.25. Without a unit to be found, the spell's y
    // of 0 adds nothing and the effect stays at 0.2 with owner 0.
    uint32_t owner;
  };
  // 2 × 0.1 + z ÷ 1000 × 1000 ÷ 100000, z the target's 5000 or the spell's y (0).
  const Case cases[] = {
      {"target with a render unit", 21, 0.25f, 21},
      {"target without one", 22, 0.2f, 0},
      {"no target", 0, 0.2f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spell->spellDE->TargetUnitID = c.target;
    // Each case gets a new effect component, so an owner id set by the case before cannot pass for
    // a result of this one.
    Handle<RenderSpellEffect> shown = effectObject->AddComponent<RenderSpellEffect>();
    auto effect = Effect(LaunchEffectLayer::Layer_Body);
    effect->isSameUnitTargetZ = true;
    view->SetEffectPosByRenderBase(*effectObject, spell.Get(), *effect, shown.Get());
    EXPECT_NEAR(effectObject->GetTransform().GetPosition().z, c.z, 1e-6);
    EXPECT_EQ(shown->targetId, c.owner);
    // The component is destroyed at once and not at the end of a frame, so there are never two of
    // them on the object.
    runtime.DestroyImmediate(shown.Get());
  }
  BattleMain::PreloadViews = nullptr;  // the render spells chain onto it
}

TEST_F(ViewPlacementTest, BoundEffectsFollowTheirRenderWithTheNearDepthAndTurnWithIt) {
  Handle<RenderSpellEffect> spell = effectObject->AddComponent<RenderSpellEffect>();
  // The effect record must be set before anything reads launchEffect, as the next lines do.
  spell->SetLaunchEffect(view, Effect(LaunchEffectLayer::Layer_Body));
  spell->bindRender = Handle<RenderBase>(render);
  // Turning with the render is opt-in: this flag makes the sync apply the render's direction to
  // the effect's rotation.
  spell->launchEffect->isSameUnitDirection = true;
  render->face = FaceToEnum::Left;
  render->direction = 0.5f;
  view->SyncPosRenderSpellEffect(spell.Get());
  const Vector3 at = effectObject->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, 1.6f, 1e-5);
  EXPECT_NEAR(at.y, 3.8f, 1e-5);
  // A bound effect takes the render's z and subtracts its share, giving 0.15. The one-time
  // placement adds a share of the render's y instead.
  EXPECT_NEAR(at.z, 0.2f - 0.05f, 1e-5);  // 2 × 0.1 + 5000 ÷ −100000
  // The direction is in radians: 0.5 is about 28.648 degrees. Facing left takes off 180, which
  // gives -151.352, and the angle is read back as 208.648.
  EXPECT_NEAR(effectObject->GetTransform().GetLocalEulerAngles().z, 0.5f * 57.29578f - 180 + 360, 1e-3);
  // An invalid render leaves the effect where it is.
  render->valid = false;
  // The render is moved far away, so a sync that ignored the invalid state would show up as a jump
  // from 1.6 to about 100.
  render->x = 100;
  view->SyncPosRenderSpellEffect(spell.Get());
  EXPECT_NEAR(effectObject->GetTransform().GetPosition().x, 1.6f, 1e-5);
}

TEST_F(ViewPlacementTest, SceneEffectsSitAtTheirPointAndScaleByTheViewsObjectScale) {
  struct Case {
    LaunchEffectLayer layer;
    float z;
  };
  for (const Case c : {Case{LaunchEffectLayer::Layer_Ground, 2}, Case{LaunchEffectLayer::Layer_Body, 0},
                       Case{LaunchEffectLayer::Layer_Upper, 2}, Case{LaunchEffectLayer::Layer_Top, 2}}) {
    auto effect = Effect(c.layer);
    effect->LaunchEffectTarget = LaunchEffectTarget::Scene;
    // Only the y offset counts at a point: 8 + 20 × 0.04 = 8.8, while x stays 7 despite an offset
    // of 10. The body layer gets depth 0 and the others the full 2.
    view->SetEffectPosByPos(*effectObject, *effect, nullptr, 7, 8);
    EXPECT_EQ(effectObject->GetTransform().GetPosition(), (Vector3{7, 8.8f, c.z})) << static_cast<int>(c.layer);
  }
  // A unit effect is not placed at a point.
  effectObject->GetTransform().SetPosition({0, 0, 0});
  // The helper leaves the target at its default, which is not Scene, so the call must return
  // without moving the object.
  view->SetEffectPosByPos(*effectObject, *Effect(LaunchEffectLayer::Layer_Top), nullptr, 7, 8);
  EXPECT_EQ(effectObject->GetTransform().GetPosition(), (Vector3{0, 0, 0}));

  // The scale factor reads this static, so it is set here rather than taken from whatever an
  // earlier fit left behind.
  NormalBattleObject::ScaleObject = 0.05f;
  Handle<RenderSpellEffect> spell = effectObject->AddComponent<RenderSpellEffect>();
  spell->SetLaunchEffect(view, Effect(LaunchEffectLayer::Layer_Top));
  spell->face = -1;
  effectObject->GetTransform().SetLocalScale({1, 2, 3});
  view->SetEffectScale(spell.Get(), *spell->launchEffect);  // k = 0.05 × 4
  // The view multiplies the scale already on the object by k = 0.2, and the facing of -1 changes
  // the sign of x alone: (1, 2, 3) becomes (-0.2, 0.4, 0.6).
  EXPECT_EQ(effectObject->GetTransform().GetLocalScale(), (Vector3{-0.2f, 0.4f, 0.6f}));
  spell->launchEffect->ScaleToBodySize = 1.5f;
  effectObject->GetTransform().SetLocalScale({1, 1, 1});
  spell->face = 1;
  // A body size changes the factor: 1.5 × 0.05 × 4 × 0.5 = 0.15. The extra half applies only in
  // this case, as the first call above did without it.
  view->SetEffectScale(spell.Get(), *spell->launchEffect);  // k = 1.5 × 0.05 × 4 × 0.5
  EXPECT_NEAR(effectObject->GetTransform().GetLocalScale().y, 0.15f, 1e-6);
}

TEST_F(ViewPlacementTest, LinkLinesTakeTheirWidthFromTheViewsOffsetScale) {
  // The line renderer's type has to be registered before a component of it can be added on the
  // next line.
  Platform::Engine::RegisterEffectRenderComponents(runtime.Registry());
  auto line = runtime.CreateObject("Line")->AddComponent<Platform::Engine::LineRenderer>();
  auto effect = Effect(LaunchEffectLayer::Layer_Body);
  effect->LineWidth = 2;
  view->SetLinkLineWidth(line.Get(), *effect);
  // The width of 2 is multiplied by the same 0.04 as the offsets, giving 0.08 at both ends, so the
  // line does not taper.
  EXPECT_FLOAT_EQ(line->GetStartWidth(), 0.08f);
  EXPECT_FLOAT_EQ(line->GetEndWidth(), 0.08f);
}

}  // namespace
}  // namespace BattleViewTesting
