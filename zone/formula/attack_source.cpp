/*
 * Carries one attack from its origin to its outcome: what caused it, which attack values apply and
 * what the hit did. A Get overload takes a source from the calling thread's pool and records its
 * origin, Begin works out the first results against a target, and Put resets the source and
 * returns it to the pool. GenAttackSource derives a further source with the same origin but other
 * attack values.
 */
#include "zone/formula/attack_source.h"

#include <deque>

#include "base/pools/per_thread.h"
#include "base/ext/c_utils.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/spell_template.h"
#include "zone/data/attack_prop.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_spell.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::Formula {

using CommonLang::New;

// FromSkillState, FromBuffState and FromSpellUnit, which point to live battle objects, are not
// among the listed fields.
CL_TYPE(AttackSource, "CommonAI.Zone.Formula.AttackSource") {
  CL_FIELDS(t, Attack, FromSkill, FromSpell, FromBuff, OutSendEvent, OutHitted, OutIsDamage, OutIsCrush,
            OutIsCritical, NoIsCritical, OutHasFly, OutHasKnockDown, IsDotDam, OutKnockDownTimeMS, OutHitEffect,
            TargetEffects, OutWeight, OutHitMove, InvalidOutHitEffect, OutExtendsResult, OutClientState, Mark);
}

namespace {

// One pool per thread, so battles on many threads never meet on it. Take
// and Put use the calling thread's pool, so it needs no lock.
struct Pool {
  std::deque<Ref<AttackSource>> free;
  void ThreadEnded() { free.clear(); }  // see PerThread
};

Pool& ThePool() { return CommonLang::PerThread<Pool>::Mine(); }

}  // namespace

// Reuses the source that has waited longest, or makes a new one when this thread's pool is empty.
// The Ref is moved out before the pop, so the pool keeps no share in it.
Ref<AttackSource> AttackSource::Take() {
  Pool& pool = ThePool();
  if (!pool.free.empty()) {
    Ref<AttackSource> source = std::move(pool.free.front());
    pool.free.pop_front();
    return source;
  }
  return New<AttackSource>();
}

// Counts the calling thread's free sources only, not those in use or in other threads' pools.
int32_t AttackSource::PoolCount() {
  Pool& pool = ThePool();
  return static_cast<int32_t>(pool.free.size());
}

// Records the template without a live skill state, so GenAttackSource reaches its last case for
// such a source.
Ref<AttackSource> AttackSource::Get(const Ref<SkillTemplate>& skillTemplate, const Ref<AttackProp>& attack) {
  auto source = Take();
  source->Attack = attack;
  source->FromSkill = skillTemplate;
  return source;
}

Ref<AttackSource> AttackSource::Get(InstanceUnit::SkillState& skill, const Ref<AttackProp>& attack) {
  auto source = Take();
  source->Attack = attack;
  source->FromSkill = skill.Data;
  source->FromSkillState = &skill;
  return source;
}

// Both skill and buff are set here, and Weapon then answers with the skill, as it looks there
// first.
Ref<AttackSource> AttackSource::Get(InstanceUnit::BuffState& buff, const Ref<SkillTemplate>& skillTemplate,
                                    const Ref<AttackProp>& attack) {
  auto source = Take();
  source->Attack = attack;
  source->FromSkill = skillTemplate;
  source->FromBuff = buff.Data();
  source->FromBuffState = &buff;
  return source;
}

Ref<AttackSource> AttackSource::Get(InstanceUnit::BuffState& buff, const Ref<AttackProp>& attack) {
  auto source = Take();
  source->Attack = attack;
  source->FromBuff = buff.Data();
  source->FromBuffState = &buff;
  return source;
}

Ref<AttackSource> AttackSource::Get(InstanceSpell& spell, const Ref<SkillTemplate>& skillTemplate,
                                    const Ref<AttackProp>& attack) {
  auto source = Take();
  source->Attack = attack;
  source->FromSpell = spell.Info();
  source->FromSpellUnit = &spell;
  source->FromSkill = skillTemplate;
  return source;
}

// Call this once per taken source and do not use the source afterwards. Duplicates are not
// detected: a source put twice would be handed out by two Takes and shared by two attacks.
void AttackSource::Put(const Ref<AttackSource>& source) {
  if (source == nullptr) return;
  source->Reset();
  Pool& pool = ThePool();
  pool.free.push_back(source);
}

void AttackSource::Reset() {
  Attack = nullptr;
  FromSkill = nullptr;
  FromSpell = nullptr;
  FromBuff = nullptr;
  FromSkillState = nullptr;
  FromBuffState = nullptr;
  FromSpellUnit = nullptr;
  OutHitEffect = nullptr;
  OutHitMove = nullptr;
  OutHitted = OutIsDamage = OutIsCrush = OutIsCritical = NoIsCritical = false;
  OutHasFly = OutHasKnockDown = IsDotDam = InvalidOutHitEffect = false;
  OutKnockDownTimeMS = 0;
  OutWeight = 0;
  Mark = 0;
  // Empties the list in place. This is harmless to the attack record because Begin gave the source
  // a list of its own; with the record's list here, Clear would wipe the effects for later
  // attacks.
  if (TargetEffects != nullptr) TargetEffects->Clear();
}

// Attack must be set, as it is dereferenced at once. Each result below is assigned anew, so
// nothing from an earlier Begin on the same source carries over to this target.
void AttackSource::Begin(InstanceUnit& target) {
  const AttackProp& attack = *Attack;
  OutIsCrush = CommonLang::CUtils::RandomPercent(*target.RandomN(), attack.CrushPercent);
  OutIsCritical = attack.MaskMustCritical;
  OutHitEffect = attack.Effect;
  // A copy per attack: the hit step appends the target's damage effect, and
  // the shared record must not change with what ran before.
  TargetEffects = New<List<Ref<LaunchEffect>>>();
  if (attack.TargetEffects != nullptr) TargetEffects->AddRange(*attack.TargetEffects);
  OutWeight = static_cast<float>(attack.Weight) - target.Weight();
  // A weight of 5 against 3 leaves 2 and can do damage, equal weights leave 0 and still can, and 2
  // against 3 leaves -1 and cannot. The damage mask and the target's block state must also allow
  // it.
  OutIsDamage = OutWeight >= 0 && attack.MaskDamage && !target.IsNoneBlock();
  OutHitted = false;
  if (OutIsDamage) {
    OutHasFly = attack.MaskHitFly;
    OutHasKnockDown = attack.MaskKnockDown;
    OutKnockDownTimeMS = attack.KnockOutTimeMS;
    OutHitMove = attack.HitMove;
  } else {
    OutHasFly = false;
    OutHasKnockDown = false;
    OutKnockDownTimeMS = 0;
    OutHitMove = nullptr;
  }
  // The target joins the spell's chain whether or not the attack does damage.
  if (FromSpellUnit != nullptr && FromSpellUnit->ChainInfo() != nullptr)
    FromSpellUnit->ChainInfo()->AddTarget(target);
}

// The order decides when several origins are set: skill, then spell, then buff. The pointer is
// borrowed from this source, so do not rely on it after Put.
ITemplateData* AttackSource::Weapon() const {
  if (FromSkill != nullptr) return FromSkill.get();
  if (FromSpell != nullptr) return FromSpell.get();
  if (FromBuff != nullptr) return FromBuff.get();
  return nullptr;
}

// A buff has no say here: a source with only a buff gives NA.
SkillTemplate::CastTarget AttackSource::FromExpectTarget() const {
  if (FromSkill != nullptr) return FromSkill->ExpectTarget;
  if (FromSpell != nullptr) return FromSpell->ExpectTarget;
  return SkillTemplate::CastTarget::NA;
}

// Live states are asked before the plain skill template, and only the first origin found is
// copied. Results such as OutIsDamage are not carried over. The source is newly made, not taken
// from the pool.
Ref<AttackSource> AttackSource::GenAttackSource(const Ref<AttackProp>& attack) const {
  auto source = New<AttackSource>();
  source->Attack = attack;
  if (FromSkillState != nullptr) {
    source->FromSkill = FromSkillState->Data;
    source->FromSkillState = FromSkillState;
  } else if (FromBuffState != nullptr) {
    source->FromBuff = FromBuffState->Data();
    source->FromBuffState = FromBuffState;
  } else if (FromSpellUnit != nullptr) {
    source->FromSpell = FromSpellUnit->Info();
    source->FromSpellUnit = FromSpellUnit;
  } else if (FromSkill != nullptr) {
    source->FromSkill = FromSkill;
  } else {
    // None of the three live origins nor a skill template is set, so callers must be ready for
    // null.
    return nullptr;
  }
  return source;
}

}  // namespace CommonAI::Zone::Formula
