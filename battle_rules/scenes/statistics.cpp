/*
 * Collects battle totals for cures, damage and MP recovery, with per-unit entries for the first
 * two, and turns them into text and a binary stream. Cure and damage events add to the total and
 * then to the entry that FindOrAppend finds or creates under the unit's formation index. Each
 * WriteExternal has a ReadExternal that takes the same fields in the same order and widths, so the
 * two must be changed together. Sums go through WrapAdd, since overflow in a plain signed addition
 * is undefined in C++.
 */
#include "battle_rules/scenes/statistics.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_unit.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::WrapAdd;

CL_ENUM(MPRecoverType, "HalvoCommon.MPRecoverType", LaunchSkill, Hitted, SkillEffect, KillReward,
        Stage, BigSkill, Buff) {}

CL_TYPE(StatisticUnit, "HalvoCommon.StatisticUnit", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0323);
  CL_FIELDS(t, index, data, templateID, isEnemy);
}

CL_TYPE(StatisticUnitDamage, "HalvoCommon.StatisticUnitDamage", StatisticUnit) {
  // The derived entry has a message type number of its own, distinct from that of StatisticUnit,
  // and lists only the fields it adds.
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0325);
  CL_FIELDS(t, critCount, CritDamage, blockCount);
}

CL_TYPE(StatisticCure, "HalvoCommon.StatisticCure", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0322);
  CL_FIELDS(t, total, unitList);
}

CL_TYPE(StatisticDamage, "HalvoCommon.StatisticDamage", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0324);
  CL_FIELDS(t, total, killCount, unitList, allkillUnitTemplateId);
}

CL_TYPE(StatisticMPRecover, "HalvoCommon.StatisticMPRecover", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0321);
  CL_FIELDS(t, total, launchSkill, hitted, skillEffect, killReward, stage);
}

namespace {

// Takes 64 bits so that the 32-bit counters and the 64-bit sums can share it.
std::string Num(int64_t v) { return std::to_string(v); }

const char* BoolText(bool v) { return v ? "True" : "False"; }

// A unit without template info counts as id 0, which then also appears in entries and in the kill
// list.
int32_t TemplateIdOf(const InstanceUnit& unit) {
  return unit.Info() != nullptr ? unit.Info()->ID : 0;
}

// The first entry keyed by the unit's formation index; a new one of type
// E (with the unit's template id and the flag) appended when there is none.
template <class E>
E& FindOrAppend(Ref<List<Ref<E>>>& list, const InstanceUnit& unit, bool isEnemy) {
  // Lists are created on first use, so a statistic that has recorded nothing may hold a null list;
  // readers have to check for that.
  if (list == nullptr) list = New<List<Ref<E>>>();
  // Only the index decides the match. The template id and the enemy flag are those of the first
  // event for that index, and later calls do not update them.
  const int32_t index = StatisticIndexOf(unit);
  for (const Ref<E>& e : *list)
    if (e != nullptr && e->index == index) return *e;
  auto entry = New<E>();
  entry->index = index;
  entry->templateID = TemplateIdOf(unit);
  entry->isEnemy = isEnemy;
  list->Add(entry);
  // The reference stays valid after the local handle is gone because the list holds the entry too.
  return *entry;
}

// Needs no separator, as each entry's text starts with a space. The temporary string lives until
// the end of the statement, long enough for its view to be copied.
template <class E>
std::string EntriesText(const Ref<List<Ref<E>>>& list) {
  std::string out;
  if (list == nullptr) return out;
  for (const Ref<E>& e : *list)
    if (e != nullptr) out += std::string(e->ToString().view());
  return out;
}

}  // namespace

// Units that are not a HalvoUnit all get index 0 and therefore share one entry.
int32_t StatisticIndexOf(const InstanceUnit& unit) {
  const auto* game = dynamic_cast<const HalvoUnit*>(&unit);
  return game != nullptr ? game->FormationIndex() : 0;
}

// ---- StatisticUnit ----

Str StatisticUnit::ToString() const {
  return Str(" index = " + Num(index) + " data = " + Num(data) + " templateID = " +
             Num(templateID) + " isEnemy = " + BoolText(isEnemy));
}

void StatisticUnit::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(index);
  output.PutS64(data);
  output.PutS32(templateID);
  output.PutBool(isEnemy);
}

void StatisticUnit::ReadExternal(CommonLang::IInputStream& input) {
  index = input.GetS32();
  data = input.GetS64();
  templateID = input.GetS32();
  isEnemy = input.GetBool();
}

// ---- StatisticUnitDamage ----

Str StatisticUnitDamage::ToString() const {
  return Str(" critCount = " + Num(critCount) + " CritDamage = " + Num(CritDamage) +
             " blockCount = " + Num(blockCount));
}

void StatisticUnitDamage::WriteExternal(CommonLang::IOutputStream& output) {
  // The base fields go first, and ReadExternal relies on that to fill them before its own three.
  StatisticUnit::WriteExternal(output);
  output.PutS32(critCount);
  output.PutS64(CritDamage);
  output.PutS32(blockCount);
}

void StatisticUnitDamage::ReadExternal(CommonLang::IInputStream& input) {
  StatisticUnit::ReadExternal(input);
  critCount = input.GetS32();
  CritDamage = input.GetS64();
  blockCount = input.GetS32();
}

// ---- StatisticCure ----

void StatisticCure::Statistic(InstanceUnit& hitter, int64_t hp, bool isEnemy) {
  // The same amount goes into the total and into one entry: cures of 30 and 20 by one unit leave
  // 50 in both.
  total = WrapAdd(total, hp);
  StatisticUnit& entry = FindOrAppend(unitList, hitter, isEnemy);
  entry.data = WrapAdd(entry.data, hp);
}

Str StatisticCure::ToString() const {
  return Str(" total = " + Num(total) + EntriesText(unitList));
}

void StatisticCure::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS64(total);
  output.PutExtList(unitList);
}

void StatisticCure::ReadExternal(CommonLang::IInputStream& input) {
  total = input.GetS64();
  // Replaces the current list instead of merging into it, so entries collected before the read are
  // dropped.
  unitList = input.GetExtList<StatisticUnit>();
}

// ---- StatisticDamage ----

StatisticUnitDamage& StatisticDamage::EntryOf(InstanceUnit& target, bool isEnemy) {
  return FindOrAppend(unitList, target, isEnemy);
}

// Kills and blocks are not derived from the hit; they are reported through their own methods.
void StatisticDamage::Statistic(InstanceUnit& target,
                                const CommonAI::Zone::Formula::AttackSource& source, int64_t hp,
                                bool isEnemy) {
  total = WrapAdd(total, hp);
  StatisticUnitDamage& entry = EntryOf(target, isEnemy);
  entry.data = WrapAdd(entry.data, hp);
  // Critical damage is a share of the entry's data, not an addition to it: a normal hit of 100 and
  // a critical one of 250 give data 350, CritDamage 250 and critCount 1.
  if (source.OutIsCritical) {
    entry.critCount = WrapAdd(entry.critCount, 1);
    entry.CritDamage = WrapAdd(entry.CritDamage, hp);
  }
}

// A block creates the unit's entry if needed but adds no damage, so an entry may have blocks and
// data 0.
void StatisticDamage::StatisticBlock(InstanceUnit& target, bool isEnemy) {
  StatisticUnitDamage& entry = EntryOf(target, isEnemy);
  entry.blockCount = WrapAdd(entry.blockCount, 1);
}

void StatisticDamage::StatisticKill(InstanceUnit& target) {
  killCount = WrapAdd(killCount, 1);
  if (allkillUnitTemplateId == nullptr) allkillUnitTemplateId = New<List<int32_t>>();
  // One element is added per kill, duplicates included, because the count queries below work by
  // counting repeats.
  allkillUnitTemplateId->Add(TemplateIdOf(target));
}

// With kills recorded as 7, 7, 9, asking for 7 gives 2.
int32_t StatisticDamage::StatisticKillUnitCount(int32_t templateId) const {
  if (allkillUnitTemplateId == nullptr) return 0;
  int32_t count = 0;
  for (const int32_t id : *allkillUnitTemplateId)
    if (id == templateId) ++count;
  return count;
}

// Runs over the kills, not over the requested ids, so an id listed twice is not counted twice.
// Kills 7, 7, 9 against the list 7, 9 give 3. A null or empty list matches nothing.
int32_t StatisticDamage::StatisticKillMoreUnitCount(const List<int32_t>* templateIdList) const {
  if (templateIdList == nullptr || templateIdList->Count() == 0) return 0;
  if (allkillUnitTemplateId == nullptr) return 0;
  int32_t count = 0;
  for (const int32_t id : *allkillUnitTemplateId)
    if (templateIdList->Contains(id)) ++count;
  return count;
}

Str StatisticDamage::ToString() const {
  return Str(" total = " + Num(total) + " killCount = " + Num(killCount) + EntriesText(unitList));
}

void StatisticDamage::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS64(total);
  output.PutS32(killCount);
  output.PutExtList(unitList);
}

void StatisticDamage::ReadExternal(CommonLang::IInputStream& input) {
  total = input.GetS64();
  killCount = input.GetS32();
  unitList = input.GetExtList<StatisticUnitDamage>();
}

// ---- StatisticMPRecover ----

void StatisticMPRecover::Statistic(int32_t mp, MPRecoverType mpType) {
  // Added for every type, before the switch sorts the amount into its own counter.
  total = WrapAdd(total, mp);
  switch (mpType) {
    case MPRecoverType::LaunchSkill: launchSkill = WrapAdd(launchSkill, mp); break;
    case MPRecoverType::Hitted: hitted = WrapAdd(hitted, mp); break;
    case MPRecoverType::SkillEffect: skillEffect = WrapAdd(skillEffect, mp); break;
    case MPRecoverType::KillReward: killReward = WrapAdd(killReward, mp); break;
    case MPRecoverType::Stage: stage = WrapAdd(stage, mp); break;
    // BigSkill and Buff have no counter, so their amounts show up only in the total: 10 from Stage
    // and 5 from Buff give total 15 and stage 10. The total can therefore differ from the sum of
    // the five counters.
    default: break;
  }
}

Str StatisticMPRecover::ToString() const {
  return Str(" total = " + Num(total) + " launchSkill = " + Num(launchSkill) + " hitted = " +
             Num(hitted) + " skillEffect = " + Num(skillEffect) + " killReward = " +
             Num(killReward) + " stage = " + Num(stage));
}

// Six 32-bit values, the total included, unlike the 64-bit totals of cures and damage.
void StatisticMPRecover::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutS32(total);
  output.PutS32(launchSkill);
  output.PutS32(hitted);
  output.PutS32(skillEffect);
  output.PutS32(killReward);
  output.PutS32(stage);
}

void StatisticMPRecover::ReadExternal(CommonLang::IInputStream& input) {
  total = input.GetS32();
  launchSkill = input.GetS32();
  hitted = input.GetS32();
  skillEffect = input.GetS32();
  killReward = input.GetS32();
  stage = input.GetS32();
}

}  // namespace HalvoCommon
