/*
 * Runs one buff on a unit from start to end. Init binds the carrier, sender, state, template
 * properties and script; OnBegin applies the property effect and OnEnd takes it back, while hits,
 * shields, links and combat events reach the script through handlers named after the template id.
 * Most event hooks pass through one gate that checks the trigger cooldown first. Prop->EffectValue
 * is shared by the property effect, the shield and the counters, so applying and clearing must see
 * the same value. The last part registers the class and its members by name.
 */
#include "battle_rules/rules/halvo_buff.h"

#include <cmath>
#include <string>
#include <variant>

#include "base/binding/type_builder.h"
#include "base/lang/numeric.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

using CommonAI::Zone::BuffTemplate;
using CommonLang::Ref;

namespace {

// A sign above 0 adds and any other subtracts. Both wrap on overflow, so adding and later
// subtracting the same value restores the field exactly.
void Add(int32_t& field, int32_t v, int32_t sign) {
  field = sign > 0 ? CommonLang::WrapAdd(field, v) : CommonLang::WrapSub(field, v);
}

}  // namespace

// ---- LinkTypeBuff ----

namespace {

// Null if the sender is gone, has no unit, or its unit has no hate system. Link targets are
// therefore searched from the sender's side, not from the carrier's.
HalvoBaseHateSystem* SenderHate(const HalvoBuff& buff) {
  HalvoUnitVirtual* sender = buff.Attacker();
  return sender != nullptr && sender->Unit != nullptr ? sender->Unit->HateSystem.get() : nullptr;
}

// An id of 0 stands for no carrier.
uint32_t CarrierId(const HalvoBuff& buff) {
  return buff.hitter != nullptr && buff.hitter->Unit != nullptr ? buff.hitter->Unit->ID() : 0;
}

}  // namespace

// Picks the assigned target once, while the buff is being initialised. The owner's Prop, hitter,
// attacker and script must already be set, which is why Init creates this object last. Owner is a
// plain pointer, so the buff has to outlive it.
LinkTypeBuff::LinkTypeBuff(HalvoBuff& owner) : Owner(&owner) {
  selectProp = owner.Prop != nullptr ? owner.Prop->LinkTypeTargetSelectProp : nullptr;
  Ref<HalvoUnit> assigned;
  if (owner.Prop != nullptr && owner.Prop->IsLinkTypeAssignTarget) {
    if (HalvoBaseHateSystem* hate = SenderHate(owner)) {
      // selectProp may be null here; GetTarget then returns null and nothing is assigned.
      Ref<CommonAI::Zone::Instance::InstanceUnit> picked =
          hate->GetTarget(selectProp.get(), CommonAI::Zone::ModeSelectTargetEnum::ModeSkill);
      assigned = std::dynamic_pointer_cast<HalvoUnit>(picked);
      // A buff cannot be linked to its own carrier. The pick is dropped, not replaced by the next
      // best unit.
      if (assigned != nullptr && assigned->ID() == CarrierId(owner)) assigned = nullptr;
    }
  }
  AssignTargeter = assigned;
  // Called even when nothing was assigned, with null. The owner's LinkType is not set until this
  // constructor returns, so the handler must use its argument: GetLinkTypeAssignTarget would not
  // find the new target yet.
  owner.OnLinkTarget(assigned.get());
}

// Answers from the target fixed at construction, or by a new search on each call, depending on
// IsLinkTypeAssignTarget. Null means that there is nobody to link to, and LinkDamage then leaves
// the damage as it was.
Ref<CommonLang::List<Ref<HalvoUnit>>> LinkTypeBuff::GetLinkTargets() {
  if (Owner->Prop != nullptr && Owner->Prop->IsLinkTypeAssignTarget) {
    Ref<HalvoUnit> assigned = AssignTargeter.lock();
    // A dead or released target ends the link; no substitute is looked for.
    if (assigned == nullptr || assigned->IsDead()) return nullptr;
    auto list = CommonLang::New<CommonLang::List<Ref<HalvoUnit>>>();
    list->Add(assigned);
    return list;
  }
  HalvoBaseHateSystem* hate = SenderHate(*Owner);
  if (hate == nullptr) return nullptr;
  const int32_t count = Owner->Prop != nullptr ? Owner->Prop->LinkTypeTargetCount : 0;
  // The search happens at call time, so the linked units can differ from one hit to the next.
  Ref<HalvoBaseHateSystem::EngineUnitList> picked =
      hate->GetMoreTargets(selectProp.get(), count, CommonAI::Zone::ModeSelectTargetEnum::ModeSkill);
  auto list = CommonLang::New<CommonLang::List<Ref<HalvoUnit>>>();
  bool carrierLeftOut = false;
  const uint32_t carrier = CarrierId(*Owner);
  for (int32_t i = 0; picked != nullptr && i < picked->Count(); ++i) {
    Ref<HalvoUnit> u = std::dynamic_pointer_cast<HalvoUnit>((*picked)[i]);
    if (u == nullptr) continue;
    // Only the first occurrence of the carrier is skipped. A pick of carrier, A, carrier yields A,
    // carrier, and the freed place is not filled, so the list can be shorter than
    // LinkTypeTargetCount.
    if (!carrierLeftOut && u->ID() == carrier) {
      carrierLeftOut = true;
      continue;
    }
    list->Add(u);
  }
  return list->Count() > 0 ? list : nullptr;
}

// ---- HalvoBuff ----

void HalvoBuff::Init(HalvoUnitVirtual* hitter_, HalvoUnitVirtual* attacker_, BuffState* buffState) {
  // The order matters: State leads to Template, Template to Prop and the script name, and hitter
  // to Scene. The link object at the end reads the results.
  hitter = hitter_;
  // The sender is held weakly, so the buff does not keep it alive. With a null attacker_ the field
  // is left untouched.
  if (attacker_ != nullptr) attacker = std::static_pointer_cast<HalvoUnitVirtual>(attacker_->weak_from_this().lock());
  State = buffState;
  Template = State != nullptr ? State->Data() : nullptr;
  // No copy is made: Prop is the template's own Properties object, so later writes to EffectValue
  // are visible to whoever else holds that object. Properties of another class give null, which
  // the methods below test for.
  Prop = Template != nullptr ? std::dynamic_pointer_cast<HalvoBuffProp>(Template->Properties) : nullptr;
  Scene = hitter != nullptr ? hitter->HalvoScene() : nullptr;
  // A TriggerCD of 0 or less leaves the state's trigger cooldown untouched.
  if (Prop != nullptr && Prop->TriggerCD > 0 && State != nullptr) State->SetTriggerCD(Prop->TriggerCD);
  if (Scene != nullptr && Template != nullptr) {
    const std::shared_ptr<ILuaState>& lua = Scene->LuaState();
    // Template 1203 loads Buff/1203, and its handlers carry the same number, such as OnBegin_1203.
    if (lua != nullptr) luaFile = lua->Load("Buff/" + std::to_string(Template->ID));
    if (luaFile != nullptr) {
      // These four handlers are looked up once and called directly, past the cooldown gate. The
      // others are found on first use by GetFunction.
      funcBegin = luaFile->GetFunction(fnName("OnBegin_"));
      funcEnd = luaFile->GetFunction(fnName("OnEnd_"));
      funcUpdate = luaFile->GetFunction(fnName("OnUpdate_"));
      funcHit = luaFile->GetFunction(fnName("OnHit_"));
    }
  }
  // Must stay last: the constructor searches for a target and calls back into OnLinkTarget, which
  // needs the properties, both units and the script file.
  if (Prop != nullptr && Prop->ConType == BuffConType::Link) LinkType = CommonLang::New<LinkTypeBuff>(*this);
}

// Null once the sender has been released. The temporary lock ends with this call, so the pointer
// does not own the unit and should not be stored.
HalvoUnitVirtual* HalvoBuff::Attacker() const { return attacker.lock().get(); }

std::string HalvoBuff::fnName(const char* prefix) const {
  // Without a template the number is 0, which gives names like OnHit_0.
  return std::string(prefix) + std::to_string(TemplateID());
}

int32_t HalvoBuff::TemplateID() const { return Template != nullptr ? Template->ID : 0; }

int32_t HalvoBuff::OverlayLevel() const { return State != nullptr ? State->OverlayLevel() : 0; }

void HalvoBuff::OnBegin() {
  // The script runs before the effect is applied, so an EffectValue it changes in Prop is the one
  // that AddBuffEffect uses. This handler receives Prop, while OnEnd and OnUpdate pass the buff
  // itself.
  if (funcBegin != nullptr) funcBegin->Call({LuaObject(Attacker()), LuaObject(hitter), LuaObject(State), LuaObject(Prop.get())});
  AddBuffEffect();
  if (hitter != nullptr && Prop != nullptr) hitter->SendFlyWordEvent(Prop->FlyWord, Prop->EffectValue);
  if (hitter == nullptr || hitter->Unit == nullptr) return;
  // shared_from_this needs the buff to be owned by a Ref already, so OnBegin cannot be used on a
  // buff created on the stack.
  Ref<HalvoBuff> self = std::static_pointer_cast<HalvoBuff>(shared_from_this());
  auto units = hitter->Unit->Parent().GetAllUnits();
  for (int32_t i = 0; i < units->Count(); ++i) {
    auto* unit = dynamic_cast<HalvoUnit*>((*units)[i].get());
    HalvoUnitVirtual* v = unit != nullptr ? unit->UnitVirtual() : nullptr;
    // Every unit in the carrier's zone is visited, but the new buff is announced only to those
    // that keep buff statistics.
    if (v != nullptr && v->HasStatisticsBuff) v->AddBuffStatistic(*hitter, self);
  }
}

void HalvoBuff::OnEnd() {
  // The mirror of OnBegin: the effect is taken back first, so the script sees the properties
  // without this buff.
  ClearBuffEffect();
  if (funcEnd != nullptr) funcEnd->Call({LuaObject(Attacker()), LuaObject(hitter), LuaObject(this)});
  if (hitter == nullptr || hitter->Unit == nullptr) return;
  Ref<HalvoBuff> self = std::static_pointer_cast<HalvoBuff>(shared_from_this());
  auto units = hitter->Unit->Parent().GetAllUnits();
  for (int32_t i = 0; i < units->Count(); ++i) {
    auto* unit = dynamic_cast<HalvoUnit*>((*units)[i].get());
    HalvoUnitVirtual* v = unit != nullptr ? unit->UnitVirtual() : nullptr;
    // HasStatisticsBuff is not asked here, so a unit that lost the flag while the buff was running
    // still drops its entry.
    if (v != nullptr) v->RemoveBuffStatistic(*hitter, self);
  }
}

void HalvoBuff::OnUpdate(int32_t launchTime) {
  // Runs on every call regardless of the trigger cooldown, since it does not go through trigger.
  if (funcUpdate != nullptr) funcUpdate->Call({LuaObject(Attacker()), LuaObject(hitter), LuaObject(this), launchTime});
}

// Returns the damage for one hit. An invincible target or an inactive buff gives 0 before anything
// else is tried, then a script handler takes over entirely, and DamType decides only when there is
// none.
int32_t HalvoBuff::OnHit(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_, AttackSource* source) {
  if ((hitter_ != nullptr && hitter_->IsInvincible) || !IsActive) return 0;
  if (funcHit != nullptr)
    return LuaToS32(funcHit->Call({LuaObject(attacker_), LuaObject(hitter_), LuaObject(source), LuaObject(this)}),
                    fnName("OnHit_"));
  if (Prop == nullptr) return 0;
  switch (Prop->DamType) {
    case BuffDamType::PhyDamage:
    case BuffDamType::MagDamage:
      if (attacker_ == nullptr || hitter_ == nullptr) return 0;
      return GameFormula::GetBuffDamage(*attacker_, *hitter_, Prop->EffectValue, Prop->DamType);
    case BuffDamType::FinDamage:
      // The value is returned as it stands, without a formula, so this case also works when
      // attacker_ or hitter_ is null.
      return Prop->EffectValue;
    default:
      return 0;
  }
}

int32_t HalvoBuff::OnShield(int32_t damage) {
  if (Prop == nullptr) return damage;
  // EffectValue is the shield's remaining capacity, and the return value is the damage that gets
  // through. From 100, a hit of 30 leaves 70 and returns 0; a further hit of 90 leaves -20,
  // switches the buff off and returns 20.
  Prop->EffectValue = CommonLang::WrapSub(Prop->EffectValue, damage);
  // At exactly 0 the shield is used up as well: the buff becomes inactive although nothing gets
  // through.
  if (Prop->EffectValue > 0) return 0;
  IsActive = false;
  return CommonLang::WrapSub(0, Prop->EffectValue);
}

int32_t HalvoBuff::LinkDamage(HalvoUnitVirtual* attacker_, AttackSource* attackSource, int32_t totalDamage) {
  // Each missing piece, be it the link, a target or the handler, returns totalDamage unchanged, so
  // a caller can use the result without checking for a link.
  if (LinkType == nullptr) return totalDamage;
  Ref<CommonLang::List<Ref<HalvoUnit>>> targets = LinkType->GetLinkTargets();
  if (targets == nullptr) return totalDamage;
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("OnLinkDamage_"));
  if (fn == nullptr) return totalDamage;
  // The local Ref keeps the target list alive while the script works with the raw pointer.
  const LuaValue r = fn->Call({LuaObject(this), LuaObject(attacker_), LuaObject(targets.get()), LuaObject(attackSource), totalDamage});
  // A handler that returns nothing also leaves the damage as it was.
  return IsNil(r) ? totalDamage : LuaToS32(r, fnName("OnLinkDamage_"));
}

void HalvoBuff::OnLinkTarget(HalvoUnit* assigned) {
  // Uses GetFunction and not trigger, so the cooldown cannot suppress it.
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("OnLinkTarget_"));
  if (fn != nullptr) fn->Call({LuaObject(this), LuaObject(assigned)});
}

// ---- Property effect ----

void HalvoBuff::AddBuffEffect() { applyEffect(1); }

// Correct only if EffectValue and PropType are the same as when the effect was added, because the
// amount is read again and not remembered.
void HalvoBuff::ClearBuffEffect() { applyEffect(-1); }

// One switch serves both directions, so a property type cannot be added in one way and removed in
// another. New types belong here, and whatever they change must be undone when sign is negative.
void HalvoBuff::applyEffect(int32_t sign) {
  if (Prop == nullptr || hitter == nullptr || hitter->Prop == nullptr) return;
  HalvoActorProp& p = *hitter->Prop;
  HalvoUnit* unit = hitter->Unit;
  // Read at the time of the call. Adding with 30, changing EffectValue to 50 and then clearing
  // would leave the property at -20, which is why ReplaceBuffValue clears before it writes.
  const int32_t v = Prop->EffectValue;
  switch (Prop->PropType) {
    case BuffPropType::MaxHP:
      p.MaxHP = sign > 0 ? CommonLang::WrapAdd<int64_t>(p.MaxHP, v) : CommonLang::WrapSub<int64_t>(p.MaxHP, v);
      // The unit receives the new total, not the difference. The same holds for the other setters
      // called in this switch.
      if (unit != nullptr) unit->MaxHP(p.MaxHP);
      break;
    case BuffPropType::Hp_Per:
      Add(p.HpRate, v, sign);
      if (unit != nullptr) unit->SetHP_Per(p.HpRate);
      break;
    // Types like this one change just the property field; no setter on the unit is called for
    // them.
    case BuffPropType::Atk: Add(p.Atk, v, sign); break;
    case BuffPropType::Atk_Per:
      Add(p.AtkRate, v, sign);
      if (unit != nullptr) unit->SetAtk_Per(p.AtkRate);
      break;
    case BuffPropType::Def: Add(p.Def, v, sign); break;
    case BuffPropType::Def_Per:
      Add(p.DefRate, v, sign);
      if (unit != nullptr) unit->SetDef_Per(p.DefRate);
      break;
    case BuffPropType::Cri: Add(p.CriRate, v, sign); break;
    case BuffPropType::ResCri: Add(p.ResCriRate, v, sign); break;
    case BuffPropType::CriMult: Add(p.CriMultRate, v, sign); break;
    case BuffPropType::CriMultRed: Add(p.CriMultRedRate, v, sign); break;
    case BuffPropType::HitRate: Add(p.HitRate, v, sign); break;
    case BuffPropType::DodgeChance: Add(p.DodgeRate, v, sign); break;
    case BuffPropType::HPRec: Add(p.HPRec, v, sign); break;
    case BuffPropType::APDamRed: Add(p.APDamRedRate, v, sign); break;
    case BuffPropType::ADDamRed: Add(p.ADDamRedRate, v, sign); break;
    case BuffPropType::APDamUp: Add(p.APDamUpRate, v, sign); break;
    case BuffPropType::ADDamUp: Add(p.ADDamUpRate, v, sign); break;
    case BuffPropType::SuckBlood: Add(p.SuckBloodRate, v, sign); break;
    case BuffPropType::Insight: Add(p.InsightRate, v, sign); break;
    case BuffPropType::Tenacity: Add(p.TenacityRate, v, sign); break;
    case BuffPropType::CureUp: Add(p.CureUpRate, v, sign); break;
    case BuffPropType::BeCureUp: Add(p.BeCureUpRate, v, sign); break;
    case BuffPropType::AttackSpeed:
      Add(p.AttackSpeedRate, v, sign);
      if (unit != nullptr) unit->SetAttackSpeed(p.AttackSpeedRate);
      break;
    case BuffPropType::MoveRate:
      Add(p.MoveRate, v, sign);
      if (unit != nullptr) unit->SetMoveRate(p.MoveRate);
      break;
    case BuffPropType::ActSpace:
      Add(p.ActSpaceRate, v, sign);
      if (unit != nullptr) unit->SetActSpace(p.ActSpaceRate);
      break;
    case BuffPropType::SPRec: Add(p.SPRec, v, sign); break;
    case BuffPropType::SPRecPro: Add(p.SPRecRate, v, sign); break;
    case BuffPropType::RedDamRate: Add(p.RedDamRate, v, sign); break;
    case BuffPropType::HpPerDamUpRate: Add(p.HpPerDamUpRate, v, sign); break;
    case BuffPropType::MpPerDamUpRate: Add(p.MpPerDamUpRate, v, sign); break;
    case BuffPropType::IgnoreTargetDefRate: Add(p.IgnoreTargetDefRate, v, sign); break;
    case BuffPropType::BackDamRate: Add(p.BackDamRate, v, sign); break;
    case BuffPropType::RapidlyRate:
      // One value feeds three rates, so all three must be listed for the clearing pass to undo
      // them.
      Add(p.AttackSpeedRate, v, sign);
      Add(p.MoveRate, v, sign);
      Add(p.PromoteSpeedRate, v, sign);
      break;
    case BuffPropType::SlowDownRate:
      Add(p.AttackSpeedRate, v, sign);
      Add(p.MoveRate, v, sign);
      break;
    case BuffPropType::AllDamUp:
      Add(p.APDamUpRate, v, sign);
      Add(p.ADDamUpRate, v, sign);
      break;
    case BuffPropType::AllDamRed:
      Add(p.APDamRedRate, v, sign);
      Add(p.ADDamRedRate, v, sign);
      break;
    case BuffPropType::ReduceSpeedRate:
      // The sign is inverted for the two speeds: an EffectValue of 20 lowers them by 20 and raises
      // ReduceSpeedRate by 20. Clearing passes sign -1, which adds the 20 back to the speeds and
      // takes it off the third.
      Add(p.AttackSpeedRate, v, -sign);
      Add(p.MoveRate, v, -sign);
      Add(p.ReduceSpeedRate, v, sign);
      break;
    default:
      break;
  }
}

void HalvoBuff::ReplaceBuffValue(int32_t effectValue) {
  // The old value has to come off before the new one is written, since clearing subtracts whatever
  // EffectValue holds at that moment. The begin and end handlers are not called.
  ClearBuffEffect();
  if (Prop != nullptr) Prop->EffectValue = effectValue;
  AddBuffEffect();
  ResetPassTime();
}

void HalvoBuff::ResetPassTime() {
  // Unlike ResetPassTimeMS this does not ask whether the state has already ended.
  if (State != nullptr) State->ResetPassTime();
}

void HalvoBuff::ResetPassTimeMS() {
  if (State != nullptr && !State->IsEnd()) State->ResetPassTime();
}

void HalvoBuff::AddLifeTimeMS(int32_t ms) {
  if (State != nullptr && !State->IsEnd()) State->AddLifeTimeMS(ms);
}

void HalvoBuff::ChangeBuffIntervalMS(int32_t ms) {
  if (State != nullptr && !State->IsEnd()) State->ChangeIntervalMS(ms);
}

bool HalvoBuff::AddStatisticsCount() {
  // EffectValue serves as a count of remaining uses for launch-count types. Starting at 2, the
  // calls return true, true, then false, and the value stops at 0.
  if (State == nullptr || State->IsEnd() || Prop == nullptr || !Prop->IsLaunchCountType() ||
      Prop->EffectValue <= 0)
    return false;
  Prop->EffectValue -= 1;
  return true;
}

void HalvoBuff::AddStatisticsValue(int32_t value) {
  // Changes the stored value alone. The carrier's properties are not updated, so for a buff with a
  // property effect a later clear would subtract the new amount.
  if (State != nullptr && !State->IsEnd() && Prop != nullptr)
    Prop->EffectValue = CommonLang::WrapAdd(Prop->EffectValue, value);
}

bool HalvoBuff::AddLaunchCount() {
  // Without a positive limit nothing is counted and the answer is false.
  if (State == nullptr || State->IsEnd() || Prop == nullptr || Prop->MaxLaunchCount <= 0) return false;
  launchCount = CommonLang::WrapAdd(launchCount, 1);
  // The launch that reaches the limit is still allowed: with a maximum of 3 the first three calls
  // return true and the fourth false. The counter keeps rising after that.
  return Prop->MaxLaunchCount >= launchCount;
}

bool HalvoBuff::IsLimitMaxLaunchCount() const {
  // Already true after the last allowed launch, for which AddLaunchCount still returned true. A
  // limit of 0 counts as reached from a launchCount of 0 on.
  return Prop != nullptr && launchCount >= Prop->MaxLaunchCount;
}

void HalvoBuff::OnLaunchSceneEvent() {
  // Plays the template's end key frame through the state, and does nothing if the template has
  // none.
  if (State != nullptr && Template != nullptr && Template->EndKeyFrame != nullptr)
    State->DoFrame(Template->EndKeyFrame);
}

void HalvoBuff::AddStatistics(const Ref<HalvoBuff>& buff) {
  // The list is created on first use, so null has to be read as empty elsewhere. It holds owning
  // Refs, and a listed buff stays alive at least until it is removed.
  if (statisticBuffList == nullptr) statisticBuffList = CommonLang::New<CommonLang::List<Ref<HalvoBuff>>>();
  // Adding the same buff twice keeps one entry, so StatusticsCount counts distinct buffs.
  if (!statisticBuffList->Contains(buff)) statisticBuffList->Add(buff);
}

void HalvoBuff::RemoveStatistics(const Ref<HalvoBuff>& buff) {
  if (statisticBuffList != nullptr && statisticBuffList->Count() > 0) statisticBuffList->Remove(buff);
}

int32_t HalvoBuff::StatusticsCount() const {
  return statisticBuffList != nullptr ? statisticBuffList->Count() : 0;
}

HalvoUnit* HalvoBuff::GetLinkTypeAssignTarget() const {
  // Null covers several cases: not a link buff, no target assigned, or the target has been
  // released. A dead unit that still exists is returned.
  return LinkType != nullptr ? LinkType->AssignTargeter.lock().get() : nullptr;
}

uint32_t HalvoBuff::GetLinkBuffTargetId() const {
  HalvoUnit* target = GetLinkTypeAssignTarget();
  // An id of 0 means that there is no assigned target.
  return target != nullptr ? target->ID() : 0;
}

// ---- Script hooks ----

std::shared_ptr<ILuaFunction> HalvoBuff::GetFunction(const std::string& name) {
  // Finds a handler by its full name and remembers it. Only successful lookups are cached, so a
  // name the script lacks is searched for again on each call.
  if (luaFile == nullptr) return nullptr;
  auto it = funcCache.find(name);
  if (it != funcCache.end()) return it->second;
  std::shared_ptr<ILuaFunction> fn = luaFile->GetFunction(name);
  if (fn != nullptr) funcCache.emplace(name, fn);
  return fn;
}

// Gate for the event hooks. Null has two causes, and inCD tells them apart: true means that the
// cooldown is running, false that the script has no such handler. The cooldown is tested here but
// not started.
std::shared_ptr<ILuaFunction> HalvoBuff::trigger(const char* prefix, bool& inCD) {
  inCD = State != nullptr && State->InTriggerCD();
  if (inCD) return nullptr;
  return GetFunction(fnName(prefix));
}

void HalvoBuff::OnTrigger(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_, HalvoUnitVirtual* sender,
                          int32_t triggerSkillId, int64_t value, AttackSource* attackSource) {
  bool cd = false;
  if (auto fn = trigger("OnTrigger_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(hitter_), LuaObject(sender), triggerSkillId, value, LuaObject(attackSource)});
}

void HalvoBuff::OnSkillDamaged(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_, int64_t reduceHP) {
  bool cd = false;
  if (auto fn = trigger("OnSkillDamaged_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(hitter_), LuaObject(Attacker()), LuaObject(this), reduceHP});
}

void HalvoBuff::OnCrit(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_, AttackSource* attackSource) {
  bool cd = false;
  if (auto fn = trigger("OnCrit_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(hitter_), LuaObject(Attacker()), LuaObject(attackSource), LuaObject(this)});
}

bool HalvoBuff::OnTryDamageStateToTarget(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* target, AttackSource*) {
  bool cd = false;
  auto fn = trigger("OnTryDamageStateToTarget_", cd);
  // A buff that is cooling down or has no handler does not object, so the answer is true.
  if (cd || fn == nullptr) return true;
  // The fallback given for the script's answer is false here, whereas the launch and add-buff
  // hooks pass true.
  return LuaToBool(fn->Call({LuaObject(attacker_), LuaObject(target), LuaObject(Attacker()), LuaObject(this)}), false,
                   fnName("OnTryDamageStateToTarget_"));
}

void HalvoBuff::OnUnitConStateChanged() {
  bool cd = false;
  if (auto fn = trigger("OnUnitConStateChanged_", cd)) fn->Call({LuaObject(Attacker()), LuaObject(this)});
}

void HalvoBuff::OnUnitLaunchSkill(HalvoUnitVirtual* attacker_, const Ref<CommonLang::Object>& skill) {
  bool cd = false;
  if (auto fn = trigger("OnUnitLaunchSkill_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(Attacker()), LuaObject(skill.get()), LuaObject(this)});
}

bool HalvoBuff::OnUnitTryLaunchSkill(HalvoUnitVirtual* launcher,
                                     CommonAI::Zone::Instance::InstanceUnit::SkillState* skillState) {
  bool cd = false;
  auto fn = trigger("OnUnitTryLaunchSkill_", cd);
  // Here a running cooldown answers false, the opposite of OnTryDamageStateToTarget and
  // OnTryAddBuff, while a missing handler answers true. That is why cd is tested on its own.
  if (cd) return false;
  if (fn == nullptr) return true;
  // Without a skill state both script arguments are null, and the handler is still called.
  const CommonLang::Object* skillTemplate = skillState != nullptr ? skillState->Data.get() : nullptr;
  const CommonLang::Object* launch = skillState != nullptr ? skillState->LaunchSkill.get() : nullptr;
  return LuaToBool(fn->Call({LuaObject(launcher), LuaObject(Attacker()), LuaObject(skillTemplate), LuaObject(launch), LuaObject(this)}), true,
                   fnName("OnUnitTryLaunchSkill_"));
}

bool HalvoBuff::OnUnitTryLaunchIPESkill(HalvoUnitVirtual* launcher,
                                        const CommonAI::Zone::SkillTemplate* skill) {
  bool cd = false;
  // Shares the handler of OnUnitTryLaunchSkill, so one script function decides for both kinds of
  // launch.
  auto fn = trigger("OnUnitTryLaunchSkill_", cd);
  if (cd) return false;
  if (fn == nullptr) return true;
  // There is no launch entry for this kind, so an empty value holds the fourth place and keeps the
  // argument order the same.
  return LuaToBool(fn->Call({LuaObject(launcher), LuaObject(Attacker()), LuaObject(skill), LuaValue(),
                             LuaObject(this)}),
                   true, fnName("OnUnitTryLaunchSkill_"));
}

void HalvoBuff::OnUnitLaunchSpell(HalvoUnitVirtual* launcher, CommonAI::Zone::Instance::InstanceSpell* spell) {
  bool cd = false;
  // The buff's sender is not among the arguments, which sets this handler apart from the skill
  // launch hooks.
  if (auto fn = trigger("OnUnitLaunchSpell_", cd)) fn->Call({LuaObject(launcher), LuaObject(spell), LuaObject(this)});
}

void HalvoBuff::OnKillUnit(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* target, AttackSource* attackSource) {
  bool cd = false;
  if (auto fn = trigger("OnKillUnit_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(target), LuaObject(Attacker()), LuaObject(attackSource), LuaObject(this)});
}

void HalvoBuff::OnSummonedUnitCountChange(HalvoUnitVirtual* launcher, int32_t count) {
  bool cd = false;
  if (auto fn = trigger("OnSummonedUnitCountChange_", cd)) fn->Call({LuaObject(launcher), count, LuaObject(this)});
}

void HalvoBuff::OnDead(HalvoUnitVirtual* attacker_, AttackSource* attackSource) {
  bool cd = false;
  if (auto fn = trigger("OnDead_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(hitter), LuaObject(Attacker()), LuaObject(attackSource), LuaObject(this)});
}

// The damage hooks share one call shape; the damage keeps its width.
template <class Damage>
int32_t HalvoBuff::DamageHook(const char* prefix, HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_,
                              AttackSource* source, Damage damage) {
  bool cd = false;
  auto fn = trigger(prefix, cd);
  // A running cooldown and a missing handler both give 0, so cd needs no separate test.
  if (fn == nullptr) return 0;
  // The template keeps a 64-bit damage at full width on its way into the script, while the
  // script's answer is read as 32 bits.
  return LuaToS32(fn->Call({LuaObject(attacker_), LuaObject(hitter_), LuaObject(Attacker()), LuaObject(source), damage, LuaObject(this)}),
                  fnName(prefix));
}

int32_t HalvoBuff::OnAttackedUnitDamaged(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_,
                                         AttackSource* source, int64_t damage) {
  // The handler name is shorter than the method's: scripts define OnAttackedUnit_ followed by the
  // template id. The two methods below differ from their handlers in the same way.
  return DamageHook("OnAttackedUnit_", attacker_, hitter_, source, damage);
}

int32_t HalvoBuff::BeAttackedUnitDamaged(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_,
                                         AttackSource* source, int64_t damage) {
  return DamageHook("BeAttackedUnit_", attacker_, hitter_, source, damage);
}

int32_t HalvoBuff::OnCuredUnitDamaged(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* hitter_,
                                      AttackSource* source, int32_t damage) {
  // Damage is 32-bit here, so DamageHook is instantiated a second time.
  return DamageHook("OnCuredUnit_", attacker_, hitter_, source, damage);
}

void HalvoBuff::OnBeCured(HalvoUnitVirtual* launcher, HalvoUnitVirtual* target, AttackSource* source,
                          int64_t cureValue) {
  bool cd = false;
  if (auto fn = trigger("OnBeCured_", cd))
    fn->Call({LuaObject(launcher), LuaObject(target), LuaObject(Attacker()), LuaObject(source), cureValue, LuaObject(this)});
}

void HalvoBuff::OnBeRecoveredHp(HalvoUnitVirtual* launcher, HalvoUnitVirtual* target, int64_t cureValue,
                                int64_t exceedValue) {
  bool cd = false;
  if (auto fn = trigger("OnBeRecoveredHp_", cd))
    fn->Call({LuaObject(launcher), LuaObject(target), cureValue, exceedValue, LuaObject(this)});
}

bool HalvoBuff::OnTryAddBuff(HalvoUnitVirtual* sender, HalvoUnitVirtual* target,
                             const Ref<BuffTemplate>& buffTemplate) {
  bool cd = false;
  auto fn = trigger("OnTryAddBuff_", cd);
  // A cooling buff has no say in whether another buff may be added, so it answers true, as does
  // one without a handler.
  if (cd || fn == nullptr) return true;
  return LuaToBool(fn->Call({LuaObject(sender), LuaObject(target), LuaObject(Attacker()), LuaObject(buffTemplate.get()), LuaObject(this)}),
                   true, fnName("OnTryAddBuff_"));
}

void HalvoBuff::OnBlockTargetSkill(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* target,
                                   const Ref<CommonLang::Object>& skill) {
  bool cd = false;
  // Takes the same arguments as OnBlockedSkill below; the handler name is what separates the two
  // events.
  if (auto fn = trigger("OnBlockTargetSkill_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(target), LuaObject(Attacker()), LuaObject(skill.get()), LuaObject(this)});
}

void HalvoBuff::OnBlockedSkill(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* target,
                               const Ref<CommonLang::Object>& skill) {
  bool cd = false;
  if (auto fn = trigger("OnBlockedSkill_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(target), LuaObject(Attacker()), LuaObject(skill.get()), LuaObject(this)});
}

void HalvoBuff::OnMissAttack(HalvoUnitVirtual* attacker_, HalvoUnitVirtual* target, AttackSource* attackSource) {
  bool cd = false;
  if (auto fn = trigger("OnMissAttack_", cd))
    fn->Call({LuaObject(attacker_), LuaObject(target), LuaObject(attackSource), LuaObject(this)});
}

// Registers the class under a fixed dotted name. The strings below are the names by which members
// are reached, so renaming a C++ method does not change them, and changing a string breaks whoever
// uses it.
CL_TYPE(HalvoBuff, "HalvoCommon.HalvoBuff") {
  using B = HalvoBuff;
  // The setter stores a plain pointer and does not keep the unit alive; the getter turns it back
  // into a Ref.
  t.PropertyFn<Ref<HalvoUnitVirtual>>(
      "hitter", [](const B& b) { return CommonLang::RefIfHeld(b.hitter); },
      [](B& b, Ref<HalvoUnitVirtual> v) { b.hitter = v.get(); });
  // Reads give null after the sender is released, because the field is a weak reference and
  // assigning it does not extend the unit's life.
  t.PropertyFn<Ref<HalvoUnitVirtual>>(
      "attacker", [](const B& b) { return b.attacker.lock(); },
      [](B& b, Ref<HalvoUnitVirtual> v) { b.attacker = v; });
  CL_FIELDS(t, Template, Prop);
  // Registered with a getter alone, so the scene cannot be replaced through this name.
  t.PropertyFn<Ref<HalvoBaseScene>>("Scene", [](const B& b) { return CommonLang::RefIfHeld(b.Scene); });
  CL_FIELDS(t, launchCount, IsActive, TargetUID, triggerCD, statisticBuffList);

  t.Property("TemplateID", &B::TemplateID);
  t.Property("OverlayLevel", &B::OverlayLevel);
  t.Property("IsHalo", &B::IsHalo);
  t.Property("IsProp", &B::IsProp);
  t.Property("IsCon", &B::IsCon);
  t.Property("IsDam", &B::IsDam);
  t.Property("IsLimitMaxLaunchCount", &B::IsLimitMaxLaunchCount);
  // The spelling of this name and the next is part of the registered interface and has to match
  // what callers use.
  t.Property("StatusticsCount", &B::StatusticsCount);
  t.Property("StatusticsList", &B::StatusticsList);

  t.Method("OnBegin", &B::OnBegin);
  t.Method("OnEnd", &B::OnEnd);
  t.Method("OnUpdate", &B::OnUpdate);
  t.Method("OnShield", &B::OnShield);
  t.Method("AddBuffEffect", &B::AddBuffEffect);
  t.Method("ClearBuffEffect", &B::ClearBuffEffect);
  t.Method("ReplaceBuffValue", &B::ReplaceBuffValue);
  t.Method("ResetPassTime", &B::ResetPassTime);
  t.Method("ResetPassTimeMS", &B::ResetPassTimeMS);
  t.Method("AddLifeTimeMS", &B::AddLifeTimeMS);
  t.Method("ChangeBuffIntervalMS", &B::ChangeBuffIntervalMS);
  t.Method("AddStatisticsCount", &B::AddStatisticsCount);
  t.Method("AddStatisticsValue", &B::AddStatisticsValue);
  t.Method("AddLaunchCount", &B::AddLaunchCount);
  t.Method("OnLaunchSceneEvent", &B::OnLaunchSceneEvent);
  t.Method("AddStatistics", &B::AddStatistics);
  t.Method("RemoveStatistics", &B::RemoveStatistics);
  t.Method("GetLinkBuffTargetId", &B::GetLinkBuffTargetId);

  // Through adapters: raw links out as Refs, Refs in for raw parameters.
  using CommonLang::RefIfHeld;
  using VRef = Ref<HalvoUnitVirtual>;
  using SourceRef = Ref<CommonAI::Zone::Formula::AttackSource>;
  // Differs from the attacker property above only in its capital letter: this one has no setter
  // and goes through the Attacker method.
  t.PropertyFn<VRef>("Attacker", [](const B& b) { return RefIfHeld(b.Attacker()); });
  t.MethodFn("GetLinkTypeAssignTarget", [](const B& b) { return RefIfHeld(b.GetLinkTypeAssignTarget()); });
  // The Refs taken by value keep the units and the source alive until the call returns, which the
  // raw pointers handed on would not do.
  t.MethodFn("OnHit", [](B& b, VRef attacker, VRef hitter, SourceRef source) {
    return b.OnHit(attacker.get(), hitter.get(), source.get());
  });
  t.MethodFn("LinkDamage", [](B& b, VRef attacker, SourceRef source, int32_t totalDamage) {
    return b.LinkDamage(attacker.get(), source.get(), totalDamage);
  });
  t.MethodFn("OnLinkTarget", [](B& b, Ref<HalvoUnit> assigned) { b.OnLinkTarget(assigned.get()); });
  t.MethodFn("OnTrigger", [](B& b, VRef attacker, VRef hitter, VRef sender, int32_t triggerSkillId, int64_t value,
                             SourceRef source) {
    b.OnTrigger(attacker.get(), hitter.get(), sender.get(), triggerSkillId, value, source.get());
  });
  t.MethodFn("OnSkillDamaged", [](B& b, VRef attacker, VRef hitter, int64_t reduceHP) {
    b.OnSkillDamaged(attacker.get(), hitter.get(), reduceHP);
  });
  t.MethodFn("OnCrit", [](B& b, VRef attacker, VRef hitter, SourceRef source) {
    b.OnCrit(attacker.get(), hitter.get(), source.get());
  });
  t.MethodFn("OnTryDamageStateToTarget", [](B& b, VRef attacker, VRef target, SourceRef source) {
    return b.OnTryDamageStateToTarget(attacker.get(), target.get(), source.get());
  });
  t.Method("OnUnitConStateChanged", &B::OnUnitConStateChanged);
  t.MethodFn("OnUnitLaunchSkill", [](B& b, VRef attacker, Ref<CommonLang::Object> skill) {
    b.OnUnitLaunchSkill(attacker.get(), skill);
  });
  // The skill arrives as a typed Ref and is passed on as a plain pointer; a null Ref becomes a
  // null pointer.
  t.MethodFn("OnUnitTryLaunchIPESkill", [](B& b, VRef launcher, Ref<CommonAI::Zone::SkillTemplate> skill) {
    return b.OnUnitTryLaunchIPESkill(launcher.get(), skill.get());
  });
  t.MethodFn("OnKillUnit", [](B& b, VRef attacker, VRef target, SourceRef source) {
    b.OnKillUnit(attacker.get(), target.get(), source.get());
  });
  t.MethodFn("OnSummonedUnitCountChange", [](B& b, VRef launcher, int32_t count) {
    b.OnSummonedUnitCountChange(launcher.get(), count);
  });
  t.MethodFn("OnDead", [](B& b, VRef attacker, SourceRef source) { b.OnDead(attacker.get(), source.get()); });
  t.MethodFn("OnAttackedUnitDamaged", [](B& b, VRef attacker, VRef hitter, SourceRef source, int64_t damage) {
    return b.OnAttackedUnitDamaged(attacker.get(), hitter.get(), source.get(), damage);
  });
  t.MethodFn("BeAttackedUnitDamaged", [](B& b, VRef attacker, VRef hitter, SourceRef source, int64_t damage) {
    return b.BeAttackedUnitDamaged(attacker.get(), hitter.get(), source.get(), damage);
  });
  // The damage is 32-bit in this adapter, matching the method, while the two adapters before it
  // take 64 bits.
  t.MethodFn("OnCuredUnitDamaged", [](B& b, VRef attacker, VRef hitter, SourceRef source, int32_t damage) {
    return b.OnCuredUnitDamaged(attacker.get(), hitter.get(), source.get(), damage);
  });
  t.MethodFn("OnBeCured", [](B& b, VRef launcher, VRef target, SourceRef source, int64_t cureValue) {
    b.OnBeCured(launcher.get(), target.get(), source.get(), cureValue);
  });
  t.MethodFn("OnBeRecoveredHp", [](B& b, VRef launcher, VRef target, int64_t cureValue, int64_t exceedValue) {
    b.OnBeRecoveredHp(launcher.get(), target.get(), cureValue, exceedValue);
  });
  // The template is handed on as a Ref, because OnTryAddBuff itself takes one.
  t.MethodFn("OnTryAddBuff", [](B& b, VRef sender, VRef target, Ref<CommonAI::Zone::BuffTemplate> buff) {
    return b.OnTryAddBuff(sender.get(), target.get(), buff);
  });
  t.MethodFn("OnBlockTargetSkill", [](B& b, VRef attacker, VRef target, Ref<CommonLang::Object> skill) {
    b.OnBlockTargetSkill(attacker.get(), target.get(), skill);
  });
  t.MethodFn("OnBlockedSkill", [](B& b, VRef attacker, VRef target, Ref<CommonLang::Object> skill) {
    b.OnBlockedSkill(attacker.get(), target.get(), skill);
  });
  t.MethodFn("OnMissAttack", [](B& b, VRef attacker, VRef target, SourceRef source) {
    b.OnMissAttack(attacker.get(), target.get(), source.get());
  });
}

}  // namespace HalvoCommon
