#pragma once

// BattleEffectObject: the battle's effects, a component on the view's
// "Units" node bound to the view. This is the small form the battle views
// and render units need now: a shown effect is recorded as a
// RenderSpellEffect (no effect instance is made), effects age with the
// view's step and end when their life runs out, and pause, time scale,
// removal and clearing act on the records. The next issue completes it
// (effect pool, effect animations, placement of instances, sounds).
//
// BoneEffectObject: an effect bound to a bone of a unit's skeleton; here
// only what the views' placement reads.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "platform/engine/component.h"

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class ComponentRegistry;
}
class BaseBattleObject;
class BaseRenderUnit;
class RenderBase;
class RenderSpellEffect;

class BattleEffectObject : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  using LaunchEffectRef = CommonLang::Ref<CommonAI::Zone::LaunchEffect>;
  using EffectRef = std::shared_ptr<RenderSpellEffect>;

  // Depth of a unit and its effects during its feature.
  static constexpr float OffsetZ_Mask_Unit = -150;

  void SetBattleObject(BaseBattleObject* battleObject);
  BaseBattleObject* BattleObject() const noexcept { return mBattleObject; }

  // An effect at a scene position.
  EffectRef ShowEffect(const LaunchEffectRef& launchEffect, float x, float y, BaseBattleObject* battleObject);
  // An effect launched by a render spell.
  EffectRef ShowEffect(const LaunchEffectRef& launchEffect, RenderBase* renderSpell, BaseBattleObject* battleObject,
                       bool ignoralUnitDead);
  // An effect on a render unit.
  EffectRef ShowEffect(const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit,
                       BaseBattleObject* battleObject, int32_t buffTemplateId, bool ignoralUnitDead);
  EffectRef ShowLinkEffect(const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit,
                           BaseRenderUnit* linkTargetUnit, BaseBattleObject* battleObject, int32_t buffTemplateId);

  // Marks it invalid; it leaves at the end of the next step.
  void RemoveEffect(const EffectRef& spellEffect);
  // Every effect of that unit except those marked ignoralUnitDead.
  void RemoveUnitBuffEffect(uint32_t unitId);
  // Every effect of that unit and buff.
  void RemoveUnitBuffEffect(uint32_t unitId, int32_t buffTemplateId);
  // The first live effect of that unit and buff, or null.
  EffectRef GetSpellEffect(uint32_t unitId, int32_t buffTemplateID) const;
  bool IsBindUnitActive(uint32_t targetId) const;

  // One view step of `detalTime` seconds.
  void UpdateEffects(float detalTime);
  void SetTimeScale(float timeScale);
  void SetPause(bool pause);
  void Pause() { SetPause(true); }
  void Resume() { SetPause(false); }
  void ClearAllEffect();
  void OuterMap() { ClearAllEffect(); }

  const std::vector<EffectRef>& ListSpellEffect() const noexcept { return listSpellEffect; }
  const std::vector<EffectRef>& InsertList() const noexcept { return insertList; }
  float TimeScale() const noexcept { return mTimeScale; }
  bool IsPause() const noexcept { return mPause; }

  bool IsDestroy = false;

 protected:
  void OnDestroy() override;

 private:
  EffectRef AppendEffect(const LaunchEffectRef& launchEffect, BaseBattleObject* battleObject);

  BaseBattleObject* mBattleObject = nullptr;
  std::vector<EffectRef> insertList;
  std::vector<EffectRef> listSpellEffect;
  std::vector<EffectRef> removeList;
  float mTimeScale = 1;
  bool mPause = false;
};

class BoneEffectObject : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  CommonLang::Ref<CommonAI::Zone::LaunchEffect> launchEffect;
  // The unit the bone belongs to.
  Platform::Engine::Handle<RenderBase> bindRender;
};
