/*
 * Registers the zone events with the binding layer and gives each one its wire body. WriteExternal
 * and ReadExternal handle the fields in the same order, with no names between them, so a change on
 * one side needs the same change on the other. Events that refer to a template record send its
 * serial number: BeforeWrite must fill it in before the bytes are written, and EndRead turns it
 * back into a record once they have been read. The spell and position events put a flag mask
 * first, since the reader needs it to know which fields follow and in what form.
 */
#include "zone/messages/zone_events.h"

#include "base/binding/message_type_attribute.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/messages/sync_message_internal.h"
#include "zone/space/move_helper.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using detail::FlagProperty;
using Helper::MoveHelper;

// A name's place in this list is not its value: Escape is 9, but Spawn and Rebirth are 100 and
// 101. All of them fit the single byte that SyncPosEvent writes for a main state.
CL_ENUM(UnitActionStatus, "CommonAI.Zone.UnitActionStatus", Pause, Idle, Move, Skill, Damage, Dead,
        Stun, Pick, Chaos, Escape, Spawn, Rebirth) {}

// ---- AddUnitEvent, AddItemEvent ----

CL_TYPE(AddUnitEvent, "CommonAI.Zone.AddUnitEvent", ZoneEvent) {
  // The type ids in this file run from 0x8001 to 0x800D without a repeat, though not in order of
  // appearance; a new event needs a number of its own.
  t.Attr<MessageTypeAttribute>(0x8001);
  CL_FIELDS(t, Sync, ErrorMessage);
  // Derived from Sync and registered without a setter. It is not written separately, since the
  // snapshot carries the id.
  t.Property("unit_id", &AddUnitEvent::unit_id);
}

void AddUnitEvent::WriteExternal(IOutputStream& output) {
  // The snapshot is shared with the unit, so the bytes show its contents at the time of this call,
  // not at the time the event was built.
  output.PutExt(Sync);
  output.PutUTF(ErrorMessage);
}

void AddUnitEvent::ReadExternal(IInputStream& input) {
  Sync = input.GetExt<SyncUnitInfo>();
  ErrorMessage = input.GetUTF();
}

CL_TYPE(AddItemEvent, "CommonAI.Zone.AddItemEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8004);
  CL_FIELDS(t, Sync, ErrorMessage);
  // Gives the item's object id, despite the name.
  t.Property("unit_id", &AddItemEvent::unit_id);
}

void AddItemEvent::WriteExternal(IOutputStream& output) {
  output.PutExt(Sync);
  output.PutUTF(ErrorMessage);
}

void AddItemEvent::ReadExternal(IInputStream& input) {
  Sync = input.GetExt<SyncItemInfo>();
  ErrorMessage = input.GetUTF();
}

// ---- AddEffectEvent ----

CL_TYPE(AddEffectEvent, "CommonAI.Zone.AddEffectEvent", ZoneEvent, PositionMessage) {
  t.Attr<MessageTypeAttribute>(0x8003);
  CL_FIELDS(t, x, y, direction, effect_sn, effect);
}

// Leaves effect_sn at 0; the serial is only taken from the record in BeforeWrite.
AddEffectEvent::AddEffectEvent(float x, float y, float dir, Ref<LaunchEffect> effect)
    : x(x), y(y), direction(dir), effect(std::move(effect)) {}

void AddEffectEvent::BeforeWrite(TemplateManager&) {
  // Without a record the old effect_sn stays, so an event that was read but never resolved can be
  // written again with the same serial.
  if (effect != nullptr) effect_sn = effect->SerialNumber();
}

void AddEffectEvent::EndRead(TemplateManager& templates) {
  // Until this runs, a newly read event has only the number and its effect is still null.
  effect = templates.GetSnData<LaunchEffect>(effect_sn);
}

void AddEffectEvent::WriteExternal(IOutputStream& output) {
  output.PutF32(x);
  output.PutF32(y);
  output.PutF32(direction);
  // Only the serial goes out, so both ends need the same record under that number to show the same
  // effect.
  output.PutVU32(effect_sn);
}

void AddEffectEvent::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
  direction = input.GetF32();
  effect_sn = input.GetVU32();
}

// ---- RemoveObjectEvent ----

CL_TYPE(RemoveObjectEvent, "CommonAI.Zone.RemoveObjectEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8005);
  CL_FIELDS(t, object_id);
}

void RemoveObjectEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
}

void RemoveObjectEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
}

// ---- AddSpellEvent ----

CL_TYPE(AddSpellEvent, "CommonAI.Zone.AddSpellEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8002);
  // Both the record and its serial are registered as fields, but only launch_data_sn is part of
  // the wire body. The mask is not listed; its bits are exposed as the flag properties below.
  CL_FIELDS(t, launch_data, launch_data_sn, spell_id, launcher_unit_id, sender_unit_id,
            target_obj_id, target_pos, x, y, direction, height);
  // The same name is passed twice because getter and setter are overloads; the parameter types of
  // FlagProperty pick the right one for each place.
  FlagProperty<AddSpellEvent>(t, "IsLauncherSender", &AddSpellEvent::IsLauncherSender,
                              &AddSpellEvent::IsLauncherSender);
  FlagProperty<AddSpellEvent>(t, "IsTargetPos", &AddSpellEvent::IsTargetPos,
                              &AddSpellEvent::IsTargetPos);
  FlagProperty<AddSpellEvent>(t, "IsTargetObject", &AddSpellEvent::IsTargetObject,
                              &AddSpellEvent::IsTargetObject);
  FlagProperty<AddSpellEvent>(t, "IsHeight", &AddSpellEvent::IsHeight, &AddSpellEvent::IsHeight);
  FlagProperty<AddSpellEvent>(t, "IsSyncPos", &AddSpellEvent::IsSyncPos, &AddSpellEvent::IsSyncPos);
  FlagProperty<AddSpellEvent>(t, "IsHalf", &AddSpellEvent::IsHalf, &AddSpellEvent::IsHalf);
  t.Property("spell_template_id", &AddSpellEvent::spell_template_id);
  t.Property("LaunchData", &AddSpellEvent::LaunchData);
}

int32_t AddSpellEvent::spell_template_id() const {
  // Depends on the resolved record, so on a newly received event it gives 0 until EndRead has run,
  // even when launch_data_sn is already set.
  return launch_data != nullptr ? launch_data->SpellID : 0;
}

void AddSpellEvent::BeforeWrite(TemplateManager&) {
  if (launch_data != nullptr) launch_data_sn = launch_data->SerialNumber();
}

void AddSpellEvent::EndRead(TemplateManager& templates) {
  launch_data = templates.GetSnData<LaunchSpell>(launch_data_sn);
}

// The flags alone decide the layout; setting a field without its flag sends nothing. For example,
// with IsLauncherSender, IsTargetObject and IsHalf set, the body is the mask, spell_id,
// launch_data_sn, launcher_unit_id and target_obj_id, with no positions at all.
void AddSpellEvent::WriteExternal(IOutputStream& output) {
  mask.WriteExternal(output);
  output.PutVU32(spell_id);
  output.PutVU32(launch_data_sn);
  // When the flag is set, the one id written is launcher_unit_id, and the reader uses it for both
  // roles. Set the flag only when the two ids are equal, or the sender's id is lost.
  if (!IsLauncherSender()) output.PutVU32(sender_unit_id);
  output.PutVU32(launcher_unit_id);
  if (IsTargetObject()) output.PutVU32(target_obj_id);
  if (IsTargetPos()) {
    // The reader consumes a pair whenever the bit is set, so a missing vector must still produce
    // one; skipping it would shift every later field.
    const float tx = target_pos != nullptr ? target_pos->x : 0.0f;
    const float ty = target_pos != nullptr ? target_pos->y : 0.0f;
    MoveHelper::WritePos(IsHalf(), tx, ty, output);
  }
  if (IsSyncPos()) MoveHelper::WritePosAndDirection(IsHalf(), x, y, direction, output);
  if (IsHeight()) MoveHelper::WritePos(IsHalf(), height, output);
}

void AddSpellEvent::ReadExternal(IInputStream& input) {
  // Must come first: each test below, and the form of each position, depends on the bits just
  // read.
  mask.ReadExternal(input);
  spell_id = input.GetVU32();
  launch_data_sn = input.GetVU32();
  // The first id is the sender's; a launcher that is the sender is not
  // written again.
  sender_unit_id = input.GetVU32();
  launcher_unit_id = IsLauncherSender() ? sender_unit_id : input.GetVU32();
  if (IsTargetObject()) target_obj_id = input.GetVU32();
  if (IsTargetPos()) {
    // A new vector is made instead of filling the old one, so anyone still holding the earlier
    // target_pos does not see it change.
    target_pos = CommonLang::New<CommonLang::Vector::Vector2>();
    MoveHelper::ReadPos(IsHalf(), target_pos->x, target_pos->y, input);
  }
  if (IsSyncPos()) MoveHelper::ReadPosAndDirection(IsHalf(), x, y, direction, input);
  if (IsHeight()) MoveHelper::ReadPos(IsHalf(), height, input);
}

// ---- SyncPosEvent ----

CL_STRUCT_TYPE(SyncPosEvent::UnitPos, "CommonAI.Zone.SyncPosEvent+UnitPos") {
  CL_FIELDS(t, m_ID, m_X, m_Y, m_Z, m_Direction);
  t.Property("ID", &SyncPosEvent::UnitPos::ID);
  t.Property("X", &SyncPosEvent::UnitPos::X, &SyncPosEvent::UnitPos::X);
  t.Property("Y", &SyncPosEvent::UnitPos::Y, &SyncPosEvent::UnitPos::Y);
  t.Property("Z", &SyncPosEvent::UnitPos::Z, &SyncPosEvent::UnitPos::Z);
  t.Property("Direction", &SyncPosEvent::UnitPos::Direction, &SyncPosEvent::UnitPos::Direction);
}

// A static member of the struct's own type can only be defined outside it, where the type is
// complete. The zeros come from the member initialisers.
const SyncPosEvent::UnitPos SyncPosEvent::UnitPos::Default{};

void SyncPosEvent::UnitPos::SetObject(const Instance::InstanceZoneObject& obj) {
  m_ID = obj.ID();
  m_X = obj.X();
  m_Y = obj.Y();
  m_Z = obj.Z();
  m_Direction = obj.Direction();
}

CL_STRUCT_TYPE(SyncPosEvent::UnitState, "CommonAI.Zone.SyncPosEvent+UnitState") {
  CL_FIELDS(t, m_ID, m_UnitMainState, m_UnitSubState);
  t.Property("ID", &SyncPosEvent::UnitState::ID);
  t.Property("UnitMainState", &SyncPosEvent::UnitState::UnitMainState);
  t.Property("UnitSubState", &SyncPosEvent::UnitState::UnitSubState);
}

const SyncPosEvent::UnitState SyncPosEvent::UnitState::Default{};

CL_TYPE(SyncPosEvent, "CommonAI.Zone.SyncPosEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8006);
  CL_FIELDS(t, pass_time_ms, units_pos, units_st);
  FlagProperty<SyncPosEvent>(t, "IsHalf", &SyncPosEvent::IsHalf, &SyncPosEvent::IsHalf);
  FlagProperty<SyncPosEvent>(t, "IsSyncZ", &SyncPosEvent::IsSyncZ, &SyncPosEvent::IsSyncZ);
  t.Property("PassTimeMS", &SyncPosEvent::PassTimeMS, &SyncPosEvent::PassTimeMS);
  t.Property("IsEmpty", &SyncPosEvent::IsEmpty);
}

// Both arrays stay null; whoever builds the event attaches them afterwards. An event sent without
// them is still valid and carries two zero counts.
SyncPosEvent::SyncPosEvent(bool half, bool sync_z, int64_t passtime) : pass_time_ms(passtime) {
  mask.Set(kHalf, half);
  mask.Set(kSyncZ, sync_z);
}

// The mask and the pass time are not considered, so an event with a time but no elements still
// counts as empty.
bool SyncPosEvent::IsEmpty() const {
  const bool noPos = units_pos == nullptr || units_pos->Length() == 0;
  const bool noSt = units_st == nullptr || units_st->Length() == 0;
  return noPos && noSt;
}

void SyncPosEvent::Reset() {
  // This also clears IsHalf and IsSyncZ, so a reused event needs its flags set again before it is
  // filled and written.
  mask.SetMask(0);
  pass_time_ms = 0;
  // The references are dropped and the arrays themselves are left untouched, so another holder
  // keeps its contents.
  units_pos = nullptr;
  units_st = nullptr;
}

void SyncPosEvent::WriteExternal(IOutputStream& output) {
  const bool half = IsHalf();
  const bool syncZ = IsSyncZ();
  mask.WriteExternal(output);
  output.PutVS64(pass_time_ms);
  // A null array and an empty one give the same bytes, so null comes back as an empty array.
  // IsEmpty treats both alike.
  output.PutVS32(units_pos != nullptr ? units_pos->Length() : 0);
  if (units_pos != nullptr) {
    for (const UnitPos& p : *units_pos) {
      // With IsSyncZ clear, two units and one state go out as: count 2, then id, x, y and
      // direction twice, then count 1, then an id and two state bytes.
      output.PutVU32(p.m_ID);
      MoveHelper::WritePos(half, p.m_X, p.m_Y, output);
      if (syncZ) MoveHelper::WritePos(half, p.m_Z, output);
      // One byte in both forms.
      MoveHelper::WriteDirection(true, p.m_Direction, output);
    }
  }
  output.PutVS32(units_st != nullptr ? units_st->Length() : 0);
  if (units_st != nullptr) {
    for (const UnitState& s : *units_st) {
      output.PutVU32(s.m_ID);
      output.PutU8(s.m_UnitMainState);
      output.PutU8(s.m_UnitSubState);
    }
  }
}

void SyncPosEvent::ReadExternal(IInputStream& input) {
  mask.ReadExternal(input);
  // Read once, after the mask, and captured by the element reader below, so every position in the
  // batch is decoded in the same form.
  const bool half = IsHalf();
  const bool syncZ = IsSyncZ();
  pass_time_ms = input.GetVS64();
  units_pos = detail::ReadVarArray<UnitPos>(input, [&](UnitPos& p) {
    p.m_ID = input.GetVU32();
    MoveHelper::ReadPos(half, p.m_X, p.m_Y, input);
    // When z was not sent, m_Z keeps the element's initial 0, which cannot be told apart from a
    // real height of 0.
    if (syncZ) MoveHelper::ReadPos(half, p.m_Z, input);
    MoveHelper::ReadDirection(true, p.m_Direction, input);
  });
  units_st = detail::ReadVarArray<UnitState>(input, [&](UnitState& s) {
    s.m_ID = input.GetVU32();
    s.m_UnitMainState = input.GetU8();
    s.m_UnitSubState = input.GetU8();
  });
}

// ---- Script, game and scene object events ----

CL_TYPE(DoScriptEvent, "CommonAI.Zone.DoScriptEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8007);
  CL_FIELDS(t, ScriptFileName);
}

void DoScriptEvent::WriteExternal(IOutputStream& output) {
  // This body is one string, just like those of ScriptCommandEvent and ChangeBGMEvent, so only the
  // type id tells the three apart.
  output.PutUTF(ScriptFileName);
}

void DoScriptEvent::ReadExternal(IInputStream& input) {
  ScriptFileName = input.GetUTF();
}

CL_TYPE(ScriptCommandEvent, "CommonAI.Zone.ScriptCommandEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8008);
  CL_FIELDS(t, message);
}

void ScriptCommandEvent::WriteExternal(IOutputStream& output) {
  output.PutUTF(message);
}

void ScriptCommandEvent::ReadExternal(IInputStream& input) {
  message = input.GetUTF();
}

CL_TYPE(GameOverEvent, "CommonAI.Zone.GameOverEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8009);
  CL_FIELDS(t, WinForce, message);
}

void GameOverEvent::WriteExternal(IOutputStream& output) {
  // The message goes before WinForce, the reverse of the registered field order; the wire order is
  // set here, not by CL_FIELDS.
  output.PutUTF(message);
  output.PutU8(WinForce);
}

void GameOverEvent::ReadExternal(IInputStream& input) {
  message = input.GetUTF();
  WinForce = input.GetU8();
}

CL_TYPE(DecorationChangedEvent, "CommonAI.Zone.DecorationChangedEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x800A);
  CL_FIELDS(t, Name, Enable);
}

void DecorationChangedEvent::WriteExternal(IOutputStream& output) {
  output.PutUTF(Name);
  output.PutBool(Enable);
}

void DecorationChangedEvent::ReadExternal(IInputStream& input) {
  Name = input.GetUTF();
  Enable = input.GetBool();
}

CL_TYPE(SyncEnvironmentVarEvent, "CommonAI.Zone.SyncEnvironmentVarEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x800B);
  CL_FIELDS(t, Key, Value);
}

void SyncEnvironmentVarEvent::WriteExternal(IOutputStream& output) {
  output.PutUTF(Key);
  output.PutData(Value);
}

void SyncEnvironmentVarEvent::ReadExternal(IInputStream& input) {
  Key = input.GetUTF();
  // No type is named here, so the value's type has to come from the stream along with the value.
  Value = input.GetData();
}

CL_TYPE(ChangeBGMEvent, "CommonAI.Zone.ChangeBGMEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x800C);
  CL_FIELDS(t, FileName);
}

void ChangeBGMEvent::WriteExternal(IOutputStream& output) {
  output.PutUTF(FileName);
}

void ChangeBGMEvent::ReadExternal(IInputStream& input) {
  FileName = input.GetUTF();
}

CL_TYPE(FlagTagChangedEvent, "CommonAI.Zone.FlagTagChangedEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x800D);
  CL_FIELDS(t, Name, Tag);
}

void FlagTagChangedEvent::WriteExternal(IOutputStream& output) {
  // Both fields are strings, so swapping them on one side would raise no error and would simply
  // exchange name and tag.
  output.PutUTF(Name);
  output.PutUTF(Tag);
}

void FlagTagChangedEvent::ReadExternal(IInputStream& input) {
  Name = input.GetUTF();
  Tag = input.GetUTF();
}

}  // namespace CommonAI::Zone
