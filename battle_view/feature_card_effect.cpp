/*
 * Shows the card that appears when a unit uses its feature skill: a hero picture, a skill picture
 * and the skill's name, moved by an animator. OnCreate looks up the card's children, Play fills
 * them in, places the card and starts the animation, and OnFrame watches for its end. OnCompleted
 * then hides and empties the card and hands it back to its battle object. Pictures arrive through
 * callbacks, which hold a handle to the card instead of a pointer.
 */
#include "battle_view/feature_card_effect.h"

#include <memory>
#include <string_view>

#include "battle_flow/battle_main.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "config/config_tools.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::Transform;

namespace {

// The descendant at `path` ("a/b"), or null.
Transform* FindPath(Transform& root, std::string_view path) {
  // Walks one name per round: "Container/SkillName" first finds "Container", then "SkillName"
  // below it. An empty path gives the root itself, and a missing child ends the walk with null.
  Transform* at = &root;
  while (at != nullptr && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash)).Get();
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

// A missing node gives an empty handle, the same as callers must expect for a missing component,
// so they test Get() once for both.
template <class T>
Handle<T> ComponentAt(Transform& root, std::string_view path) {
  Transform* node = FindPath(root, path);
  return node != nullptr ? node->GetSceneObject().GetComponent<T>() : Handle<T>{};
}

std::string SpriteName(const std::shared_ptr<Platform::Assets::Sprite>& sprite) {
  return sprite != nullptr ? sprite->GetName() : std::string();
}

}  // namespace

void FeatureCardEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FeatureCardEffect, Platform::Engine::Behaviour>("FeatureCardEffect",
                                                                    "Game.Battle.FeatureCardEffect");
}

void FeatureCardEffect::OnCreate() {
  Transform& root = GetTransform();
  // A card built from a template meets its children only once they are
  // built; a lookup that found no "Container" is tried again on first use.
  mFoundChildren = FindPath(root, "Container") != nullptr;
  animator = ComponentAt<Platform::Engine::Animator>(root, "Container");
  spActor = ComponentAt<Platform::Engine::SpriteRenderer>(root, "Container/SpriteActor");
  spSkill = ComponentAt<Platform::Engine::SpriteRenderer>(root, "Container/SpriteSkill");
  skillName = ComponentAt<Platform::Engine::Text>(root, "Container/SkillName");
  nameMesh = ComponentAt<Platform::Engine::MeshRenderer>(root, "Container/SkillName");
  if (Platform::Engine::MeshRenderer* mesh = nameMesh.Get()) mesh->SetSortingOrder(76);
  // Remembers the state the animator is in at lookup time, which Play later restarts by this hash.
  if (const Platform::Engine::Animator* anim = animator.Get())
    animHash = anim->GetCurrentAnimatorStateInfo(0).shortNameHash;
}

void FeatureCardEffect::EnableRender(bool enable) {
  // The lookup has to come first, or the renderer handles would still be empty and the switch
  // would miss them.
  if (!mFoundChildren) OnCreate();
  SetEnabled(enable);
  if (Platform::Engine::SpriteRenderer* actor = spActor.Get()) actor->SetEnabled(enable);
  if (Platform::Engine::SpriteRenderer* skill = spSkill.Get()) skill->SetEnabled(enable);
}

void FeatureCardEffect::Play(BaseRenderUnit* renderUnit, int32_t unitTemplateId, int32_t skillId) {
  if (!mFoundChildren) OnCreate();
  SetSprites(unitTemplateId, skillId);
  if (Platform::Engine::Text* name = skillName.Get())
    name->SetText(ConfigTools::HandlerGetSkillName(skillId).str());
  // Without a render unit the card stays where it is and still plays.
  if (renderUnit != nullptr) {
    Platform::Engine::Vector3 at = renderUnit->UI_UnitHP_SP_Pos();
    if (const Platform::Engine::Camera* camera = BattleMain::BattleCameraComp.Get())
      at = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(at));
    at.y += 0.2f;
    GetTransform().SetPosition(at);
  }
  // isPlaying is set only when there is an animator, since OnFrame relies on its progress to
  // finish the card.
  if (Platform::Engine::Animator* anim = animator.Get()) {
    anim->Play(animHash, 0, 0);
    isPlaying = true;
  }
}

void FeatureCardEffect::SetSprites(int32_t unitTemplateId, int32_t skillId) {
  // The hooks may answer later, when the card may be gone.
  const Handle<FeatureCardEffect> self = Platform::Engine::HandleOf(this);
  ConfigTools::HandlerGetHeroGPSprite(
      unitTemplateId, [self](const std::shared_ptr<Platform::Assets::Sprite>& sprite, const CommonLang::Str& path) {
        FeatureCardEffect* card = self.Get();
        if (card == nullptr) return;
        // Each non-empty hero picture path is noted on the battle object, even when the card has
        // no actor renderer. Repeated plays add the same path again, so the list can hold
        // duplicates.
        if (card->battleObject != nullptr && !path.empty()) card->battleObject->allUsedHeroGPRes.push_back(path.str());
        if (Platform::Engine::SpriteRenderer* actor = card->spActor.Get()) actor->SetSprite(SpriteName(sprite));
      });
  ConfigTools::HandlerGetSkillSprite(skillId, [self](const std::shared_ptr<Platform::Assets::Sprite>& sprite) {
    FeatureCardEffect* card = self.Get();
    if (card == nullptr) return;
    if (Platform::Engine::SpriteRenderer* skill = card->spSkill.Get()) skill->SetSprite(SpriteName(sprite));
  });
}

void FeatureCardEffect::OnFrame() {
  if (!isPlaying) return;
  const Platform::Engine::Animator* anim = animator.Get();
  // A normalizedTime of 1 means the state has run through once; 0.5 would be halfway.
  if (anim != nullptr && anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) OnCompleted();
}

// Handing the card back comes last, so the battle object receives it already hidden, stopped and
// without pictures. Play does not switch the renderers on again; that takes EnableRender(true).
void FeatureCardEffect::OnCompleted() {
  EnableRender(false);
  SetEnabled(false);
  isPlaying = false;
  if (Platform::Engine::SpriteRenderer* actor = spActor.Get()) actor->SetSprite({});
  if (Platform::Engine::SpriteRenderer* skill = spSkill.Get()) skill->SetSprite({});
  if (battleObject != nullptr) battleObject->PutFeatureCardEffect(Platform::Engine::HandleOf(this));
}
