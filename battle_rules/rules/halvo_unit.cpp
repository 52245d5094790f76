/*
 * Builds a battle unit once the engine has created it and links engine events to its companion,
 * the HalvoUnitVirtual that holds the working attributes. The constructor picks up the actor
 * record and makes an empty report; onCreated then runs Construct, which fills the visible record,
 * expands the skill list, and sets up skills, speeds, hate system and move AI in that order.
 * Combat hooks reach the companion through UnitVirtual, and those that return an amount hand it
 * back unchanged when there is none. The type block at the top exposes the unit to scripts.
 */
#include "battle_rules/rules/halvo_unit.h"

#include <cstdint>
#include <cmath>
#include <exception>
#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_hate_system.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/script_skill_level.h"
#include "base/time/time_pools.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "zone/data/attack_prop.h"
#include "zone/data/config.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"

namespace HalvoCommon {

CL_TYPE(HalvoUnit, "HalvoCommon.HalvoUnit", CommonAI::Zone::Instance::InstanceUnit) {
  using U = HalvoUnit;
  using CommonLang::Ref;
  CL_FIELDS(t, normalSkill, conSkill, curSkill, IsLaunchIPESkillFinished,
            enterIndex, SyncProp, DesName, IsSkillCDOver, IsSkillChange, IsLaunchSkill, IsFeature,
            IsSummon, IsRealUnit, isMoveToTarget, isSetMoveToPos, IsIntoNext, Front, Rear, IsStart);
  t.PropertyFn<Ref<HalvoBaseScene>>("HalvoScene", [](const U& u) { return CommonLang::RefIfHeld(u.HalvoScene); });
  t.PropertyFn<Ref<HalvoUnitVirtual>>("UnitVirtual", [](const U& u) { return CommonLang::RefIfHeld(u.UnitVirtual()); });
  t.PropertyFn<Ref<U>>("Summoner", [](const U& u) { return CommonLang::RefIfHeld(u.Summoner()); });

  // skills
  t.Method("InitSkill", &U::InitSkill);
  t.Method("GetSkillLvByID", &U::GetSkillLvByID);
  // One name for both forms: a whole number is a skill id, a native object
  // an attack source.
  t.MethodFn("GetSkillLevel",
             [](const U& u, CommonLang::Dyn key) -> int32_t { return ScriptSkillLevel(u, key); });
  t.Method("IsNormalSkill", &U::IsNormalSkill);
  t.Method("IsPreCD", &U::IsPreCD);
  t.Method("ClearSkillCDAndReadyLaunch", &U::ClearSkillCDAndReadyLaunch);
  t.Method("BlockExcConSkill", &U::BlockExcConSkill);

  // stage states
  t.Method("ChangeToFormate", &U::ChangeToFormate);
  t.Method("ChangeToWaitState", &U::ChangeToWaitState);
  t.Method("ChangeToPlayIPESkill", &U::ChangeToPlayIPESkill);
  t.Method("ChangeToStateGuard", &U::ChangeToStateGuard);
  t.Method("ChangeToBackEscapeState", &U::ChangeToBackEscapeState);
  t.Method("ChangeToGameOver", &U::ChangeToGameOver);
  t.Method("ChangeToGotoNext", &U::ChangeToGotoNext);
  t.Method("IsStateSkill", &U::IsStateSkill);
  t.Method("IsInStateFormate", &U::IsInStateFormate);
  t.Method("IsInStateBackEscape", &U::IsInStateBackEscape);
  t.Method("IsInStateAttackTarget", &U::IsInStateAttackTarget);
  t.Method("IsInStateGameOver", &U::IsInStateGameOver);
  t.Method("IsInStateGotoNext", &U::IsInStateGotoNext);
  t.Method("CanBlocked", &U::CanBlocked);

  // Through adapters: raw links out as Refs, references in as Refs (a
  // null one does nothing or answers false).
  using CommonLang::RefIfHeld;
  using VRef = Ref<HalvoUnitVirtual>;
  t.PropertyFn<Ref<HalvoUnitReport>>("ReportData", [](const U& u) { return u.ReportData(); },
                                     [](U& u, Ref<HalvoUnitReport> r) { u.ReportData(std::move(r)); });
  t.PropertyFn<int32_t>("FormationIndex", [](const U& u) { return u.FormationIndex(); },
                        [](U& u, int32_t i) { u.FormationIndex(i); });
  t.Property("IsAuto", &U::IsAuto);
  t.Property("CanFeature", &U::CanFeature);
  t.Property("IsPetOrTrigger", &U::IsPetOrTrigger);
  t.Property("IsPet", &U::IsPet);
  t.Property("IsTrigger", &U::IsTrigger);
  t.Property("IsSummonUnit", &U::IsSummonUnit);
  t.Method("GetMaxSP", &U::GetMaxSP);
  t.Method("ModifyMP", &U::ModifyMP);
  t.MethodFn("GetSkill", [](const U& u, int32_t id) { return RefIfHeld(u.GetSkill(id)); });
  t.MethodFn("GetSkillBySkillId", [](const U& u, int32_t id) { return RefIfHeld(u.GetSkillBySkillId(id)); });
  t.MethodFn("FindExpandSkill", [](const U& u, int32_t id) { return RefIfHeld(u.FindExpandSkill(id)); });
  t.Method("UpdatePreCDSkill", &U::UpdatePreCDSkill);
  t.Method("FreshConSkill", &U::FreshConSkill);
  t.Method("FreshSkillChange", &U::FreshSkillChange);
  t.Method("CheckExpandSkill", &U::CheckExpandSkill);
  t.Method("FreshSkill", &U::FreshSkill);
  t.Method("MoveToTarget", &U::MoveToTarget);
  t.MethodFn("GetLaunchPos", [](U& u, Ref<HalvoSkill> skill, Ref<U> target) -> Ref<CommonLang::Vector::Vector2> {
    // GetLaunchPos takes references, so a null from a script has to be caught here; the answer is
    // then null rather than a position.
    if (skill == nullptr || target == nullptr) return nullptr;
    return u.GetLaunchPos(*skill, *target);
  });
  // A null skill launches the current one.
  t.MethodFn("LaunchSkill", [](U& u, Ref<HalvoSkill> skill, bool ignoreMP) { return u.LaunchSkill(skill.get(), ignoreMP); });
  t.Method("LauConSkill", &U::LauConSkill);
  t.MethodFn("BlockCurSkill", [](U& u, VRef attacker, int32_t skillID) { u.BlockCurSkill(attacker.get(), skillID); });
  t.MethodFn("BlockNormalSkill", [](U& u) { u.BlockNormalSkill(); });
  t.MethodFn("BlockNormalSkill", [](U& u, VRef attacker, int32_t skillID) { u.BlockNormalSkill(attacker.get(), skillID); });
  t.MethodFn("BlockExcNorSkill", [](U& u) { u.BlockExcNorSkill(); });
  t.MethodFn("BlockExcNorSkill", [](U& u, VRef attacker, int32_t skillID) { u.BlockExcNorSkill(attacker.get(), skillID); });
  t.Method("StartFeature", &U::StartFeature);
  t.Method("StopFeature", &U::StopFeature);
  t.Method("StartDisplayerFeature", &U::StartDisplayerFeature);
  t.Method("FreshFeature", &U::FreshFeature);
  t.Method("InitPasSkill", &U::InitPasSkill);
  t.Method("LaunchIPESkill", &U::LaunchIPESkill);
  t.Method("RefreshIPESkillAction", &U::RefreshIPESkillAction);
  t.MethodFn("ChangeToStoryRescueEnter", [](U& u, Ref<CommonLang::Vector::Vector2> pos) {
    if (pos != nullptr) u.ChangeToStoryRescueEnter(*pos);
  });
  t.MethodFn("ChangeToAttackTarget", [](U& u, Ref<U> target, float speed) { u.ChangeToAttackTarget(target.get(), speed); });
  t.PropertyFn<Ref<CommonAI::Zone::Instance::InstanceUnit>>(
      "SummonerUnit", [](const U& u) { return u.SummonerUnit(); },
      [](U& u, Ref<CommonAI::Zone::Instance::InstanceUnit> s) { u.SummonerUnit(s.get()); });
  t.MethodFn("AddSummonedUnitVirtual", [](U& u, VRef v) {
    if (v != nullptr) u.AddSummonedUnitVirtual(*v);
  });
  t.MethodFn("RemoveSummonedUnitVirtual", [](U& u, VRef v) {
    if (v != nullptr) u.RemoveSummonedUnitVirtual(*v);
  });
  t.Method("ClearSummonedUnitVirtual", &U::ClearSummonedUnitVirtual);
  t.Method("Wait", &U::Wait);
  t.Method("BattleStart", &U::BattleStart);
  t.Method("DetectIntoNext", &U::DetectIntoNext);
  t.Method("needFixPos", &U::needFixPos);
  t.Method("PositionFit", &U::PositionFit);
  t.Method("CanFearMove", &U::CanFearMove);
  t.Method("FreshFear", &U::FreshFear);
  t.Method("RandomTarget", &U::RandomTarget);
  t.Method("IsFaceToRight", &U::IsFaceToRight);
  t.Method("CanRebirth", &U::CanRebirth);
  t.Method("Kill", &U::Kill);
  t.Method("SetUnitDead", &U::SetUnitDead);
  t.Method("isInside", &U::isInside);
  t.Method("isOutside", &U::isOutside);
}

// Prop is null when info is missing or its Properties are of another type, hence the null tests on
// it below. Otherwise it is the very record info holds, not a copy, so the default CDMS and the
// expand skills added by Construct are written into that record.
HalvoUnit::HalvoUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                     const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                     const CommonLang::Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level),
      Prop(info != nullptr ? std::dynamic_pointer_cast<HalvoActorProp>(info->Properties) : nullptr),
      reportData(CommonLang::New<HalvoUnitReport>()) {}

// The base class goes first. A std::exception thrown by Construct is logged and stops here, so the
// unit stays in being with the later steps undone; SyncProp or HateSystem can then still be null,
// and code using them must allow for it.
void HalvoUnit::onCreated() {
  InstanceUnit::onCreated();
  try {
    Construct();
  } catch (const std::exception& e) {
    DebugLog::Log(std::string("HalvoUnit单位初始化错误!") + e.what());
  }
}

void HalvoUnit::Construct() {
  constexpr float kPi = 3.1415927f;
  // Force 0 looks along angle 0 and the other forces along pi; Rear is the opposite angle. For
  // force 1, Front is pi and Rear 0.
  Front = Force() != 0 ? kPi : 0.0f;
  Rear = Force() != 0 ? 0.0f : kPi;
  faceTo(Front);
  DesName = MakeDesName();
  HalvoScene = dynamic_cast<HalvoBaseScene*>(&Parent());
  Random = Parent().RandomN();

  const CommonAI::Zone::UnitInfo& info = Template();
  // The slot index is not set here and stays 0 until FormationIndex is given a value; without an
  // actor record Quality and StarLevel stay 0 too.
  SyncProp = CommonLang::New<HalvoSyncUnitInfo>();
  SyncProp->IsSummon = info.IsSummonType();
  SyncProp->Level = Level();
  SyncProp->IsPet = info.UType == CommonAI::Zone::UnitInfo::UnitType::TYPE_PET;
  SyncProp->IsTrigger = info.UType == CommonAI::Zone::UnitInfo::UnitType::TYPE_TRIGGER;
  if (Prop != nullptr) {
    SyncProp->Quality = Prop->Quality;
    SyncProp->StarLevel = Prop->StarLv;
  }
  SetVisibleInfo(SyncProp);

  // A CDMS of 0 stands for the zone's default. It is written back, so later readers of Prop see
  // the real interval: with UNIT_SKILL_CDMS at 500, a record with 0 becomes 500 and one with 800
  // keeps 800.
  if (Prop != nullptr && Prop->CDMS == 0) Prop->CDMS = Parent().CFG().UNIT_SKILL_CDMS;
  CDInterval = CommonLang::IntTimeIntervalPool::Get(Prop != nullptr ? Prop->CDMS
                                                                   : Parent().CFG().UNIT_SKILL_CDMS);
  CDInterval->SetFirstTimeEnable(false);
  // Must run before InitSkill, so that the list already holds the expand skills when the unit's
  // skills are set up.
  ExpandSkills();
  InitSkill();
  if (conSkill != nullptr && conSkill->Prop != nullptr && conSkill->Prop->FeatureTime > 0) MakeFeatureTimers();
  if (Prop != nullptr) SetAttackSpeed(Prop->AttackSpeedRate);
  // The 0 is not a speed: SetMoveRate ignores its argument and applies the MoveRate held by the
  // companion's own record.
  SetMoveRate(0);
  if (HalvoUnitVirtual* v = UnitVirtual(); v != nullptr && v->Prop != nullptr) {
    v->ChangeMoveSpeedRate(v->Prop->MoveRate);
  }
  CreateHateSystem();
  moveAI = CreateUnitMoveAI();
}

// Adds to the skill list the expand skills of the skills already in it, at the parent's level.
// With 10 at level 3 expanding to 11, and 11 expanding to 12, the pass at 10 adds 11 at level 3
// and the pass at 11 adds 12 at level 3.
void HalvoUnit::ExpandSkills() {
  CommonAI::Zone::TemplateManager* templates = Parent().Templates();
  if (Prop == nullptr || Prop->SkillList == nullptr || templates == nullptr) return;
  auto propOf = [templates](int32_t skillId) -> HalvoSkillProp* {
    CommonLang::Ref<CommonAI::Zone::SkillTemplate> skill = templates->getSkill(skillId);
    return skill != nullptr ? dynamic_cast<HalvoSkillProp*>(skill->Properties.get()) : nullptr;
  };
  // Ids appended during the pass are expanded in turn.
  for (int32_t i = 0; i < Prop->SkillList->Count(); ++i) {
    const int32_t skillId = (*Prop->SkillList)[i];
    HalvoSkillProp* prop = propOf(skillId);
    if (prop == nullptr || prop->ExpandSkillList == nullptr) continue;
    const int32_t level = Prop->GetSkillLv(skillId);
    for (int32_t k = 0; k < prop->ExpandSkillList->Count(); ++k) {
      const auto& expand = (*prop->ExpandSkillList)[k];
      // The Contains test keeps ids from being added twice and also ends cycles: if 10 expands to
      // 11 and 11 back to 10, 10 is found in the list and the outer loop runs out.
      if (expand == nullptr || Prop->SkillList->Contains(expand->SkillID)) continue;
      HalvoSkillProp* own = propOf(expand->SkillID);
      // The parent's level goes to skills of the expand kind that ask for it; with
      // ExpandSkillSameLv false the skill is not added here.
      if (own == nullptr || !own->IsExpandSkill() || !own->ExpandSkillSameLv) continue;
      Prop->AddSkill(expand->SkillID, level);
    }
  }
}

void HalvoUnit::CreateHateSystem() {
  HateSystem = std::dynamic_pointer_cast<HalvoHateSystem>(
      CommonAI::Zone::TemplateManager::Factory().CreateHateSystem(*this));
}

// CDInterval came from a pool in Construct, so it is given back instead of freed, and the close-up
// timers go to the pool of their own kind.
HalvoUnit::~HalvoUnit() {
  CommonLang::IntTimeIntervalPool::Put(CDInterval);
  CommonLang::IntTimeExpirePool::TimePool.Put(FeatureCD);
  CommonLang::IntTimeExpirePool::TimePool.Put(DisplayerPauseCD);
}

const CommonLang::Ref<HalvoUnitReport>& HalvoUnit::ReportData() const {
  // A templateID of 0 marks a report not filled in yet. Init is given the slot and HP as they
  // stand at this first read, so the slot and the companion's record should be in place before the
  // report is asked for; without a companion both HP values are 0.
  if (reportData != nullptr && reportData->templateID == 0) {
    HalvoUnitVirtual* v = UnitVirtual();
    const HalvoActorProp* working = v != nullptr ? v->Prop.get() : nullptr;
    reportData->Init(Template().ID, FormationIndex(), working != nullptr ? working->InitHP : 0,
                     working != nullptr ? working->MaxHP : 0);
  }
  return reportData;
}

int32_t HalvoUnit::FormationIndex() const noexcept { return SyncProp != nullptr ? SyncProp->index : 0; }

// A slot given before Construct has made SyncProp is dropped, and the getter goes on returning 0.
void HalvoUnit::FormationIndex(int32_t value) noexcept {
  if (SyncProp != nullptr) SyncProp->index = value;
}

bool HalvoUnit::IsPet() const noexcept { return SyncProp != nullptr && SyncProp->IsPet; }
bool HalvoUnit::IsTrigger() const noexcept { return SyncProp != nullptr && SyncProp->IsTrigger; }
bool HalvoUnit::IsPetOrTrigger() const noexcept { return IsPet() || IsTrigger(); }
bool HalvoUnit::IsSummonUnit() const noexcept { return SyncProp != nullptr && SyncProp->IsSummon; }

bool HalvoUnit::IsFaceToRight() const {
  // 0 means right and 1 left; for other results the side decides: force 0 counts as facing right,
  // in line with its Front of 0.
  switch (CommonLang::CMath::RadiansFaceTo(Direction())) {
    case 0:
      return true;
    case 1:
      return false;
    default:
      return Force() == 0;
  }
}

bool HalvoUnit::CanRebirth() const {
  return Info() != nullptr && Info()->RebirthTimeMS > 0;
}

void HalvoUnit::Kill(bool showWords) {
  if (showWords) {
    // The HP left has to be read before kill: a unit with 300 HP reports -300 here, the whole
    // amount it is about to lose.
    if (HalvoUnitVirtual* self = UnitVirtual()) self->SendModifyHPEvent(-CurrentHP());
  }
  kill(nullptr, true, nullptr);
}

void HalvoUnit::SetUnitDead() {
  if (auto* scene = dynamic_cast<HalvoBaseScene*>(&Parent())) scene->AddDeadUnit(*this);
}

const SceneBorder* HalvoUnit::BattleBorder() const {
  const auto* scene = dynamic_cast<const HalvoBaseScene*>(&Parent());
  return scene != nullptr ? scene->GetSceneBorder() : nullptr;
}

// Turns true once the unit has crossed the edge on its own side, left for force 0 and right for
// the others, and then stays true while a border exists. With the right edge at 20, force 1 gets
// false at X 22, true at 20, and still true if later pushed back to 22.
bool HalvoUnit::isInside() {
  const SceneBorder* border = BattleBorder();
  if (border == nullptr) return false;
  if (mHasEnterScene) return true;
  mHasEnterScene = Force() != 0 ? X() <= border->x_rt : X() >= border->x_lt;
  return mHasEnterScene;
}

// Tests the present position with no memory, so a unit pushed back over its own edge is outside
// here while isInside still says true.
bool HalvoUnit::isOutside() const {
  const SceneBorder* border = BattleBorder();
  if (border == nullptr) return false;
  return Force() != 0 ? X() > border->x_rt : X() < border->x_lt;
}


namespace {

using CommonAI::Zone::Formula::AttackSource;

HalvoUnitVirtual* VirtualOf(CommonAI::Zone::Instance::InstanceUnit* unit) {
  return unit != nullptr ? dynamic_cast<HalvoUnitVirtual*>(unit->Virtual()) : nullptr;
}

// Wider than IsDotAttack: it also covers whatever comes from a buff, and it reads the flag on the
// source itself, while IsDotAttack reads the one in the game's attack record.
bool IsDotOrBuff(const AttackSource* source) {
  return source != nullptr && (source->FromBuff != nullptr || source->IsDotDam);
}

bool IsDotAttack(const AttackSource* source) {
  const HalvoAttackProp* attack = HalvoAttackProp::Of(source);
  return attack != nullptr && attack->IsDotDam;
}

}  // namespace

// The dying unit's companion is told before the summoner removes it, so OnDead runs while that
// link is still there; the killer's companion follows, and the scene's AddDeadUnit comes last.
void HalvoUnit::onDead(InstanceUnit* killer, AttackSource* attackSource) {
  InstanceUnit::onDead(killer, attackSource);
  HalvoUnitVirtual* self = UnitVirtual();
  if (self != nullptr) self->OnDead(killer, attackSource);
  if (IsSummon && self != nullptr) {
    if (HalvoUnit* summoner = Summoner()) summoner->RemoveSummonedUnitVirtual(*self);
  }
  // A null killer, or one that is not a HalvoUnit, fails the cast and no kill is counted.
  if (auto* k = dynamic_cast<HalvoUnit*>(killer)) {
    if (HalvoUnitVirtual* kv = k->UnitVirtual()) {
      kv->OnKill(this, attackSource);
      if (self != nullptr) kv->StatisticAddKillCount(*self);
    }
  }
  if (auto* scene = dynamic_cast<HalvoBaseScene*>(&Parent())) scene->AddDeadUnit(*this);
}

void HalvoUnit::onDamaged(InstanceUnit* attacker, AttackSource* source, int64_t reduceHP) {
  InstanceUnit::onDamaged(attacker, source, reduceHP);
  // Damage over time and damage with no source do not count as a skill hit, so the companion is
  // not told.
  if (source == nullptr || source->IsDotDam) return;
  if (HalvoUnitVirtual* self = UnitVirtual()) self->OnSkillDamaged(VirtualOf(attacker), reduceHP);
}

bool HalvoUnit::onTryToStageDamage(InstanceUnit* attacker, AttackSource* source) {
  HalvoUnitVirtual* av = VirtualOf(attacker);
  // The attacker's companion decides; the engine's own rule applies just when the attacker is null
  // or has no companion of the game's type.
  if (av == nullptr) return InstanceUnit::onTryToStageDamage(attacker, source);
  return av->OnTryTargetToStageDamage(UnitVirtual(), source);
}

// This unit is the healer, and its companion may answer with a different amount; heals from a buff
// or over time pass through untouched.
int64_t HalvoUnit::onCuredUnit(InstanceUnit&, InstanceUnit& hitter, AttackSource* source, int64_t reduceHP) {
  HalvoUnitVirtual* self = UnitVirtual();
  if (self == nullptr || IsDotOrBuff(source)) return reduceHP;
  return self->OnCuredUnit(VirtualOf(&hitter), source, reduceHP);
}

void HalvoUnit::beCured(InstanceUnit* attacker, AttackSource* source, int64_t reduceHP) {
  InstanceUnit::beCured(attacker, source, reduceHP);
  if (IsDotOrBuff(source)) return;
  if (HalvoUnitVirtual* self = UnitVirtual()) self->OnBeCured(VirtualOf(attacker), source, reduceHP);
}

void HalvoUnit::onMissAttack(InstanceUnit* attacker, AttackSource* source) {
  InstanceUnit::onMissAttack(attacker, source);
  if (HalvoUnitVirtual* self = UnitVirtual()) self->OnMissAttack(VirtualOf(attacker), source);
}

// Attacker's side of a hit: the companion may return a different damage value. Ticks of damage
// over time skip it, but a buff's direct hit does not, unlike in onCuredUnit.
int32_t HalvoUnit::onAttackedUnit(InstanceUnit&, InstanceUnit& hitter, AttackSource* source,
                                  int32_t damageValue) {
  HalvoUnitVirtual* self = UnitVirtual();
  if (self == nullptr || IsDotAttack(source)) return damageValue;
  return self->OnAttackedUnit(VirtualOf(&hitter), source, damageValue);
}

int64_t HalvoUnit::beAttackedUnit(InstanceUnit& attacker, InstanceUnit&, AttackSource* source,
                                  int64_t damageValue) {
  HalvoUnitVirtual* self = UnitVirtual();
  if (self == nullptr || IsDotAttack(source)) return damageValue;
  return self->BeAttackedUnit(VirtualOf(&attacker), source, damageValue);
}

void HalvoUnit::onBuffEnergy(int32_t energyValue) {
  ModifyMP(energyValue, MPRecoverType::Buff, true, false);
}

int32_t HalvoUnit::GetMaxSP() const { return MaxMP(); }

void HalvoUnit::ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill) {
  if (HalvoUnitVirtual* v = UnitVirtual()) v->ModifyMP(mp, type, show, isKill);
}

// ---- Companion and buff support ----

HalvoUnitVirtual* HalvoUnit::UnitVirtual() const {
  // Just a found companion is remembered: a null is looked up again at the next call, so asking
  // too early costs nothing, and once found the pointer is returned without asking Virtual()
  // again.
  if (mHalvoVirtual == nullptr) mHalvoVirtual = dynamic_cast<HalvoUnitVirtual*>(Virtual());
  return mHalvoVirtual;
}

void HalvoUnit::ClearFearTarget() { targetPos.reset(); }

void HalvoUnit::SetHP_Per(int32_t) {}

void HalvoUnit::SetAtk_Per(int32_t) {}

void HalvoUnit::SetDef_Per(int32_t) {}

void HalvoUnit::SetAttackSpeed(int32_t rate) {
  if (HalvoUnitVirtual* v = UnitVirtual()) v->ChangeAttackSpeedRate(rate);
}

// The buff has written the working rate already; the argument is not used.
void HalvoUnit::SetMoveRate(int32_t) {
  HalvoUnitVirtual* v = UnitVirtual();
  if (v != nullptr && v->Prop != nullptr) v->ChangeMoveSpeedRate(v->Prop->MoveRate);
}

void HalvoUnit::SetActSpace(int32_t) {}

bool HalvoUnit::AddBuffByValue(int32_t buffID, HalvoUnit* sender, int32_t launchSkillID,
                               int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
                               uint8_t overlayLevel) {
  CommonAI::Zone::TemplateManager* templates = Parent().Templates();
  CommonLang::Ref<CommonAI::Zone::BuffTemplate> found =
      templates != nullptr ? templates->getBuff(buffID) : nullptr;
  if (found == nullptr) return false;
  // Lifetime, effect and launch count are set on a clone, since the template found is the one kept
  // for this id and writing to it would change later buffs made from it. This relies on Clone
  // giving the copy its own Properties.
  CommonLang::Ref<CommonAI::Zone::BuffTemplate> buff = found->Clone();
  buff->LifeTimeMS = lifeTimeMS;
  if (auto* prop = dynamic_cast<HalvoBuffProp*>(buff->Properties.get())) {
    prop->EffectValue = effectValue;
    prop->FromSkillID = launchSkillID;
    prop->MaxLaunchCount = launchCount;
  }
  // Lives on the stack and carries the skill id, so the pointer given to addBuff is good for the
  // length of that call.
  CommonAI::Zone::LaunchSkill launch(launchSkillID);
  return addBuff(buff, sender, &launch, false, overlayLevel);
}

}  // namespace HalvoCommon
