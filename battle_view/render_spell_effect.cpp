#include "battle_view/render_spell_effect.h"

#include "battle_view/base_battle_object.h"
#include "zone/data/launch_effect.h"

RenderSpellEffect::RenderSpellEffect(BaseBattleObject* view,
                                     const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& effect, float lifeSeconds)
    : battleObject(view), launchEffect(effect), lifeTime(lifeSeconds) {}

bool RenderSpellEffect::UpdateAnimation(float detalMS) {
  if (!isValid) return true;
  if (pause || lifeTime <= 0) return false;
  lifeTime -= detalMS * timeScale;
  return lifeTime <= 0;
}

void RenderSpellEffect::AddLifeMS(int32_t lifeMS) { lifeTime += static_cast<float>(lifeMS) / 1000.0f; }

void RenderSpellEffect::DestroyEffect() {
  if (isDestroy) return;
  isDestroy = true;
  isValid = false;
  if (battleObject != nullptr && effectObj)
    battleObject->assetLoader.DestroyGameObject(effectObj, DespawnType::Destroy);
}

void RenderSpellEffect::SyncPos() {
  if (battleObject != nullptr) battleObject->SyncPosRenderSpellEffect(this);
}

void RenderSpellEffect::SetLaunchEffect(BaseBattleObject* view,
                                        const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& effect) {
  battleObject = view;
  launchEffect = effect;
}
