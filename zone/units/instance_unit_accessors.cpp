// The unit's variables, item use and the flat accessors scripts call.
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/unit_events.h"
#include "zone/units/environment_var.h"
#include "zone/units/instance_unit.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// --- Per-unit variables ---

void InstanceUnit::SetEnvironmentVar(const Str& key, Dyn value, bool syncToClient) {
  // An empty key is dropped silently: nothing is stored and no event is queued.
  // FindEnvironmentVarValue treats such a key the same way and answers null.
  if (key.IsNullOrEmpty()) return;
  const bool always = EnvironmentVar::ALWAYS_SYNC_ENVIRONMENT_VAR;
  bool send;
  if (Ref<EnvironmentVar>* found = EnvironmentVarMap.Find(key)) {
    EnvironmentVar& var = **found;
    // The variable keeps the sync flag it was made with.
    send = always || (var.SyncToClient && !var.IsSameValue(value));
    // The comparison above has to come before this assignment, since afterwards it would be made
    // against the new value and the change would go unsent. The value is copied here because the
    // event below still needs it.
    var.Value = value;
  } else {
    // A new variable has no earlier value to compare with, so the flag alone decides whether it is
    // sent.
    EnvironmentVarMap.Put(key, New<EnvironmentVar>(key, syncToClient, value));
    send = always || syncToClient;
  }
  // Sent even while the zone holds back other events.
  if (send) queueEvent(New<PlayerSyncEnvironmentVarEvent>(ID(), key, std::move(value)));
}

// Appends without clearing the list, and returns the number of variables on the unit, not the
// list's length. A list that already holds 2 entries ends with 5 when the unit has 3 variables,
// and the result is 3.
int32_t InstanceUnit::ListEnvironmentVars(CommonLang::List<Ref<EnvironmentVar>>& list) const {
  for (const Ref<EnvironmentVar>& var : EnvironmentVarMap.Values()) list.Add(var);
  return EnvironmentVarMap.Count();
}

// The list shares the unit's own EnvironmentVar objects. Writing to one changes the unit's
// variable without passing through SetEnvironmentVar, so no sync event follows.
Ref<CommonLang::List<Ref<EnvironmentVar>>> InstanceUnit::ListEnvironmentVars() const {
  auto list = New<CommonLang::List<Ref<EnvironmentVar>>>();
  ListEnvironmentVars(*list);
  return list;
}

// Builds new records, one for each variable, including those whose SyncToClient is false; the flag
// is copied so that the receiver can tell them apart.
Ref<CommonLang::Array<Ref<ClientStruct::ZoneEnvironmentVar>>> InstanceUnit::GetCurrentUnitVars()
    const {
  auto ret = New<CommonLang::Array<Ref<ClientStruct::ZoneEnvironmentVar>>>(EnvironmentVarMap.Count());
  int32_t i = 0;
  for (const Ref<EnvironmentVar>& var : EnvironmentVarMap.Values()) {
    auto record = New<ClientStruct::ZoneEnvironmentVar>();
    record->Key = var->Key;
    record->Value = var->Value;
    record->SyncToClient = var->SyncToClient;
    (*ret)[i++] = std::move(record);
  }
  return ret;
}

// The pointer leads into the variable held by the map. SetEnvironmentVar assigns in place, so a
// later change under the same key shows through it. Null means an empty or unknown key, not an
// empty value.
const Dyn* InstanceUnit::FindEnvironmentVarValue(const Str& key) const {
  if (key.IsNullOrEmpty()) return nullptr;
  const Ref<EnvironmentVar>* found = EnvironmentVarMap.Find(key);
  return found != nullptr ? &(*found)->Value : nullptr;
}

// --- Items ---

bool InstanceUnit::UseItem(const Ref<ItemTemplate>& item, InstanceUnit* item_creater) {
  if (item == nullptr) return false;
  InstanceUnit& creator = item_creater != nullptr ? *item_creater : *this;
  // A refusal leaves here, before any effect, event, callback or statistic.
  if (!tryUseItem(*item, &creator)) return false;
  beginUseItem(*item);
  InstanceZone& zone = Parent();
  // CloseQueueEvent holds back just this effect event; the use event further down is queued
  // regardless.
  if (item->UseEffect != nullptr && !zone.CloseQueueEvent()) {
    queueEvent(New<UnitEffectEvent>(ID(), item->UseEffect));
  }
  if (item->UseSpell != nullptr) {
    // The creator launches the spell, but it is placed at the position of the unit using the item.
    zone.unitLaunchSpell(creator, item->UseSpell, X(), Y(), 0, nullptr);
  }
  if (item->UseSummon != nullptr) zone.unitSummonUnit(creator, *item->UseSummon);
  if (item->UseBuffs != nullptr) {
    for (const Ref<LaunchBuff>& buff : *item->UseBuffs) {
      if (buff != nullptr) addBuff(*buff, &creator, false);
    }
  }
  // Formula, event, callback and statistic come after the item's effects, so the formula and the
  // callback see the unit with its new buffs.
  TemplateManager::Formula().OnUseItem(*this, *item, &creator);
  queueEvent(New<UnitUseItemEvent>(ID(), item->ID));
  zone.cb_unitUseItemCallBack(*this, item, &creator);
  if (mStatistic != nullptr) mStatistic->LogUseItem(*item);
  return true;
}

// --- Flat accessors ---

float InstanceUnit::set_direction(float d) {
  faceTo(d);  // turns only a turnable unit
  return d;
}

Str InstanceUnit::set_unit_tag(const Str& str) {
  UnitTag(str);
  return str;
}

// Like the other set_ accessors here, this returns the argument and does not read the value back,
// so a script cannot learn from the result what the unit really holds.
int64_t InstanceUnit::set_max_hp(int64_t max) {
  MaxHP(max);
  return max;
}

int32_t InstanceUnit::set_max_mp(int32_t mp) {
  MaxMP(mp);
  return mp;
}

int64_t InstanceUnit::set_current_hp(int64_t hp) {
  CurrentHP(hp);
  return hp;
}

int32_t InstanceUnit::set_current_mp(int32_t mp) {
  CurrentMP(mp);
  return mp;
}

int32_t InstanceUnit::set_current_sp(int32_t sp) {
  CurrentSP(sp);
  return sp;
}

int32_t InstanceUnit::set_level(int32_t lv) {
  Level(lv);
  return lv;
}

// Healing is a negative reduction: add_hp(50) calls ReduceHP with -50. Widening before the
// negation matters for the lowest int32_t, whose negative does not fit in 32 bits.
void InstanceUnit::add_hp(int32_t hp) { ReduceHP(-static_cast<int64_t>(hp), this, true, nullptr); }

void InstanceUnit::add_buff(int32_t buffID) { AddBuff(buffID); }
void InstanceUnit::clear_buff() { clearBuffs("code"); }

void InstanceUnit::use_item(int32_t itemTemplateID) {
  TemplateManager* templates = Templates();
  if (templates == nullptr) return;
  Ref<ItemTemplate> item = templates->getItem(itemTemplateID);
  // The null creator makes the unit its own creator in UseItem. An unknown template ID does
  // nothing, and a refused use is not reported.
  if (item != nullptr) UseItem(item, nullptr);
}

void InstanceUnit::add_trigger(int32_t triggerID) { addTrigger(triggerID); }
void InstanceUnit::pause(bool pause) { Pause(pause, 0); }
void InstanceUnit::set_attribute(const Str& key, Dyn value) { SetAttribute(key, std::move(value)); }

}  // namespace CommonAI::Zone::Instance
