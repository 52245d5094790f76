#pragma once

// Zone events: what happens to a zone as a whole. Objects appear and
// disappear, positions move, a client script or command is asked for, the
// game ends, a decoration, flag, environment variable or the music changes.
// They carry no object id of their own; where one names an object, the id
// is a field of the body.
//
// Threading: plain values, one thread at a time.

#include <cstdint>

#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/lang/array.h"
#include "base/lang/str.h"
#include "base/math/bit_set.h"
#include "base/math/vector2.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/sync_records.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {

class LaunchEffect;
class LaunchSpell;

// A unit's main action state, as mirrors see it.
enum class UnitActionStatus : uint8_t {
  Pause = 0,
  Idle = 1,
  Move = 2,
  Skill = 3,
  Damage = 4,
  Dead = 5,
  Stun = 6,
  Pick = 7,
  Chaos = 8,
  Escape = 9,
  Spawn = 100,
  Rebirth = 101,
};
CL_ENUM_DECLARE(UnitActionStatus);

// 0x8001: a unit enters. The snapshot is the unit's own, shared with it.
class AddUnitEvent : public ZoneEvent {
  CL_REFLECT(AddUnitEvent)
  AddUnitEvent() = default;
  explicit AddUnitEvent(Ref<SyncUnitInfo> sync) : Sync(std::move(sync)) {}

  Ref<SyncUnitInfo> Sync;
  // Never filled by the engine.
  Str ErrorMessage;

  // The snapshot's object id, or 0 without one.
  uint32_t unit_id() const { return Sync != nullptr ? Sync->ObjectID : 0; }

  // Sync as a tagged record (id 0 for none), then ErrorMessage.
  void WriteExternal(IOutputStream& output) override;
  // Throws InvalidCastException when the record is not a SyncUnitInfo.
  void ReadExternal(IInputStream& input) override;
};

// 0x8004: an item enters. The snapshot is the item's own, shared with it.
class AddItemEvent : public ZoneEvent {
  CL_REFLECT(AddItemEvent)
  AddItemEvent() = default;
  explicit AddItemEvent(Ref<SyncItemInfo> sync) : Sync(std::move(sync)) {}

  Ref<SyncItemInfo> Sync;
  // Never filled by the engine.
  Str ErrorMessage;

  // The snapshot's object id, or 0 without one.
  uint32_t unit_id() const { return Sync != nullptr ? Sync->ObjectID : 0; }

  // Sync as a tagged record (id 0 for none), then ErrorMessage.
  void WriteExternal(IOutputStream& output) override;
  // Throws InvalidCastException when the record is not a SyncItemInfo.
  void ReadExternal(IInputStream& input) override;
};

// 0x8003: an effect shown at a place; the effect travels as its serial.
class AddEffectEvent : public ZoneEvent, public PositionMessage {
  CL_REFLECT(AddEffectEvent)
  AddEffectEvent() = default;
  AddEffectEvent(float x, float y, float dir, Ref<LaunchEffect> effect);

  float x = 0.0f;
  float y = 0.0f;
  float direction = 0.0f;
  uint32_t effect_sn = 0;
  // Not owned: the catalogue's record.
  Ref<LaunchEffect> effect;

  float X() const override { return x; }
  float Y() const override { return y; }

  // Copies the effect's serial into effect_sn when there is an effect.
  void BeforeWrite(TemplateManager& templates) override;
  // Resolves effect_sn; an unknown serial leaves no effect.
  void EndRead(TemplateManager& templates) override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x8005: a client-visible object leaves.
class RemoveObjectEvent : public ZoneEvent {
  CL_REFLECT(RemoveObjectEvent)
  RemoveObjectEvent() = default;
  explicit RemoveObjectEvent(uint32_t oid) : object_id(oid) {}

  uint32_t object_id = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x8002: a client-visible spell enters, in a compact form: a flag byte
// says which optional fields follow and whether positions are compact.
class AddSpellEvent : public ZoneEvent {
  CL_REFLECT(AddSpellEvent)
  AddSpellEvent() = default;

  CommonLang::BitSet8 mask;
  // Not owned: the record that launched the spell.
  Ref<LaunchSpell> launch_data;
  uint32_t launch_data_sn = 0;
  uint32_t spell_id = 0;
  uint32_t launcher_unit_id = 0;
  uint32_t sender_unit_id = 0;
  // 0 for none.
  uint32_t target_obj_id = 0;
  // May be null.
  Ref<CommonLang::Vector::Vector2> target_pos;
  float x = 0.0f;
  float y = 0.0f;
  float direction = 0.0f;
  float height = 0.0f;

  bool IsLauncherSender() const { return mask.Get(kLauncherSender); }
  void IsLauncherSender(bool value) { mask.Set(kLauncherSender, value); }
  bool IsTargetPos() const { return mask.Get(kTargetPos); }
  void IsTargetPos(bool value) { mask.Set(kTargetPos, value); }
  bool IsTargetObject() const { return mask.Get(kTargetObject); }
  void IsTargetObject(bool value) { mask.Set(kTargetObject, value); }
  bool IsHeight() const { return mask.Get(kHeight); }
  void IsHeight(bool value) { mask.Set(kHeight, value); }
  bool IsSyncPos() const { return mask.Get(kSyncPos); }
  void IsSyncPos(bool value) { mask.Set(kSyncPos, value); }
  bool IsHalf() const { return mask.Get(kHalf); }
  void IsHalf(bool value) { mask.Set(kHalf, value); }

  const Ref<LaunchSpell>& LaunchData() const { return launch_data; }
  // The launch record's spell template id, or 0 without one.
  int32_t spell_template_id() const;

  // Copies the launch record's serial into launch_data_sn when there is one.
  void BeforeWrite(TemplateManager& templates) override;
  // Resolves launch_data_sn; an unknown serial leaves no record.
  void EndRead(TemplateManager& templates) override;
  // mask, spell_id, launch_data_sn, sender_unit_id unless the launcher is
  // the sender, launcher_unit_id, then under their bits the target object,
  // the target position, position and direction, and the height. A target
  // position flagged but missing goes as (0, 0).
  void WriteExternal(IOutputStream& output) override;
  // Fields whose bits are clear keep their values.
  void ReadExternal(IInputStream& input) override;

 private:
  static constexpr int kLauncherSender = 0;
  static constexpr int kTargetPos = 1;
  static constexpr int kTargetObject = 2;
  static constexpr int kHeight = 3;
  static constexpr int kSyncPos = 4;
  static constexpr int kHalf = 7;
};

// 0x8006: the positions and action states of a tick, in one batch. One
// event object may be reused after Reset.
class SyncPosEvent : public ZoneEvent {
  CL_REFLECT(SyncPosEvent)

  struct UnitPos {
    CL_REFLECT_STATIC(UnitPos)
    uint32_t m_ID = 0;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    float m_Direction = 0.0f;

    uint32_t ID() const { return m_ID; }
    float X() const { return m_X; }
    void X(float value) { m_X = value; }
    float Y() const { return m_Y; }
    void Y(float value) { m_Y = value; }
    float Z() const { return m_Z; }
    void Z(float value) { m_Z = value; }
    float Direction() const { return m_Direction; }
    void Direction(float value) { m_Direction = value; }

    // Copies the object's id, position, height and facing.
    void SetObject(const Instance::InstanceZoneObject& obj);

    // Every field 0.
    static const UnitPos Default;
  };

  struct UnitState {
    CL_REFLECT_STATIC(UnitState)
    uint32_t m_ID = 0;
    // A UnitActionStatus.
    uint8_t m_UnitMainState = 0;
    uint8_t m_UnitSubState = 0;

    uint32_t ID() const { return m_ID; }
    uint8_t UnitMainState() const { return m_UnitMainState; }
    uint8_t UnitSubState() const { return m_UnitSubState; }

    // Every field 0.
    static const UnitState Default;
  };

  SyncPosEvent() = default;
  SyncPosEvent(bool half, bool sync_z, int64_t passtime);

  // Bits: 0 IsHalf, 1 IsSyncZ.
  CommonLang::BitSet8 mask;
  int64_t pass_time_ms = 0;
  Ref<CommonLang::Array<UnitPos>> units_pos;
  Ref<CommonLang::Array<UnitState>> units_st;

  bool IsHalf() const { return mask.Get(kHalf); }
  void IsHalf(bool value) { mask.Set(kHalf, value); }
  bool IsSyncZ() const { return mask.Get(kSyncZ); }
  void IsSyncZ(bool value) { mask.Set(kSyncZ, value); }
  int64_t PassTimeMS() const { return pass_time_ms; }
  void PassTimeMS(int64_t value) { pass_time_ms = value; }
  // True iff neither array has an element (a missing array is empty).
  bool IsEmpty() const;
  // Clears the mask and the time and drops both arrays.
  void Reset();

  // mask, pass_time_ms VS64, then each array as a VS32 count (0 for none)
  // and its elements. A position is its id, x and y (and z iff IsSyncZ) in
  // the form IsHalf says, and its direction always as one byte.
  void WriteExternal(IOutputStream& output) override;
  // Always makes both arrays. Throws ArgumentOutOfRangeException for a
  // negative count and IOException for one above the stream's collection
  // limit, before making the array.
  void ReadExternal(IInputStream& input) override;

 private:
  static constexpr int kHalf = 0;
  static constexpr int kSyncZ = 1;
};

// 0x8007: asks the client to run a script file.
class DoScriptEvent : public ZoneEvent {
  CL_REFLECT(DoScriptEvent)
  DoScriptEvent() = default;
  explicit DoScriptEvent(Str filename) : ScriptFileName(std::move(filename)) {}

  Str ScriptFileName;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x8008: a script command for the client.
class ScriptCommandEvent : public ZoneEvent {
  CL_REFLECT(ScriptCommandEvent)
  ScriptCommandEvent() = default;
  explicit ScriptCommandEvent(Str msg) : message(std::move(msg)) {}

  Str message;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x8009: the game is over; WinForce won, message says why.
class GameOverEvent : public ZoneEvent {
  CL_REFLECT(GameOverEvent)
  GameOverEvent() = default;
  GameOverEvent(uint8_t force, Str msg) : WinForce(force), message(std::move(msg)) {}

  uint8_t WinForce = 0;
  Str message;

  // message UTF, then WinForce U8.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x800A: a decoration was enabled (Enable) or disabled.
class DecorationChangedEvent : public ZoneEvent {
  CL_REFLECT(DecorationChangedEvent)
  DecorationChangedEvent() = default;
  DecorationChangedEvent(Str name, bool enable) : Name(std::move(name)), Enable(enable) {}

  Str Name;
  bool Enable = false;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x800B: an environment variable's value; the value is a typed value.
class SyncEnvironmentVarEvent : public ZoneEvent {
  CL_REFLECT(SyncEnvironmentVarEvent)
  SyncEnvironmentVarEvent() = default;
  SyncEnvironmentVarEvent(Str key, Dyn value) : Key(std::move(key)), Value(std::move(value)) {}

  Str Key;
  Dyn Value;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x800C: the background music changes.
class ChangeBGMEvent : public ZoneEvent {
  CL_REFLECT(ChangeBGMEvent)
  ChangeBGMEvent() = default;
  explicit ChangeBGMEvent(Str file) : FileName(std::move(file)) {}

  Str FileName;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x800D: a flag's tag was set.
class FlagTagChangedEvent : public ZoneEvent {
  CL_REFLECT(FlagTagChangedEvent)
  FlagTagChangedEvent() = default;
  FlagTagChangedEvent(Str name, Str tag) : Name(std::move(name)), Tag(std::move(tag)) {}

  Str Name;
  Str Tag;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
