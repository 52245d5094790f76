// The virtual unit's buffs: the engine's buff moments, admission, the
// adding and removing operations, queries, statistics and scene events.

#include <exception>
#include <string>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/debug_log.h"
#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_manager.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_triggers.h"

namespace HalvoCommon {

using CommonAI::Zone::BuffTemplate;
using CommonLang::Ref;

namespace {

// The unit's skill of that id for a script argument (GetSkill logs a
// missing one).
Ref<CommonLang::Object> SkillObject(const HalvoUnit* unit, int32_t skillID) {
  // A null unit is allowed here, so a hook may pass its Unit on unchecked.
  HalvoSkill* skill = unit != nullptr ? unit->GetSkill(skillID) : nullptr;
  // A skill the unit does not have becomes a null argument. OnBlockTargetSkill and OnBlockedSkill
  // still tell their buffs then, so those hooks must accept a null skill.
  return skill != nullptr ? CommonLang::RefOf(static_cast<CommonLang::Object*>(skill)) : nullptr;
}

}  // namespace

namespace {

// The reason handed to the engine with each removal made through RemoveBuff.
constexpr const char* kEndByCode = "code";

// Gives null both for a template without a properties block and for one whose block is of another
// type, so callers test the result before they read it.
HalvoBuffProp* PropOf(const BuffTemplate& buff) {
  return dynamic_cast<HalvoBuffProp*>(buff.Properties.get());
}

// The adding operations need the game's block on the copy.
HalvoBuffProp& RequireProp(const BuffTemplate& buff) {
  HalvoBuffProp* prop = PropOf(buff);
  // The callers run this inside their try blocks. The throw therefore ends in LogFailure, and the
  // buff is not added at all instead of being added with its values unset.
  if (prop == nullptr) {
    throw CommonLang::InvalidCastException("Buff " + std::to_string(buff.ID) +
                                           " has no HalvoBuffProp");
  }
  return *prop;
}

// The adding operations end here when something throws: the message is logged and the caller of
// the operation sees no error.
void LogFailure(const std::exception& e) { DebugLog::Log(std::string(e.what())); }

}  // namespace

// Pets and triggers take no buffs through the adding operations. Because a missing Unit is refused
// as well, code after this test may use Unit without checking it again.
bool HalvoUnitVirtual::refusesBuffs() const {
  return Unit == nullptr || Unit->IsPetOrTrigger();
}

// ---- Engine moments ----

bool HalvoUnitVirtual::admits(const BuffTemplate& buff, bool words, bool allImmByType) {
  // The shared immunity test of TryAddBuff and CheckCanAddBuff. The first matching rule decides,
  // so at most one fly word is sent for a refused buff.
  const HalvoBuffProp* prop = PropOf(buff);
  // Harmless buffs and halo buffs skip every immunity below, even invincibility. A harmful halo
  // buff therefore lands on an invincible unit.
  if (!buff.IsHarmful || (prop != nullptr && prop->IsHaloBuff)) return true;
  // Invincibility refuses without a fly word, even when words are asked for.
  if (IsInvincible) return false;
  // A buff without the game's block counts as having neither control nor damage, so only
  // invincibility can refuse it.
  const BuffConType con = prop != nullptr ? prop->ConType : BuffConType::None;
  const BuffDamType dam = prop != nullptr ? prop->DamType : BuffDamType::None;
  // Control immunity comes before damage immunity. A harmful buff that both controls and deals
  // magic damage, put on a unit with IsImmCon and IsMagImm, shows the Immunity word and not
  // AllImm.
  if (IsImmCon && con != BuffConType::None) {
    if (words) SendFlyWordEvent(FlyWordType::Immunity, 0);
    return false;
  }
  // The caller chooses how the damage type is matched for full immunity: CheckCanAddBuff by the
  // numbers 1 to 3, TryAddBuff by the three named types. A change to the enum's values has to keep
  // both forms in mind.
  const bool allImmType = allImmByType ? (static_cast<int32_t>(dam) >= 1 && static_cast<int32_t>(dam) <= 3)
                                       : (dam == BuffDamType::PhyDamage || dam == BuffDamType::MagDamage ||
                                          dam == BuffDamType::FinDamage);
  // Physical and magic immunity each stop only their own damage type, while full immunity also
  // stops FinDamage. With only IsPhyImm set, a MagDamage buff is still admitted.
  if ((IsPhyImm && dam == BuffDamType::PhyDamage) || (IsMagImm && dam == BuffDamType::MagDamage) ||
      (IsAllImm && allImmType)) {
    if (words) SendFlyWordEvent(FlyWordType::AllImm, 0);
    return false;
  }
  return true;
}

bool HalvoUnitVirtual::TryAddBuff(InstanceUnit& owner, InstanceUnit* sender, const Ref<BuffTemplate>& buff) {
  if (buff == nullptr) return false;
  // The held buffs are asked before the immunities. Their hooks run even if an immunity then
  // refuses the buff, and a refusal by a hook shows no fly word.
  if (!OnTryAddBuff(owner, sender, buff)) return false;
  return admits(*buff, true, false);
}

// Asks whether a buff would be admitted without adding it or showing words. The hooks of the held
// buffs do run, exactly as in a real attempt, so a script with side effects there has them here
// too.
bool HalvoUnitVirtual::CheckCanAddBuff(HalvoUnitVirtual* sender, int32_t buffTemplateID) {
  CommonAI::Zone::TemplateManager* templates = Templates();
  // An unknown id, or no template manager, answers false just like a refusal.
  Ref<BuffTemplate> buff = templates != nullptr ? templates->getBuff(buffTemplateID) : nullptr;
  if (buff == nullptr || Unit == nullptr) return false;
  if (!OnTryAddBuff(*Unit, sender != nullptr ? sender->Unit : nullptr, buff)) return false;
  return admits(*buff, false, true);
}

bool HalvoUnitVirtual::OnTryAddBuff(InstanceUnit&, InstanceUnit* sender, const Ref<BuffTemplate>& buff) {
  auto* senderUnit = dynamic_cast<HalvoUnit*>(sender);
  // Without a sender, or with one that is not a HalvoUnit, no held buff is asked and the
  // immunities alone decide.
  if (senderUnit == nullptr) return true;
  HalvoUnitVirtual* senderVirtual = senderUnit->UnitVirtual();
  // Every buff votes, a refusal does not stop the asking.
  bool all = true;
  // The loop goes by index and reads the size anew at each step, because a hook may add or remove
  // buffs and that would invalidate an iterator.
  for (size_t i = 0; i < buffList.size(); ++i) {
    // The copied reference keeps the buff alive while its hook runs, even if the hook takes it out
    // of the list.
    Ref<HalvoBuff> held = buffList[i];
    if (held->Prop == nullptr || !held->Prop->OnAddBuffTrigger) continue;
    if (!held->OnTryAddBuff(senderVirtual, this, buff)) all = false;
  }
  return all;
}

void HalvoUnitVirtual::OnBuffBegin(BuffState& state, HalvoUnitVirtual* sender) {
  auto buff = CommonLang::New<HalvoBuff>();
  // Init ties the entry to the engine's state. OnBuffUpdate, OnBuffEnd and ParseFromBuff later
  // find the entry by that same pointer.
  buff->Init(this, sender, &state);
  // The entry joins the list before OnBegin, so whatever OnBegin calls can already find it through
  // GetBuff or ContainBuff.
  buffList.push_back(buff);
  buff->OnBegin();
  if (buff->IsCon()) {
    // The refresh comes after the entry is in the list and before the control effect starts, so
    // ConBuffEffect runs against refreshed values.
    FreshConBuff();
    ConBuffEffect(*buff, true);
  }
  if (buff->Prop != nullptr && buff->Prop->IsStatisticsBuff()) FreshConBuff();
}

void HalvoUnitVirtual::OnBuffUpdate(BuffState& state, int32_t tickCount) {
  for (const Ref<HalvoBuff>& buff : buffList) {
    // Matched by state and not by template id, since several entries may share one id.
    if (buff->State == &state) {
      // OnUpdate may end this very buff, and OnBuffEnd would then erase the entry that the loop
      // variable refers to. The copy keeps the object alive, and the return below avoids stepping
      // an iterator that may be invalid.
      Ref<HalvoBuff> keep = buff;
      keep->OnUpdate(tickCount);
      return;
    }
  }
}

void HalvoUnitVirtual::OnBuffEnd(BuffState& state) {
  for (auto it = buffList.begin(); it != buffList.end(); ++it) {
    if ((*it)->State != &state) continue;
    // Taken before the erase, because the list may hold the last reference and OnEnd still needs
    // the object.
    Ref<HalvoBuff> buff = *it;
    // The entry leaves the list before OnEnd, so hooks and queries raised from there no longer see
    // it. The erase also invalidates the iterator, which is why the loop must break afterwards.
    buffList.erase(it);
    buff->OnEnd();
    if (buff->IsCon()) ConBuffEffect(*buff, false);
    break;
  }
  // Runs after the entry is gone, so the refresh covers only the buffs still held. It also runs
  // when no entry matched the state.
  FreshConBuff();
}

// Returns 0 when the unit holds no buff of that id.
uint32_t HalvoUnitVirtual::GetLinkBuffTargetId(int32_t templateID) const {
  HalvoBuff* buff = GetBuff(templateID);
  return buff != nullptr ? buff->GetLinkBuffTargetId() : 0;
}

bool HalvoUnitVirtual::TryAddSelfBuff(InstanceUnit& owner, CommonAI::Zone::LaunchSkill& skill) {
  auto* unit = dynamic_cast<HalvoUnit*>(&owner);
  // The engine's launch record only supplies the skill id; the unit's own skill object does the
  // adding. An owner that is not a HalvoUnit, or that lacks the skill, gives false.
  HalvoSkill* own = unit != nullptr ? unit->GetSkill(skill.SkillID) : nullptr;
  return own != nullptr && own->TryAddSelfBuff();
}

// ---- Adding ----

void HalvoUnitVirtual::AddBuff(const Ref<BuffTemplate>& buff, HalvoUnitVirtual* sender,
                               int32_t launchSkillID, uint8_t overlayLevel) {
  // The other adding operations of this class end here, apart from AddBuffByValue, which goes to
  // the unit directly. Halo receivers pass this test one by one, so a pet among them is skipped.
  if (refusesBuffs() || buff == nullptr) return;
  const HalvoBuffProp* prop = PropOf(*buff);
  // A halo buff, or one without a positive lifetime, is handed over with the equip flag set. A
  // LifeTimeMS of 0 gives true, while 5000 on a buff that is not a halo gives false.
  const bool equip = (prop != nullptr && prop->IsHaloBuff) || buff->LifeTimeMS < 1;
  // The launch record lives on the stack for this call only. Skill id 0 means that no skill
  // launched the buff, and the engine then gets null instead of a record with id 0.
  CommonAI::Zone::LaunchSkill launch(launchSkillID);
  Unit->addBuff(buff, sender != nullptr ? sender->Unit : nullptr, launchSkillID != 0 ? &launch : nullptr,
                equip, overlayLevel);
}

void HalvoUnitVirtual::AddSelfBuff(int32_t buffID, int32_t fromSkillID, int32_t effectValue,
                                   int32_t lifeTimeMS, int32_t launchCount, uint8_t overlayLevel) {
  if (refusesBuffs()) return;
  try {
    // The values below are written into the data created for this call, so they have to be set
    // before AddBuff passes it to the engine.
    Ref<BuffTemplate> buff = GameFormula::CreateBuffData(buffID);
    if (buff == nullptr) return;
    HalvoBuffProp& prop = RequireProp(*buff);
    prop.EffectValue = effectValue;
    prop.FromSkillID = fromSkillID;
    prop.MaxLaunchCount = launchCount;
    // Only a positive lifetime overrides the template. Passing 0 keeps the template's own duration
    // and does not make the buff permanent.
    if (lifeTimeMS > 0) buff->LifeTimeMS = lifeTimeMS;
    AddBuff(buff, this, fromSkillID, overlayLevel);
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

void HalvoUnitVirtual::AddBuff(HalvoUnitVirtual* attacker, CommonAI::Zone::Formula::AttackSource* source,
                               int32_t buffID, int32_t effectValue, int32_t lifeTimeMS,
                               int32_t launchCount, uint8_t overlayLevel) {
  if (refusesBuffs()) return;
  try {
    Ref<BuffTemplate> buff = GameFormula::CreateBuffData(buffID);
    if (buff == nullptr) return;
    // The skill id comes from the attack and not from a parameter, so an attack without the game's
    // block cannot be used. The throw is caught below: it is logged and no buff is added. An
    // unknown buff id has already returned quietly by then.
    const HalvoAttackProp* attack = HalvoAttackProp::Of(source);
    if (attack == nullptr) throw CommonLang::NullReferenceException("The attack has no HalvoAttackProp");
    HalvoBuffProp& prop = RequireProp(*buff);
    prop.EffectValue = effectValue;
    prop.FromSkillID = attack->FromSkill;
    prop.MaxLaunchCount = launchCount;
    if (lifeTimeMS > 0) buff->LifeTimeMS = lifeTimeMS;
    AddBuff(buff, attacker, attack->FromSkill, overlayLevel);
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

void HalvoUnitVirtual::AddBuffByValue(int32_t buffID, HalvoUnitVirtual* attacker, int32_t launchSkillID,
                                      int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
                                      uint8_t overlayLevel) {
  // Only the refusal test is made here; building the buff from these values is left to the unit.
  if (refusesBuffs()) return;
  Unit->AddBuffByValue(buffID, attacker != nullptr ? attacker->Unit : nullptr, launchSkillID, effectValue,
                       lifeTimeMS, launchCount, overlayLevel);
}

// The common body of the halo operations. This unit is the sender, and the receivers are taken
// from its hate system at the moment of the call, so a unit that joins later gets nothing from it.
void HalvoUnitVirtual::addHalo(int32_t skillID, int32_t buffID, int32_t effectValue, const int32_t* lifeTimeMS,
                               bool enemy, bool writeEnemy, bool withSelf, int32_t launchCount,
                               uint8_t overlayLevel) {
  if (refusesBuffs()) return;
  try {
    Ref<BuffTemplate> buff = GameFormula::CreateBuffData(buffID);
    if (buff == nullptr) return;
    // Ties the buff on the receivers to this unit, the sender, through the engine's own removal
    // flag.
    buff->IsRemoveOnSenderRemoved = true;
    HalvoBuffProp& prop = RequireProp(*buff);
    prop.IsHaloBuff = true;
    // AddHaloBuffWhitoutSelf passes writeEnemy as false, which leaves the template's own
    // IsHaloEnemy value standing.
    if (writeEnemy) prop.IsHaloEnemy = enemy;
    prop.EffectValue = effectValue;
    prop.FromSkillID = skillID;
    // Here a null pointer, and not a value of 0, means keep the template's lifetime. A given 0 or
    // negative value is written as it is, unlike in AddSelfBuff.
    if (lifeTimeMS != nullptr) buff->LifeTimeMS = *lifeTimeMS;
    prop.MaxLaunchCount = launchCount;
    HalvoBaseHateSystem* hate = Unit->HateSystem.get();
    // Without a hate system there is no list of receivers, so nothing is added and nothing is
    // logged.
    if (hate == nullptr) return;
    // The enemy flag is looked at first, so withSelf matters only for a halo on allies.
    Ref<HalvoBaseHateSystem::UnitList> receivers =
        enemy ? hate->GetAllEnemys() : withSelf ? hate->GetAlliesIncludeSelf() : hate->GetAlliesExcludeSelf();
    // Every receiver gets the same template copy.
    for (int32_t i = 0; receivers != nullptr && i < receivers->Count(); ++i) {
      const Ref<HalvoUnit>& to = (*receivers)[i];
      // Null entries and units without a virtual unit are skipped. The others decide for
      // themselves in their own AddBuff whether they take the buff.
      if (HalvoUnitVirtual* v = to != nullptr ? to->UnitVirtual() : nullptr)
        v->AddBuff(buff, this, skillID, overlayLevel);
    }
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

void HalvoUnitVirtual::AddHaloBuff(int32_t skillID, int32_t buffID, int32_t effectValue, int32_t lifeTimeMS,
                                   bool enemy, int32_t launchCount, uint8_t overlayLevel) {
  addHalo(skillID, buffID, effectValue, &lifeTimeMS, enemy, true, true, launchCount, overlayLevel);
}

void HalvoUnitVirtual::AddHaloBuff(int32_t skillID, int32_t buffID, int32_t effectValue, bool enemy,
                                   int32_t launchCount, uint8_t overlayLevel) {
  // The null lifetime keeps the duration of the template; the overload above replaces it in every
  // case.
  addHalo(skillID, buffID, effectValue, nullptr, enemy, true, true, launchCount, overlayLevel);
}

void HalvoUnitVirtual::AddHaloBuffWhitoutSelf(int32_t skillID, int32_t buffID, int32_t effectValue,
                                              int32_t lifeTimeMS, int32_t launchCount, uint8_t overlayLevel) {
  addHalo(skillID, buffID, effectValue, &lifeTimeMS, false, false, false, launchCount, overlayLevel);
}

void HalvoUnitVirtual::AddLinkTargetBuff(int32_t buffID, HalvoUnitVirtual* attacker, int32_t launchSkillID,
                                         int32_t lifeTimeMS, bool assignTarget,
                                         const Ref<HalvoTargetSelectProp>& select) {
  if (refusesBuffs()) return;
  try {
    Ref<BuffTemplate> buff = GameFormula::CreateBuffData(buffID);
    if (buff == nullptr) return;
    HalvoBuffProp& prop = RequireProp(*buff);
    // A link buff carries no value, launch limit or overlay level of its own from this call, so
    // those set in the template are overwritten with 0.
    prop.EffectValue = 0;
    prop.FromSkillID = launchSkillID;
    prop.MaxLaunchCount = 0;
    if (lifeTimeMS > 0) buff->LifeTimeMS = lifeTimeMS;
    prop.IsLinkTypeAssignTarget = assignTarget;
    // The selection is cloned so that the buff has its own copy, and a later change to the
    // caller's object does not alter a running link. Null stays null.
    prop.LinkTypeTargetSelectProp = select != nullptr ? select->CloneHalvoTargetSelectProp() : nullptr;
    AddBuff(buff, attacker, launchSkillID, 0);
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

// ---- Removing ----

void HalvoUnitVirtual::RemoveBuff(int32_t buffTemplateID) {
  // Goes through the engine and leaves buffList alone; the entry is erased in OnBuffEnd. Code that
  // calls this while walking the list must expect the list to change.
  if (Unit != nullptr) Unit->removeBuff(buffTemplateID, kEndByCode);
}

// Removes by template id, so the request is not limited to this one object if other entries share
// its id.
void HalvoUnitVirtual::RemoveSelfBuff(const HalvoBuff& buff) { RemoveBuff(buff.TemplateID()); }

void HalvoUnitVirtual::RemoveAllHarmfulBuff() {
  // The ids are collected first, because RemoveBuff can lead to OnBuffEnd, which erases from the
  // list being walked.
  auto ids = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (const Ref<HalvoBuff>& buff : buffList) {
    // Only buffs with the Dispelled flag are taken. A harmful buff without it, or without the
    // game's block, stays on the unit.
    if (buff->Template != nullptr && buff->Template->IsHarmful && buff->Prop != nullptr && buff->Prop->Dispelled)
      ids->Add(buff->TemplateID());
  }
  for (int32_t i = 0; i < ids->Count(); ++i) RemoveBuff((*ids)[i]);
}

void HalvoUnitVirtual::RemoveAllNotHarmfulBuff() {
  auto ids = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (const Ref<HalvoBuff>& buff : buffList) {
    // The mirror of the harmful case: the Dispelled flag is needed here too, so harmless buffs
    // without it survive.
    if (buff->Template != nullptr && !buff->Template->IsHarmful && buff->Prop != nullptr &&
        buff->Prop->Dispelled)
      ids->Add(buff->TemplateID());
  }
  for (int32_t i = 0; i < ids->Count(); ++i) RemoveBuff((*ids)[i]);
}

// Unlike the two operations above, this one asks neither for harmfulness nor for Dispelled, so it
// also takes the buffs they leave behind.
void HalvoUnitVirtual::RemoveAllBuff() {
  // One removal may end several entries, so the ids are taken first, last
  // buff first; an id already gone removes nothing.
  auto ids = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (auto it = buffList.rbegin(); it != buffList.rend(); ++it) ids->Add((*it)->TemplateID());
  for (int32_t i = 0; i < ids->Count(); ++i) RemoveBuff((*ids)[i]);
}

// ---- Queries ----

bool HalvoUnitVirtual::ContainBuff(int32_t buffTemplateID) const { return GetBuff(buffTemplateID) != nullptr; }

// Returns the oldest entry with that id, as new ones are appended. The pointer is borrowed from
// the list; a caller that runs hooks before using it again should hold a reference.
HalvoBuff* HalvoUnitVirtual::GetBuff(int32_t buffTemplateID) const {
  for (const Ref<HalvoBuff>& buff : buffList) {
    if (buff->TemplateID() == buffTemplateID) return buff.get();
  }
  return nullptr;
}

HalvoBuff* HalvoUnitVirtual::GetLinkBuff() const {
  for (const Ref<HalvoBuff>& buff : buffList) {
    if (buff->Prop != nullptr && buff->Prop->IsLinkType()) return buff.get();
  }
  return nullptr;
}

// Looks at harmfulness alone. It can still be true right after RemoveAllHarmfulBuff, because buffs
// without the Dispelled flag remain.
bool HalvoUnitVirtual::HasHarmfulBuff() const {
  for (const Ref<HalvoBuff>& buff : buffList) {
    if (buff->Template != nullptr && buff->Template->IsHarmful) return true;
  }
  return false;
}

void HalvoUnitVirtual::ResetBuffPassTime(int32_t buffTemplateID) {
  // The elapsed time belongs to the engine's state, not to the HalvoBuff, so the unit is asked for
  // it. A buff that is not there is ignored.
  BuffState* state = Unit != nullptr ? Unit->GetBuffByID(buffTemplateID) : nullptr;
  if (state != nullptr) state->ResetPassTime();
}

// ---- Statistics and scene events ----

namespace {

// Decides whether a statistics buff counts a buff found on another unit. For a unit of the same
// force, AllUnitsBuff and OurUnitsBuff accept and EnemyUnitsBuff refuses.
bool StatisticsAllows(StatisticsType type, bool sameForce) {
  switch (type) {
    case StatisticsType::AllUnitsBuff: return true;
    case StatisticsType::OurUnitsBuff: return sameForce;
    case StatisticsType::EnemyUnitsBuff: return !sameForce;
    default: return false;
  }
}

}  // namespace

void HalvoUnitVirtual::AddBuffStatistic(HalvoUnitVirtual& other, const Ref<HalvoBuff>& buff) {
  if (buff == nullptr || Unit == nullptr || other.Unit == nullptr) return;
  // The force is judged from this unit, which holds the statistics buffs, towards the unit on
  // which the counted buff sits.
  const bool sameForce = other.Unit->Force() == Unit->Force();
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> holder = buffList[i];
    if (holder->Prop == nullptr || !holder->Prop->IsStatisticsBuff()) continue;
    if (holder->Prop->StatisticsBuffID != buff->TemplateID()) continue;
    // Every holder that fits gets the buff, not just the first. With one holder for OurUnitsBuff
    // and one for EnemyUnitsBuff on the same id, an ally's buff reaches only the former.
    if (StatisticsAllows(holder->Prop->StatisticsType, sameForce)) holder->AddStatistics(buff);
  }
}

void HalvoUnitVirtual::RemoveBuffStatistic(HalvoUnitVirtual& other, const Ref<HalvoBuff>& buff) {
  if (buff == nullptr || Unit == nullptr || other.Unit == nullptr) return;
  // The relation is worked out afresh and not remembered from the adding. The tests here must stay
  // the same as in AddBuffStatistic, or entries would be added that are never taken out.
  const bool sameForce = other.Unit->Force() == Unit->Force();
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> holder = buffList[i];
    if (holder->Prop == nullptr || !holder->Prop->IsStatisticsBuff()) continue;
    if (holder->Prop->StatisticsBuffID != buff->TemplateID()) continue;
    if (StatisticsAllows(holder->Prop->StatisticsType, sameForce)) holder->RemoveStatistics(buff);
  }
}

int32_t HalvoUnitVirtual::GetStatisticBuffCount(int32_t buffTemplateID) const {
  // A cheap way out for units without a statistics buff. It relies on HasStatisticsBuff being up
  // to date with the list.
  if (!HasStatisticsBuff) return 0;
  for (const Ref<HalvoBuff>& buff : buffList) {
    // Answers from the first holder for that id. If two holders count the same id for different
    // forces, their counts are not added together.
    if (buff->Prop != nullptr && buff->Prop->IsStatisticsBuff() && buff->Prop->StatisticsBuffID == buffTemplateID)
      return buff->StatusticsCount();
  }
  return 0;
}

Ref<CommonLang::List<Ref<HalvoBuff>>> HalvoUnitVirtual::GetStatisticBuffList(int32_t buffTemplateID) const {
  // Null means that no statistics buff watches this id, so callers must test the result before
  // they walk it.
  if (!HasStatisticsBuff) return nullptr;
  for (const Ref<HalvoBuff>& buff : buffList) {
    if (buff->Prop != nullptr && buff->Prop->IsStatisticsBuff() && buff->Prop->StatisticsBuffID == buffTemplateID)
      return buff->StatusticsList();
  }
  return nullptr;
}

void HalvoUnitVirtual::DoUnitDeadSceneEvent(HalvoUnitVirtual& dead) {
  if (Unit == nullptr || dead.Unit == nullptr) return;
  const bool ours = dead.Unit->Force() == Unit->Force();
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    if (buff->Prop == nullptr || !buff->Prop->IsSceneEvent()) continue;
    const SceneEventType type = buff->Prop->SceneEventType;
    // UnitDead fires for either side; the other two depend on the force of the dead unit. When an
    // ally dies, ours is true, so OurUnitDead fires and EnemyUnitDead does not.
    if (type == SceneEventType::UnitDead ||
        type == (ours ? SceneEventType::OurUnitDead : SceneEventType::EnemyUnitDead))
      buff->OnLaunchSceneEvent();
  }
}

// ---- Other buff hooks ----

void HalvoUnitVirtual::OnSummonUnitCountChanged(int32_t count) {
  // Walked by index with a held reference, as in the other hooks, because a script may change the
  // buffs while it is told.
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    if (buff->Prop != nullptr && buff->Prop->OnSummonedUnitCountChangeTrigger)
      buff->OnSummonedUnitCountChange(this, count);
  }
}

bool HalvoUnitVirtual::TryLaunchSkill(InstanceUnit::SkillState& skill,
                                      const InstanceUnit::LaunchSkillParam&) {
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    // The first refusal ends the asking, so buffs further back are not told of the attempt. This
    // differs from OnTryAddBuff, where all of them vote.
    if (buff->Prop != nullptr && buff->Prop->OnUnitTryLaunchSkillTrigger &&
        !buff->OnUnitTryLaunchSkill(this, &skill))
      return false;
  }
  return true;
}

bool HalvoUnitVirtual::TryLaunchIPESkill(const HalvoSkill& skill) {
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    // Follows the same rule as TryLaunchSkill, but the hook gets the skill's template because
    // there is no engine skill state here.
    if (buff->Prop != nullptr && buff->Prop->OnUnitTryLaunchSkillTrigger &&
        !buff->OnUnitTryLaunchIPESkill(this, skill.Template.get()))
      return false;
  }
  return true;
}

void HalvoUnitVirtual::OnLaunchSkill(const Ref<HalvoSkill>& skill) {
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    // A pure notice: the launch has no result to change here, so each buff with the trigger is
    // told.
    if (buff->Prop != nullptr && buff->Prop->OnUnitLaunchSkillTrigger) buff->OnUnitLaunchSkill(this, skill);
  }
}

void HalvoUnitVirtual::OnLaunchSpell(CommonAI::Zone::Instance::InstanceSpell* spell) {
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    if (buff->Prop != nullptr && buff->Prop->OnUnitLaunchSpellTrigger) buff->OnUnitLaunchSpell(this, spell);
  }
}

void HalvoUnitVirtual::OnBlockTargetSkill(HalvoUnitVirtual* target, int32_t attackSkillID) {
  // Looked up once before the loop, so all buffs get the same skill object even if a hook changes
  // the unit's skills.
  Ref<CommonLang::Object> skill = SkillObject(Unit, attackSkillID);
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    if (buff->Prop != nullptr && buff->Prop->OnBlockTargetSkillTrigger) buff->OnBlockTargetSkill(this, target, skill);
  }
}

void HalvoUnitVirtual::OnBlockedSkill(HalvoUnitVirtual* attacker, int32_t blockedSkillID) {
  Ref<CommonLang::Object> skill = SkillObject(Unit, blockedSkillID);
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    // The attacker goes first and this unit second. In OnBlockTargetSkill this unit is the
    // attacking side and goes first instead.
    if (buff->Prop != nullptr && buff->Prop->OnBlockedSkillTrigger) buff->OnBlockedSkill(attacker, this, skill);
  }
}

void HalvoUnitVirtual::OnTriggerStart(InstanceUnit& unit, InstanceUnit::TriggerState& trigger,
                                      InstanceUnit* target, int64_t value,
                                      CommonAI::Zone::Formula::AttackSource* source) {
  // Ids below 1 mark a trigger that does not come from a buff, so there is nobody to tell.
  if (trigger.FromBuffID < 1) return;
  Ref<HalvoBuff> buff;
  for (const Ref<HalvoBuff>& held : buffList) {
    if (held->TemplateID() == trigger.FromBuffID) {
      // The reference is copied out of the list because OnTrigger runs after the loop and may
      // remove the buff. Only the first entry with the id is told.
      buff = held;
      break;
    }
  }
  if (buff == nullptr) return;
  auto* targetUnit = dynamic_cast<HalvoUnit*>(target);
  auto* ownUnit = dynamic_cast<HalvoUnit*>(&unit);
  // A target that is missing or not a HalvoUnit arrives as null, and the buff is still triggered.
  buff->OnTrigger(targetUnit != nullptr ? targetUnit->UnitVirtual() : nullptr,
                  ownUnit != nullptr ? ownUnit->UnitVirtual() : nullptr, buff->Attacker(), trigger.FromSkillID,
                  value, source);
}

}  // namespace HalvoCommon
