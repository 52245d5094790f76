/*
 * Connects the engine's formula hooks to the game's own units, hate systems and scenes. A hook
 * casts the engine unit to its game type and forwards the call; when the cast fails, it falls back
 * on SimpleFormula, does nothing or returns null, depending on the hook. The data root and
 * configuration are process-wide, set through InitPluginsData, and read as null before that. The
 * rates in the damage and MP arithmetic are counted in ten-thousandths, so 10000 means a factor of
 * one.
 */
#include "battle_rules/rules/game_formula.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/formula/attack_source.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

using CommonLang::Ref;

CL_TYPE(GameFormula, "HalvoCommon.GameFormula", CommonAI::Zone::Formula::SimpleFormula) {}

namespace {

// The lock guards dataRoot and config together. The version is raised while the lock is held but
// may be read without it.
struct LoadedData {
  std::mutex lock;
  // Borrowed, not owned: the templates must outlive every use made through DataRoot.
  CommonAI::Zone::ZoneEditor::EditorTemplates* dataRoot = nullptr;
  Ref<HalvoConfigProp> config;
  // Raised whenever `config` changes; threads keep their own copy of the
  // reference until it moves, so hits on many threads share no count.
  std::atomic<uint64_t> configVersion{1};
};

LoadedData& Loaded() {
  // Built on first use, which C++ guarantees happens once even when several threads arrive
  // together.
  static LoadedData data;
  return data;
}

}  // namespace

CommonAI::Zone::ZoneEditor::EditorTemplates* GameFormula::DataRoot() {
  std::lock_guard guard(Loaded().lock);
  return Loaded().dataRoot;
}

// The reference returned is to this thread's own copy, which a later call on the same thread may
// replace after a configuration change. A caller that needs the object for longer should copy the
// Ref, as CalBlockEffect does.
const Ref<HalvoConfigProp>& GameFormula::Config() {
  thread_local Ref<HalvoConfigProp> mine;
  // Versions start at 1, so a thread's first call finds a difference and loads the configuration.
  thread_local uint64_t seen = 0;
  LoadedData& data = Loaded();
  const uint64_t version = data.configVersion.load(std::memory_order_acquire);
  if (version != seen) {
    std::lock_guard guard(data.lock);
    mine = data.config;
    // Read again under the lock, because the version may have moved since the check above. Writers
    // raise it while holding the lock, so the number stored here belongs to the configuration just
    // copied, and relaxed order is enough.
    seen = data.configVersion.load(std::memory_order_relaxed);
  }
  return mine;
}

void GameFormula::SetConfig(Ref<HalvoConfigProp> config) {
  std::lock_guard guard(Loaded().lock);
  Loaded().config = std::move(config);
  // Raised after the assignment and still under the lock. A thread that had seen version 1 now
  // reads 2 and reloads once on its next Config call.
  Loaded().configVersion.fetch_add(1, std::memory_order_release);
}

void GameFormula::InitPluginsData(CommonAI::Zone::ZoneEditor::EditorTemplates& data_root) {
  // An extension configuration of another type, or none, becomes null here. Users of Config must
  // allow for that.
  auto config = std::dynamic_pointer_cast<HalvoConfigProp>(data_root.Templates().ExtConfig());
  std::lock_guard guard(Loaded().lock);
  Loaded().dataRoot = &data_root;
  Loaded().config = std::move(config);
  Loaded().configVersion.fetch_add(1, std::memory_order_release);
}

bool GameFormula::IsTargetByScenePosByTargetProperties(
    CommonAI::Zone::ITargetProperties* properties) {
  const auto* select = dynamic_cast<const HalvoTargetSelectProp*>(properties);
  return select != nullptr && select->IsScenePos();
}

bool GameFormula::IsCureAttack(const CommonAI::Zone::Formula::AttackSource& source) {
  const HalvoAttackProp* prop = HalvoAttackProp::Of(&source);
  return prop != nullptr && prop->AttackType == HalvoAttackType::Cure;
}

// Returns null, after logging the ID, both when the catalogue has no such buff and when no data
// root has been set yet.
Ref<CommonAI::Zone::BuffTemplate> GameFormula::CreateBuffData(int32_t buffID) {
  CommonAI::Zone::ZoneEditor::EditorTemplates* root = DataRoot();
  // The catalogue's buff lookup already hands out a fresh copy.
  Ref<CommonAI::Zone::BuffTemplate> buff = root != nullptr ? root->Templates().getBuff(buffID) : nullptr;
  if (buff == nullptr) DebugLog::Error("编辑器不存在Buff模板ID= " + std::to_string(buffID));
  return buff;
}

// ---- Buff moments ----

namespace {

using CommonAI::Zone::Instance::InstanceUnit;

// Gives null for a null unit and for one whose virtual isn't the game's kind. The hooks below use
// that answer to decide between the game's rules and the fallback.
HalvoUnitVirtual* VirtualOf(InstanceUnit* unit) {
  return unit != nullptr ? dynamic_cast<HalvoUnitVirtual*>(unit->Virtual()) : nullptr;
}

}  // namespace

bool GameFormula::TryAddBuff(InstanceUnit& owner, InstanceUnit* sender,
                             Ref<CommonAI::Zone::BuffTemplate>& buff, Ref<CommonLang::Object>& tag) {
  // Cleared before the branch, so the game path hands back no tag; the engine's fallback may still
  // set one.
  tag = nullptr;
  HalvoUnitVirtual* v = VirtualOf(&owner);
  if (v == nullptr) return SimpleFormula::TryAddBuff(owner, sender, buff, tag);
  return v->TryAddBuff(owner, sender, buff);
}

bool GameFormula::TryAddSelfBuff(InstanceUnit& owner, CommonAI::Zone::LaunchSkill& skill) {
  HalvoUnitVirtual* v = VirtualOf(&owner);
  if (v == nullptr) return SimpleFormula::TryAddSelfBuff(owner, skill);
  return v->TryAddSelfBuff(owner, skill);
}

void GameFormula::OnTriggerStart(InstanceUnit& unit, InstanceUnit::TriggerState& trigger,
                                 InstanceUnit* target, int64_t value,
                                 CommonAI::Zone::Formula::AttackSource* attackSource) {
  // Without a game virtual the event is dropped. This hook and the three buff events below don't
  // call SimpleFormula.
  if (HalvoUnitVirtual* v = VirtualOf(&unit)) v->OnTriggerStart(unit, trigger, target, value, attackSource);
}

void GameFormula::OnBuffBegin(InstanceUnit& unit, InstanceUnit::BuffState& buff, InstanceUnit* sender) {
  // The sender may be null or not a game unit; the virtual then receives null in its place.
  if (HalvoUnitVirtual* v = VirtualOf(&unit)) v->OnBuffBegin(buff, VirtualOf(sender));
}

void GameFormula::OnBuffUpdate(InstanceUnit& unit, InstanceUnit::BuffState& buff, int32_t time) {
  if (HalvoUnitVirtual* v = VirtualOf(&unit)) v->OnBuffUpdate(buff, time);
}

void GameFormula::OnBuffEnd(InstanceUnit& unit, InstanceUnit::BuffState& buff, const CommonLang::Str&) {
  if (HalvoUnitVirtual* v = VirtualOf(&unit)) v->OnBuffEnd(buff);
}

uint32_t GameFormula::GetLinkTargetID(InstanceUnit& unit, InstanceUnit::BuffState& buff, InstanceUnit* sender) {
  HalvoUnitVirtual* v = VirtualOf(&unit);
  if (v == nullptr) return SimpleFormula::GetLinkTargetID(unit, buff, sender);
  return v->GetLinkBuffTargetId(buff.ID());
}

// --- Damage of buffs without a script hit function ---

int32_t GameFormula::GetActorLevel(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter) {
  // Subtracted in 64 bits so that extreme levels can't overflow. A weaker attacker counts as level
  // with the target, so the term never lowers damage.
  const int64_t lead = std::max<int64_t>(int64_t{attacker.Prop->Lv} - hitter.Prop->Lv, 0);
  // A lead of 10 levels gives 3 * 100 = 300, a factor of 1.03 in GetBuffDamage. A lead of 81 gives
  // 19683; from 82 on the cap of 20000 holds, a factor of 3.
  return static_cast<int32_t>(std::min<int64_t>(3 * lead * lead, 20000));
}

// With 0 here the matching factor in GetBuffDamage is exactly 1.
int32_t GameFormula::GetDamageAddition(const HalvoUnitVirtual&, const HalvoUnitVirtual&) {
  return 0;
}

int32_t GameFormula::GetRaceAddition(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter) {
  using R = RaceEnum;
  const R a = attacker.Prop->Race;
  const R h = hitter.Prop->Race;
  // Water, fire, wind and ground form a ring, each countering the next, while light and dark
  // counter each other. The test has a direction: water against fire gets the bonus, fire against
  // water gets 0 and so a plain factor of 1.
  const bool counters = (a == R::RaceWater && h == R::RaceFire) ||
                        (a == R::RaceFire && h == R::RaceWind) ||
                        (a == R::RaceWind && h == R::RaceGround) ||
                        (a == R::RaceGround && h == R::RaceWater) ||
                        (a == R::RaceLight && h == R::RaceDark) ||
                        (a == R::RaceDark && h == R::RaceLight);
  // The base is counted in: a counter multiplies by 2.25 (kept for result
  // parity).
  return counters ? PerPer + 2500 : 0;
}

int32_t GameFormula::GetMitigateDamage(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter,
                                       BuffDamType buffDamType) {
  using CommonLang::WrapAdd;
  using CommonLang::WrapSub;
  // The attacker's raise and the target's reduction are added into one rate, not multiplied. A
  // raise of 2000 against a reduction of 500 gives 11500, a factor of 1.15. Other damage types
  // stay at a factor of one.
  switch (buffDamType) {
    case BuffDamType::MagDamage:
      return WrapSub(WrapAdd(attacker.Prop->APDamUpRate, PerPer), hitter.Prop->APDamRedRate);
    case BuffDamType::PhyDamage:
      return WrapSub(WrapAdd(attacker.Prop->ADDamUpRate, PerPer), hitter.Prop->ADDamRedRate);
    default:
      return PerPer;
  }
}

// Applies defence, level, addition and race first, then shield and mitigation for magic and
// physical damage, and the target's general reduction last. The order matters because the shield
// call and the mitigation work on whole numbers: each truncation drops a fraction that later
// factors would otherwise scale.
int32_t GameFormula::GetBuffDamage(const HalvoUnitVirtual& attacker, HalvoUnitVirtual& hitter,
                                   int32_t attackValue, BuffDamType buffDamType) {
  using CommonLang::TruncToS32;
  using CommonLang::WrapAdd;
  using CommonLang::WrapMul;
  using CommonLang::WrapSub;
  const HalvoActorProp& h = *hitter.Prop;
  // Every step is single precision, one operation at a time.
  const int32_t effDef = WrapMul(WrapAdd(h.DefRate, PerPer), h.Def) / PerPer;
  const float a = static_cast<float>(attackValue);
  // Less than a point for ordinary values; defence does no more (kept for
  // result parity). A defence of 0 makes it -infinity.
  const float t = ((1.0f / a) / -5.0f) / static_cast<float>(effDef);
  const float base = (t + 1.0f) * a;
  const float lvF = static_cast<float>(GetActorLevel(attacker, hitter)) / 10000.0f + 1.0f;
  const float addF = static_cast<float>(GetDamageAddition(attacker, hitter)) / 10000.0f + 1.0f;
  const float x = addF * (base * lvF);
  const float raceF = static_cast<float>(GetRaceAddition(attacker, hitter)) / 10000.0f + 1.0f;
  float d = x * raceF;
  // Suppose an attack of 1000, a lead of 10 levels and a race counter: 1000 * 1.03 * 2.25 is about
  // 2317.5, and the shield call receives 2317. Other damage types skip this block and keep their
  // fraction until the last line.
  if (buffDamType == BuffDamType::MagDamage || buffDamType == BuffDamType::PhyDamage) {
    const int32_t left = buffDamType == BuffDamType::MagDamage ? hitter.CalMagShield(TruncToS32(d))
                                                               : hitter.CalPhyShield(TruncToS32(d));
    const int32_t m = GetMitigateDamage(attacker, hitter, buffDamType);
    // If the shield call returned 2000 and the mitigation rate is 11500, this gives 2300. A
    // general reduction of 1000 then leaves 2300 * 9000 / 10000 = 2070.
    d = static_cast<float>(WrapMul(m, left) / PerPer);
  }
  return TruncToS32((d * static_cast<float>(WrapSub(PerPer, h.RedDamRate))) / 10000.0f);
}

void GameFormula::CalSkillAddSP(HalvoUnitVirtual& attacker,
                                const CommonAI::Zone::SkillTemplate& skill) {
  const auto* prop = dynamic_cast<const HalvoSkillProp*>(skill.Properties.get());
  // Big skills gain nothing from being launched, and neither does a skill without the game's
  // properties.
  if (prop == nullptr || prop->IsBigSkill() || attacker.Prop == nullptr) return;
  // A gain of 50 with a recovery rate of 2000 gives 50 * 12000 / 10000 = 60. Fractions are rounded
  // down, and a negative result becomes 0 below.
  const double raised = static_cast<double>(prop->GainMP) *
                        static_cast<double>(CommonLang::WrapAdd(attacker.Prop->SPRecRate, PerPer)) /
                        10000.0;
  int32_t mp = CommonLang::TruncToS32(std::floor(raised));
  if (mp < 0) mp = 0;
  attacker.ModifyMP(mp, MPRecoverType::LaunchSkill, false, false);
  const int32_t held = attacker.Unit != nullptr ? attacker.Unit->CurrentMP() : 0;
  // Tested first so that the message's arguments, the unit's name among them, aren't prepared when
  // this log level is off.
  if (DebugLog::Passes(LogLevel::Log))
    DebugLog::LogFormat("{0} 释放技能 {1} 获得怒气 {2} 当前怒气 {3}", attacker.DesName(), skill.ID, mp, held);
}

void GameFormula::CalSkillCostSP(HalvoUnitVirtual& attacker, const HalvoSkill& skill) {
  if (attacker.Unit == nullptr) return;
  bool costs = false;
  if (skill.IsConSkill()) {
    // Skills of the IsConSkill kind pay by their own flag; the others pay when they are expand
    // skills with a cost of at least 1.
    costs = skill.Prop != nullptr && skill.Prop->IsCostMP;
  } else {
    costs = skill.Prop != nullptr && skill.Prop->IsExpandSkill() && skill.Template != nullptr &&
            skill.Template->CostMP >= 1;
  }
  // Sets MP to 0 and doesn't subtract the cost. CostMP acts as a switch here: a cost of 1 and a
  // cost of 500 empty the unit alike.
  if (costs) attacker.Unit->CurrentMP(0);
}

// Decides whether a hit that already counts as damage keeps OutIsDamage. It can clear the flag but
// never turns a false one on. The checks are ordered by priority: invincibility beats everything,
// a fly or knock-down that carries a move comes next, and the damage threshold decides the rest.
void GameFormula::CalBlockEffect(HalvoUnitVirtual& hitter,
                                 CommonAI::Zone::Formula::AttackSource& source, int32_t damage) {
  if (!source.OutIsDamage) return;
  if (hitter.IsInvincible) {
    source.OutIsDamage = false;
    return;
  }
  if ((source.OutHasFly || source.OutHasKnockDown) && source.OutHitMove != nullptr) {
    source.OutIsDamage = true;
    return;
  }
  // The unit is in a skill while its current state is the engine's skill state.
  const bool inSkill = hitter.Unit != nullptr &&
                       dynamic_cast<const CommonAI::Zone::Instance::InstanceUnit::StateSkill*>(
                           hitter.Unit->CurrentState()) != nullptr;
  // Copied so that the configuration stays alive for this call. Without one, a default-built
  // HalvoConfigProp supplies the threshold.
  const Ref<HalvoConfigProp> config = Config();
  const int32_t minBlockPer =
      config != nullptr ? config->MinBlockPer : HalvoConfigProp().MinBlockPer;
  const float maxHP = hitter.Prop != nullptr ? static_cast<float>(hitter.Prop->MaxHP) : 0.0f;
  const int32_t least = CommonLang::TruncToS32(static_cast<float>(minBlockPer) / PerPerF * maxHP);
  // If MinBlockPer is 2500, PerPerF 10000 and MaxHP 8000, the threshold is 2000: damage of 1999
  // fails, 2000 passes. The separate test for at least 1 matters when the threshold comes out as
  // 0, as it does for a unit without Prop.
  source.OutIsDamage = damage >= 1 && !inSkill && damage >= least;
}

int32_t GameFormula::GetNormalSkillDmg(HalvoUnitVirtual*, HalvoUnitVirtual*,
                                       CommonAI::Zone::Formula::AttackSource& source) {
  // This function never returns normally: it logs the skill's ID, or 0 when the source has no game
  // properties, and throws.
  const HalvoAttackProp* prop = HalvoAttackProp::Of(&source);
  DebugLog::ErrorFormat("{0} 技能没有用lua实现", prop != nullptr ? prop->FromSkill : 0);
  throw CommonLang::NullReferenceException();
}

// --- The hit ---

int64_t GameFormula::OnHit(CommonAI::Zone::Instance::InstanceUnit& attacker,
                           CommonAI::Zone::Formula::AttackSource& source,
                           CommonAI::Zone::Instance::InstanceUnit& target) {
  auto* av = dynamic_cast<HalvoUnitVirtual*>(attacker.Virtual());
  auto* tv = dynamic_cast<HalvoUnitVirtual*>(target.Virtual());
  // Both sides must be game units; if either isn't, the engine's formula handles the whole hit.
  if (av == nullptr || tv == nullptr) return SimpleFormula::OnHit(attacker, source, target);
  const auto* scene = dynamic_cast<const HalvoBaseScene*>(&attacker.Parent());
  // The attacker's scene decides. Outside its guard phase, or in a scene of another kind, the
  // target's OnHit isn't run at all.
  if (scene != nullptr && scene->IsInGuard()) {
    const int32_t hp = tv->OnHit(av, source);
    // An exiled target has run the whole computation, but takes nothing.
    if (!tv->IsExicle) {
      // Results of zero or below are returned without entering either side's statistics.
      if (hp > 0) {
        av->StatisticAttackDamage(*tv, source, hp);
        tv->StatisticHittedDamage(*av, source, hp);
      }
      return hp;
    }
  }
  // Reached outside the guard phase and for an exiled target. Clearing the flag overrides whatever
  // the target's computation left in the source.
  source.OutIsDamage = false;
  return 0;
}

bool GameFormula::TryLaunchSkill(InstanceUnit& attacker, InstanceUnit::SkillState& skill,
                                 InstanceUnit::LaunchSkillParam& param) {
  auto* unit = dynamic_cast<HalvoUnit*>(&attacker);
  if (unit == nullptr) return SimpleFormula::TryLaunchSkill(attacker, skill, param);
  // The unit's own check runs first, and the skill level is looked at when that passes. A skill at
  // level 0 is refused even then.
  return unit->TryLaunchSkill(skill, param) && unit->GetSkillLevel(skill.ID()) > 0;
}

void GameFormula::SkillStop(InstanceUnit& attacker, InstanceUnit::SkillState& skill) {
  if (auto* unit = dynamic_cast<HalvoUnit*>(&attacker)) {
    unit->SkillStop(skill);
  } else {
    SimpleFormula::SkillStop(attacker, skill);
  }
}

void GameFormula::OnUnitDead(InstanceUnit& target, InstanceUnit* killer,
                             CommonAI::Zone::Formula::AttackSource* source) {
  // A unit that kills itself earns nobody a reward. Like every early return here, this also skips
  // the scene events at the end, not just the MP.
  if (killer == &target) return;
  auto* dead = dynamic_cast<HalvoUnit*>(&target);
  auto* by = dynamic_cast<HalvoUnit*>(killer);
  if (dead == nullptr || by == nullptr) return;
  // A unit that can still come back isn't treated as killed, so one with several lives doesn't pay
  // out for each of them.
  if (dead->CanRebirth()) return;
  const HalvoSceneProp* deadScene =
      dead->HalvoScene != nullptr ? dead->HalvoScene->SceneProp().get() : nullptr;
  // A dead summon counts only where its scene's properties say so; without scene properties it
  // doesn't count.
  if (dead->IsSummonUnit() && (deadScene == nullptr || !deadScene->SummonIsValidUnit)) return;
  if (source != nullptr && source->FromSkill != nullptr) {
    const auto* skill = dynamic_cast<const HalvoSkillProp*>(source->FromSkill->Properties.get());
    if (skill != nullptr && skill->IgnoralKillReward) return;
  }
  const HalvoSceneProp* killerScene =
      by->HalvoScene != nullptr ? by->HalvoScene->SceneProp().get() : nullptr;
  // The amount comes from the killer's scene, whereas the summon rule above reads the dead unit's.
  // Without scene properties it is 0, and the kill is still recorded.
  const int32_t mp = killerScene != nullptr ? killerScene->KillUnitAddMP : 0;
  HalvoUnitVirtual* deadVirtual = dead->UnitVirtual();
  if (by->IsSummonUnit()) {
    // A summon's kill rewards its summoner; a summon without one rewards
    // nobody.
    if (HalvoUnit* summoner = by->Summoner()) {
      HalvoUnitVirtual* sv = summoner->UnitVirtual();
      if (sv != nullptr) {
        // An inactive summoner gets no MP, yet the kill is still recorded for it with the full
        // amount.
        if (summoner->IsActive()) sv->ModifyMP(mp, MPRecoverType::KillReward, true, true);
        sv->RecordKillWR(deadVirtual, mp);
      }
      if (deadVirtual != nullptr) deadVirtual->RecordKilledWR(sv);
    }
  } else if (HalvoUnitVirtual* kv = by->UnitVirtual()) {
    kv->ModifyMP(mp, MPRecoverType::KillReward, true, true);
    kv->RecordKillWR(deadVirtual, mp);
    if (deadVirtual != nullptr) deadVirtual->RecordKilledWR(kv);
  }
  if (deadVirtual != nullptr) {
    // A snapshot: a scene event may change the zone's units.
    const auto units = by->Parent().GetAllUnits();
    for (const CommonLang::Ref<InstanceUnit>& unit : *units) {
      // The dead unit isn't told of its own death; other units of the killer's zone that have a
      // game virtual are.
      if (unit.get() == dead) continue;
      if (auto* v = dynamic_cast<HalvoUnitVirtual*>(unit->Virtual())) v->DoUnitDeadSceneEvent(*deadVirtual);
    }
  }
  DebugLog::LogFormat("{0}击杀目标增加怒气 {1}", by->DesName, mp);
}

// ---- Spells, summons and targets ----

namespace {

// The pointer is borrowed from the unit, which holds the hate system. It is null for units that
// aren't game units and for those without one.
HalvoBaseHateSystem* HateOf(InstanceUnit& unit) {
  auto* game = dynamic_cast<HalvoUnit*>(&unit);
  return game != nullptr ? game->HateSystem.get() : nullptr;
}

}  // namespace

bool GameFormula::TryLaunchSpell(InstanceUnit& launcher,
                                 const Ref<CommonAI::Zone::LaunchSpell>& launchSpell) {
  HalvoUnitVirtual* v = VirtualOf(&launcher);
  // A null spell also goes to the engine's formula, since the game path dereferences it.
  if (v == nullptr || launchSpell == nullptr) return SimpleFormula::TryLaunchSpell(launcher, launchSpell);
  return v->TryLaunchSpell(*launchSpell);
}

void GameFormula::TryLaunchSummonSpell(InstanceUnit& owner, CommonAI::Zone::SummonUnit& summon) {
  if (HalvoUnitVirtual* v = VirtualOf(&owner)) v->TryLaunchSummonSpell(summon);
}

bool GameFormula::TrySummonUnit(InstanceUnit& owner, CommonAI::Zone::SummonUnit& summon,
                                Ref<CommonAI::Zone::UnitInfo>& summonUnit, CommonLang::Str& name) {
  HalvoUnitVirtual* v = VirtualOf(&owner);
  if (v == nullptr) return SimpleFormula::TrySummonUnit(owner, summon, summonUnit, name);
  // The name is passed to the fallback only; on this path the caller's string stays as it was.
  return v->TrySummonUnit(summon, summonUnit);
}

bool GameFormula::TryCheckSpellLife(InstanceUnit& launcher, CommonAI::Zone::LaunchSpell& launchSpell) {
  HalvoUnitVirtual* v = VirtualOf(&launcher);
  if (v == nullptr) return SimpleFormula::TryCheckSpellLife(launcher, launchSpell);
  return v->TryCheckSpellLife(launchSpell);
}

void GameFormula::BlockTargetSkill(InstanceUnit& attacker, InstanceUnit& target, int32_t attackSkillId,
                                   int32_t blockedSkillId) {
  HalvoUnitVirtual* a = VirtualOf(&attacker);
  HalvoUnitVirtual* t = VirtualOf(&target);
  // Each side is told with its own skill ID, the attacker first. The other side may be null when
  // it isn't a game unit, so both handlers must accept that.
  if (a != nullptr) a->OnBlockTargetSkill(t, attackSkillId);
  if (t != nullptr) t->OnBlockedSkill(a, blockedSkillId);
}

void GameFormula::BindSummonUnitBuff(InstanceUnit& launcher, InstanceUnit& summonUnit,
                                     CommonAI::Zone::SummonUnit& summon) {
  if (HalvoUnitVirtual* v = VirtualOf(&launcher)) v->TryBindSummonUnitBuff(summonUnit, summon);
}

InstanceUnit* GameFormula::TryGetTargetForRandom(InstanceUnit& launcher,
                                                 const CommonLang::List<InstanceUnit*>& targets) {
  HalvoBaseHateSystem* hate = HateOf(launcher);
  if (hate == nullptr) return nullptr;
  HalvoBaseHateSystem::EngineUnitList list(targets.Count());
  // Null entries are dropped, so the list the hate system draws from can be shorter than the one
  // passed in.
  for (int32_t i = 0; i < targets.Count(); ++i)
    if (targets[i] != nullptr) list.Add(CommonLang::RefOf(targets[i]));
  // The Ref returned by the draw ends with this statement. The raw pointer keeps nothing alive, so
  // the caller relies on the unit being held elsewhere.
  return hate->GetRandomTarget(list).get();
}

InstanceUnit* GameFormula::TryGetTargetForTargetProperties(InstanceUnit& launcher,
                                                           CommonAI::Zone::ITargetProperties* properties,
                                                           CommonAI::Zone::ModeSelectTargetEnum mode) {
  HalvoBaseHateSystem* hate = HateOf(launcher);
  return hate != nullptr ? hate->GetTarget(properties, mode).get() : nullptr;
}

Ref<CommonLang::List<InstanceUnit*>> GameFormula::TryGetMoreTargetByTargetProperties(
    InstanceUnit& launcher, CommonAI::Zone::ITargetProperties* properties, int32_t targetCount,
    CommonAI::Zone::ModeSelectTargetEnum mode) {
  HalvoBaseHateSystem* hate = HateOf(launcher);
  if (hate == nullptr) return nullptr;
  Ref<HalvoBaseHateSystem::EngineUnitList> found = hate->GetMoreTargets(properties, targetCount, mode);
  // Null means that no answer was available, which callers can tell apart from an empty list of
  // targets.
  if (found == nullptr) return nullptr;
  auto ret = CommonLang::New<CommonLang::List<InstanceUnit*>>(found->Count());
  // Order and count are kept. The new list holds plain pointers, so it doesn't extend the life of
  // the units found.
  for (int32_t i = 0; i < found->Count(); ++i) ret->Add((*found)[i].get());
  return ret;
}

Ref<CommonLang::List<CommonLang::Vector::Vector2>> GameFormula::TryGetScenePosByTargetProperties(
    InstanceUnit& launcher, CommonAI::Zone::ITargetProperties* properties, int32_t targetCount,
    CommonAI::Zone::ModeSelectTargetEnum mode) {
  auto* game = dynamic_cast<HalvoUnit*>(&launcher);
  const auto* select = dynamic_cast<const HalvoTargetSelectProp*>(properties);
  // Several points come from the scene directly and not from the hate system, so a unit without a
  // scene gets null here.
  if (game == nullptr || game->HalvoScene == nullptr || select == nullptr) return nullptr;
  Ref<HalvoBaseScene::PositionList> found = game->HalvoScene->GetMoreScenePos(launcher, *select, targetCount, mode);
  if (found == nullptr) return nullptr;
  auto ret = CommonLang::New<CommonLang::List<CommonLang::Vector::Vector2>>(found->Count());
  // Points are copied by value and null ones left out, so the result may hold fewer than the scene
  // returned.
  for (int32_t i = 0; i < found->Count(); ++i)
    if ((*found)[i] != nullptr) ret->Add(CommonLang::Vector::Vector2((*found)[i]->x, (*found)[i]->y));
  return ret;
}

Ref<CommonLang::Vector::Vector2> GameFormula::GetScenePosByTargetProperties(
    InstanceUnit& launcher, CommonAI::Zone::ITargetProperties* properties) {
  HalvoBaseHateSystem* hate = HateOf(launcher);
  // For a unit whose hate system is a FormateOrderHateSystem, this reaches the choice by scene
  // point or formation slot, which reads the position its last unit request left.
  return hate != nullptr ? hate->GetScenePos(properties) : nullptr;
}

}  // namespace HalvoCommon
