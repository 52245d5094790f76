/*
 * Registers the battle-log record types under their message ids and gives each one its byte
 * layout. A derived writer first lets WordReport put the 64-bit time, then appends its own values,
 * and the matching reader takes them back in the same order. No tag or count goes between the
 * values here, so a writer and its reader must change together, or later values are read from the
 * wrong place.
 */
#include "battle_rules/scenes/word_reports.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace HalvoCommon {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::MessageTypeAttribute;

// The types below name WordReport as their base and list just their own fields; timeMS is
// registered here alone. The ids run from 0xB0306 to 0xB030B, a different one for each type.
CL_TYPE(WordReport, "HalvoCommon.WordReport", CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0xB0306);
  CL_FIELDS(t, timeMS);
}

CL_TYPE(LaunchSkillWR, "HalvoCommon.LaunchSkillWR", WordReport) {
  t.Attr<MessageTypeAttribute>(0xB0307);
  CL_FIELDS(t, skillID);
}

CL_TYPE(BlockedSkillWR, "HalvoCommon.BlockedSkillWR", WordReport) {
  t.Attr<MessageTypeAttribute>(0xB0308);
  CL_FIELDS(t, blockedSkillID, senderID, fromSkillID, isEnemy);
}

CL_TYPE(AddBuffWR, "HalvoCommon.AddBuffWR", WordReport) {
  t.Attr<MessageTypeAttribute>(0xB0309);
  CL_FIELDS(t, senderID, fromSkillID, buffID, isEnemy, buffEffectValue);
}

CL_TYPE(KillWR, "HalvoCommon.KillWR", WordReport) {
  t.Attr<MessageTypeAttribute>(0xB030A);
  CL_FIELDS(t, killedID, killMP, isEnemy);
}

CL_TYPE(KilledWR, "HalvoCommon.KilledWR", WordReport) {
  t.Attr<MessageTypeAttribute>(0xB030B);
  CL_FIELDS(t, killerID, isEnemy);
}

void WordReport::WriteExternal(IOutputStream& output) { output.PutS64(timeMS); }
void WordReport::ReadExternal(IInputStream& input) { timeMS = input.GetS64(); }

void LaunchSkillWR::WriteExternal(IOutputStream& output) {
  WordReport::WriteExternal(output);
  output.PutS32(skillID);
}
void LaunchSkillWR::ReadExternal(IInputStream& input) {
  WordReport::ReadExternal(input);
  skillID = input.GetS32();
}

// Three 32-bit ids follow each other. Swapping two of them in one half alone would still read
// without an error and leave the ids in the wrong fields.
void BlockedSkillWR::WriteExternal(IOutputStream& output) {
  WordReport::WriteExternal(output);
  output.PutS32(blockedSkillID);
  output.PutS32(senderID);
  output.PutS32(fromSkillID);
  output.PutBool(isEnemy);
}
void BlockedSkillWR::ReadExternal(IInputStream& input) {
  WordReport::ReadExternal(input);
  blockedSkillID = input.GetS32();
  senderID = input.GetS32();
  fromSkillID = input.GetS32();
  isEnemy = input.GetBool();
}

// The flag goes out before the effect value, whereas the other records that have a flag end with
// it.
void AddBuffWR::WriteExternal(IOutputStream& output) {
  WordReport::WriteExternal(output);
  output.PutS32(senderID);
  output.PutS32(fromSkillID);
  output.PutS32(buffID);
  output.PutBool(isEnemy);
  output.PutS32(buffEffectValue);
}
void AddBuffWR::ReadExternal(IInputStream& input) {
  WordReport::ReadExternal(input);
  senderID = input.GetS32();
  fromSkillID = input.GetS32();
  buffID = input.GetS32();
  isEnemy = input.GetBool();
  buffEffectValue = input.GetS32();
}

void KillWR::WriteExternal(IOutputStream& output) {
  WordReport::WriteExternal(output);
  output.PutS32(killedID);
  output.PutS32(killMP);
  output.PutBool(isEnemy);
}
// Replaces all the fields, the base's time included, so a reused record keeps nothing from before.
void KillWR::ReadExternal(IInputStream& input) {
  WordReport::ReadExternal(input);
  killedID = input.GetS32();
  killMP = input.GetS32();
  isEnemy = input.GetBool();
}

void KilledWR::WriteExternal(IOutputStream& output) {
  WordReport::WriteExternal(output);
  output.PutS32(killerID);
  output.PutBool(isEnemy);
}
void KilledWR::ReadExternal(IInputStream& input) {
  WordReport::ReadExternal(input);
  killerID = input.GetS32();
  isEnemy = input.GetBool();
}

}  // namespace HalvoCommon
