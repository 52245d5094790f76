#include "battle_view/battle_effect_object.h"

#include <algorithm>

#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/render_base.h"
#include "battle_view/render_spell_effect.h"
#include "platform/engine/component_registry.h"
#include "zone/data/launch_effect.h"

void BattleEffectObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleEffectObject, Platform::Engine::Behaviour>("BattleEffectObject",
                                                                     "Game.Battle.BattleEffectObject");
}

void BoneEffectObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BoneEffectObject, Platform::Engine::Behaviour>("BoneEffectObject", "Game.Battle.BoneEffectObject");
}

void BattleEffectObject::SetBattleObject(BaseBattleObject* battleObject) { mBattleObject = battleObject; }

void BattleEffectObject::OnDestroy() {
  IsDestroy = true;
  ClearAllEffect();
}

BattleEffectObject::EffectRef BattleEffectObject::AppendEffect(const LaunchEffectRef& launchEffect,
                                                              BaseBattleObject* battleObject) {
  if (launchEffect == nullptr) return nullptr;
  if (launchEffect->EarthQuakeMS > 0 && battleObject != nullptr)
    battleObject->StartShake(launchEffect->EarthQuakeMS, launchEffect->EarthQuakeXYZ);
  auto effect = std::make_shared<RenderSpellEffect>(battleObject, launchEffect,
                                                    launchEffect->IsLoop ? 0.0f
                                                                         : static_cast<float>(launchEffect->EffectTimeMS) /
                                                                               1000.0f);
  effect->SetTimeScale(mTimeScale);
  effect->SetPause(mPause);
  insertList.push_back(effect);
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowEffect(const LaunchEffectRef& launchEffect, float /*x*/,
                                                             float /*y*/, BaseBattleObject* battleObject) {
  return AppendEffect(launchEffect, battleObject);
}

BattleEffectObject::EffectRef BattleEffectObject::ShowEffect(const LaunchEffectRef& launchEffect,
                                                             RenderBase* renderSpell, BaseBattleObject* battleObject,
                                                             bool ignoralUnitDead) {
  EffectRef effect = AppendEffect(launchEffect, battleObject);
  if (effect == nullptr) return nullptr;
  effect->ignoralUnitDead = ignoralUnitDead;
  if (renderSpell != nullptr) effect->bindRender = Platform::Engine::HandleOf(renderSpell);
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowEffect(const LaunchEffectRef& launchEffect,
                                                             BaseRenderUnit* targetUnit,
                                                             BaseBattleObject* battleObject, int32_t buffTemplateId,
                                                             bool ignoralUnitDead) {
  EffectRef effect = AppendEffect(launchEffect, battleObject);
  if (effect == nullptr) return nullptr;
  effect->buffTemplateId = buffTemplateId;
  effect->ignoralUnitDead = ignoralUnitDead;
  if (targetUnit != nullptr) {
    effect->targetId = targetUnit->ID();
    if (launchEffect->IsBindTarget) effect->bindRender = Platform::Engine::HandleOf<RenderBase>(targetUnit);
  }
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowLinkEffect(const LaunchEffectRef& launchEffect,
                                                                 BaseRenderUnit* targetUnit,
                                                                 BaseRenderUnit* /*linkTargetUnit*/,
                                                                 BaseBattleObject* battleObject,
                                                                 int32_t buffTemplateId) {
  return ShowEffect(launchEffect, targetUnit, battleObject, buffTemplateId, false);
}

void BattleEffectObject::RemoveEffect(const EffectRef& spellEffect) {
  if (spellEffect == nullptr) return;
  spellEffect->isValid = false;
  if (std::find(removeList.begin(), removeList.end(), spellEffect) == removeList.end())
    removeList.push_back(spellEffect);
}

void BattleEffectObject::RemoveUnitBuffEffect(uint32_t unitId) {
  for (size_t i = insertList.size(); i-- > 0;) {
    if (insertList[i]->targetId == unitId && !insertList[i]->ignoralUnitDead) {
      removeList.push_back(insertList[i]);
      insertList.erase(insertList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const EffectRef& effect : listSpellEffect) {
    if (effect->targetId == unitId && !effect->ignoralUnitDead) RemoveEffect(effect);
  }
}

void BattleEffectObject::RemoveUnitBuffEffect(uint32_t unitId, int32_t buffTemplateId) {
  for (size_t i = insertList.size(); i-- > 0;) {
    if (insertList[i]->targetId == unitId && insertList[i]->buffTemplateId == buffTemplateId) {
      removeList.push_back(insertList[i]);
      insertList.erase(insertList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const EffectRef& effect : listSpellEffect) {
    if (effect->targetId == unitId && effect->buffTemplateId == buffTemplateId) RemoveEffect(effect);
  }
}

BattleEffectObject::EffectRef BattleEffectObject::GetSpellEffect(uint32_t unitId, int32_t buffTemplateID) const {
  for (const EffectRef& effect : listSpellEffect) {
    if (effect->isValid && effect->targetId == unitId && effect->buffTemplateId == buffTemplateID) return effect;
  }
  return nullptr;
}

bool BattleEffectObject::IsBindUnitActive(uint32_t targetId) const {
  return mBattleObject != nullptr && mBattleObject->GetRenderUnit(targetId) != nullptr;
}

void BattleEffectObject::UpdateEffects(float detalTime) {
  for (const EffectRef& effect : insertList) listSpellEffect.push_back(effect);
  insertList.clear();
  for (const EffectRef& effect : listSpellEffect) {
    if (!effect->isValid) continue;
    if (effect->UpdateAnimation(detalTime)) RemoveEffect(effect);
  }
  for (size_t i = removeList.size(); i-- > 0;) {
    const EffectRef& effect = removeList[i];
    auto it = std::find(listSpellEffect.begin(), listSpellEffect.end(), effect);
    if (it != listSpellEffect.end()) listSpellEffect.erase(it);
    effect->DestroyEffect();
  }
  removeList.clear();
}

void BattleEffectObject::SetTimeScale(float timeScale) {
  mTimeScale = timeScale;
  for (const EffectRef& effect : insertList) effect->SetTimeScale(timeScale);
  for (const EffectRef& effect : listSpellEffect) effect->SetTimeScale(timeScale);
}

void BattleEffectObject::SetPause(bool pause) {
  mPause = pause;
  for (const EffectRef& effect : insertList) effect->SetPause(pause);
  for (const EffectRef& effect : listSpellEffect) effect->SetPause(pause);
}

void BattleEffectObject::ClearAllEffect() {
  for (const EffectRef& effect : listSpellEffect) removeList.push_back(effect);
  for (const EffectRef& effect : insertList) removeList.push_back(effect);
  listSpellEffect.clear();
  insertList.clear();
  std::vector<EffectRef> toDestroy;
  toDestroy.swap(removeList);
  for (const EffectRef& effect : toDestroy) effect->DestroyEffect();
}
