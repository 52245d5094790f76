/*
 * Registers the battle messages with reflection and writes and reads their fields on a stream. The
 * stream carries no field names, so each ReadExternal must take the fields in the order and width
 * its WriteExternal used. Object events call their base first in both directions, while zone
 * events and actions handle only their own fields. The message id is attached at registration and
 * is not written by these methods.
 */
#include "battle_rules/scenes/battle_events.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::MessageTypeAttribute;
using CommonLang::Ref;
using CommonLang::Str;

CL_ENUM(StageState, "HalvoCommon.StageState", None, Formate, Wait, PlayIPE, Guard, GotoNext,
        GameOver, IntoNext) {}

CL_TYPE(HalvoStageEvent, "HalvoCommon.HalvoStageEvent", ZoneEvent) {
  // Ids are grouped by kind: 0xB01xx for zone events, 0xB02xx for actions and 0xB03xx for object
  // events.
  t.Attr<MessageTypeAttribute>(0xB0101);
  // The stream methods do not use this list, so a new field that should travel must be added here,
  // in WriteExternal and in ReadExternal.
  CL_FIELDS(t, state);
}

CL_TYPE(HalvoBattleOverEvent, "HalvoCommon.HalvoBattleOverEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0xB0102);
  CL_FIELDS(t, isWin, remainCount, winType, ourStatistic, enemyStatistic);
}

CL_TYPE(HalvoAddMpAction, "HalvoCommon.HalvoAddMpAction", Action) {
  t.Attr<MessageTypeAttribute>(0xB0200);
  CL_FIELDS(t, IsOur);
}

CL_TYPE(HalvoLaunchConSkillAction, "HalvoCommon.HalvoLaunchConSkillAction", Action) {
  t.Attr<MessageTypeAttribute>(0xB0201);
  CL_FIELDS(t, UnitID);
}

CL_TYPE(HalvoAutoAction, "HalvoCommon.HalvoAutoAction", Action) {
  t.Attr<MessageTypeAttribute>(0xB0202);
  CL_FIELDS(t, isAuto, force);
}

CL_TYPE(HalvoModifyHPEvent, "HalvoCommon.HalvoModifyHPEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0300);
  CL_FIELDS(t, hp);
}

CL_TYPE(HalvoModifyMPEvent, "HalvoCommon.HalvoModifyMPEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0301);
  CL_FIELDS(t, mp, isKill);
}

CL_TYPE(HalvoFlyWordEvent, "HalvoCommon.HalvoFlyWordEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0302);
  CL_FIELDS(t, type, effectValue);
}

CL_TYPE(HalvoConSkillEvent, "HalvoCommon.HalvoConSkillEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0303);
  CL_FIELDS(t, CanLaunch);
}

CL_TYPE(HalvoFeatureEvent, "HalvoCommon.HalvoFeatureEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0304);
  CL_FIELDS(t, IsFeature, FeatureSkillID);
}

CL_TYPE(HalvoWordReportEvent, "HalvoCommon.HalvoWordReportEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0305);
  CL_FIELDS(t, wordReport);
}

// Declared with the word-report event's id; having no constructor without
// arguments, it is never registered, so the id stays unambiguous.
CL_TYPE(HalvoDisplayerFeatureEvent, "HalvoCommon.HalvoDisplayerFeatureEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB0305);
  CL_FIELDS(t, FeatureSkillID);
}

CL_TYPE(HalvoShieldEvent, "HalvoCommon.HalvoShieldEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB030C);
  CL_FIELDS(t, value);
}

CL_TYPE(HalvoSkillEvent, "HalvoCommon.HalvoSkillEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB030D);
  CL_FIELDS(t, AttackRange, AttackAngle);
}

CL_TYPE(HalvoAttackSpeedChangeEvent, "HalvoCommon.HalvoAttackSpeedChangeEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0xB030E);
  CL_FIELDS(t, value);
}

CL_TYPE(HalvoPlayActEvent, "HalvoCommon.HalvoPlayActEvent", ObjectEvent) {
  CL_FIELDS(t, actionName, action_speed);
}

// ---- Zone events ----

void HalvoStageEvent::WriteExternal(IOutputStream& output) {
  // One byte holds values 0 to 255; a StageState value beyond that would be cut.
  output.PutU8(static_cast<uint8_t>(state));
}

void HalvoStageEvent::ReadExternal(IInputStream& input) {
  // The byte is cast without a lookup, so a switch on state can meet a value that no StageState
  // name covers.
  state = static_cast<StageState>(input.GetU8());
}

Str HalvoBattleOverEvent::ToString() const {
  // Gives, for example, "isWin = True remainCount = 3 winType = 1". to_string promotes the byte to
  // an integer, so winType prints as a number and not as a character. The two statistics lists are
  // left out.
  return Str(std::string("isWin = ") + (isWin ? "True" : "False") +
             " remainCount = " + std::to_string(remainCount) +
             " winType = " + std::to_string(winType));
}

void HalvoBattleOverEvent::WriteExternal(IOutputStream& output) {
  output.PutBool(isWin);
  output.PutS32(remainCount);
  output.PutU8(winType);
  // Both lists have the same element type, so swapping them on one side only would raise no error
  // and would exchange the two sides' reports.
  output.PutExtList(ourStatistic);
  output.PutExtList(enemyStatistic);
}

void HalvoBattleOverEvent::ReadExternal(IInputStream& input) {
  isWin = input.GetBool();
  remainCount = input.GetS32();
  winType = input.GetU8();
  ourStatistic = input.GetExtList<HalvoUnitReport>();
  enemyStatistic = input.GetExtList<HalvoUnitReport>();
}

// ---- Actions ----

void HalvoAddMpAction::WriteExternal(IOutputStream& output) { output.PutBool(IsOur); }
// No base call here or in the writer; adding one to a single side would shift the fields that
// follow.
void HalvoAddMpAction::ReadExternal(IInputStream& input) { IsOur = input.GetBool(); }

void HalvoLaunchConSkillAction::WriteExternal(IOutputStream& output) { output.PutU32(UnitID); }
void HalvoLaunchConSkillAction::ReadExternal(IInputStream& input) { UnitID = input.GetU32(); }

void HalvoAutoAction::WriteExternal(IOutputStream& output) {
  // The switch goes before the side, and the reader below relies on that order.
  output.PutBool(isAuto);
  output.PutU8(force);
}

void HalvoAutoAction::ReadExternal(IInputStream& input) {
  isAuto = input.GetBool();
  force = input.GetU8();
}

// ---- Object events ----

void HalvoModifyHPEvent::WriteExternal(IOutputStream& output) {
  // The base part goes first because the reader's base call takes the object id off the stream
  // before it reads hp.
  ObjectEvent::WriteExternal(output);
  // Sent as a signed 64-bit value: a hit of 3,000,000,000 is -3,000,000,000 here, which 32 bits
  // could not hold.
  output.PutS64(hp);
}

void HalvoModifyHPEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  hp = input.GetS64();
}

void HalvoModifyMPEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  // Signed, so spending MP travels as a negative amount; the kill flag follows it.
  output.PutS32(mp);
  output.PutBool(isKill);
}

void HalvoModifyMPEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  mp = input.GetS32();
  isKill = input.GetBool();
}

void HalvoFlyWordEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  output.PutU8(static_cast<uint8_t>(type));
  // Written for every word type, including those that make no use of it, so the layout does not
  // depend on type.
  output.PutS32(effectValue);
}

void HalvoFlyWordEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  type = static_cast<FlyWordType>(input.GetU8());
  effectValue = input.GetS32();
}

void HalvoConSkillEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  output.PutBool(CanLaunch);
}

void HalvoConSkillEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  CanLaunch = input.GetBool();
}

void HalvoFeatureEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  output.PutBool(IsFeature);
  // The id is sent on a stop as well, which lets the reader take both fields without testing
  // IsFeature.
  output.PutS32(FeatureSkillID);
}

void HalvoFeatureEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  IsFeature = input.GetBool();
  FeatureSkillID = input.GetS32();
}

Str HalvoWordReportEvent::ToString() const {
  // A missing record prints nothing after "timeMS = " and is not dereferenced.
  return Str("HalvoWordReportEvent  timeMS = " +
             (wordReport != nullptr ? std::to_string(wordReport->timeMS) : std::string()));
}

void HalvoWordReportEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  // The record goes out as a nested object, and the reader learns its concrete type from the
  // stream.
  output.PutExt(wordReport);
}

void HalvoWordReportEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  // dynamic_pointer_cast gives null, without throwing, for a null object or one of another type.
  // Code that uses wordReport after a read must therefore test it, as ToString does.
  wordReport = std::dynamic_pointer_cast<WordReport>(input.GetExtAny());
}

void HalvoDisplayerFeatureEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  // Same layout rule as the other object events: the base part, then the skill id.
  output.PutS32(FeatureSkillID);
}

void HalvoDisplayerFeatureEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  FeatureSkillID = input.GetS32();
}

void HalvoShieldEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  // A signed 32-bit amount, narrower than the 64-bit hp of HalvoModifyHPEvent.
  output.PutS32(value);
}

void HalvoShieldEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  value = input.GetS32();
}

void HalvoSkillEvent::WriteExternal(IOutputStream& output) {
  ObjectEvent::WriteExternal(output);
  // Range before angle. Both are floats, so a swap on one side would go unnoticed: range 5 with
  // angle 60 would be read as range 60 with angle 5.
  output.PutF32(AttackRange);
  output.PutF32(AttackAngle);
}

void HalvoSkillEvent::ReadExternal(IInputStream& input) {
  ObjectEvent::ReadExternal(input);
  AttackRange = input.GetF32();
  AttackAngle = input.GetF32();
}

}  // namespace HalvoCommon
