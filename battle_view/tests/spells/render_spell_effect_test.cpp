/*
 * Checks how a shown spell loads its effect, which depth it gets, how its animation runs, and what
 * is undone on removal. A test enters a zone spell made from a template, shows it through the
 * view, and reads the render spell. In feature time the launcher keeps a record of the spell's
 * animation and normal depth, which links showing, recovery and removal. Launchers must therefore
 * be known before their spell is shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/tests/spells/render_spell_fixture.h"
#include "battle_view/unit_de.h"
#include "zone/messages/unit_events.h"

namespace RenderSpellTesting {
namespace {

class RenderSpellEffectTest : public RenderSpellWorld {
 protected:
  // A template showing the test effect on `layer` at `offsetZ`.
  static Ref<CommonAI::Zone::SpellTemplate> Shown(int32_t id, Layer layer, float offsetZ, bool loop = true) {
    // The binding motion with zero values keeps movement out of these tests; only the effect,
    // layer, depth and looping vary.
    auto t = Template(Motion::Binding, 0, 0, id);
    t->FileName = Str(kEffect);
    t->EffectLayer = layer;
    t->OffsetZ = offsetZ;
    t->IsCycAnim = loop;
    return t;
  }

  // Gives null when the spell has no animation or one of another kind, so callers assert before
  // using it.
  static Platform::Engine::Animator* AnimatorOf(const BaseRenderSpell& spell) {
    auto animator = std::dynamic_pointer_cast<SpellEffectAnimatorAnimation>(spell.SpellAnimation());
    return animator != nullptr ? animator->animator.Get() : nullptr;
  }
};

TEST_F(RenderSpellEffectTest, ShowLoadsTheEffectUnderTheSpellAndPlacesIt) {
  auto zoneSpell = Enter(1, Shown(201, Layer::Layer_Upper, 3), 2, 4, 0, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  ASSERT_NE(spell->SpellAnimation(), nullptr);
  ASSERT_TRUE(spell->EffectObj());
  // The effect hangs under the spell's transform, so moving the spell moves the effect.
  EXPECT_EQ(spell->EffectObj()->GetTransform().GetParent().Get(), &spell->GetTransform());
  EXPECT_TRUE(spell->EffectObj()->ActiveSelf());
  EXPECT_TRUE(spell->SpellAnimation()->isLoop);
  // Placed at once: x + xOffset, depth = the layer's offset.
  const Vector3 at = spell->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, 2 + spell->xOffset);
  EXPECT_FLOAT_EQ(at.z, -50 + 3);
  // First facing: 0.08 x 4 x 0.5 of the template's body scale 1.
  EXPECT_FLOAT_EQ(spell->GetTransform().GetLocalScale().y, 0.16f);
}

TEST_F(RenderSpellEffectTest, LayerDepthsInNormalAndFeatureTime) {
  struct Case {
    Layer layer;
    float templateZ;
    float normal;
    float feature;
  };
  // Normal depth is the template's z plus -50 for upper and top, 0 for body and +50 for ground.
  // Feature time moves upper by -120, body by -150 and ground by -180, and leaves top where it is.
  // A body z of 0 is read as -0.2.
  const Case cases[] = {
      {Layer::Layer_Upper, 2, -48, -168},  {Layer::Layer_Top, 2, -48, -48},
      {Layer::Layer_Body, 2, 2, -148},     {Layer::Layer_Body, 0, -0.2f, -150.2f},
      {Layer::Layer_Ground, 2, 52, -128},
  };
  // Runs on through both passes, so no spell, template or launcher id is used twice.
  uint32_t id = 10;
  for (const bool feature : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "layer " << static_cast<int>(c.layer) << " z " << c.templateZ
                                      << " feature " << feature);
      BaseRenderUnit* launcher = KnownUnit(500 + id, feature);
      auto zoneSpell = Enter(id, Shown(static_cast<int32_t>(id), c.layer, c.templateZ), 1, 1, 0, 0, 500 + id);
      ++id;
      NormalRenderSpell* spell = ShowNormal(*zoneSpell);
      ASSERT_NE(spell, nullptr);
      EXPECT_FLOAT_EQ(spell->OffsetZ, feature ? c.feature : c.normal);
      EXPECT_EQ(spell->InFeatureTime(), feature);
      // The launching unit is remembered only in feature time, and only then does it receive a
      // record.
      EXPECT_EQ(spell->LaunchUnit(), feature ? launcher : nullptr);
      ASSERT_EQ(launcher->FeatureTimeEffectAnimaionList.size(), feature ? 1u : 0u);
      if (feature) {
        const auto& record = *launcher->FeatureTimeEffectAnimaionList.front();
        EXPECT_EQ(record.Animation, spell->SpellAnimation());
        // The record keeps the normal depth, not the shifted one, so it can be restored when the
        // feature ends.
        EXPECT_FLOAT_EQ(record.selfOffsetZ, c.normal);
      }
    }
  }
}

TEST_F(RenderSpellEffectTest, FeatureEndOfTheLauncherPutsTheSpellBackOnItsLayer) {
  BaseRenderUnit* launcher = KnownUnit(900, true);
  auto zoneSpell = Enter(1, Shown(901, Layer::Layer_Upper, 2), 1, 1, 0, 0, 900);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  ASSERT_FLOAT_EQ(spell->OffsetZ, -168);
  // Ends the feature for the recorded animations: the upper spell returns from -168 to -48.
  launcher->RecoverAllFeatureTimeEffectAnimaion();
  EXPECT_FLOAT_EQ(spell->OffsetZ, -48);
  // The next position sync must use the restored depth, not the feature one.
  zoneSpell->ForceSyncPos(2, 2);
  EXPECT_FLOAT_EQ(spell->position.z, -48);
}

TEST_F(RenderSpellEffectTest, BodyLayerZeroReadsAsAboveTheBodyWithoutChangingTheTemplate) {
  auto t = Shown(301, Layer::Layer_Body, 0);
  auto first = Enter(1, t, 1, 8, 0, 0);
  // Both spells share one template. Had the first stored -0.2 in it, the checks for a template z
  // of 0 below would fail.
  auto second = Enter(2, t, 1, 9, 0, 0);
  for (const auto& zoneSpell : {first, second}) {
    NormalRenderSpell* spell = ShowNormal(*zoneSpell);
    ASSERT_NE(spell, nullptr);
    EXPECT_FLOAT_EQ(spell->OffsetZ, -0.2f);
    // OffsetZ x 0.01 + zone y / 100000 on the formation view.
    EXPECT_FLOAT_EQ(spell->position.z, -0.2f * 0.01f + zoneSpell->Y() / 100000);
    EXPECT_EQ(zoneSpell->Info()->OffsetZ, 0);
  }
  EXPECT_EQ(root->Templates().getSpell(301)->OffsetZ, 0);
  EXPECT_EQ(t->OffsetZ, 0);
}

TEST_F(RenderSpellEffectTest, MapSpellBodyDepthIsTheNegatedCellDepth) {
  // Gives every place the depth 2000, so the expected z is 0.05 - 0.02 = 0.03.
  view->depth = [](float, float) { return 2000; };
  auto zoneSpell = Enter(1, Shown(401, Layer::Layer_Body, 5), 1, 1, 0, 0);
  const Ref<SpellDE> de = MapRenderSpell::Show(*zoneSpell, view->TransUnits, view);
  BaseRenderSpell* spell = SpellOf(de, *view->TransUnits);
  ASSERT_NE(spell, nullptr);
  EXPECT_FLOAT_EQ(spell->position.z, 5 * 0.01f + 2000.0f / -100000);
}

TEST_F(RenderSpellEffectTest, AnimationStepsEveryFrameUnlessPaused) {
  // A play of one second that is not looped ends once stepped past its end.
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    auto zoneSpell = Enter(paused ? 2 : 1, Shown(paused ? 502 : 501, Layer::Layer_Upper, 0, false), 1, 1, 0, 0);
    NormalRenderSpell* spell = ShowNormal(*zoneSpell);
    ASSERT_NE(spell, nullptr);
    Platform::Engine::Animator* animator = AnimatorOf(*spell);
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->IsEnabled());
    // A paused animation gets no steps, so it never reaches its end and the animator stays
    // enabled.
    if (paused) spell->Pause();
    Step(80);  // 1.25 s
    EXPECT_EQ(animator->IsEnabled(), paused);
  }
}

TEST_F(RenderSpellEffectTest, LoopedAnimationReplaysWhileItBelongsToAView) {
  auto zoneSpell = Enter(1, Shown(601, Layer::Layer_Upper, 0), 1, 1, 0, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  Platform::Engine::Animator* animator = AnimatorOf(*spell);
  ASSERT_NE(animator, nullptr);
  Step(80);
  // After 1.25 s, a one-second play that had not restarted would be past 1.
  EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
}

TEST_F(RenderSpellEffectTest, RemovalHandsTheEffectBackAndDropsTheFeatureRecordOfItsLauncher) {
  BaseRenderUnit* launcher = KnownUnit(700, true);
  auto zoneSpell = Enter(1, Shown(701, Layer::Layer_Upper, 0), 1, 1, 0, 0, 700);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  ASSERT_EQ(launcher->FeatureTimeEffectAnimaionList.size(), 1u);
  // Kept from before the removal, so the handle can show later that the instance is gone.
  const auto effect = spell->EffectObj();
  // The owner is filled in by hand and marked as in feature time, so the removal meets a spell
  // whose launcher still holds its record.
  spell->SpellDE()->unitDE = New<UnitDE>();
  spell->SpellDE()->unitDE->Init(CommonLang::RefIfHeld(layer->GetUnit(700)));
  spell->SpellDE()->unitDE->IsFeature = true;

  view->RemoveRenderSpell(*zoneSpell);

  EXPECT_EQ(spell->SpellAnimation(), nullptr);
  EXPECT_TRUE(launcher->FeatureTimeEffectAnimaionList.empty());
  // The instance went back to the effect pool, which despawns it.
  Step();
  EXPECT_FALSE(effect);
}

// The event carries the spell's id, and the view passes its effect on to its own effect object.
// The list grows by one for two events, since the one without an effect adds nothing.
TEST_F(RenderSpellEffectTest, UnitEffectOfTheSpellGoesToTheViewsEffectObject) {
  auto zoneSpell = Enter(1, Shown(801, Layer::Layer_Upper, 0), 1, 1, 0, 0);
  NormalRenderSpell* spell = ShowNormal(*zoneSpell);
  ASSERT_NE(spell, nullptr);
  ASSERT_TRUE(view->effectObject);
  const size_t before = view->effectObject->InsertList().size();
  auto launch = New<CommonAI::Zone::LaunchEffect>();
  launch->Name = Str(kEffect);
  Send(New<CommonAI::Zone::UnitEffectEvent>(1, launch));
  auto none = New<CommonAI::Zone::UnitEffectEvent>();
  none->object_id = 1;
  Send(none);  // no effect: nothing shown
  EXPECT_EQ(view->effectObject->InsertList().size(), before + 1);
}

}  // namespace
}  // namespace RenderSpellTesting
