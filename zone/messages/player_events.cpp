/*
 * Registers the player events with the reflection system and gives each one its wire body. A
 * CL_TYPE block ties a class to a name, a message type id and a field list, while a WriteExternal
 * and ReadExternal pair fixes the bytes. The two halves of a pair share no code, so both must
 * handle the same fields in the same order with matching encodings. Each body opens with
 * object_id, written here and not through the base class. Skill ids go as S32, skill times as
 * VS32.
 */
#include "zone/messages/player_events.h"

#include <algorithm>

#include "base/binding/message_type_attribute.h"
#include "base/io/io_stream.h"
#include "base/math/bit_mask.h"
#include "zone/data/record_io_internal.h"

namespace CommonAI::Zone {

using CommonLang::BitMask;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

// The names follow the enum's values 0 to 4. Those values also travel in
// PlayerSkillActiveChangedEvent, so renumbering a state would change its meaning for a peer that
// still has the old numbers.
CL_ENUM(SkillActiveState, "CommonAI.Zone.SkillActiveState", Active, Deactive, DeactiveAndPause, Hide,
        ActiveAndHide) {}

CL_TYPE(PlayerCDEvent, "CommonAI.Zone.PlayerCDEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8400);
  CL_FIELDS(t, mask, skill_template_id, decrease_pct, decrease_timeMS);
}
CL_TYPE(PlayerSkillChangedEvent, "CommonAI.Zone.PlayerSkillChangedEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8401);
  // The list covers both level fields although WriteExternal leaves them out, so the reflected
  // fields do not describe the wire body.
  CL_FIELDS(t, unitFastCastRate, baseSkill, baseSkillLv, skills, skillsLv);
}
CL_TYPE(PlayerSyncEnvironmentVarEvent, "CommonAI.Zone.PlayerSyncEnvironmentVarEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8402);
  CL_FIELDS(t, Key, Value);
}
CL_TYPE(PlayerSkillStopEvent, "CommonAI.Zone.PlayerSkillStopEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8403);
  CL_FIELDS(t, SkillID);
}
CL_TYPE(PlayerSkillAddedEvent, "CommonAI.Zone.PlayerSkillAddedEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8404);
  CL_FIELDS(t, Skill, IsDefault);
}
CL_TYPE(PlayerSkillRemovedEvent, "CommonAI.Zone.PlayerSkillRemovedEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8405);
  CL_FIELDS(t, SkillID);
}
CL_TYPE(PlayerScriptCommandEvent, "CommonAI.Zone.PlayerScriptCommandEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8406);
  CL_FIELDS(t, message);
}
// No message type id here: a State is written field by field inside its event's body, not as a
// message of its own.
CL_STRUCT_TYPE(PlayerSkillActiveChangedEvent::State, "CommonAI.Zone.PlayerSkillActiveChangedEvent+State") {
  CL_FIELDS(t, SkillTemplateID, ST);
}
CL_TYPE(PlayerSkillActiveChangedEvent, "CommonAI.Zone.PlayerSkillActiveChangedEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8407);
  CL_FIELDS(t, Skills);
}
CL_TYPE(PlayerSkillTimeChangedEvent, "CommonAI.Zone.PlayerSkillTimeChangedEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8408);
  CL_FIELDS(t, SkillTemplateID, SkillPassTimeMS, SkillTotalTimeMS);
}
CL_TYPE(PlayerFocuseTargetEvent, "CommonAI.Zone.PlayerFocuseTargetEvent", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x8409);
  CL_FIELDS(t, targetUnitID, expectTarget);
}
CL_TYPE(PlayerSkillBlockEvent, "CommonAI.Zone.PlayerSkillBlockEvent", PlayerEvent) {
  // The ids are hexadecimal, so 0x8410 does not directly follow 0x8409; both peers must agree on
  // it as it stands.
  t.Attr<MessageTypeAttribute>(0x8410);
  CL_FIELDS(t, SkillID);
}

// ---- PlayerCDEvent ----

namespace {
// Bit positions, not mask values: position 3 stands for 0x08. Clearing all cool-downs therefore
// gives 0x01 | 0x08 = 0x09.
constexpr int kIsAll = 0;
constexpr int kIsDecreaseTime = 1;
constexpr int kIsDecreasePct = 2;
constexpr int kIsClear = 3;
}  // namespace

bool PlayerCDEvent::is_all() const { return BitMask::BitGetMask(mask, kIsAll); }
void PlayerCDEvent::is_all(bool value) { BitMask::BitSetMask(mask, kIsAll, value); }
bool PlayerCDEvent::is_decrease_time() const { return BitMask::BitGetMask(mask, kIsDecreaseTime); }
void PlayerCDEvent::is_decrease_time(bool value) { BitMask::BitSetMask(mask, kIsDecreaseTime, value); }
bool PlayerCDEvent::is_decrease_pct() const { return BitMask::BitGetMask(mask, kIsDecreasePct); }
void PlayerCDEvent::is_decrease_pct(bool value) { BitMask::BitSetMask(mask, kIsDecreasePct, value); }
bool PlayerCDEvent::is_clear() const { return BitMask::BitGetMask(mask, kIsClear); }
void PlayerCDEvent::is_clear(bool value) { BitMask::BitSetMask(mask, kIsClear, value); }

// The mask goes out before the optional fields because it tells the reader which of them follow.
// Mask 0x09 ends the body right after the mask; 0x02 adds the skill id and the time; 0x06 adds the
// skill id, the percent and the time.
void PlayerCDEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutU8(mask);
  if (!is_all()) output.PutS32(skill_template_id);
  // The percent comes before the time although its bit is the higher one.
  if (is_decrease_pct()) output.PutF32(decrease_pct);
  if (is_decrease_time()) output.PutVS32(decrease_timeMS);
}

void PlayerCDEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  mask = input.GetU8();
  // The getters test the mask just read, so it has to be filled first. A field that is absent is
  // not touched: a fresh event keeps its 0, a reused one its earlier value.
  if (!is_all()) skill_template_id = input.GetS32();
  if (is_decrease_pct()) decrease_pct = input.GetF32();
  if (is_decrease_time()) decrease_timeMS = input.GetVS32();
}

// ---- PlayerSkillChangedEvent ----

void PlayerSkillChangedEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutF32(unitFastCastRate);
  output.PutExt(baseSkill);
  detail::PutRecordList(output, skills);
}

// The levels are not read, so on a freshly received event baseSkillLv is 0 and skillsLv is null.
// As none entries are dropped, `skills` can also be shorter than the sender's list.
void PlayerSkillChangedEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  unitFastCastRate = input.GetF32();
  baseSkill = input.GetExt<SkillTemplate>();
  skills = detail::GetAnyRecordList<SkillTemplate>(input);
}

// ---- Single-field player events ----

void PlayerSyncEnvironmentVarEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutUTF(Key);
  output.PutData(Value);
}

void PlayerSyncEnvironmentVarEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  Key = input.GetUTF();
  Value = input.GetData();
}

// The stop, removed and block events have identical bodies, the unit id and an S32 skill id; only
// the type ids 0x8403, 0x8405 and 0x8410 tell them apart.
void PlayerSkillStopEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(SkillID);
}

void PlayerSkillStopEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  SkillID = input.GetS32();
}

void PlayerSkillAddedEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutExt(Skill);
  output.PutBool(IsDefault);
}

void PlayerSkillAddedEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  Skill = input.GetExt<SkillTemplate>();
  IsDefault = input.GetBool();
}

void PlayerSkillRemovedEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(SkillID);
}

void PlayerSkillRemovedEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  SkillID = input.GetS32();
}

void PlayerScriptCommandEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutUTF(message);
}

void PlayerScriptCommandEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  message = input.GetUTF();
}

// ---- PlayerSkillActiveChangedEvent ----

PlayerSkillActiveChangedEvent::PlayerSkillActiveChangedEvent() : Skills(New<List<State>>()) {}

// A negative `skillCount` is raised to 0, so -1 asks for no room. The count only reserves; the
// entries still have to be added.
PlayerSkillActiveChangedEvent::PlayerSkillActiveChangedEvent(uint32_t objId, int32_t skillCount)
    : PlayerEvent(objId), Skills(New<List<State>>(std::max(skillCount, 0))) {}

void PlayerSkillActiveChangedEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // A null list and an empty one both write count 0, so the reader ends up with an empty list in
  // either case.
  const int32_t count = Skills != nullptr ? Skills->Count() : 0;
  output.PutVS32(count);
  for (int32_t i = 0; i < count; ++i) {
    const State& s = (*Skills)[i];
    output.PutS32(s.SkillTemplateID);
    detail::PutByteEnum(output, s.ST);
  }
}

void PlayerSkillActiveChangedEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  const int32_t count = input.GetVS32();
  // The count is not trusted for the allocation; a short body ends the read.
  Skills = New<List<State>>(input.ReserveFor(count));
  // A zero or negative count runs no pass and leaves the list empty. Add comes after both reads,
  // so an entry cut off in the middle does not get into the list.
  for (int32_t i = 0; i < count; ++i) {
    State s;
    s.SkillTemplateID = input.GetS32();
    s.ST = detail::GetByteEnum<SkillActiveState>(input);
    Skills->Add(s);
  }
}

// ---- Timing and focus ----

void PlayerSkillTimeChangedEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(SkillTemplateID);
  // Passed time goes before total time. Both have the same encoding, so swapping them on one side
  // would still decode, with the two values exchanged.
  output.PutVS32(SkillPassTimeMS);
  output.PutVS32(SkillTotalTimeMS);
}

void PlayerSkillTimeChangedEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  SkillTemplateID = input.GetS32();
  SkillPassTimeMS = input.GetVS32();
  SkillTotalTimeMS = input.GetVS32();
}

void PlayerFocuseTargetEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // The target's id is a U32 while object_id is a VU32; the reader must keep that difference or it
  // loses its place in the body.
  output.PutU32(targetUnitID);
  detail::PutByteEnum(output, expectTarget);
}

void PlayerFocuseTargetEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  targetUnitID = input.GetU32();
  expectTarget = detail::GetByteEnum<SkillTemplate::CastTarget>(input);
}

void PlayerSkillBlockEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(SkillID);
}

void PlayerSkillBlockEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  SkillID = input.GetS32();
}

}  // namespace CommonAI::Zone
