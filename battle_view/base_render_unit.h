#pragma once

// BaseRenderUnit: the on-screen body of one battle unit. It loads the
// unit's skeleton asynchronously, listens to the unit's display wrapper
// and turns its events into animations, effects, flying numbers, buff
// icons, the energy glow, the quality aura and the death sequence. It does
// not place itself: the kinds (MapRenderUnit, NormalRenderUnit) compute
// the position, facing and order. The battle view keeps the list of
// units, steps them once per battle step and destroys them.
//
// Life: created from the unit object template (Awake finds the children,
// makes an empty animation); bound by SetUnitDE (named, bar styled, aura
// shown, skeleton loading, not yet listening); loaded (onLoaded: enabled,
// skeleton bound, ordered, placed, listening, idle or run, bound effect);
// dying (OnDead, bar drain pending, paused); destroyed (DestroyUnit).
// Recover returns a unit to its created state for the next wave; its
// scene object stays.
//
// The bar is the field `uiUnitHPSP` (the "PanelUI/PanelProgress" child's
// UI_UnitHP_SP), also answered by UI_UnitHP_SP().
//
// Threading: main thread only (wrapper events come from the battle's step,
// the load callback from the skeleton pool, the bar's calls from its
// per-frame update).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "base/lang/object.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_view/fly_words.h"
#include "battle_view/render_base.h"
#include "config/config_params.h"
#include "game_utils/c_vector.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class BuffDE;
class ClientSkelanComp;
class FeatureTimeEffectAnimation;
class IClientEffectComp;
class RenderSpellEffect;
class SkelanBoneMountObject;
class SpellEffectAnimation;
class SpellEffectAnimatorAnimation;
class UI_UnitHP_SP;
class UnitAnimation;
class UnitDE;

namespace CommonAI::Zone {
class BuffTemplate;
class LaunchEffect;
class SkillTemplate;
class UnitInfo;
class UnitBuffAddLifeTimeEvent;
class UnitBuffResetLifeTimeEvent;
class UnitDamageEvent;
class UnitDeadEvent;
class UnitEffectEvent;
class UnitFieldChangedEvent;
class UnitHitEvent;
class UnitLaunchBuffEvent;
class UnitLaunchSkillEvent;
class UnitSkillActionChangeEvent;
class UnitStopBuffEvent;
}  // namespace CommonAI::Zone

namespace HalvoCommon {
class HalvoPlayActEvent;
}

namespace Platform::Engine {
class Canvas;
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace Platform::Skeleton {
class SkeletonAnimation;
}

class BaseRenderUnit : public RenderBase {
 public:
  using LaunchEffectRef = CommonLang::Ref<CommonAI::Zone::LaunchEffect>;
  using SkillTemplateRef = CommonLang::Ref<CommonAI::Zone::SkillTemplate>;
  using EffectRef = Platform::Engine::Handle<RenderSpellEffect>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  static inline const std::string FeatureUnitEffectName = "BigSkill_Astral";
  // The default death effect; built by the first unit created.
  static inline LaunchEffectRef NoramlDeadEffect;
  static void ResetForTests();
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // ---- read-only properties ----
  Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> SkeletonAnimation() const;
  // The same for a moment's use, with no handle copied (every frame).
  Platform::Skeleton::SkeletonAnimation* SkeletonOrNull() const;
  ClientSkelanComp* SkelanComp() const;
  uint32_t ID() const;
  int32_t SortingOrder() const;
  Platform::Engine::Vector3 UI_UnitHP_SP_Pos() const;
  float ConfigScale() const noexcept { return configScale; }
  const CommonLang::Ref<::UnitDE>& UnitDE() const noexcept { return mUnitDE; }
  const CommonLang::Ref<::UnitDE>& GetUnitDE() const noexcept { return mUnitDE; }
  Platform::Engine::Handle<::UI_UnitHP_SP> UI_UnitHP_SP() const noexcept { return uiUnitHPSP; }
  bool IsSpFull() const noexcept { return isSpFull; }
  // Only a change acts: true plays the bar's glow, false stops it.
  void IsSpFull(bool value);

  // ---- RenderBase overrides ----
  void StartFeature(float z) override;
  void FinishFeature() override;
  float X() const override;
  float Y() const override;
  float Z() const override;
  float Direction() const override;
  bool IsValid() const override;
  void ToForeGround() override;
  void ToBackGround() override {}

  // ---- virtual operations, in slot order ----
  virtual void SetUIUnitHPSPSize() {}
  virtual void OnSpFull();
  virtual void OnSpNotFull();
  virtual void PlayFeatureBg() {}
  virtual void PlayFinishedFeatureBg() {}
  virtual void PlayFeatureUnitEffect();
  virtual bool TryGetBodyPosition(Platform::Engine::Vector3& pos) const;
  virtual void OnAwake();
  virtual void OnDispose() {}
  virtual void SetTimeScale(float timeScale);
  virtual void DestroyUnit();
  virtual void Recover();
  virtual void InitRotation();
  virtual bool SetPos() = 0;
  virtual void SetUnitDE(const CommonLang::Ref<::UnitDE>& unitDE, float timeScale, BaseBattleObject* battleObject);
  virtual void OnStartLoadSkelan();
  virtual void OnSkelanLoaded(const GameObject& obj);
  virtual void SetOrder(int32_t order);
  virtual void OnRealDead();
  virtual void Disappear();
  virtual void ShowUnitBindEffect();
  virtual void DestroyUnitBindEffect();
  virtual void ShowFlyNum(int64_t value, FlyWords::NumType numType);
  virtual void ShowFlyWord(HalvoCommon::FlyWordType wordType, int32_t effectValue);
  virtual void ShowFlyWord(const CommonLang::Str& /*flyWord*/) {}
  virtual void OnAppendBuff(const CommonLang::Ref<BuffDE>& buffDE);
  virtual void OnRemoveBuff(int32_t buffTemplateId);
  virtual void OnUpdateBuffLifeMS(const CommonLang::Ref<BuffDE>& /*buffDE*/) {}
  virtual void SetPosition() = 0;
  virtual void OnFeatureAction(bool isFeature, int32_t featureSkillID) = 0;
  virtual void OnDisplayerFeatureAction(int32_t featureSkillID);

  // ---- per battle step (the view) ----
  void UpdateAnimation(float detalTime);
  void UpdateUnitBuffState(float detalTime);
  void LateUpdateAnimation();
  void RecoverAllFeatureTimeEffectAnimaion();

  // ---- effects ----
  Platform::Engine::Vector3 GetBonePosition(const std::string& boneName) const;
  EffectRef LaunchEffect(const LaunchEffectRef& effect, uint32_t targetId, int32_t buffTemID, bool isSelfKill,
                         float delayTime, bool ignoralUnitDead);
  void LaunchLinkEffect(const LaunchEffectRef& effect, BaseRenderUnit* linkTargetUnit, int32_t buffTemplateId);
  void AddFeatureTimeEffectAnimaion(const std::shared_ptr<FeatureTimeEffectAnimation>& anim);
  void RemoveFearueTimeEffectAnimation(const SpellEffectAnimation* animation);
  float GetListenerSkillCD() const;

  // ---- events of the wrapper ----
  void RegistEvents();
  void UnRegistEvent();
  void OnActChange();
  void OnSkill(const CommonAI::Zone::UnitLaunchSkillEvent& evt);
  void PlaySkillAct(const CommonAI::Zone::SkillTemplate& skill, int32_t index, float actionSpeed);
  void PlaySkillActChange(const CommonAI::Zone::UnitSkillActionChangeEvent& evt);
  void OnUnitDamageEvent(const CommonAI::Zone::UnitDamageEvent& evt);
  void PlayAct(const HalvoCommon::HalvoPlayActEvent& evt);
  void OnAttackSpeedChange(float value) { attackSpeed = value; }
  void OnHurt(const CommonAI::Zone::UnitHitEvent& hit);
  void OnEffect(const CommonAI::Zone::UnitEffectEvent& evt);
  void OnSkillBlocked(int32_t skillId);
  void OnSkillStoped(int32_t skillId);
  void OnModifyHP(int64_t hp);
  void OnModifySP(int32_t sp, bool isKill);
  void OnShield(int32_t value);
  void OnFlyWord(HalvoCommon::FlyWordType wordType, int32_t value);
  void OnHpChanged(int64_t newHp);
  void OnBuffBegin(const CommonAI::Zone::UnitLaunchBuffEvent& evt);
  bool CheckBuffCommonDisplayEffect(const CommonAI::Zone::BuffTemplate& buffTemplate,
                                    const CommonAI::Zone::UnitLaunchBuffEvent& evt);
  void OnBuffEnd(const CommonAI::Zone::UnitStopBuffEvent& evt);
  void OnBuffAddLifeTime(const CommonAI::Zone::UnitBuffAddLifeTimeEvent& evt);
  void OnBuffReset(const CommonAI::Zone::UnitBuffResetLifeTimeEvent& evt);
  void ClearAllBuff();
  void OnDead(const CommonAI::Zone::UnitDeadEvent& evt);
  void OnRebirch() { IsDead = false; }
  void OnIntoNext() { Recover(); }
  void OnSyncUnitPos() { SetPosition(); }
  void PlayDeadEffect();
  void Destroy();

  // ---- quality aura ----
  void ShowQualityEffect();
  void RemoveQualityEffect();

  // ---- empty override points ----
  void ResetAvator() {}
  void BattleOver() {}
  void OnSkillActionStart() {}
  void OnFieldChange(const CommonAI::Zone::UnitFieldChangedEvent& /*evt*/) {}
  void OnSPChange() {}

  // ---- fields ----
  std::shared_ptr<UnitAnimation> unitAnimation;
  float attackSpeed = 1;
  CVector3 position;
  Platform::Engine::Handle<::UI_UnitHP_SP> uiUnitHPSP;
  std::shared_ptr<SpellEffectAnimation> hpEffectAnimation;
  std::shared_ptr<SpellEffectAnimatorAnimation> featureBgAnimation;
  Platform::Engine::Handle<SkelanBoneMountObject> bodyMountPoint;
  Platform::Engine::Handle<Platform::Engine::Transform> transAnimation;
  Platform::Engine::Handle<Platform::Engine::Transform> transFloatText;
  EffectRef bindingEffect;
  Platform::Engine::Vector3 velocity{0, 0, 0};
  bool IsDead = false;
  bool IsFeatureTime = false;
  bool Pause = false;
  std::vector<std::shared_ptr<FeatureTimeEffectAnimation>> FeatureTimeEffectAnimaionList;
  Platform::Engine::Handle<IClientEffectComp> qualityEffect;
  std::string qualityEffectKey;
  float configScale = 1;
  bool isSpFull = true;
  int32_t listenerCDSkillTemplateId = 0;
  SkillTemplateRef currentSkill;
  std::vector<EffectRef> allSkillEffects;

 protected:
  BaseRenderUnit();
  ~BaseRenderUnit() override;
  // Creation: OnAwake (after the base's own).
  void Awake() override;
  // Removal by the engine: IsDestroy, then OnDispose.
  void OnDestroy() override;

  // The skeleton loaded (the pool's callback).
  void onLoaded(const GameObject& obj);
  // The skeleton object bound to the animation, or none.
  GameObject SkeletonObject() const;
  // Returns the bound skeleton to its pool; true when there was one.
  bool ReturnSkeleton();

  // ---- what both kinds share ----
  // The descendant at `path` ("a/b"), or none.
  Platform::Engine::Handle<Platform::Engine::Transform> FindChild(std::string_view path) const;
  // Finds the template's children; the canvas sees through the battle
  // camera.
  void FindChildren(Platform::Engine::Handle<Platform::Engine::Canvas>& canvas);
  // Kills a running glide, computes the position and glides there over
  // one battle step, linear; `tween` is dropped when it completes.
  void GlideToPosition(Platform::Engine::TweenHandle& tween);
  static void KillTween(Platform::Engine::TweenHandle& tween);
  // The wrapper's feature notice: a start asks the view, an end resumes.
  void RunFeatureAction(bool isFeature, int32_t featureSkillID);
  // The base's feature display, then unpaused, sounds on, background.
  void RunDisplayerFeatureAction(int32_t featureSkillID);
  // The skeleton object's local scale for a facing: mirrored for Left.
  void FaceSkeleton(FaceToEnum faceToEnum, float scale);
  // Lifts the bar by the unit's height (at the formation view's object
  // scale) and scales it by `scale` (z 0).
  void ResizeBar(float scale);
  // The zone unit's template, or null.
  const CommonAI::Zone::UnitInfo* TemplateInfo() const;
  // Sets the bar's owner and its drain-end action (OnRealDead).
  void BindBar();

  CommonLang::Ref<::UnitDE> mUnitDE;

 private:
  void ChooseBarStyle();
  void MarkOwner(const EffectRef& shown);
  // Launches a clone of each effect with `timeMS` on this unit.
  void LaunchBuffEffects(const std::vector<LaunchEffectRef>& effects, int32_t timeMS, int32_t buffId);

  uint64_t mBuffEndToken = 0;
  // Lets the skeleton pool's callback notice the unit is gone.
  std::shared_ptr<BaseRenderUnit*> mAlive;
};
