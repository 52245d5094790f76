#pragma once

// HalvoBuffProp: the game's extension block of a buff template: what kind
// of buff it is, what it changes or controls, which unit events it takes
// part in, and how a link buff picks its linked units. The last four
// fields are run-time state of a running buff and never travel.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "zone/data/properties.h"

namespace HalvoCommon {

class HalvoBuffProp : public CommonLang::Object, public CommonAI::Zone::IBuffProperties {
  CL_REFLECT(HalvoBuffProp)
  // The link selection comes from the game's factory when it is installed.
  HalvoBuffProp();

  int32_t BuffConfigID = 0;  // the buff's row in the config tables
  bool Dispelled = true;
  HalvoCommon::BuffType BuffType = HalvoCommon::BuffType::Normal;
  BuffPropType PropType = BuffPropType::None;
  BuffConType ConType = BuffConType::None;
  BuffDamType DamType = BuffDamType::None;
  int32_t MaxLaunchCount = 0;  // 0 = unlimited
  bool CanChangeLifetime = false;  // harmful buffs only
  FlyWordType FlyWord = FlyWordType::None;
  int32_t IconId = 0;
  bool IsRecordWR = true;
  CommonLang::Str DesNameWR = "";
  // ms; while it runs the trigger hooks do not fire.
  int32_t TriggerCD = 0;
  bool OnSkillDamagedTrigger = false;
  bool OnAttackDamagedTrigger = false;
  bool OnBeAttackedTrigger = false;
  bool OnCuredUnitTrigger = false;
  bool OnUnitControlStateTrigger = false;
  bool OnUnitTryLaunchSkillTrigger = false;
  bool OnUnitLaunchSkillTrigger = false;
  bool OnKillUnitTrigger = false;
  bool OnDeadTrigger = false;
  bool OnBeCuredTrigger = false;
  bool OnBeRecoveredHpTrigger = false;
  bool OnAddBuffTrigger = false;
  bool OnBlockTargetSkillTrigger = false;
  bool OnBlockedSkillTrigger = false;
  bool OnDamageStateToTargetTrigger = false;
  bool OnMissAttackTrigger = false;
  bool OnSummonedUnitCountChangeTrigger = false;
  bool OnCritTrigger = false;
  bool OnUnitLaunchSpellTrigger = false;
  HalvoCommon::SceneEventType SceneEventType = HalvoCommon::SceneEventType::None;
  HalvoCommon::StatisticsType StatisticsType = HalvoCommon::StatisticsType::None;
  int32_t StatisticsBuffID = 0;  // the buff template that is counted
  int32_t LinkTypeTargetCount = 1;
  bool IsLinkTypeAssignTarget = false;
  CommonLang::Ref<HalvoTargetSelectProp> LinkTypeTargetSelectProp;
  CommonLang::Str PlayerActionName = "";  // the action the target plays
  bool UseNormalEffect = true;
  int32_t EffectValue = 0;
  int32_t FromSkillID = 0;
  bool IsHaloBuff = false;
  bool IsHaloEnemy = false;

  bool IsNormalType() const noexcept { return BuffType == HalvoCommon::BuffType::Normal; }
  bool IsLaunchCountType() const noexcept { return BuffType == HalvoCommon::BuffType::LaunchCount; }
  bool IsStatistics() const noexcept { return BuffType == HalvoCommon::BuffType::Statistics; }
  bool IsSceneEvent() const noexcept { return BuffType == HalvoCommon::BuffType::SceneEvent; }
  bool IsStatisticsBuff() const noexcept;
  bool IsLinkType() const noexcept { return ConType == BuffConType::Link; }
  bool IsConBuff() const noexcept { return ConType != BuffConType::None; }

  // Every field, the run-time ones included; the link selection is shared
  // with this record.
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<HalvoBuffProp> CloneHalvoBuffProp() const;
  CommonLang::Str ToString() const override;

  // MaxLaunchCount travels after DesNameWR; the link selection inline,
  // read into the record's own selection.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon
