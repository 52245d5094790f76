/*
 * Runs one skill for its unit: loads the skill's Lua file, calls its functions by prefix plus
 * skill id, and decides whether the skill can launch and at whom. Init comes first, since it fills
 * the state, template and properties the rest reads and then loads the script. The functions used
 * for begin, stop, hit and spell life are looked up at load; the others go through GetFunction and
 * its cache. Launch checks end in IsInRange, which may pick and store a target, so asking whether
 * a skill can launch can change it.
 */
#include "battle_rules/rules/halvo_skill.h"

#include <exception>
#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/lua_values.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/type_case_cache.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::Ref;
using CommonLang::Str;

CL_TYPE(HalvoSkill, "HalvoCommon.HalvoSkill") {
  using S = HalvoSkill;
  CL_FIELDS(t, Level, Template, Prop, targetSelectProp, TargetPoint);
  // Unit is a raw pointer, so it is turned into a Ref before a script gets it.
  t.PropertyFn<Ref<HalvoUnit>>("Unit", [](const S& s) { return CommonLang::RefIfHeld(s.Unit); });
  t.Property("TemplateID", &S::TemplateID);
  t.Property("DesName", &S::DesName);
  t.Property("HasExpandSkill", &S::HasExpandSkill);
  t.Property("ExpandSkillList", &S::ExpandSkillList);
  t.Property("IsNormalSkill", &S::IsNormalSkill);
  t.Property("IsConSkill", &S::IsConSkill);
  t.Property("IsForceFresh", &S::IsForceFresh);
  t.Property("IsReady", &S::IsReady);
  t.Property("RemainCD", &S::RemainCD);
  t.Property("IsMeetMP", &S::IsMeetMP);
  t.Property("IsMove", &S::IsMove);
  t.Property("IsPerCD", &S::IsPerCD);
  // These getters refresh what they answer from, so they are not const;
  // the object a script holds is never a const one.
  t.PropertyFn<bool>("CanLaunch", [](const S& s) { return const_cast<S&>(s).CanLaunch(); });
  t.PropertyFn<bool>("CanLaunchSkill", [](const S& s) { return const_cast<S&>(s).CanLaunchSkill(); });
  t.PropertyFn<bool>("IsInRange", [](const S& s) { return const_cast<S&>(s).IsInRange(); });
  t.PropertyFn<Ref<HalvoUnit>>("SkillTarget", [](const S& s) { return CommonLang::RefIfHeld(s.SkillTarget()); });
  // Reading this property can pick and store another target; writing a null Ref clears the stored
  // one.
  t.PropertyFn<Ref<HalvoUnit>>(
      "Target", [](const S& s) { return CommonLang::RefIfHeld(const_cast<S&>(s).Target()); },
      [](S& s, Ref<HalvoUnit> unit) { s.Target(unit.get()); });

  t.Method("LoadLua", &S::LoadLua);
  t.Method("OnSkillBegin", &S::OnSkillBegin);
  t.Method("OnSkillLaunch", &S::OnSkillLaunch);
  t.Method("OnSkillStop", &S::OnSkillStop);
  t.Method("InitPasEffect", &S::InitPasEffect);
  t.Method("TryLaunchExpandSkill", &S::TryLaunchExpandSkill);
  t.Method("TryAddSelfBuff", &S::TryAddSelfBuff);
  t.Method("ChangeTotalCD", &S::ChangeTotalCD);
  t.Method("ClearCD", &S::ClearCD);
  t.Method("ClearActionQueue", &S::ClearActionQueue);
  t.Method("TryCanLaunch", &S::TryCanLaunch);
  t.Method("AttackRange", &S::AttackRange);

  // Through adapters taking Refs; a null source or record does nothing.
  using VRef = Ref<HalvoUnitVirtual>;
  using SourceRef = Ref<CommonAI::Zone::Formula::AttackSource>;
  // OnHit takes the source by reference, so a null one is answered with 0 here and the script is
  // not run.
  t.MethodFn("OnHit", [](S& s, VRef hitter, SourceRef source) {
    return source != nullptr ? s.OnHit(hitter.get(), *source) : 0;
  });
  t.MethodFn("TryCheckSpellLife", [](S& s, VRef target, Ref<CommonAI::Zone::LaunchSpell> spell) {
    return s.TryCheckSpellLife(target.get(), spell.get());
  });
  t.MethodFn("KilledTarget", [](S& s, VRef target) { s.KilledTarget(target.get()); });
  t.MethodFn("TrySummonUnit", [](S& s, VRef launcher, Ref<CommonAI::Zone::SummonUnit> summon,
                                 Ref<CommonAI::Zone::UnitInfo> info) {
    return s.TrySummonUnit(launcher.get(), summon.get(), info);
  });
  t.MethodFn("TryLaunchSummonSpell", [](S& s, VRef launcher, Ref<CommonAI::Zone::SummonUnit> summon) {
    s.TryLaunchSummonSpell(launcher.get(), summon.get());
  });
  t.MethodFn("TryBindSummonUnitBuff", [](S& s, VRef launcher, VRef summoned) {
    s.TryBindSummonUnitBuff(launcher.get(), summoned.get());
  });
}

namespace {

// "name[id]" of a unit in the hit log; empty for none.
std::string HitLogName(const HalvoUnit* unit) {
  if (unit == nullptr) return "";
  return std::string(unit->DesName.view()) + "[" + std::to_string(unit->ID()) + "]";
}

}  // namespace

HalvoSkill::~HalvoSkill() = default;

// The order matters: LoadLua needs Unit, Template and Prop to build the file name and find the Lua
// state, and OnSkillBegin needs the function LoadLua found. Loading failures are swallowed by
// LoadLua, but an exception from the init function leaves through Init.
void HalvoSkill::Init(const Ref<SkillState>& skillState, int32_t skillLv) {
  if (skillState == nullptr) throw CommonLang::ArgumentNullException("skillState");
  state = skillState;
  // Null when the owner is not a HalvoUnit. LoadLua then finds no scene, so the skill stays
  // without a script.
  Unit = dynamic_cast<HalvoUnit*>(state->Owner);
  Template = state->Data;
  Prop = Template != nullptr ? std::dynamic_pointer_cast<HalvoSkillProp>(Template->Properties) : nullptr;
  targetSelectProp = Prop != nullptr ? Prop->TargetProperties : nullptr;
  Level = skillLv;
  LoadLua();
  OnSkillBegin();
}

// Without a template the id is 0, which gives names such as "OH_0".
std::string HalvoSkill::fnName(const char* prefix) const {
  return std::string(prefix) + std::to_string(TemplateID());
}

// Looked up again at every call, so scripts get the unit's present virtual unit, or null when
// there is no unit.
HalvoUnitVirtual* HalvoSkill::UnitVirtual() const { return Unit != nullptr ? Unit->UnitVirtual() : nullptr; }

// The functions and the cache go together with the file, so a reload cannot leave a function of
// the old file in use.
void HalvoSkill::dropLua() {
  luaFile = nullptr;
  funcInit = funcBegin = funcStop = funcHit = funcSpellLife = nullptr;
  funcCache.clear();
}

// With unit template 12 and skill 30101, an empty LuaFileName loads "12/30101", "boss" loads
// "boss/30101" and "boss/" loads "boss/" as it stands. Calling it again reloads the functions but
// does not run the init function.
void HalvoSkill::LoadLua() {
  dropLua();
  std::string fileName;
  try {
    // A null Str is turned into an empty view, so a missing Prop and an unset name both fall into
    // the unit-template rule.
    const Str folder = Prop != nullptr ? Prop->LuaFileName : Str();
    const std::string_view name = folder.IsNull() ? std::string_view() : folder.view();
    const int32_t unitTemplateID =
        state->Owner != nullptr && state->Owner->Info() != nullptr ? state->Owner->Info()->ID : 0;
    if (name.empty()) {
      fileName = std::to_string(unitTemplateID) + "/" + std::to_string(TemplateID());
    } else if (name.back() == '/') {
      // A trailing slash means the name is used whole; the skill id is not appended, so skills
      // with the same such name ask for the same file.
      fileName = std::string(name);
    } else {
      fileName = std::string(name) + "/" + std::to_string(TemplateID());
    }
    // The exception thrown below for a missing scene or Lua state is caught by this method's own
    // handler and ends up in the log.
    HalvoBaseScene* scene = Unit != nullptr ? Unit->HalvoScene : nullptr;
    if (scene == nullptr || scene->LuaState() == nullptr)
      throw CommonLang::NullReferenceException("the skill's unit has no battle scene with a Lua state");
    luaFile = scene->LuaState()->Load(fileName);
    // A missing file is a warning, not an error. The functions are still null from dropLua, so the
    // optional calls do nothing, while OnHit throws.
    if (luaFile == nullptr) {
      DebugLog::WarningFormat("技能({0})不包含对应的Lua脚本({1}).", TemplateID(), fileName);
      return;
    }
    // A function the file lacks stays null, and its caller treats that as "not scripted".
    funcInit = luaFile->GetFunction(fnName("OnSkillInit_"));
    funcBegin = luaFile->GetFunction(fnName("OnSkillBegin_"));
    funcStop = luaFile->GetFunction(fnName("OnSkillStop_"));
    funcHit = luaFile->GetFunction(fnName("OH_"));
    funcSpellLife = luaFile->GetFunction(fnName("SpellLife_"));
  } catch (const std::exception& e) {
    // Clears again because a throw between the lookups would otherwise leave a file with some of
    // its functions missing, and OnHit would take a missing hit function for 0 damage.
    dropLua();
    DebugLog::Error(std::string_view(e.what()));
    // A normal skill gets just the error line above; other skills, including one without Prop,
    // also get a warning with the id and file name.
    if (!IsNormalSkill())
      DebugLog::WarningFormat("技能({0})加载Lua脚本失败({1}), {2}.", TemplateID(), fileName, e.what());
  }
}

void HalvoSkill::OnSkillBegin() {
  if (funcInit != nullptr) funcInit->Call({LuaObject(UnitVirtual()), LuaObject(this)});
}

// Launching runs the script's OnSkillBegin_ function, which is a different one from what
// OnSkillBegin runs.
void HalvoSkill::OnSkillLaunch() {
  if (funcBegin != nullptr) funcBegin->Call({LuaObject(UnitVirtual()), LuaObject(this)});
}

void HalvoSkill::OnSkillStop() {
  if (funcStop != nullptr) funcStop->Call({LuaObject(UnitVirtual()), LuaObject(this)});
}

// The key is the full name with the id. A miss is not cached, so an absent function is asked of
// the file again at every call.
std::shared_ptr<ILuaFunction> HalvoSkill::GetFunction(const std::string& name) {
  if (luaFile == nullptr) return nullptr;
  const auto it = funcCache.find(name);
  if (it != funcCache.end()) return it->second;
  std::shared_ptr<ILuaFunction> fn = luaFile->GetFunction(name);
  if (fn != nullptr) funcCache.emplace(name, fn);
  return fn;
}

// The checks throw inside the try, so a missing file, a nil result, an unusable number and a
// script error all leave through the same handler with the same exception type. The early return
// for an absent hit function also skips the hit log.
int32_t HalvoSkill::OnHit(HalvoUnitVirtual* hitter, AttackSource& source) {
  int32_t damage = 0;
  try {
    if (luaFile == nullptr) throw CommonLang::NullReferenceException("no Lua file");
    if (funcHit == nullptr) return 0;
    const LuaValue r =
        funcHit->Call({LuaObject(UnitVirtual()), LuaObject(hitter), LuaObject(&source), LuaObject(this)});
    if (IsNil(r)) throw CommonLang::NullReferenceException("nil damage");
    damage = LuaToS32(r, fnName("OH_"));
  } catch (const std::exception& e) {
    // The caller gets the one error the rules name; the log also keeps
    // the script's own message, which that error would lose.
    const std::string text = CommonLang::FormatOf("技能{0}OnHit,异常", TemplateID());
    DebugLog::Error(text + ": " + e.what());
    throw CommonLang::NullReferenceException(text, std::current_exception());
  }
  // The damage has only been computed at this point, not applied by this method, so the logged HP
  // is the target's HP as the script left it.
  const HalvoUnit* hitUnit = hitter != nullptr ? hitter->Unit : nullptr;
  const HalvoBaseScene* scene = Unit != nullptr ? Unit->HalvoScene : nullptr;
  // The level is tested first so that the name strings are not built for a line that would be
  // dropped.
  if (DebugLog::Passes(LogLevel::Log))
    DebugLog::LogFormat(HitLogFormat, HitLogName(Unit), HitLogName(hitUnit), damage, source.OutIsCritical,
                        TemplateID(), hitUnit != nullptr ? hitUnit->CurrentHP() : int64_t{0},
                        scene != nullptr ? scene->Frame() : 0);
  return damage;
}

// The script receives the target, the skill and the spell, in that order; unlike most of the other
// calls, the caster's virtual unit is not passed and must be reached through the skill.
bool HalvoSkill::TryCheckSpellLife(HalvoUnitVirtual* target, CommonAI::Zone::LaunchSpell* launchSpell) {
  if (funcSpellLife == nullptr) return target == nullptr || target->Unit == nullptr || target->Unit->IsDead();
  return LuaToBool(funcSpellLife->Call({LuaObject(target), LuaObject(this), LuaObject(launchSpell)}), false,
                   fnName("SpellLife_"));
}

// The script gets the skill id, not the skill object. Catching here lets the caller go on with its
// other work when one passive fails.
void HalvoSkill::InitPasEffect() {
  if (Prop == nullptr || !Prop->IsPassiveSkill() || luaFile == nullptr) return;
  try {
    std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("IPE_"));
    if (fn != nullptr) fn->Call({LuaObject(UnitVirtual()), TemplateID()});
  } catch (const std::exception& e) {
    DebugLog::ErrorFormat("初始化被动技能{0},异常 ={1}", TemplateID(), e.what());
  }
}

// A nil result means "no replacement": skill 30101 returns 30101 both without the function and
// after nil. A number such as 30102 is returned in its place, without a check that it is in the
// expand list.
int32_t HalvoSkill::TryLaunchExpandSkill() {
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("LaunchExpandSkill_"));
  if (fn != nullptr) {
    const LuaValue r = fn->Call({LuaObject(UnitVirtual()), LuaObject(ExpandSkillList().get()), Level, LuaObject(this)});
    if (!IsNil(r)) return LuaToS32(r, fnName("LaunchExpandSkill_"));
  }
  return TemplateID();
}

void HalvoSkill::KilledTarget(HalvoUnitVirtual* target) {
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("OnKill_"));
  if (fn != nullptr) fn->Call({LuaObject(UnitVirtual()), LuaObject(target), TemplateID()});
}

// Without the script function the answer is false; the level is passed so the script can scale the
// buff.
bool HalvoSkill::TryAddSelfBuff() {
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("TryAddSelfBuff_"));
  if (fn == nullptr) return false;
  return LuaToBool(fn->Call({LuaObject(UnitVirtual()), Level}), false, fnName("TryAddSelfBuff_"));
}

// The script is asked first, and any answer but nil ends the method, so the attribute hooks are
// not used then and the script must fill the unit itself. Nil falls through to the hooks.
bool HalvoSkill::TrySummonUnit(HalvoUnitVirtual* launcher, CommonAI::Zone::SummonUnit* summon,
                               const Ref<CommonAI::Zone::UnitInfo>& summonUnit) {
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("TrySummonUnit_"));
  if (fn != nullptr) {
    const LuaValue r =
        fn->Call({LuaObject(launcher), LuaObject(summon), LuaObject(summonUnit.get()), LuaObject(this)});
    if (!IsNil(r)) return LuaToBool(r, false, fnName("TrySummonUnit_"));
  }
  // The script layer installs both hooks; without them (or without a unit
  // to fill) the summoned unit keeps its template's attributes.
  if (summonUnit == nullptr || !HalvoActorProp::GetActorProp) return true;
  // A summon without a launcher, or with one that has no Prop, asks for its record with quality,
  // level and star level 0.
  const HalvoActorProp* from = launcher != nullptr ? launcher->Prop.get() : nullptr;
  Ref<HalvoActorProp> record =
      HalvoActorProp::GetActorProp(summonUnit->ID, from != nullptr ? from->Quality : 0,
                                   from != nullptr ? from->Lv : 0, from != nullptr ? from->StarLv : 0, 10000);
  // Without a record the unit keeps its template's attributes, and the summon still goes ahead.
  if (record == nullptr) return true;
  // The hook fills this list. When the hook is not installed, the record gets an empty list, not a
  // null one.
  auto levels = CommonLang::New<SkillLevelList>();
  if (HalvoActorProp::GetSummonerSkillLv)
    HalvoActorProp::GetSummonerSkillLv(launcher, summonUnit->ID, summon != nullptr ? summon->FromSkillID : 0,
                                       levels);
  // The returned record is changed in place and then hung on summonUnit, so both the record and
  // the UnitInfo are modified for whoever else holds them.
  record->SkillLevel = levels;
  summonUnit->Properties = record;
  return true;
}

void HalvoSkill::TryLaunchSummonSpell(HalvoUnitVirtual* launcher, CommonAI::Zone::SummonUnit* summon) {
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("TryLaunchSummonSpell_"));
  if (fn != nullptr) fn->Call({LuaObject(launcher), LuaObject(summon), LuaObject(this)});
}

void HalvoSkill::TryBindSummonUnitBuff(HalvoUnitVirtual* launcher, HalvoUnitVirtual* summoned) {
  std::shared_ptr<ILuaFunction> fn = GetFunction(fnName("TryBindSummonUnitBuff_"));
  if (fn != nullptr) fn->Call({LuaObject(launcher), LuaObject(summoned), LuaObject(this)});
}

// Stores the difference from the template's time, not the time itself. If the template gives 8000
// ms at the present rate and totalCD is 5000, the decrease is 3000; with totalCD 10000 it is
// -2000. The difference is not updated when the rate changes later, so call it again then.
// Template must not be null.
void HalvoSkill::ChangeTotalCD(int32_t totalCD) {
  const float fastCast = state->Owner != nullptr ? state->Owner->FastCastRate() : 0.0f;
  state->SetDecreaseTotalTimeMS(CommonLang::WrapSub(Template->ToUnitSkillTotalTime(fastCast), totalCD));
}

void HalvoSkill::ClearCD() { state->ClearCD(); }

void HalvoSkill::ClearActionQueue() {
  // The skill state may have no running state, in which case there is no queue to clear.
  if (state->State() != nullptr) state->State()->ClearActionQueue();
}

// ---- Properties ----

int32_t HalvoSkill::TemplateID() const { return Template != nullptr ? Template->ID : 0; }

// Template name "Fire" with id 30101 gives "Fire_30101"; without a template the result is "_0".
Str HalvoSkill::DesName() const {
  const Str name = Template != nullptr ? Template->Name : Str();
  return std::string(name.IsNull() ? std::string_view() : name.view()) + "_" + std::to_string(TemplateID());
}

bool HalvoSkill::HasExpandSkill() const {
  return Prop != nullptr && Prop->ExpandSkillList != nullptr && Prop->ExpandSkillList->Count() > 0;
}

// Returns a reference, so the case without Prop needs an object that outlives the call; the static
// null Ref serves for that. Callers must still check for null.
const Ref<LaunchSkillList>& HalvoSkill::ExpandSkillList() const {
  static const Ref<LaunchSkillList> none;
  return Prop != nullptr ? Prop->ExpandSkillList : none;
}

bool HalvoSkill::IsNormalSkill() const { return Prop != nullptr && Prop->IsNormalSkill(); }

bool HalvoSkill::IsConSkill() const { return Prop != nullptr && Prop->IsBigSkill(); }

bool HalvoSkill::IsForceFresh() const {
  return targetSelectProp != nullptr && targetSelectProp->TarType == TargetType::Nearest;
}

// Reads state without a null check, as do RemainCD and ClearCD, so Init must have succeeded
// before.
bool HalvoSkill::IsReady() const { return !state->IsCD(); }

// With a total of 8000 ms and 3000 ms passed, 5000 ms remain. The difference is not clamped at 0.
int32_t HalvoSkill::RemainCD() const { return CommonLang::WrapSub(state->TotalCDTime(), state->PassTime()); }

// Skills other than the big one pass without looking at the owner; a big skill needs MP at the
// maximum and fails when there is no owner.
bool HalvoSkill::IsMeetMP() const {
  if (!IsConSkill()) return true;
  return state->Owner != nullptr && state->Owner->CurrentMP() >= state->Owner->MaxMP();
}

bool HalvoSkill::IsPerCD() const { return Unit != nullptr && Unit->IsPreCD(TemplateID()); }

// IsInRange stands last because it can pick a target. While the skill cools down or lacks MP, the
// test stops earlier and the stored target is left alone.
bool HalvoSkill::CanLaunch() { return IsReady() && IsMeetMP() && IsInRange(); }

// The same as CanLaunch plus the unit's pre-cool-down, again tested before the range so that no
// target is picked during it.
bool HalvoSkill::CanLaunchSkill() { return IsReady() && IsMeetMP() && !IsPerCD() && IsInRange(); }

void HalvoSkill::Target(HalvoUnit* value) {
  if (value == nullptr) {
    mTarget.reset();
    return;
  }
  // Held weakly, so a target does not live longer because a skill aims at it, and SkillTarget
  // turns null once it is gone. A unit not owned by a Ref cannot be locked and stores as none.
  mTarget = std::static_pointer_cast<HalvoUnit>(value->weak_from_this().lock());
}

// The stored target is kept while it is active, unless TarCDFresh is set and the unit's
// IsSkillCDOver is false. For example, an active target with TarCDFresh false is returned as it
// is; with TarCDFresh true and IsSkillCDOver false a new one is picked. Nearest skills skip this
// test.
HalvoUnit* HalvoSkill::Target() {
  // Skills that move to a point get no unit target, and a stored one is neither used nor cleared.
  if (targetSelectProp != nullptr && targetSelectProp->IsUnitMoveType()) return nullptr;
  if (!IsForceFresh()) {
    HalvoUnit* kept = SkillTarget();
    const bool cdOver = Unit != nullptr && Unit->IsSkillCDOver;
    if (kept != nullptr && kept->IsActive() && (cdOver || Prop == nullptr || !Prop->TarCDFresh)) return kept;
  }
  // The pick replaces the stored target even when it finds nobody, so an old target does not
  // linger after a failed pick.
  Target(CommonAI::Zone::Instance::CachedCast<HalvoUnit>(PickTarget()));
  return SkillTarget();
}

// Reads the selection from Prop, while Target and IsInRange test targetSelectProp. Init makes both
// the same object; replacing one later without the other would split the rules.
InstanceUnit* HalvoSkill::PickTarget() {
  if (Unit == nullptr || Unit->HateSystem == nullptr || Prop == nullptr) return nullptr;
  // The zone holds the unit; the pick only names it.
  return Unit->HateSystem
      ->GetTarget(Prop->TargetProperties.get(), CommonAI::Zone::ModeSelectTargetEnum::ModeSkill)
      .get();
}

bool HalvoSkill::HasLivingAlly() const {
  return Unit != nullptr && Unit->HateSystem != nullptr && Unit->HateSystem->HasAliveAllianceUnit();
}

// Cool-down, MP and range are not tested here; a caller that needs them must ask CanLaunch or
// CanLaunchSkill too.
bool HalvoSkill::TryCanLaunch() {
  if (IsPerCD()) return false;
  if (Template != nullptr && Template->ExpectTarget == SkillTemplate::CastTarget::AlliesExcludeSelf)
    return HasLivingAlly();
  return true;
}

float HalvoSkill::AttackRange() const { return Template != nullptr ? Template->AttackRange : 0.0f; }

// A stored target is used as it is, even an inactive one; Target is called just when none is
// stored. The test takes the distance between the two positions with no body size added: with
// range 5 and the owner at (0,0), a target at (3,3) is inside and one at (4,4) is outside.
// AttackRange is virtual, so a derived class can change the radius alone.
bool HalvoSkill::IsInRange() {
  if (targetSelectProp != nullptr && targetSelectProp->IsUnitMoveType()) return true;
  HalvoUnit* target = SkillTarget();
  if (target == nullptr) target = Target();
  if (target == nullptr || state->Owner == nullptr) return false;
  return CommonLang::CMath::includeRoundPoint(state->Owner->X(), state->Owner->Y(), AttackRange(), target->X(),
                                              target->Y());
}

}  // namespace HalvoCommon
