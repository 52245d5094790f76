#pragma once

// The game's own battle messages: zone events about the whole battle
// (stage changes, the battle's end), object events about one unit (HP, MP,
// floating words, big-skill state, battle-log lines, shields) and the
// actions the battle flow and the client shell send to the zone.
//
// Five of them never travel: HalvoDisplayerFeatureEvent, HalvoSkillEvent
// and HalvoAttackSpeedChangeEvent only have constructors with arguments,
// and HalvoFormationEvent (with the formations) and HalvoPlayActEvent carry
// no id, so the codec does not register them and writing one fails. The id
// 0xB0305 on a stream therefore always means HalvoWordReportEvent.
//
// Plain values, not synchronised: a producer fills one and hands it over.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/scenes/stage_state.h"
#include "battle_rules/scenes/word_reports.h"
#include "zone/messages/message_bases.h"

namespace HalvoCommon {

CL_ENUM_DECLARE(StageState);

using CommonAI::Zone::Action;
using CommonAI::Zone::ObjectEvent;
using CommonAI::Zone::ZoneEvent;

// ---- Zone events ----

// The scene entered a stage it announces; one byte on the wire.
class HalvoStageEvent : public ZoneEvent {
  CL_REFLECT(HalvoStageEvent)
  HalvoStageEvent() = default;
  explicit HalvoStageEvent(StageState s) : state(s) {}

  StageState state = StageState::None;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// The battle's result and the unit reports of both first formations.
class HalvoBattleOverEvent : public ZoneEvent {
  CL_REFLECT(HalvoBattleOverEvent)
  HalvoBattleOverEvent() = default;

  bool isWin = false;          // the home side won
  int32_t remainCount = 0;     // the home side's surviving units
  // 0: one side has no survivor; 1: both have; 2: both have as many.
  uint8_t winType = 0;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoUnitReport>>> ourStatistic;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoUnitReport>>> enemyStatistic;

  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// ---- Actions ----

// Fills the MP of the home side's units (IsOur) or of the others.
class HalvoAddMpAction : public Action {
  CL_REFLECT(HalvoAddMpAction)
  HalvoAddMpAction() = default;
  explicit HalvoAddMpAction(bool isOur) : IsOur(isOur) {}

  bool IsOur = false;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// Asks one unit to launch its big skill.
class HalvoLaunchConSkillAction : public Action {
  CL_REFLECT(HalvoLaunchConSkillAction)
  HalvoLaunchConSkillAction() = default;
  explicit HalvoLaunchConSkillAction(uint32_t unitID) : UnitID(unitID) {}

  uint32_t UnitID = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// Switches automatic play of one side on or off.
class HalvoAutoAction : public Action {
  CL_REFLECT(HalvoAutoAction)
  HalvoAutoAction() = default;
  HalvoAutoAction(bool auto_, uint8_t force_) : isAuto(auto_), force(force_) {}

  bool isAuto = false;
  uint8_t force = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// ---- Object events (the object id first, as VU32) ----

// A signed HP change: positive heals, negative hurts.
class HalvoModifyHPEvent : public ObjectEvent {
  CL_REFLECT(HalvoModifyHPEvent)
  HalvoModifyHPEvent() = default;
  HalvoModifyHPEvent(uint32_t objectId, int64_t hp_) : ObjectEvent(objectId), hp(hp_) {}

  int64_t hp = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// A signed MP change; isKill marks MP gained from a kill.
class HalvoModifyMPEvent : public ObjectEvent {
  CL_REFLECT(HalvoModifyMPEvent)
  HalvoModifyMPEvent() = default;
  HalvoModifyMPEvent(uint32_t objectId, int32_t mp_, bool kill)
      : ObjectEvent(objectId), mp(mp_), isKill(kill) {}

  int32_t mp = 0;
  bool isKill = false;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// A floating word over a unit, with a value for the attribute kinds.
class HalvoFlyWordEvent : public ObjectEvent {
  CL_REFLECT(HalvoFlyWordEvent)
  HalvoFlyWordEvent() = default;
  HalvoFlyWordEvent(uint32_t objectId, FlyWordType type_, int32_t value)
      : ObjectEvent(objectId), type(type_), effectValue(value) {}

  // A byte the enumeration does not name is kept as read.
  FlyWordType type = FlyWordType::None;
  int32_t effectValue = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// Whether the unit's big skill can be launched now.
class HalvoConSkillEvent : public ObjectEvent {
  CL_REFLECT(HalvoConSkillEvent)
  HalvoConSkillEvent() = default;
  HalvoConSkillEvent(uint32_t objectId, bool canLaunch)
      : ObjectEvent(objectId), CanLaunch(canLaunch) {}

  bool CanLaunch = false;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// A big-skill show starts (with the skill's id) or stops (id 0).
class HalvoFeatureEvent : public ObjectEvent {
  CL_REFLECT(HalvoFeatureEvent)
  HalvoFeatureEvent() = default;
  HalvoFeatureEvent(uint32_t objectId, bool isFeature, int32_t skillId)
      : ObjectEvent(objectId), IsFeature(isFeature), FeatureSkillID(skillId) {}

  bool IsFeature = false;
  int32_t FeatureSkillID = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// One battle-log line. Reading keeps the nested record only when it is a
// battle-log record; any other registered record leaves it empty.
class HalvoWordReportEvent : public ObjectEvent {
  CL_REFLECT(HalvoWordReportEvent)
  HalvoWordReportEvent() = default;
  HalvoWordReportEvent(uint32_t objectId, CommonLang::Ref<WordReport> report)
      : ObjectEvent(objectId), wordReport(std::move(report)) {}

  CommonLang::Ref<WordReport> wordReport;

  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// The display phase of a big skill starts. In memory only.
class HalvoDisplayerFeatureEvent : public ObjectEvent {
  CL_REFLECT(HalvoDisplayerFeatureEvent)
  HalvoDisplayerFeatureEvent(uint32_t objectId, int32_t featureSkillID)
      : ObjectEvent(objectId), FeatureSkillID(featureSkillID) {}

  int32_t FeatureSkillID = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// A shield buff absorbed part of a hit.
class HalvoShieldEvent : public ObjectEvent {
  CL_REFLECT(HalvoShieldEvent)
  HalvoShieldEvent() = default;
  HalvoShieldEvent(uint32_t objectId, int32_t value_) : ObjectEvent(objectId), value(value_) {}

  int32_t value = 0;  // the amount absorbed

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// The current skill's attack range or angle changed. In memory only.
class HalvoSkillEvent : public ObjectEvent {
  CL_REFLECT(HalvoSkillEvent)
  HalvoSkillEvent(uint32_t objectId, float attackRange, float attackAngle)
      : ObjectEvent(objectId), AttackRange(attackRange), AttackAngle(attackAngle) {}

  float AttackRange = 0;
  float AttackAngle = 0;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// The attack speed factor (1 plus the rate) changed. In memory only; the
// value would not travel.
class HalvoAttackSpeedChangeEvent : public ObjectEvent {
  CL_REFLECT(HalvoAttackSpeedChangeEvent)
  HalvoAttackSpeedChangeEvent(uint32_t objectId, float value_)
      : ObjectEvent(objectId), value(value_) {}

  float value = 0;
};

// Play the named unit action at the given speed. In memory only; neither
// field would travel.
class HalvoPlayActEvent : public ObjectEvent {
  CL_REFLECT(HalvoPlayActEvent)
  HalvoPlayActEvent() = default;
  HalvoPlayActEvent(uint32_t objectId, CommonLang::Str name, float speed)
      : ObjectEvent(objectId), actionName(std::move(name)), action_speed(speed) {}

  CommonLang::Str actionName;
  float action_speed = 0;
};

}  // namespace HalvoCommon
