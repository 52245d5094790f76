#pragma once

// Player events: news for the client of the player's own unit about its
// skills, cool-downs, variables and focus. Each body starts with the player
// unit's id as VU32 (PlayerEvent); the player units produce them.
//
// Plain values: a producer fills one, queues it and does not touch it
// again. Skill templates travel whole, as tagged records.

#include <cstdint>

#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "zone/data/skill_template.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::Dyn;
using CommonLang::List;

// The availability of one skill of a unit. Launchable in Active and
// ActiveAndHide; DeactiveAndPause also stops its cool-down clock.
enum class SkillActiveState : uint8_t {
  Active = 0,
  Deactive = 1,
  DeactiveAndPause = 2,
  Hide = 3,
  ActiveAndHide = 4,
};
CL_ENUM_DECLARE(SkillActiveState);

// Changes skill cool-downs: clear all (is_clear + is_all), clear one
// (is_clear and the id), or cut one or all by time or by percent.
class PlayerCDEvent : public PlayerEvent {
  CL_REFLECT(PlayerCDEvent)
  PlayerCDEvent() = default;
  explicit PlayerCDEvent(uint32_t objId) : PlayerEvent(objId) {}

  // Bit 0 is_all, bit 1 is_decrease_time, bit 2 is_decrease_pct, bit 3
  // is_clear.
  uint8_t mask = 0;
  // Not on the wire when is_all.
  int32_t skill_template_id = 0;
  // On the wire only with is_decrease_pct.
  float decrease_pct = 0;
  // On the wire only with is_decrease_time.
  int32_t decrease_timeMS = 0;

  bool is_all() const;
  void is_all(bool value);
  bool is_decrease_time() const;
  void is_decrease_time(bool value);
  bool is_decrease_pct() const;
  void is_decrease_pct(bool value);
  bool is_clear() const;
  void is_clear(bool value);

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The player's whole skill set: its base skill and other skills as
// templates, and its fast-cast rate. The levels are filled by the unit for
// in-process listeners and are not on the wire.
class PlayerSkillChangedEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillChangedEvent)
  PlayerSkillChangedEvent() = default;
  explicit PlayerSkillChangedEvent(uint32_t objId) : PlayerEvent(objId) {}

  float unitFastCastRate = 0;
  Ref<SkillTemplate> baseSkill;
  int32_t baseSkillLv = 0;
  Ref<List<Ref<SkillTemplate>>> skills;
  Ref<List<int32_t>> skillsLv;

  // A none entry of `skills` is written as id 0 and left out on reading.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// One player variable and its value; the value travels as a typed value,
// so only numbers, texts and registered records keep their value.
class PlayerSyncEnvironmentVarEvent : public PlayerEvent {
  CL_REFLECT(PlayerSyncEnvironmentVarEvent)
  PlayerSyncEnvironmentVarEvent() = default;
  PlayerSyncEnvironmentVarEvent(uint32_t objId, Str key, Dyn value)
      : PlayerEvent(objId), Key(std::move(key)), Value(std::move(value)) {}

  Str Key;
  Dyn Value;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerSkillStopEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillStopEvent)
  PlayerSkillStopEvent() = default;
  PlayerSkillStopEvent(uint32_t objId, int32_t skillID) : PlayerEvent(objId), SkillID(skillID) {}

  int32_t SkillID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerSkillAddedEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillAddedEvent)
  PlayerSkillAddedEvent() = default;
  PlayerSkillAddedEvent(uint32_t objId, Ref<SkillTemplate> sk, bool isDefault)
      : PlayerEvent(objId), Skill(std::move(sk)), IsDefault(isDefault) {}

  Ref<SkillTemplate> Skill;
  bool IsDefault = false;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerSkillRemovedEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillRemovedEvent)
  PlayerSkillRemovedEvent() = default;
  PlayerSkillRemovedEvent(uint32_t objId, int32_t skillID) : PlayerEvent(objId), SkillID(skillID) {}

  int32_t SkillID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A command text for the player's client script.
class PlayerScriptCommandEvent : public PlayerEvent {
  CL_REFLECT(PlayerScriptCommandEvent)
  PlayerScriptCommandEvent() = default;
  PlayerScriptCommandEvent(uint32_t objId, Str msg) : PlayerEvent(objId), message(std::move(msg)) {}

  Str message;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The availability of every skill whose state changed, once per unit
// update.
class PlayerSkillActiveChangedEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillActiveChangedEvent)
  struct State {
    CL_REFLECT_STATIC(State)
    int32_t SkillTemplateID = 0;
    SkillActiveState ST = SkillActiveState::Active;

    bool IsActive() const { return ST == SkillActiveState::Active; }
    bool IsPauseOnDeactive() const { return ST == SkillActiveState::DeactiveAndPause; }
    bool operator==(const State&) const = default;
  };

  PlayerSkillActiveChangedEvent();
  // `skillCount` is the list's capacity.
  PlayerSkillActiveChangedEvent(uint32_t objId, int32_t skillCount);

  Ref<List<State>> Skills;

  // None Skills is written as no entries.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerSkillTimeChangedEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillTimeChangedEvent)
  PlayerSkillTimeChangedEvent() = default;
  PlayerSkillTimeChangedEvent(uint32_t objId, int32_t skillID, int32_t passTimeMS, int32_t totalTimeMS)
      : PlayerEvent(objId), SkillTemplateID(skillID), SkillPassTimeMS(passTimeMS), SkillTotalTimeMS(totalTimeMS) {}

  int32_t SkillTemplateID = 0;
  int32_t SkillPassTimeMS = 0;
  int32_t SkillTotalTimeMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerFocuseTargetEvent : public PlayerEvent {
  CL_REFLECT(PlayerFocuseTargetEvent)
  PlayerFocuseTargetEvent() = default;
  PlayerFocuseTargetEvent(uint32_t objId, uint32_t target_id, SkillTemplate::CastTarget expect)
      : PlayerEvent(objId), targetUnitID(target_id), expectTarget(expect) {}

  uint32_t targetUnitID = 0;
  SkillTemplate::CastTarget expectTarget = SkillTemplate::CastTarget::Enemy;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerSkillBlockEvent : public PlayerEvent {
  CL_REFLECT(PlayerSkillBlockEvent)
  PlayerSkillBlockEvent() = default;
  PlayerSkillBlockEvent(uint32_t objId, int32_t skillID) : PlayerEvent(objId), SkillID(skillID) {}

  int32_t SkillID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
