#pragma once

// AttackSource: an attack in flight: the attack record, where it came from
// (skill, spell, buff, and the live objects behind them) and the results the
// hit computation leaves in it. Sources are pooled per thread; Get and
// Reset leave a recycled source exactly like a new one.
//
// The target effects are a per-attack copy of the record's list: the hit
// step appends to them, and the shared record must not change with what ran
// before.
//
// Threading: each thread has its own pool (a source returned from another
// thread joins that thread's pool); a single source is used by
// one zone at a time.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "zone/data/skill_template.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class AttackProp;
class SkillTemplate;
class SpellTemplate;
class BuffTemplate;
class LaunchEffect;
class StartMove;
class ITemplateData;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Formula {

using CommonLang::List;
using CommonLang::Ref;
using Instance::InstanceSpell;
using Instance::InstanceUnit;

class AttackSource : public CommonLang::Object {
  CL_REFLECT(AttackSource)
  AttackSource() = default;

  Ref<AttackProp> Attack;
  Ref<SkillTemplate> FromSkill;
  Ref<SpellTemplate> FromSpell;
  Ref<BuffTemplate> FromBuff;
  InstanceUnit::SkillState* FromSkillState = nullptr;
  InstanceUnit::BuffState* FromBuffState = nullptr;
  InstanceSpell* FromSpellUnit = nullptr;
  bool OutSendEvent = true;
  bool OutHitted = false;
  bool OutIsDamage = false;
  bool OutIsCrush = false;
  bool OutIsCritical = false;
  bool NoIsCritical = false;
  bool OutHasFly = false;
  bool OutHasKnockDown = false;
  bool IsDotDam = false;
  int32_t OutKnockDownTimeMS = 0;
  Ref<LaunchEffect> OutHitEffect;
  Ref<List<Ref<LaunchEffect>>> TargetEffects;
  float OutWeight = 0;
  Ref<StartMove> OutHitMove;
  bool InvalidOutHitEffect = false;
  Ref<CommonLang::Object> OutExtendsResult;
  uint8_t OutClientState = 0;
  uint8_t Mark = 0;

  // From the pool, or new.
  static Ref<AttackSource> Get(const Ref<SkillTemplate>& skillTemplate, const Ref<AttackProp>& attack);
  static Ref<AttackSource> Get(InstanceUnit::SkillState& skill, const Ref<AttackProp>& attack);
  static Ref<AttackSource> Get(InstanceUnit::BuffState& buff, const Ref<SkillTemplate>& skillTemplate,
                               const Ref<AttackProp>& attack);
  static Ref<AttackSource> Get(InstanceUnit::BuffState& buff, const Ref<AttackProp>& attack);
  static Ref<AttackSource> Get(InstanceSpell& spell, const Ref<SkillTemplate>& skillTemplate,
                               const Ref<AttackProp>& attack);
  // Resets the source and returns it to the pool; null is ignored. The
  // caller must not use the source afterwards.
  static void Put(const Ref<AttackSource>& source);
  // The number of sources waiting in the calling thread's pool.
  static int32_t PoolCount();

  // Clears origins, record, results and the target effects; keeps
  // OutSendEvent, OutExtendsResult and OutClientState.
  void Reset();
  // Computes the hit's results against the target, drawing the crush roll
  // from the target's random source.
  void Begin(InstanceUnit& target);

  // FromSkill, else FromSpell, else FromBuff.
  ITemplateData* Weapon() const;
  // FromSkill's expected target, else FromSpell's, else NA.
  SkillTemplate::CastTarget FromExpectTarget() const;
  // A fresh (not pooled) source for another record from the same origin,
  // or null when there is none.
  Ref<AttackSource> GenAttackSource(const Ref<AttackProp>& attack) const;

 private:
  static Ref<AttackSource> Take();
};

}  // namespace CommonAI::Zone::Formula
