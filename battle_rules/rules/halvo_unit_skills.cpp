// The game unit's skill driver: its skill tables, the choice of the next
// skill, launches, interruptions, the shared interval and pre-cool-downs,
// the big skill's feature show and the in-place-effect play.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/time/time_pools.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/unit_states.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/type_case_cache.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::UnitActionStatus;
using CommonLang::New;
using CommonLang::Ref;

namespace {

// Skill states from the base unit are wrapped in HalvoSkill objects, sorted into lists by type and
// put into a rotation whose head is the usual next choice. FreshConSkill records whether the big
// skill may go, and FreshSkillChange reads that record when it settles curSkill. FreshSkill then
// publishes the choice's range and angle, MoveToTarget walks the unit by it, and LaunchSkill
// spends it and turns the rotation. The control flags on the unit's HalvoUnitVirtual steer choice,
// launch and movement. The feature show and the in-place-effect play run on their own clocks,
// advanced by the scene's update interval.
const HalvoSkillProp* PropOf(const SkillTemplate* t) {
  return t != nullptr ? dynamic_cast<const HalvoSkillProp*>(t->Properties.get()) : nullptr;
}

// A skill without a property block counts as a normal attack, so callers can switch on the type
// without a null test.
HalvoSkillType TypeOf(const HalvoSkill& skill) {
  return skill.Prop != nullptr ? skill.Prop->SkillType : HalvoSkillType::NormalSkill;
}

bool IsUnitMove(const HalvoSkill& skill) {
  return skill.targetSelectProp != nullptr && skill.targetSelectProp->IsUnitMoveType();
}

}  // namespace

// ---- Tables ----

void HalvoUnit::InitSkill() {
  // The level table has to be filled before InitSkillStatus runs, because IsActiveSkill and the
  // queue filter there both read it through GetSkillLevel.
  skillLevel.Clear();
  CommonAI::Zone::TemplateManager* templates = Parent().Templates();
  Ref<CommonAI::Zone::LaunchSkill> baseSkill;
  std::vector<Ref<CommonAI::Zone::LaunchSkill>> others;
  if (Prop != nullptr && Prop->SkillLevel != nullptr) {
    for (int32_t i = 0; i < Prop->SkillLevel->Count(); ++i) {
      const Ref<SkillLevel>& entry = (*Prop->SkillLevel)[i];
      if (entry == nullptr) continue;
      // With no template manager, or an id it doesn't know, the property block is null: the entry
      // still becomes a launch in the second list and keeps its level, but gets no pre-cool-down.
      Ref<SkillTemplate> t = templates != nullptr ? templates->getSkill(entry->skillID) : nullptr;
      const HalvoSkillProp* prop = PropOf(t.get());
      auto launch = New<CommonAI::Zone::LaunchSkill>(entry->skillID);
      launch->AutoLaunch = true;
      if (prop != nullptr && prop->IsNormalSkill()) {
        // A later normal skill in the table replaces an earlier one as the base skill.
        baseSkill = launch;
      } else {
        others.push_back(launch);
      }
      skillLevel.Put(entry->skillID, entry->skillLv);
      // The timer comes from a shared pool. IsPreCD answers true as long as the entry stands, and
      // UpdatePreCDSkill removes it and hands the timer back when it runs out.
      if (prop != nullptr && prop->PreCD > 0) {
        // A repeated id with a pre-cool-down fails here: its entry exists.
        PerCDSkills.Add(entry->skillID, CommonLang::IntTimeExpirePool::TimePool.Get(prop->PreCD));
      }
    }
  }
  InitSkills(baseSkill, others);
  // Only the unit's own levels are synchronised; those that GetSkillLevel finds on a summoner are
  // not in this table.
  for (const auto& e : skillLevel) mSyncInfo->AddSkill(e.Key, e.Value);
  InitSkillStatus(SkillStatus());
}

void HalvoUnit::InitSkillStatus(const std::vector<Ref<SkillState>>& states) {
  // The big skill and the expand list survive a rebuild (the expand list
  // grows with each); kept for result parity.
  normalSkill = nullptr;
  // The wrappers are built anew on every rebuild, so a HalvoSkill pointer taken from here before
  // does not name the unit's skill afterwards.
  skillDic.Clear();
  smallSkillList.clear();
  passiveSkillList.clear();
  skillQueue.clear();
  for (const Ref<SkillState>& state : states) {
    if (state == nullptr || !IsActiveSkill(*state)) continue;
    const int32_t id = state->ID();
    // Two states with the same id share one wrapper, so the readiness and target held on it stay
    // common to both.
    Ref<HalvoSkill> skill = skillDic.Get(id);
    if (skill == nullptr) {
      skill = NewSkill();
      skill->Init(state, GetSkillLevel(id));
      skillDic.Put(id, skill);
    }
    // In avatar form the rotation takes the active skills of every type in the order they come in,
    // and the configured order further down is passed over by the early return.
    if (isMakeAvatar) skillQueue.push_back(skill);
    switch (TypeOf(*skill)) {
      case HalvoSkillType::PassiveSkill:
        passiveSkillList.push_back(skill);
        break;
      case HalvoSkillType::NormalSkill:
        normalSkill = skill;
        // The normal attack is listed among the small skills too, so that it gets its turn when no
        // order is configured.
        smallSkillList.push_back(skill);
        break;
      case HalvoSkillType::SmallSkill:
        smallSkillList.push_back(skill);
        break;
      case HalvoSkillType::BigSkill:
        conSkill = skill;
        break;
      case HalvoSkillType::ExpandSkill:
        expandSkillList.push_back(skill);
        break;
      default:
        DebugLog::ErrorFormat("{0} InitSkillStatus error {1}", id, static_cast<int32_t>(TypeOf(*skill)));
        break;
    }
  }
  if (isMakeAvatar) return;
  // This is a reference to the property block's own list, not a copy. When that list exists but is
  // empty, the loop below fills it in place, and the next rebuild finds the order already there.
  Ref<CommonLang::List<int32_t>> order =
      Prop != nullptr && Prop->SkillQueue != nullptr ? Prop->SkillQueue : New<CommonLang::List<int32_t>>();
  if (order->Count() == 0) {
    for (const Ref<HalvoSkill>& s : smallSkillList) order->Add(s->TemplateID());
  }
  for (int32_t i = 0; i < order->Count(); ++i) {
    const int32_t id = (*order)[i];
    Ref<HalvoSkill> skill = skillDic.Get(id);
    // Ids without a wrapper are dropped, and so are those of level 0. A normal attack is active
    // even at level 0, yet it stays out of the rotation then and is reached through the
    // empty-queue branch of FreshSkillChange.
    if (skill != nullptr && GetSkillLevel(id) >= 1) skillQueue.push_back(skill);
  }
}

Ref<HalvoSkill> HalvoUnit::NewSkill() const { return New<HalvoSkill>(); }

// A skill can also be active through another one: with its own level 0 and BearSkill 7, it is
// taken in as soon as skill 7 has level 1 or more. The level found for its own id remains 0 all
// the same.
bool HalvoUnit::IsActiveSkill(const SkillState& state) const {
  const HalvoSkillProp* prop = PropOf(state.Data.get());
  if (prop == nullptr) return false;
  return prop->IsNormalSkill() || prop->IsAlwaysActive || GetSkillLevel(state.ID()) > 0 ||
         (prop->BearSkill >= 1 && GetSkillLevel(prop->BearSkill) >= 1);
}

bool HalvoUnit::IsQueueSkill(const SkillState& state) {
  const HalvoSkillProp* prop = PropOf(state.Data.get());
  return prop != nullptr && (prop->IsNormalSkill() || prop->IsSmallSkill());
}

// Walks up the summoner chain until a positive level turns up. An own entry of 0 does not stop the
// walk: a summoned unit with level 0 whose summoner has level 3 answers 3.
int32_t HalvoUnit::GetSkillLevel(int32_t skillID) const {
  const HalvoUnit* at = this;
  // The cap only guards a summoner cycle.
  for (int32_t guard = 0; at != nullptr && guard < 1024; ++guard) {
    const int32_t* level = at->skillLevel.Find(skillID);
    if (level != nullptr && *level > 0) return *level;
    at = at->Summoner();
  }
  return 0;
}

int32_t HalvoUnit::GetSkillLevel(const CommonAI::Zone::Formula::AttackSource& source) const {
  return source.FromSkill != nullptr ? GetSkillLevel(source.FromSkill->ID) : 0;
}

// A miss is logged as an error, so use this only for ids the unit is expected to have;
// FindExpandSkill and GetSkillBySkillId miss silently.
HalvoSkill* HalvoUnit::GetSkill(int32_t skillID) const {
  const Ref<HalvoSkill>* found = skillDic.Find(skillID);
  if (found != nullptr && *found != nullptr) return found->get();
  DebugLog::ErrorFormat("{0} 不包含技能 skillID = {1}", DesName, skillID);
  return nullptr;
}

// Searches the typed members instead of skillDic. The normal-attack test comes first, and as it
// accepts any id while the script switch is off, the answer is then normalSkill whatever was asked
// for.
HalvoSkill* HalvoUnit::GetSkillBySkillId(int32_t skillID) const {
  if (IsNormalSkill(skillID)) return normalSkill.get();
  if (conSkill != nullptr && conSkill->TemplateID() == skillID) return conSkill.get();
  for (const auto* list : {&passiveSkillList, &smallSkillList, &expandSkillList}) {
    for (const Ref<HalvoSkill>& s : *list)
      if (s->TemplateID() == skillID) return s.get();
  }
  return nullptr;
}

HalvoSkill* HalvoUnit::FindExpandSkill(int32_t skillID) const {
  for (const Ref<HalvoSkill>& s : expandSkillList)
    if (s->TemplateID() == skillID) return s.get();
  return nullptr;
}

// Without a config, or with IsUseLua off, every id passes as the normal attack; only with scripts
// on is the id really compared.
bool HalvoUnit::IsNormalSkill(int32_t skillID) const {
  const Ref<HalvoConfigProp>& config = GameFormula::Config();
  if (config == nullptr || !config->IsUseLua) return true;
  return normalSkill != nullptr && normalSkill->TemplateID() == skillID;
}

bool HalvoUnit::IsPreCD(int32_t skillID) const { return PerCDSkills.ContainsKey(skillID); }

void HalvoUnit::UpdatePreCDSkill() {
  if (PerCDSkills.Count() == 0) return;
  // The ended ids are gathered first and removed in a second loop, since erasing entries during
  // the walk would disturb the iteration over the map.
  std::vector<int32_t> ended;
  for (const auto& e : PerCDSkills)
    if (e.Value != nullptr && e.Value->Update(Parent().UpdateIntervalMS())) ended.push_back(e.Key);
  for (int32_t id : ended) {
    Ref<CommonLang::TimeExpire<int32_t>> cd = PerCDSkills.RemoveByKey(id);
    CommonLang::IntTimeExpirePool::TimePool.Put(cd);
  }
}

void HalvoUnit::SkillStop(SkillState& state) {
  // Looks the id up directly, not through GetSkill, because states that IsActiveSkill turned away
  // have no wrapper and their stop should not log an error.
  if (const Ref<HalvoSkill>* skill = skillDic.Find(state.ID()); skill != nullptr && *skill != nullptr)
    (*skill)->OnSkillStop();
}

bool HalvoUnit::TryLaunchSkill(SkillState& state, const LaunchSkillParam& param) {
  HalvoUnitVirtual* v = UnitVirtual();
  return v == nullptr || v->TryLaunchSkill(state, param);
}

// ---- Choice ----

bool HalvoUnit::IsAuto() const {
  // The scene's switch counts only once the big skill can launch. Force 0 is the side that reads
  // the "our" switches, any other force reads the enemy ones.
  if (conSkill == nullptr || HalvoScene == nullptr || !conSkill->CanLaunch()) return false;
  return Force() == 0 ? HalvoScene->Switch().IsOurAuto : HalvoScene->Switch().IsEnemyAuto;
}

bool HalvoUnit::CanFeature() const {
  if (HalvoScene == nullptr) return false;
  return Force() == 0 ? HalvoScene->Switch().CanOurFeature : HalvoScene->Switch().CanEnemyFeature;
}

void HalvoUnit::FreshConSkill() {
  HalvoUnitVirtual* v = UnitVirtual();
  if (conSkill == nullptr || v == nullptr) return;
  // A taunt bars the big skill unless IsScoffCanSkill is set, while silence and charm bar it
  // outright.
  const bool can = !v->IsSilent && !v->IsCharm && (!v->IsScoff || v->IsScoffCanSkill) &&
                   conSkill->CanLaunchSkill() && v->CanLauSkill();
  // The flag is raised only when the answer flips. Raising it on every call would make
  // FreshSkillChange drop a choice that is still good and choose again.
  if (can != CanLauCon) {
    IsSkillChange = true;
    CanLauCon = can;
  }
}

void HalvoUnit::FreshSkillChange() {
  // Nothing is chosen while the shared interval runs. After it, a standing choice is kept until
  // IsSkillChange asks for another; a null choice is filled without that flag.
  if (!IsSkillCDOver || (curSkill != nullptr && !IsSkillChange)) return;
  HalvoUnitVirtual* v = UnitVirtual();
  if (IsAuto() && CanLauCon) {
    // When the hate system finds nothing attackable for the big skill, curSkill keeps its former
    // value and the rotation is not consulted in this call.
    if (HateSystem != nullptr && conSkill->targetSelectProp != nullptr &&
        HateSystem->CanAttackableBySkillSelectProp(*conSkill->targetSelectProp)) {
      curSkill = conSkill;
      CheckExpandSkill(false);
    }
  } else if ((normalSkill != nullptr && v != nullptr && v->IsNormalSkill()) || skillQueue.empty()) {
    // With an empty queue the normal attack is chosen even when there is
    // none, which clears a stale choice.
    curSkill = normalSkill;
    CheckExpandSkill(false);
  } else {
    // Moves normal attacks from the head to the back: N, A, B becomes A, B, N. The count limits it
    // to one full turn, so a rotation of nothing but normal attacks ends the loop unchanged
    // instead of spinning forever.
    if (v != nullptr && v->IsLiberate) {
      for (size_t n = skillQueue.size(); n > 0; --n) {
        if (TypeOf(*skillQueue.front()) != HalvoSkillType::NormalSkill) break;
        skillQueue.push_back(skillQueue.front());
        skillQueue.pop_front();
      }
    }
    curSkill = skillQueue.front();
    CheckExpandSkill(true);
  }
  IsSkillChange = false;
  if (curSkill == nullptr ||
      (curSkill->Level != 0 && curSkill->TryCanLaunch() && curSkill->IsReady()))
    return;
  // Not launchable now: to the back of the rotation, and choose again. The
  // head goes even when the choice was not the head (the big skill or the
  // normal attack); kept for result parity.
  if (!skillQueue.empty()) skillQueue.pop_front();
  // With A, B, C queued and A not ready, the rotation becomes B, C, A and curSkill null, so the
  // next call tries B. One call thus tests one candidate and doesn't search the whole rotation.
  skillQueue.push_back(curSkill);
  curSkill = nullptr;
  IsSkillChange = true;
}

// Swaps the current choice for the expand skill it names. The caller passes true when the choice
// came from the rotation: the base skill is sent to the back here, because LaunchSkill only turns
// the rotation when the launched skill is its head, and an expand skill isn't.
void HalvoUnit::CheckExpandSkill(bool queue) {
  if (curSkill == nullptr || !curSkill->HasExpandSkill()) return;
  const int32_t id = curSkill->TryLaunchExpandSkill();
  if (id == curSkill->TemplateID()) return;
  HalvoSkill* found = FindExpandSkill(id);
  if (found == nullptr) return;
  Ref<HalvoSkill> expand = CommonLang::RefOf(found);
  if (queue) {
    if (!skillQueue.empty()) skillQueue.pop_front();
    skillQueue.push_back(curSkill);
  }
  // FreshSkillChange turns away a skill of level 0, so the expand skill takes over the base
  // skill's level when that is higher: 0 against 4 gives 4, while 5 against 4 stays 5.
  expand->Level = std::max(expand->Level, curSkill->Level);
  skillLevel.TryAdd(id, curSkill->Level);
  curSkill = expand;
}

void HalvoUnit::FreshSkill() {
  if (curSkill == nullptr) return;
  const float range = curSkill->AttackRange();
  const float angle = curSkill->Template != nullptr ? curSkill->Template->AttackAngle : 0.0f;
  // Exact float comparison works here since both values are plain copies of earlier ones; it keeps
  // the event from being queued again while range and angle stand still.
  if (range == attackRange && angle == attackAngle) return;
  attackRange = range;
  attackAngle = angle;
  if (!Parent().CloseQueueEvent()) queueEvent(New<HalvoSkillEvent>(ID(), range, angle));
}

void HalvoUnit::MoveToTarget() {
  if (HalvoScene == nullptr || !HalvoScene->IsInGuard()) return;
  HalvoUnitVirtual* v = UnitVirtual();
  // A hypnotised unit drops its choice and walks towards whoever hypnotised it until their bodies
  // touch; the normal movement below is not reached.
  if (v != nullptr && v->IsHypnosis) {
    curSkill = nullptr;
    HalvoUnitVirtual* sender = v->HypnosisSenderUnit();
    if (sender != nullptr && sender->Unit != nullptr) {
      HalvoUnit& other = *sender->Unit;
      const float d = CommonLang::CMath::getDistance(X(), Y(), other.X(), other.Y());
      // Distances are compared in whole ten-thousandths, so float noise can't keep the unit
      // walking at contact. For a body sum of 1.5, a distance of 1.50004 gives 15000 on both sides
      // and the unit stops; 1.5002 gives 15002 and it moves on.
      const auto grid = [](float value) { return CommonLang::TruncToS64(value * 10000.0f + 0.5f); };
      if (grid(d) > grid(BodyHitSize() + other.BodyHitSize())) {
        faceTo(other.X(), other.Y());
        moveBlockTo(other.X(), other.Y(), MoveSpeedSEC(), Parent().UpdateIntervalMS());
        SetActionStatus(UnitActionStatus::Move);
        return;
      }
    }
    SetActionStatus(UnitActionStatus::Idle);
    return;
  }
  // Outside the guard state this is null and the unit gets no movement order, even with a skill
  // chosen.
  auto* guard = CommonAI::Zone::Instance::CachedCast<StateGuard>(CurrentState());
  if (curSkill == nullptr || guard == nullptr) return;
  if (IsUnitMove(*curSkill)) {
    if (curSkill->TargetPoint != nullptr) guard->UnitMoveToPoint(curSkill->TargetPoint.get());
  } else if (!IsLaunchSkill) {
    guard->UnitMove(curSkill->Target());
  }
}

// ---- Launch ----

Ref<CommonLang::Vector::Vector2> HalvoUnit::GetLaunchPos(const HalvoSkill& skill, const HalvoUnit& target) {
  // The offset is taken along the target's facing. With the target at X 10, direction 0 and range
  // 2, the cosine is -1, so Front gives 12 and Behind gives 8; both leave Y as it is.
  const float r = skill.Prop != nullptr ? skill.Prop->LaunchRange : 0.0f;
  const LaunchPosEnum type = skill.Prop != nullptr ? skill.Prop->LaunchPosType : LaunchPosEnum::Body;
  float x = target.X();
  float y = target.Y();
  constexpr float kPi = 3.1415927f;
  switch (type) {
    case LaunchPosEnum::Front:
      x = static_cast<float>(target.X() - std::cos(static_cast<double>(target.Direction() + kPi)) * r);
      break;
    case LaunchPosEnum::Behind:
      x = static_cast<float>(target.X() + std::cos(static_cast<double>(target.Direction() + kPi)) * r);
      break;
    case LaunchPosEnum::Round: {
      // The random number is drawn for this type alone. Drawing it for the others too would shift
      // every later value of the zone's random sequence.
      const double d = Parent().RandomN()->NextDouble();
      const double a = d * 6.2831854820251465 + static_cast<double>(kPi);
      x = static_cast<float>(target.X() + std::cos(a) * r);
      y = static_cast<float>(target.Y() + std::sin(a) * r);
      break;
    }
    default:
      break;
  }
  return New<CommonLang::Vector::Vector2>(x, y);
}

bool HalvoUnit::LaunchSkill(HalvoSkill* skill, bool ignoreMP) {
  HalvoUnitVirtual* v = UnitVirtual();
  if (v == nullptr || !v->CanLauSkill()) return false;
  // A null argument means "launch the current choice"; a given skill becomes the current choice
  // first, and stays so if it turns out not to be ready.
  if (skill != nullptr && skill != curSkill.get()) curSkill = CommonLang::RefOf(skill);
  if (curSkill == nullptr) return false;
  // Holds its own reference, because curSkill is cleared further down while the skill is still
  // needed.
  Ref<HalvoSkill> s = curSkill;
  // With ignoreMP only readiness and range are tested, and the fuller CanLaunchSkill is left out.
  const bool ready = ignoreMP ? s->IsReady() && s->IsInRange() : s->CanLaunchSkill();
  if (!ready) return false;
  const bool unitMove = IsUnitMove(*s);
  if (unitMove) {
    // A target point that is still set means an earlier move has not been wound up, so a second
    // launch is refused.
    if (s->TargetPoint != nullptr || HalvoScene == nullptr) return false;
    s->TargetPoint = HalvoScene->GetUnitMoveSkillTargetPoint(*s->targetSelectProp);
    launchSkill(s->TemplateID(), LaunchSkillParam(ID(), s->TargetPoint, false));
    DebugLog::LogFormat("{0}释放单位移动技能，targetPos : {1}", ID(),
                        s->TargetPoint != nullptr ? s->TargetPoint->ToString() : CommonLang::Str(""));
  } else {
    HalvoUnit* target = s->Target();
    if (target == nullptr) return false;
    if (launchSkill(s->TemplateID(), LaunchSkillParam(target->ID(), GetLaunchPos(*s, *target), false)) ==
        nullptr) {
      // A refused launch drops the choice so that FreshSkillChange picks again. The target is
      // forgotten only if it is no longer active; a live one may be tried again.
      if (!target->IsActive()) s->Target(nullptr);
      curSkill = nullptr;
      return false;
    }
    if (DebugLog::Passes(LogLevel::Log)) {
      const std::string targetName =
          std::string(target->DesName.view()) + "[" + std::to_string(target->ID()) + "]";
      DebugLog::LogFormat("{0}[{1}]尝试对{2}[{3}]释放技能{4}成功. 目标:{5} frame:{6}", DesName, ID(),
                          target->DesName, target->ID(), s->TemplateID(), targetName,
                          HalvoScene != nullptr ? HalvoScene->Frame() : 0);
    }
  }
  // The cost is taken only after the launch went through, since the refusals above return before
  // this point. The gain from the template comes last, after the skill's own hook and the unit's.
  GameFormula::CalSkillCostSP(*v, *s);
  s->OnSkillLaunch();
  v->OnLaunchSkill(s);
  if (s->Template != nullptr) GameFormula::CalSkillAddSP(*v, *s->Template);
  const HalvoSceneProp* sceneProp = HalvoScene != nullptr ? HalvoScene->SceneProp().get() : nullptr;
  if (Force() == 0 && sceneProp != nullptr && sceneProp->OpenBigSkillFeature) {
    // The big skill's show needs the side's feature switch and an existing FeatureCD timer,
    // whereas an expand skill only needs a positive FeatureTime of its own.
    const bool big = s->IsConSkill() && CanFeature() && FeatureCD != nullptr;
    const bool expand = TypeOf(*s) == HalvoSkillType::ExpandSkill && s->Prop != nullptr &&
                        s->Prop->FeatureTime > 0;
    if (big || expand) HalvoScene->FreshFeature(ID(), true);
  }
  // Only the head is moved to the back. A big skill or expand skill launched out of turn leaves
  // the order alone.
  if (!skillQueue.empty() && skillQueue.front() == s) {
    skillQueue.pop_front();
    skillQueue.push_back(s);
  }
  s->Target(nullptr);
  IsLaunchSkill = true;
  // A unit-move skill remains the current choice, because MoveToTarget reads its TargetPoint to
  // carry the unit there.
  if (!unitMove) curSkill = nullptr;
  return true;
}

void HalvoUnit::LauConSkill() {
  if (conSkill == nullptr || !conSkill->CanLaunchSkill()) return;
  // The running skill is interrupted before the launch, unless it is itself a big skill.
  BlockExcConSkill();
  const int32_t id = conSkill->TryLaunchExpandSkill();
  // An id the unit lacks gives no skill, and the launch falls back on the
  // current choice; kept for result parity.
  HalvoSkill* skill = id == conSkill->TemplateID() ? conSkill.get() : GetSkill(id);
  LaunchSkill(skill, false);
}

void HalvoUnit::ClearSkillCDAndReadyLaunch(int32_t skillID) {
  HalvoSkill* skill = GetSkill(skillID);
  if (skill == nullptr) return;
  if (skill->state != nullptr) skill->state->ClearCD();
  // FreshSkillChange leaves this choice standing until something raises IsSkillChange.
  curSkill = CommonLang::RefOf(skill);
}

// ---- Interruptions ----

namespace {

// The running skill's type, when the unit is in a skill state of a skill
// it has.
bool RunningType(const HalvoUnit& unit, HalvoSkillType& type, HalvoUnit::StateSkill*& state) {
  // The type is written only when the answer is true, so callers must test the result before they
  // read it.
  state = dynamic_cast<HalvoUnit::StateSkill*>(unit.CurrentState());
  if (state == nullptr || state->Skill() == nullptr) return false;
  const HalvoSkill* skill = unit.GetSkill(state->Skill()->ID());
  if (skill == nullptr) return false;
  type = TypeOf(*skill);
  return true;
}

}  // namespace

// Neither the sender nor the skill id plays a part, and a running big skill is spared.
void HalvoUnit::BlockCurSkill(HalvoUnitVirtual*, int32_t) { BlockExcConSkill(); }

void HalvoUnit::BlockExcConSkill() {
  HalvoSkillType type{};
  StateSkill* state = nullptr;
  if (RunningType(*this, type, state) && type != HalvoSkillType::BigSkill) state->block(nullptr);
}

void HalvoUnit::BlockNormalSkill(HalvoUnitVirtual*, int32_t) {
  HalvoSkillType type{};
  StateSkill* state = nullptr;
  if (RunningType(*this, type, state) && type == HalvoSkillType::NormalSkill) state->block(nullptr);
}

// Unlike BlockCurSkill, this stops a running big skill as well, since anything but the normal
// attack matches.
void HalvoUnit::BlockExcNorSkill(HalvoUnitVirtual*, int32_t) {
  HalvoSkillType type{};
  StateSkill* state = nullptr;
  if (RunningType(*this, type, state) && type != HalvoSkillType::NormalSkill) state->block(nullptr);
}

// ---- Feature show ----

void HalvoUnit::MakeFeatureTimers() {
  // Callers must have checked conSkill and its property block. Both timers are put in the ended
  // state at once, so nothing counts down until StartFeature resets them.
  FeatureCD = CommonLang::IntTimeExpirePool::TimePool.Get(conSkill->Prop->FeatureTime);
  FeatureCD->End();
  DisplayerPauseCD = CommonLang::IntTimeExpirePool::TimePool.Get(conSkill->Prop->DisplayerFeatureStartTime);
  DisplayerPauseCD->End();
}

void HalvoUnit::StartFeature() {
  IsFeature = true;
  Pause(true, 0);
  if (FeatureCD == nullptr && conSkill != nullptr && conSkill->Prop != nullptr) MakeFeatureTimers();
  if (FeatureCD != nullptr) FeatureCD->Reset();
  if (DisplayerPauseCD != nullptr) DisplayerPauseCD->Reset();
  if (!Parent().CloseQueueEvent()) {
    queueEvent(New<HalvoFeatureEvent>(ID(), true, conSkill != nullptr ? conSkill->TemplateID() : 0));
  }
}

void HalvoUnit::FreshFeature() {
  if (FeatureCD == nullptr || !IsFeature) return;
  const int32_t tick = Parent().UpdateIntervalMS();
  // Two clocks run side by side. With a start time of 300 ms and a feature time of 1000 ms, the
  // unit's pause is lifted after about 300 ms while the show itself lasts the full 1000.
  if (DisplayerPauseCD != nullptr && !DisplayerPauseCD->IsEnd()) {
    DisplayerPauseCD->Update(tick);
    if (DisplayerPauseCD->IsEnd()) StartDisplayerFeature();
  }
  FeatureCD->Update(tick);
  if (FeatureCD->IsEnd() && HalvoScene != nullptr) HalvoScene->FreshFeature(ID(), false);
}

void HalvoUnit::StartDisplayerFeature() {
  Pause(false, 0);
  if (!Parent().CloseQueueEvent()) {
    queueEvent(New<HalvoDisplayerFeatureEvent>(ID(), conSkill != nullptr ? conSkill->TemplateID() : 0));
  }
}

void HalvoUnit::StopFeature() {
  // Lifting the pause is the part of StartDisplayerFeature; here only the flag and the event
  // change.
  IsFeature = false;
  if (!Parent().CloseQueueEvent()) queueEvent(New<HalvoFeatureEvent>(ID(), false, 0));
}

void HalvoUnit::OnSkillChangedHandler(const Ref<SkillState>& baseSkill,
                                      const std::vector<Ref<SkillState>>& skills) {
  // Each call flips the form, so one change enters the avatar and the next leaves it. The flip has
  // to come before InitSkillStatus, which reads the flag to decide how the rotation is built.
  isMakeAvatar = !isMakeAvatar;
  std::vector<Ref<SkillState>> states = skills;
  // The base skill goes in last, which puts it at the end of the avatar's rotation.
  if (baseSkill != nullptr) states.push_back(baseSkill);
  InitSkillStatus(states);
  if (isMakeAvatar) InitPasSkill();
}

// ---- In-place-effect skills ----

void HalvoUnit::InitPasSkill() {
  if (passiveSkillList.empty()) return;
  // Sorting by id makes the passive effects start in an order that doesn't depend on how the
  // states arrived.
  std::stable_sort(passiveSkillList.begin(), passiveSkillList.end(),
                   [](const Ref<HalvoSkill>& a, const Ref<HalvoSkill>& b) {
                     return a->TemplateID() < b->TemplateID();
                   });
  HalvoUnitVirtual* v = UnitVirtual();
  // Walks a copy, so the loop holds even if an effect changes passiveSkillList.
  for (const Ref<HalvoSkill>& skill : std::vector<Ref<HalvoSkill>>(passiveSkillList)) {
    if (v == nullptr || v->TryLaunchIPESkill(*skill)) skill->InitPasEffect();
  }
}

void HalvoUnit::LaunchIPESkill() {
  // Stays true unless an action is found below. Only the first action of the first permitted skill
  // is played; the effects of all passives then wait for a key frame with an attack. With nothing
  // to play they start at once and the unit goes idle.
  IsLaunchIPESkillFinished = true;
  HalvoUnitVirtual* v = UnitVirtual();
  for (const Ref<HalvoSkill>& skill : passiveSkillList) {
    const auto& queue = skill->Template != nullptr ? skill->Template->ActionQueue : nullptr;
    if (queue == nullptr || queue->Count() == 0) continue;
    if (v != nullptr && !v->TryLaunchIPESkill(*skill)) continue;
    IsLaunchIPESkillFinished = false;
    PlayIPESkillAction(*skill, (*queue)[0]);
    return;
  }
  InitPasSkill();
  SetActionStatus(UnitActionStatus::Idle);
}

void HalvoUnit::PlayIPESkillAction(HalvoSkill& skill, const Ref<CommonAI::Zone::UnitActionData>& action) {
  playIPESkillAction = action;
  actionSpeed = skill.state != nullptr ? skill.state->ActionSpeed() : 0.0f;
  // Key frames are popped as they fall due, so a pooled list is filled with them and the
  // template's own list is left whole.
  current_IPE_frames = StateSkill::UnitActionKeyFramePool().Get();
  if (action != nullptr && action->KeyFrames != nullptr) current_IPE_frames->AddRange(*action->KeyFrames);
  currentIPESkillActionPassTime = 0;
  queueEvent(New<HalvoPlayActEvent>(ID(), action != nullptr ? action->ActionName : CommonLang::Str(""),
                                    actionSpeed));
}

bool HalvoUnit::RefreshIPESkillAction() {
  if (IsLaunchIPESkillFinished) return true;
  // Time passes scaled by the action speed, with the fraction cut off on each tick: 33 ms at speed
  // 1.5 is 49.5 and counts as 49.
  currentIPESkillActionPassTime = CommonLang::WrapAdd(
      currentIPESkillActionPassTime,
      CommonLang::TruncToS32(actionSpeed * static_cast<float>(Parent().UpdateIntervalMS())));
  if (playIPESkillAction == nullptr || currentIPESkillActionPassTime >= playIPESkillAction->TotalTimeMS) {
    IsLaunchIPESkillFinished = true;
    return true;
  }
  std::vector<Ref<CommonAI::Zone::UnitActionData::KeyFrame>> due;
  if (current_IPE_frames != nullptr) current_IPE_frames->PopKeyFrames(currentIPESkillActionPassTime, &due);
  for (const auto& frame : due)
    if (frame != nullptr) DoIPEKeyFrame(*frame);
  return false;
}

void HalvoUnit::DoIPEKeyFrame(const CommonAI::Zone::UnitActionData::KeyFrame& keyFrame) {
  // A frame without an effect list ends here, before its Attack is looked at.
  if (keyFrame.Effects == nullptr) return;
  if (!Parent().CloseQueueEvent()) {
    for (int32_t i = 0; i < keyFrame.Effects->Count(); ++i) {
      auto e = New<CommonAI::Zone::UnitEffectEvent>(ID(), (*keyFrame.Effects)[i]);
      e->targetId = ID();
      queueEvent(e);
    }
  }
  // An attack on the frame serves as the signal that the passive effects begin. It takes place
  // even when the event queue is closed.
  if (keyFrame.Attack != nullptr) InitPasSkill();
}

}  // namespace HalvoCommon
