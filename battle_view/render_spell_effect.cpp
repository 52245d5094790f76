#include "battle_view/render_spell_effect.h"

#include "battle_view/base_battle_object.h"
#include "battle_view/bone_effect_object.h"
#include "battle_view/render_base.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "zone/data/launch_effect.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

namespace {

float& Life(SpellEffectAnimation& animation) { return animation.AnimationLifeTime; }
bool IsPaused(const SpellEffectAnimation& /*animation*/) { return false; }

}  // namespace

void RenderSpellEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<RenderSpellEffect, Platform::Engine::Behaviour>("RenderSpellEffect",
                                                                    "Game.Battle.RenderSpellEffect");
}

void RenderSpellEffect::Awake() { isValid = true; }

void RenderSpellEffect::OnDestroy() { isDestroy = true; }

void RenderSpellEffect::Update() {
  if (!isValid || isDestroy || EffectAnimation == nullptr) return;
  RenderBase* bound = bindRender.Get();
  if (bound != nullptr && bound->IsPause()) return;
  if (RenderBase* launcher = launcherRender.Get(); launcher != nullptr && launcher->IsPause()) return;
  EffectAnimation->Update();
  if (bound == nullptr) return;
  SceneObject& own = GetSceneObject();
  if (!bound->GetSceneObject().ActiveInHierarchy() && own.ActiveSelf()) own.SetActive(false);
  if (battleObject != nullptr) battleObject->SyncPosRenderSpellEffect(this);
}

bool RenderSpellEffect::UpdateAnimation(float detalMS) {
  if (EffectAnimation == nullptr) return true;
  if (IsPaused(*EffectAnimation)) return false;
  float& life = Life(*EffectAnimation);
  if (life > 0) life -= detalMS;
  if (life > 0) return false;
  EffectAnimation->DisposeAudio();
  return true;
}

float RenderSpellEffect::LifeTime() const {
  return EffectAnimation != nullptr ? Life(*EffectAnimation) : 0.0f;
}

void RenderSpellEffect::AddLifeMS(int32_t lifeMS) {
  if (EffectAnimation != nullptr) Life(*EffectAnimation) += static_cast<float>(lifeMS) / 1000.0f;
}

void RenderSpellEffect::DestroyEffect() {
  if (isDestroy) return;
  isDestroy = true;
  isValid = false;
  SceneObject& object = GetSceneObject();
  // The instance may be shown again from the pool: it must not keep this
  // effect's components.
  if (Handle<BoneEffectObject> bone = object.GetComponent<BoneEffectObject>()) object.GetRuntime().Destroy(bone.Get());
  std::shared_ptr<SpellEffectAnimation> animation = EffectAnimation;
  object.GetRuntime().Destroy(this);
  if (animation != nullptr) {
    animation->DisposeAudio();
    animation->Destroy();
  }
}

void RenderSpellEffect::SetTimeScale(float /*timeScale*/) {}

void RenderSpellEffect::SyncPos() {
  if (battleObject != nullptr) battleObject->SyncPosRenderSpellEffect(this);
}

void RenderSpellEffect::SetLaunchEffect(BaseBattleObject* view, const LaunchEffectRef& effect) {
  battleObject = view;
  launchEffect = effect;
}
