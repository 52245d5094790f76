// The two feature companions of the effect animations. The feature card:
// its children, the script layer's portrait, icon and name, placement by
// the unit's bar, completion back into the view's pool, and a card without
// animator that never completes. Recovering an effect raised for a unit's
// feature time: the sorting order goes back to the units' order, and the
// depth offset goes back on the render spell the effect lies under, else
// on its shown effect's record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/base_battle_object.h"
#include "battle_view/feature_card_effect.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/normal_render_spell.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/tests/effects/anim/effect_anim_fixture.h"
#include "config/config_tools.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/text.h"
#include "zone/data/launch_effect.h"

namespace EffectAnimTesting {
namespace {

using Platform::Engine::Vector3;

// The tests compare sprites by name only, so a 1x1 texture is enough.
std::shared_ptr<Platform::Assets::Sprite> SpriteNamed(const std::string& name) {
  return std::make_shared<Platform::Assets::Sprite>(name, std::make_shared<Platform::Assets::Texture>("t", 1, 1));
}

// Builds a card from a template in memory and answers the name, portrait and icon hooks with texts
// that carry the asked id, so a check shows which id Play handed to which hook: 1001 gives
// "HeroGP_1001", 9001 gives "Skill_Icon_9001".
class FeatureCardEffectTest : public ::testing::Test {
 protected:
  FeatureCardEffectTest() {
    w.view->TransEffect =
        Platform::Engine::HandleOf(&w.runtime.CreateObject("Effects", &w.view->GetTransform())->GetTransform());
    ConfigTools::HandlerGetSkillName = [](int32_t skill) { return CommonLang::Str("Skill " + std::to_string(skill)); };
    // Calls back before returning, so the sprite is in place as soon as Play is done and no frame
    // has to pass. The second argument, the image's path, is what the view collects in
    // allUsedHeroGPRes.
    ConfigTools::HandlerGetHeroGPSprite = [](int32_t hero, auto callback) {
      callback(SpriteNamed("HeroGP_" + std::to_string(hero)),
               CommonLang::Str("Image/HeroRelated/Hero_" + std::to_string(hero) + "/HeroGP_1"));
    };
    ConfigTools::HandlerGetSkillSprite = [](int32_t skill, auto callback) {
      callback(SpriteNamed("Skill_Icon_" + std::to_string(skill)));
    };
  }
  // The hooks and the code template are static and outlive the fixture, so they are cleared here
  // to keep them from reaching later tests.
  ~FeatureCardEffectTest() override {
    ConfigTools::HandlerGetSkillName = nullptr;
    ConfigTools::HandlerGetHeroGPSprite = nullptr;
    ConfigTools::HandlerGetSkillSprite = nullptr;
    ResourceManager::SetCodeTemplate(BaseBattleObject::FeatureCardEffectPath, nullptr);
  }
  // Has to run before GetFeatureCardEffect, which builds the card from this template. Without the
  // animator the container and its three children stay the same, so a difference in behaviour
  // comes from the animator alone.
  void ServeCard(bool withAnimator) {
    std::vector<ComponentDescription> container;
    if (withAnimator) container.push_back(AnimatorWith("Card", 0.1f));
    ObjectDescription card = Node("FeatureSkillCard", {},
                                  {Node("Container", container,
                                        {Node("SpriteActor", {Comp("SpriteRenderer")}),
                                         Node("SpriteSkill", {Comp("SpriteRenderer")}),
                                         Node("SkillName", {Comp("Text"), Comp("MeshRenderer")})})});
    ResourceManager::SetCodeTemplate(BaseBattleObject::FeatureCardEffectPath,
                                     std::make_shared<const ObjectDescription>(std::move(card)));
  }

  EffectAnimWorld w;
};

TEST_F(FeatureCardEffectTest, ACardShowsTheHooksAnswersAndGoesBackToThePoolWhenItsStateEnds) {
  ServeCard(true);
  const Handle<FeatureCardEffect> card = w.view->GetFeatureCardEffect();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->battleObject, w.view);
  ASSERT_TRUE(card->animator && card->spActor && card->spSkill && card->skillName && card->nameMesh);
  EXPECT_EQ(card->nameMesh->GetSortingOrder(), 76);
  // Matches the state name that ServeCard gives the animator.
  EXPECT_EQ(card->animHash, Platform::Engine::Animator::StringToHash("Card"));

  NormalRenderUnit* unit = w.MakeUnit({3, 4, 0});
  card->EnableRender(true);
  card->Play(unit, 1001, 9001);
  EXPECT_TRUE(card->isPlaying);
  EXPECT_EQ(card->spActor->GetSprite(), "HeroGP_1001");
  EXPECT_EQ(card->spSkill->GetSprite(), "Skill_Icon_9001");
  EXPECT_EQ(card->skillName->GetText(), "Skill 9001");
  EXPECT_EQ(w.view->allUsedHeroGPRes, (std::vector<std::string>{"Image/HeroRelated/Hero_1001/HeroGP_1"}));
  // The bar of a bare unit is at its origin; the card sits 0.2 above.
  EXPECT_EQ(card->GetTransform().GetPosition(), (Vector3{0, 0.2f, 0}));

  // The state lasts 0.1 s; the cap of 10 frames lets a card that never ends fail the next check
  // instead of hanging the test.
  for (int i = 0; i < 10 && card->isPlaying; ++i) w.Step();
  EXPECT_FALSE(card->isPlaying);
  EXPECT_FALSE(card->IsEnabled());
  EXPECT_FALSE(card->spActor->IsEnabled());
  EXPECT_FALSE(card->spSkill->IsEnabled());
  EXPECT_EQ(card->spActor->GetSprite(), "");
  EXPECT_EQ(card->spSkill->GetSprite(), "");
  // One entry, so completion handed the card back a single time.
  ASSERT_EQ(w.view->featureCardPool.size(), 1u);
  EXPECT_EQ(w.view->featureCardPool.front(), card);

  // Taken again, it plays again from the start.
  EXPECT_EQ(w.view->GetFeatureCardEffect(), card);
  // Completion turned the renderers off, so they are turned on again before the new play.
  card->EnableRender(true);
  card->Play(unit, 1002, 9002);
  EXPECT_TRUE(card->isPlaying);
  // The first play left the state at its end; a value below 1 shows that Play rewound it, or the
  // card would complete again at once.
  EXPECT_LT(card->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
}

TEST_F(FeatureCardEffectTest, ACardWithoutAnimatorNeverCompletesByItself) {
  ServeCard(false);
  const Handle<FeatureCardEffect> card = w.view->GetFeatureCardEffect();
  ASSERT_TRUE(card);
  card->EnableRender(true);
  // A null unit is accepted here, and isPlaying stays false because there is no state whose end
  // could be awaited. The card then stays enabled and out of the pool through 20 frames.
  card->Play(nullptr, 1001, 9001);
  EXPECT_FALSE(card->isPlaying);
  w.Step(20);
  EXPECT_TRUE(card->IsEnabled());
  EXPECT_TRUE(card->spActor->IsEnabled());
  EXPECT_TRUE(w.view->featureCardPool.empty());
}

// Recover gets only the animation and the depth to restore; where that depth goes depends on what
// the effect's object hangs under, so the tests vary the parent.
class FeatureTimeEffectAnimationTest : public ::testing::Test {
 protected:
  // A shown effect of F_anim under `parent`, raised as in feature time.
  std::shared_ptr<SpellEffectAnimation> Raised(Platform::Engine::Transform* parent) {
    auto animation =
        SpellEffectAnimation::LoadSpellAnimation(w.view->assetLoader, "F_anim", parent, w.view);
    if (animation == nullptr) return nullptr;
    // Differs from the depths the tests restore (0.5 and -0.2), so a record that was not written
    // to can be told apart.
    record->RealyOffsetZ = -150.5f;
    // Links the shown object with the record; Recover is given no record and has to reach it
    // through the animation's object.
    auto effect = animation->Object()->AddComponent<RenderSpellEffect>();
    effect->SetLaunchEffect(w.view, record);
    animation->SetSortingOrder(IBattleView::Order_Mask_Unit);
    return animation;
  }

  EffectAnimWorld w;
  CommonLang::Ref<CommonAI::Zone::LaunchEffect> record = CommonLang::New<CommonAI::Zone::LaunchEffect>();
};

TEST_F(FeatureTimeEffectAnimationTest, AnEffectGetsItsRecordsDepthBack) {
  const auto animation = Raised(w.view->TransUnits.Get());
  ASSERT_NE(animation, nullptr);
  FeatureTimeEffectAnimation(animation, 0.5f).Recover();
  EXPECT_EQ(animation->renderer->GetSortingOrder(), IBattleView::Order_Unit);
  EXPECT_FLOAT_EQ(record->RealyOffsetZ, 0.5f);
}

TEST_F(FeatureTimeEffectAnimationTest, AnEffectUnderARenderSpellGivesTheSpellItsDepthBack) {
  // Only the type: the full registration also chains the host's warm-up.
  w.runtime.Registry().RegisterOnce<NormalRenderSpell>();
  const Handle<SceneObject> spellObject = w.runtime.CreateObject("Spell", w.view->TransUnits.Get());
  NormalRenderSpell* spell = spellObject->AddComponent<NormalRenderSpell>().Get();
  ASSERT_NE(spell, nullptr);
  spell->OffsetZ = -170;
  // Places a plain node between spell and effect, so the spell has to be found beyond the direct
  // parent.
  const Handle<SceneObject> body = w.runtime.CreateObject("Body", &spellObject->GetTransform());
  const auto animation = Raised(&body->GetTransform());
  ASSERT_NE(animation, nullptr);
  FeatureTimeEffectAnimation(animation, -0.2f).Recover();
  EXPECT_EQ(animation->renderer->GetSortingOrder(), IBattleView::Order_Unit);
  EXPECT_FLOAT_EQ(spell->OffsetZ, -0.2f);
  EXPECT_FLOAT_EQ(record->RealyOffsetZ, -150.5f) << "the spell's depth, not the record's";
}

TEST_F(FeatureTimeEffectAnimationTest, AnEffectWhoseObjectIsGoneIsLeftAlone) {
  const auto animation = Raised(w.view->TransUnits.Get());
  ASSERT_NE(animation, nullptr);
  // The object is gone after the next frame while the animation itself is still held, so Recover
  // has to cope with a missing object as well as with a null animation.
  animation->Destroy();
  w.Step();
  FeatureTimeEffectAnimation(animation, 0.5f).Recover();
  EXPECT_FLOAT_EQ(record->RealyOffsetZ, -150.5f);
  FeatureTimeEffectAnimation(nullptr, 0.5f).Recover();
}

}  // namespace
}  // namespace EffectAnimTesting
