#pragma once

// UnitDE: the display wrapper of one mirrored zone unit. The battle control
// makes one when a unit enters the mirror and initialises it; the render
// unit that shows the unit fills its delegate fields. The wrapper hands
// every zone event of the unit on through those fields, in the fixed order
// of onDoEvent, and keeps what the views read between events: the buff
// records, the HP and MP fractions, the big-skill and feature flags.
//
// Subscriptions: Init subscribes to the zone unit (object events, action,
// MP, position and HP changes); the unit's death and Dispose remove them
// all, as does destruction. After the death nothing more reaches the
// delegates.
//
// A throw in a delegate is written to the engine's error log under the
// delegate's name; the dispatch goes on (the rest of the zone object's
// subscribers, the zone step).
//
// Threading: the thread that steps the battle.

#include <cstdint>
#include <functional>

#include "base/containers/hash_map.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_view/base_de.h"
#include "battle_view/buff_de.h"
#include "zone/instance/handler_list.h"
#include "zone/messages/zone_events.h"

namespace CommonAI::Zone {
class ObjectEvent;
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

namespace CommonAIClient {
class ZoneUnit;
}

namespace HalvoCommon {
class HalvoActorProp;
class HalvoPlayActEvent;
class HalvoSyncUnitInfo;
class HalvoUnitView;
}  // namespace HalvoCommon

class UnitDE : public BaseDE {
 public:
  using UnitActionStatus = CommonAI::Zone::UnitActionStatus;
  template <class... A>
  using Delegate = std::function<void(A...)>;
  using BuffEndHandler = Delegate<const CommonAI::Zone::UnitStopBuffEvent&>;
  using Token = uint64_t;

  UnitDE() = default;
  ~UnitDE() override;

  // Stores `object`; a Prop set before is replaced by its copy; takes the
  // unit's action status; subscribes (AddEventListener).
  // REQUIRES: the wrapper is held by a Ref.
  void Init(const CommonLang::Ref<CommonAIClient::ZoneObject>& object) override;
  // Subscribes onDoEvent, OnActionChanged, OnMPChanged, OnSyncPos and
  // OnHpChanged to the zone object, in this order (a second call does
  // nothing while subscribed).
  void AddEventListener();
  // Removes those subscriptions.
  void RemoveEventListener();
  void Dispose() { RemoveEventListener(); }

  // ---- properties ----
  uint32_t ID() const;
  // The zone object as a unit, or null.
  const CommonLang::Ref<CommonAIClient::ZoneUnit>& ZoneUnit();
  // The template's properties when they are a HalvoActorProp, else null.
  CommonLang::Ref<HalvoCommon::HalvoActorProp> Prop();
  void Prop(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& value) { unitProp = value; }
  // The unit's visible sync data when it is a HalvoSyncUnitInfo, else null.
  CommonLang::Ref<HalvoCommon::HalvoSyncUnitInfo> SyncInfo();
  uint8_t Force() const;
  // HP / MaxHP while there is a zone unit (0 for a unit without a
  // maximum), kept; otherwise the value kept last.
  float HPPercent();
  void HPPercent(float value) { mHPPercecent = value; }
  // MP / MaxMP while the unit is active, 0 while it is not, kept;
  // without a zone unit the value kept last.
  float MPPercent();
  float Height() const;
  float BodyScale() const;
  CommonLang::Str Name() const;
  int32_t UnitTemplateID() const;
  // The side word, the template name, "_" and the object id.
  CommonLang::Str UnitName() const;
  bool IsActive() const;
  const CommonLang::HashMap<int32_t, float>& AllSkillsCD() const noexcept { return allSkillsCD; }
  Vector3 ParentScale() const;
  Vector3 Scale() const override;
  // Faces the viewer's side while isWin is set.
  Quaternion Rotation() const override;
  // About the vertical axis: 270 degrees for the other side, else 90.
  Quaternion InitRotation() const;

  // ---- operations ----
  // The record of the buff, or null.
  CommonLang::Ref<BuffDE> GetBuffDE(int32_t buffTemplateId) const;
  // The skill's cool-down progress; 0 without a zone unit.
  float GetSkillCD(int32_t skillTemplateId) const;
  // Fills AllSkillsCD from the zone unit.
  void GetAllSkillsCD();
  // Fills `skills` (id -> level) from the zone unit.
  void GetAllUnitSkills(CommonLang::HashMap<int32_t, int32_t>& skills) const;
  // Raises OnClearAllEffectEvent.
  void ExcClearAllEffect();
  void PlayAnimation(const CommonLang::Str& /*actionName*/) {}

  // Hands one zone event on by the first of its kinds that matches; null
  // and other kinds are ignored.
  void onDoEvent(CommonAIClient::ZoneObject& object, const CommonAI::Zone::ObjectEvent* e);
  void OnHpChanged(CommonAIClient::ZoneUnit& unit, int64_t oldHP, int64_t newHP);
  void OnActionChanged(CommonAIClient::ZoneUnit& unit, UnitActionStatus status,
                       const CommonAI::Zone::ObjectEvent* evt);
  void OnMPChanged(CommonAIClient::ZoneUnit& /*unit*/, int32_t /*oldMP*/, int32_t /*newMP*/) {}

  // ---- the two multicast events ----
  Token AddOnBuffEndEvent(BuffEndHandler h) { return mOnBuffEndEvent.Add(std::move(h)); }
  bool RemoveOnBuffEndEvent(Token t) { return mOnBuffEndEvent.Remove(t); }
  Token AddOnClearAllEffectEvent(Delegate<> h) { return mOnClearAllEffectEvent.Add(std::move(h)); }
  bool RemoveOnClearAllEffectEvent(Token t) { return mOnClearAllEffectEvent.Remove(t); }

  // ---- delegate fields (raised by onDoEvent unless said otherwise) ----
  Delegate<const CommonAI::Zone::UnitHitEvent&> OnHurtEvent;
  Delegate<const CommonAI::Zone::UnitEffectEvent&> OnEffectEvent;
  Delegate<const CommonAI::Zone::UnitLaunchSkillEvent&> OnSkillEvent;
  Delegate<int32_t> OnSkillBlockedEvent;  // skill id
  Delegate<int32_t> OnSkillStopEvent;     // skill id
  Delegate<const CommonAI::Zone::UnitLaunchBuffEvent&> OnBuffBeginEvent;
  // Only for a buff the unit holds.
  Delegate<const CommonAI::Zone::UnitBuffAddLifeTimeEvent&> OnBuffChangedEvent;
  Delegate<HalvoCommon::FlyWordType, int32_t> OnFlyWordEvent;
  Delegate<const CommonAI::Zone::UnitDeadEvent&> OnDeadEvent;
  Delegate<const CommonAI::Zone::UnitDamageEvent&> OnUnitDamageEvent;
  Delegate<const CommonAI::Zone::UnitFieldChangedEvent&> OnFieldChangedEvent;
  Delegate<> OnRebirchEvent;
  Delegate<> OnActionChangeEvent;  // the unit's action status changed
  Delegate<int64_t> OnModifyHPEvent;
  Delegate<int32_t, bool> OnModifyMPEvent;  // change, from a kill
  Delegate<int32_t> OnShieldEvent;
  Delegate<> OnConSkillEvent;
  Delegate<float> OnAttackSpeedChangeEvent;
  Delegate<bool, int32_t> OnFeatureAction;  // is feature, feature skill id
  Delegate<int32_t> OnDisplayerFeatureAction;  // feature skill id
  Delegate<const CommonAI::Zone::UnitSkillActionChangeEvent&> OnSkillActionChangeEvent;
  Delegate<const HalvoCommon::HalvoPlayActEvent&> OnPlayActEvent;
  Delegate<int64_t> OnHpChangedEvent;  // new HP, from the unit's HP change
  // Not raised here; owners may set and raise them.
  Delegate<const CommonAI::Zone::UnitBuffResetLifeTimeEvent&> OnBuffResetEvent;
  Delegate<> OnMPChangeEvent;
  Delegate<int32_t, const CommonLang::Str&> OnWordReportEvent;
  Delegate<> OnRescueEnterEvent;
  Delegate<> OnIntoNextEvent;
  Delegate<float> OnSkillSpeedChangeEvent;
  Delegate<> OnSkillActionStart;

  // ---- state ----
  UnitActionStatus ActionStatus = UnitActionStatus::Idle;
  CommonLang::Ref<HalvoCommon::HalvoUnitView> UnitView;  // stored only
  float mHPPercecent = 0;
  float mMPPercecent = 0;
  bool IsBeginBattle = false;
  bool CanLanuch = false;  // the big skill can be launched
  bool IsFeature = false;  // in the feature show
  bool IsSummon = false;
  bool IsCanRebirth = false;
  float skillSpeed = 0;
  bool isWin = false;
  float AttackRange = 0;
  float AttackAngle = 0;
  CommonLang::HashMap<int32_t, CommonLang::Ref<BuffDE>> allBuffs;
  CommonLang::HashMap<int32_t, float> allSkillsCD;

 private:
  CommonLang::Ref<HalvoCommon::HalvoActorProp> unitProp;
  CommonLang::Ref<CommonAIClient::ZoneUnit> _zoneUnit;
  bool mZoneUnitCast = false;
  CommonLang::Ref<HalvoCommon::HalvoSyncUnitInfo> syncInfo;
  bool mSyncInfoCast = false;

  CommonAI::Zone::Instance::HandlerList<BuffEndHandler> mOnBuffEndEvent;
  CommonAI::Zone::Instance::HandlerList<Delegate<>> mOnClearAllEffectEvent;

  bool mListening = false;
  Token mDoEventToken = 0;
  Token mActionToken = 0;
  Token mMPToken = 0;
  Token mSyncPosToken = 0;
  Token mHPToken = 0;
};
