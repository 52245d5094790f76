// The effect resource entries: the factory, the animator kind's play and
// warnings, and what each kind registers with the shared-resource registry
// and gives back when it is released.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/tests/effects/pool/effect_pool_world.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"

namespace EffectPoolTesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Serves effect files as code templates, loads them through the real pool and checks the resource
// entry behind each instance. Most tests run the same path: Serve writes the template, Load makes
// an instance, and the instance's res leads to the shared entry. What the entry registered is read
// from its own lists and from the user counts in GameUsedResComp. The release tests then call
// DestroyRes on the entry directly, without going through the pool's cache.
class BattleEffectResTest : public EffectPoolWorld {
 protected:
  // The warnings logged while `name` is loaded as an animator effect; the
  // load must still give an instance.
  std::vector<std::string> WarningsOfLoad(const std::string& name) {
    // The capture must exist before the load, because the warnings are logged while the instance
    // is being made.
    Platform::Engine::LogCapture log;
    EXPECT_TRUE(Load(name));
    std::vector<std::string> warnings;
    for (const auto& entry : log.Entries())
      if (entry.type == Platform::Engine::LogType::Warning) warnings.push_back(entry.text);
    return warnings;
  }
};

TEST_F(BattleEffectResTest, CreateMakesTheKindItIsAskedFor) {
  const auto line = BaseBattleEffectRes::Create("F", EffectAnimationTypeEnum::Line);
  const auto particles = BaseBattleEffectRes::Create("F", EffectAnimationTypeEnum::Particels);
  const auto animator = BaseBattleEffectRes::Create("F", EffectAnimationTypeEnum::Animator);
  EXPECT_NE(dynamic_cast<BattleEffectLineRes*>(line.get()), nullptr);
  EXPECT_NE(dynamic_cast<BattleEffectParticelsRes*>(particles.get()), nullptr);
  EXPECT_NE(dynamic_cast<BattleEffectAnimatorRes*>(animator.get()), nullptr);
  // A new entry counts no instance yet; the count rises only when the pool makes one from it.
  for (const auto& res : {line, particles, animator}) {
    EXPECT_EQ(res->fileName, "F");
    EXPECT_EQ(res->refCount, 0);
  }
  EXPECT_EQ(particles->effectAnimationType, EffectAnimationTypeEnum::Particels);
  // 3 is none of the kinds made above, and the factory answers null for it instead of falling back
  // to one of them.
  EXPECT_EQ(BaseBattleEffectRes::Create("F", static_cast<EffectAnimationTypeEnum>(3)), nullptr);
  // The name is used twice, as folder and as file. Serve stores its templates under this same
  // path, so a change here moves both sides together.
  EXPECT_EQ(BaseBattleEffectRes::PrefabUrl("F_x"), "Prefabs/Spell/F_x/F_x");
}

TEST_F(BattleEffectResTest, AnAnimatorEffectPlaysTheStateOfItsFirstClip) {
  // Two states are needed to show that the first one is chosen: the clips follow the order of the
  // states, so "Idle" is clip 0 and gets played, while "Hit" is only listed.
  Serve("F_anim", nlohmann::json::array(
                      {{{"type", "Animator"},
                        {"params", {{"states", nlohmann::json::array({{{"name", "Idle"}, {"length", 1}},
                                                                      {{"name", "Hit"}, {"length", 1}}})}}}}}));
  const EffectComp comp = Load("F_anim");
  ASSERT_TRUE(comp);
  const auto animator = comp->GetSceneObject().GetComponent<Platform::Engine::Animator>();
  // The load itself plays the state, exactly once; no frame has run since.
  EXPECT_EQ(animator->PlayCount(), 1);
  EXPECT_EQ(animator->GetLastPlayedState(), "Idle");
  const auto* res = dynamic_cast<BattleEffectAnimatorRes*>(comp->res.get());
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->animCtrl, animator->GetController());
  ASSERT_EQ(res->animClips.size(), 2u);
  EXPECT_EQ(res->animClips[0]->name, "Idle");
}

TEST_F(BattleEffectResTest, AnAnimatorEffectWithoutWhatItPlaysIsWarnedAboutExactly) {
  // The texts are compared whole, so the leading space in noClips counts as part of the message.
  const std::string noAnimator =
      "F_w 上找到 Animator 组件。确保该对象上存在正确配置的 Animator 组件。在对象的Inspector中添加并配置Animator组件。";
  const std::string noController =
      "F_w 缺少 Animator Controller。Animator 组件中关联正确的 Animator Controller。在Animator组件的Controller字段中关联正确的Animator Controller。";
  const std::string noClips =
      " F_w 动画剪辑，文件名: F_w。确保 Animator Controller 中关联了至少一个动画剪辑。在Animator Controller中创建并关联至少一个Animation Clip。";
  struct Case {
    const char* what;
    nlohmann::json components;
    std::vector<std::string> warnings;
  };
  // A missing animator ends in one warning. A missing controller gives two, in this order, because
  // without a controller there are no clips either; DropController brings this about by setting
  // the controller to null in its Awake. The "Empty" controller is present but has no clips, so
  // only the last warning remains.
  const std::vector<Case> cases = {
      {"no animator", nlohmann::json::array({{{"type", "SpriteRenderer"}}}), {noAnimator}},
      {"no controller",
       nlohmann::json::array({{{"type", "Animator"}}, {{"type", "DropController"}}}),
       {noController, noClips}},
      {"no clips", nlohmann::json::array({{{"type", "Animator"}, {"params", {{"controller", "Empty"}}}}}), {noClips}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Serve("F_w", c.components);
    EXPECT_EQ(WarningsOfLoad("F_w"), c.warnings);
    pool->allLoadedRes.Remove("F_w");  // the next case starts a new entry
  }
}

TEST_F(BattleEffectResTest, AnAnimatorEffectWithoutTheFirstClipsStateIsWarnedAbout) {
  ServeAnimator("F_w");
  // This load fills the entry's clips with "F_w_Anim". Nothing is handed back afterwards, so the
  // entry stays loaded and the next load reuses it.
  EXPECT_THAT(WarningsOfLoad("F_w"), IsEmpty());
  // The entry keeps the clips of its first instance; this one lacks the state.
  Serve("F_w", nlohmann::json::array(
                   {{{"type", "Animator"},
                     {"params", {{"states", nlohmann::json::array({{{"name", "Other"}, {"length", 1}}})}}}}}));
  // The second instance only knows "Other", but the entry still asks for its first clip,
  // "F_w_Anim". The animator lacks that state, which gives the one warning.
  EXPECT_THAT(WarningsOfLoad("F_w"),
              ElementsAre(" F_w Animator 中未找到动画状态 'F_w_Anim'。检查 Animator Controller "
                          "中的状态是否正确设置。在Animator Controller的状态机中添加并配置正确的动画状态。"));
}

TEST_F(BattleEffectResTest, AnAnimatorEffectRecordsTheTexturesItsSpritesShowOnce) {
  auto texture = std::make_shared<Platform::Assets::Texture>("Atlas_Tex", 4, 4);
  // Stands in for the lookup from sprite name to texture. The function is static and refers to the
  // local texture, so TearDown has to clear it.
  AnimatorEffectComp::SpriteTexture = [&](const std::string& sprite) {
    return sprite == "hit_0" ? texture : nullptr;
  };
  ServeAnimator("F_anim");
  const EffectComp first = Load("F_anim");
  const EffectComp second = Load("F_anim");
  for (const EffectComp& comp : {first, second})
    comp->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>()->SetSprite("hit_0");
  // Two instances showing the sprite over two frames could record the texture four times. The
  // entry must still list it once and count as one user.
  Step();
  Step();
  const auto* res = dynamic_cast<BattleEffectAnimatorRes*>(first->res.get());
  EXPECT_THAT(res->animTextures, ElementsAre("Atlas_Tex"));
  EXPECT_EQ(TextureUsers("Atlas_Tex"), 1);

  // The release gives back the texture and also empties the entry's lists and controller, although
  // both instances are still alive. The entry stays readable through res because the instances
  // hold it.
  first->res->DestroyRes(BattleMain::assetLoader());
  EXPECT_EQ(TextureUsers("Atlas_Tex"), 0);
  EXPECT_THAT(res->animTextures, IsEmpty());
  EXPECT_EQ(res->animCtrl, nullptr);
  EXPECT_THAT(res->animClips, IsEmpty());
}

TEST_F(BattleEffectResTest, ALineEffectRegistersEachMaterialAndTextureOnce) {
  // The template lists the same material twice and the file is loaded twice, so there are four
  // chances to register it. One name and one user are expected, and therefore a single release
  // brings the counts to 0.
  const nlohmann::json material = {{"name", "Line_Mat"}, {"texture", {"Line_Tex", 4, 4}}};
  Serve("F_line", nlohmann::json::array(
                      {{{"type", "LineRenderer"}, {"params", {{"materials", {material, material}}}}}}));
  const EffectComp first = Load("F_line", EffectAnimationTypeEnum::Line);
  ASSERT_TRUE(Load("F_line", EffectAnimationTypeEnum::Line));
  const auto* res = dynamic_cast<BattleEffectLineRes*>(first->res.get());
  ASSERT_NE(res, nullptr);
  EXPECT_THAT(res->allMaterials, ElementsAre("Line_Mat"));
  EXPECT_THAT(res->allTextures, ElementsAre("Line_Tex"));
  EXPECT_EQ(MaterialUsers("Line_Mat"), 1);
  EXPECT_EQ(TextureUsers("Line_Tex"), 1);

  first->res->DestroyRes(BattleMain::assetLoader());
  EXPECT_EQ(MaterialUsers("Line_Mat"), 0);
  EXPECT_EQ(TextureUsers("Line_Tex"), 0);
  EXPECT_THAT(res->allMaterials, IsEmpty());
}

TEST_F(BattleEffectResTest, AParticleEffectRegistersItsMaterialsAndTimeline) {
  const nlohmann::json material = {{"name", "Ps_Mat"}, {"texture", {"Ps_Tex", 4, 4}}};
  // The renderer part comes without materials; they are given on the particle system, and the
  // timeline on a director beside it.
  Serve("F_ps", nlohmann::json::array({{{"type", "ParticleSystemRenderer"}},
                                       {{"type", "ParticleSystem"}, {"params", {{"materials", {material}}}}},
                                       {{"type", "PlayableDirector"}, {"params", {{"timeline", {"Ps_Timeline", 1000}}}}}}));
  const EffectComp first = Load("F_ps", EffectAnimationTypeEnum::Particels);
  ASSERT_TRUE(Load("F_ps", EffectAnimationTypeEnum::Particels));
  const auto* res = dynamic_cast<BattleEffectParticelsRes*>(first->res.get());
  ASSERT_NE(res, nullptr);
  EXPECT_THAT(res->allMaterials, ElementsAre("Ps_Mat"));
  EXPECT_THAT(res->allTextures, IsEmpty());
  EXPECT_EQ(res->timelineAsset, "Ps_Timeline");
  EXPECT_EQ(MaterialUsers("Ps_Mat"), 1);
  // Unlike a line effect, a particle effect registers only the material: Ps_Tex hangs on Ps_Mat,
  // yet it is neither listed nor counted.
  EXPECT_EQ(TextureUsers("Ps_Tex"), 0);
  EXPECT_TRUE(used->AllUsedTimelineRes().ContainsKey("Ps_Timeline"));

  first->res->DestroyRes(BattleMain::assetLoader());
  EXPECT_EQ(MaterialUsers("Ps_Mat"), 0);
  // The timeline was registered by name, so the release must remove that key as well as clear the
  // entry's own copy of the name.
  EXPECT_FALSE(used->AllUsedTimelineRes().ContainsKey("Ps_Timeline"));
  EXPECT_TRUE(res->timelineAsset.empty());
}

}  // namespace
}  // namespace EffectPoolTesting
