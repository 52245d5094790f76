/*
 * Runs one shown effect from its launch data to its removal. Update steps the animation each frame
 * and then has the view place the effect by its bound render, while UpdateAnimation is a separate
 * call that ages the effect and reports when its life is over. DestroyEffect ends it and hands the
 * instance back. isDestroy links these paths: once it is set, Update and DestroyEffect return at
 * once.
 */
#include "battle_view/render_spell_effect.h"

#include "battle_view/base_battle_object.h"
#include "battle_view/bone_effect_object.h"
#include "battle_view/client_battle_effect_pool.h"
#include "battle_view/render_base.h"
#include "battle_view/spell_effect_animation.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "zone/data/launch_effect.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

void RenderSpellEffect::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<RenderSpellEffect, Platform::Engine::Behaviour>(
      "RenderSpellEffect", "Game.Battle.RenderSpellEffect");
}

void RenderSpellEffect::Awake() {
  isValid = true;
  resComp = GetSceneObject().GetComponent<ClientBattleEffectResComp>();
}

void RenderSpellEffect::OnDestroy() {
  isDestroy = true;
}

void RenderSpellEffect::Update() {
  if (!isValid || isDestroy || EffectAnimation == nullptr) return;
  RenderBase* bound = bindRender.Get();
  // A pause of either the bound render or the launcher holds the whole frame, animation and
  // placement alike.
  if (bound != nullptr && bound->IsPause()) return;
  if (RenderBase* launcher = launcherRender.Get(); launcher != nullptr && launcher->IsPause())
    return;
  EffectAnimation->Update();
  // An unbound effect still animates but follows nothing.
  if (bound == nullptr) return;
  SceneObject& own = GetSceneObject();
  // Only ever switches the effect off; this method does not turn it on again.
  if (!bound->GetSceneObject().ActiveInHierarchy() && own.ActiveSelf()) own.SetActive(false);
  if (battleObject != nullptr) battleObject->SyncPosRenderSpellEffect(this);
}

bool RenderSpellEffect::UpdateAnimation(float detalMS) {
  // Without an animation there is no life to count, so the effect is reported as run out.
  return EffectAnimation == nullptr || EffectAnimation->UpdateAnimation(detalMS);
}

float RenderSpellEffect::LifeTime() const {
  return EffectAnimation != nullptr ? EffectAnimation->lifeMS : 0.0f;
}

void RenderSpellEffect::AddLifeMS(int32_t lifeMS) {
  // The argument is in milliseconds and the stored life in seconds: 1500 adds 1.5.
  if (EffectAnimation != nullptr) EffectAnimation->lifeMS += static_cast<float>(lifeMS) / 1000.0f;
}

void RenderSpellEffect::DestroyEffect() {
  // Stops a second call from handing the same instance back twice.
  if (isDestroy) return;
  isDestroy = true;
  isValid = false;
  if (EffectAnimation != nullptr) EffectAnimation->DisposeAudio();
  SceneObject& object = GetSceneObject();
  Platform::Engine::Runtime& runtime = object.GetRuntime();
  // Whoever takes the instance back may show it again: it must not keep
  // this effect's components.
  if (Handle<BoneEffectObject> bone = object.GetComponent<BoneEffectObject>())
    runtime.Destroy(bone.Get());
  runtime.Destroy(this);
  ClientBattleEffectPool* pool = ClientBattleEffectPool::Instance();
  // The pool takes the instance only when it is enabled and the resource component was found in
  // Awake. Otherwise the view's loader destroys it, and without a view the runtime does.
  if (pool != nullptr && pool->IsEnabled() && resComp) {
    pool->DestroyEffectObj(resComp);
  } else if (battleObject != nullptr) {
    battleObject->assetLoader.DestroyGameObject(Platform::Engine::HandleOf(&object),
                                                DespawnType::Destroy);
  } else {
    runtime.Destroy(&object);
  }
}

void RenderSpellEffect::SetTimeScale(float timeScale) {
  if (EffectAnimation != nullptr) EffectAnimation->SetTimeScale(timeScale);
}

void RenderSpellEffect::SyncPos() {
  if (battleObject != nullptr) battleObject->SyncPosRenderSpellEffect(this);
}

void RenderSpellEffect::SetLaunchEffect(BaseBattleObject* view, const LaunchEffectRef& effect) {
  battleObject = view;
  launchEffect = effect;
}
