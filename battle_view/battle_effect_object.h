#pragma once

// BattleEffectObject: the battle's shown effects, a component on the
// view's "Units" node bound to the view. It turns launch records into
// effect instances (through the effect animations and so the effect pool),
// gives each a RenderSpellEffect, works out its depth offset and sorting
// order, lets the view place and scale it, and keeps it until its life
// runs out or its owner removes it. It also binds effects to bones, shakes
// the view for records that ask for it, and forwards the battle's time
// scale and pause.
//
// Lists: an effect shown since the last step is pending (insertList); the
// next step makes it live (listSpellEffect) and plays it, or drops it
// when its unit is gone; expired and removed effects are destroyed at the
// end of a step (removeList). Only ClearAllEffect destroys outside a step.
//
// While the host's effect switch is off nothing is shown (only the shake
// of the three ShowEffect forms happens); stepping, pause, time scale and
// removal work regardless.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "battle_view/bone_effect_object.h"
#include "battle_view/render_spell_effect.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class ComponentRegistry;
}
class BaseBattleObject;
class BaseRenderUnit;
class RenderBase;

class BattleEffectObject : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  using LaunchEffectRef = CommonLang::Ref<CommonAI::Zone::LaunchEffect>;
  using EffectRef = Platform::Engine::Handle<RenderSpellEffect>;

  // Depth offsets in the view's depth units; more negative is nearer.
  static constexpr float OffsetZ_UnitBody_Up = -0.2f;
  static constexpr float OffsetZ_AllUnit_Up = -50;
  static constexpr float OffsetZ_AllUnit_Down = 50;
  static constexpr float OffsetZ_Mask_Unit_Down = -130;
  static constexpr float OffsetZ_Mask_Unit = -150;
  static constexpr float OffsetZ_Mask_Unit_Up = -170;

  void SetBattleObject(BaseBattleObject* view);
  BaseBattleObject* BattleObject() const noexcept { return battleObject; }

  // An effect at a scene position.
  EffectRef ShowEffect(const LaunchEffectRef& launchEffect, float x, float y,
                       BaseBattleObject* view);
  // An effect launched by a render spell.
  EffectRef ShowEffect(const LaunchEffectRef& launchEffect, RenderBase* renderSpell,
                       BaseBattleObject* view, bool ignoralUnitDead);
  // An effect on a render unit.
  EffectRef ShowEffect(const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit,
                       BaseBattleObject* view, int32_t buffTemplateId, bool ignoralUnitDead);
  // A line from one unit to another; only line-kind effect files.
  EffectRef ShowLinkEffect(const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit,
                           BaseRenderUnit* linkTargetUnit, BaseBattleObject* view,
                           int32_t buffTemplateId);

  // ---- the show steps ----
  EffectRef ShowSceneTargetEffectByPos(const LaunchEffectRef& launchEffect, BaseBattleObject* view,
                                       float x, float y);
  EffectRef ShowSpellTargetEffect(const LaunchEffectRef& launchEffect, RenderBase* renderSpell,
                                  BaseBattleObject* view);
  EffectRef ShowUnitTargetEffect(const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit,
                                 BaseBattleObject* view);
  EffectRef ShowSceneTargetEffect(const LaunchEffectRef& launchEffect, RenderBase* renderBase,
                                  BaseBattleObject* view);
  void SetEffect(RenderSpellEffect* effect, const LaunchEffectRef& launchEffect,
                 BaseBattleObject* view);
  void AppendEffect(const EffectRef& effect);

  // Marks it invalid; it is destroyed at the end of the next step.
  void RemoveEffect(const EffectRef& spellEffect);
  // Every effect of that unit except those marked ignoralUnitDead.
  void RemoveUnitBuffEffect(uint32_t unitId);
  // Every effect of that unit and buff.
  void RemoveUnitBuffEffect(uint32_t unitId, int32_t buffTemplateId);
  // The first live (not pending) effect of that unit and buff, or empty.
  EffectRef GetSpellEffect(uint32_t unitId, int32_t buffTemplateID) const;
  // The view still has a render unit of that id that is not destroyed.
  bool IsBindUnitActive(uint32_t targetId) const;

  // One view step of `detalTime` seconds.
  void UpdateEffects(float detalTime);
  void SetTimeScale(float timeScale);
  void SetPause(bool pause);
  void Pause() { SetPause(true); }
  void Resume() { SetPause(false); }
  // Destroys every pending and live effect now.
  void ClearAllEffect();
  // The view leaves its battle.
  void OuterMap() { ClearAllEffect(); }

  const std::vector<EffectRef>& ListSpellEffect() const noexcept { return listSpellEffect; }
  const std::vector<EffectRef>& InsertList() const noexcept { return insertList; }
  const std::vector<EffectRef>& RemoveList() const noexcept { return removeList; }
  // The last time scale and pause forwarded.
  float TimeScale() const noexcept { return mTimeScale; }
  bool IsPause() const noexcept { return mPause; }

  BaseBattleObject* battleObject = nullptr;
  bool IsDestroy = false;

 protected:
  void OnDestroy() override;

 private:
  // The common start of the show steps: an instance of the record's file
  // under this node with its RenderSpellEffect, at Order_Unit, active.
  EffectRef LoadEffect(const LaunchEffectRef& launchEffect, BaseBattleObject* view);
  // Raises the effect above the feature mask for `unit`'s feature time.
  void RaiseForFeature(RenderSpellEffect& effect, BaseRenderUnit* unit, float selfOffsetZ,
                       float featureOffsetZ);
  // The start the three ShowEffect forms share: the shake (whatever the
  // switch), the switch, and a record without file playing only its sound
  // through `launcher` (else the view). False when no effect is to show.
  bool BeginShow(const CommonAI::Zone::LaunchEffect& launchEffect, BaseBattleObject* view,
                 RenderBase* launcher);
  void Queue(const EffectRef& effect);
  // Removes every effect matching `match` from both lists as the two
  // RemoveUnitBuffEffect forms do.
  template <class Match>
  void RemoveMatching(const Match& match);

  std::vector<EffectRef> listSpellEffect;
  std::vector<EffectRef> insertList;
  std::vector<EffectRef> removeList;
  float mTimeScale = 1;
  bool mPause = false;
};
