// The game unit in its zone: joining and leaving, the tick, state changes,
// activation, summons, the view sensor and the spell-launch scripts.

#include <string>

#include <typeinfo>
#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/unit_move_ai.h"
#include "battle_rules/rules/unit_states.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "zone/data/launch_spell.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/type_case_cache.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::CachedCast;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::InstanceZoneObject;
using CommonAI::Zone::Instance::ViewTrigger;

namespace {

template <class S>
bool IsIn(const InstanceUnit::State* state) {
  return CommonAI::Zone::Instance::IsExactly<S>(state);
}

// A null state gives an empty name, so onStateChanged can pass both of its states to the log
// without testing them.
CommonLang::Str StateName(const InstanceUnit::State* state) {
  return state != nullptr ? state->ToString() : CommonLang::Str("");
}

}  // namespace

// Force 0 is the own side and every other force the enemy. A unit of force 2 with template name
// "A" and id 17 becomes "敌方A(17)".
CommonLang::Str HalvoUnit::MakeDesName() const {
  return CommonLang::Str(std::string(Force() != 0 ? "敌方" : "我方") +
                         std::string(Info()->Name.view()) + "(" + std::to_string(ID()) + ")");
}

void HalvoUnit::onAdded() {
  InstanceUnit::onAdded();
  DesName = MakeDesName();
  // Both handlers capture `this`, so their tokens are kept for onRemoved, which must take them off
  // before the unit goes away.
  mActivatedToken = OnActivated().Add([this](InstanceUnit&) { OnActivatedHandler(); });
  mSkillChangedToken = OnSkillChanged().Add(
      [this](InstanceUnit&, SkillState* base, const std::vector<SkillState*>& skills) {
        std::vector<CommonLang::Ref<SkillState>> states;
        states.reserve(skills.size());
        // The event hands over raw pointers. Each is wrapped in a reference and null entries are
        // dropped, so the handler may get fewer states than `skills` holds; `base` may still
        // arrive as null.
        for (SkillState* s : skills)
          if (s != nullptr) states.push_back(CommonLang::RefOf(s));
        OnSkillChangedHandler(base != nullptr ? CommonLang::RefOf(base) : nullptr, states);
      });
  // Comes last, so the scene counts a unit that already has its name and both handlers.
  if (HalvoScene != nullptr) HalvoScene->AddAliveUnit(*this);
}

void HalvoUnit::onRemoved() {
  OnActivated().Remove(mActivatedToken);
  OnSkillChanged().Remove(mSkillChangedToken);
  mActivatedToken = mSkillChangedToken = 0;
  // A unit that leaves during its feature show ends the show itself and tells the scene, while the
  // engine has not yet run its own removal.
  if (IsFeature) {
    StopFeature();
    if (HalvoScene != nullptr) HalvoScene->FreshFeature(ID(), false);
  }
  InstanceUnit::onRemoved();
}

// The skill and feature refreshes run even while the unit is paused; the sensor needs an unpaused
// unit, and the summon, cooldown and formation steps also need a scene in guard. The engine's
// update closes every tick, even one in which the unit was killed here.
void HalvoUnit::onUpdate() {
  isInit = true;
  FreshSkill();
  FreshFeature();
  if (!IsPaused()) {
    bool ended = false;
    if (HalvoScene != nullptr && HalvoScene->IsInGuard()) {
      HalvoUnit* summoner = Summoner();
      // Ends a summon whose template ties it to its summoner's life. The summoner must still exist
      // and be dead: once the weak reference has expired, Summoner() is null and the unit takes
      // the normal branch.
      if (Template().IsSummonType() && Template().IsKillByLauncherDead && summoner != nullptr &&
          summoner->IsDead()) {
        kill(nullptr, true, nullptr);
        ended = true;
      } else {
        UpdatePreCDSkill();
        // The interval advances only outside a skill, so time spent casting does not count toward
        // the next launch. Once it has run out the flag stays true, and Update is not called again
        // until a skill ends.
        if (!IsSkillCDOver && !IsStateSkill() && CDInterval != nullptr) {
          IsSkillCDOver = CDInterval->Update(Parent().UpdateIntervalMS());
        }
        if (IsInStateFormate()) HalvoScene->IsFormateReady(*this);
      }
    }
    // The sensor looks around outside guard too, but not for a unit that was killed in this tick,
    // which would otherwise still gather targets.
    if (!ended && mViewTrigger != nullptr) mViewTrigger->onLookUpdate(X(), Y());
  }
  InstanceUnit::onUpdate();
}

void HalvoUnit::onStateChanged(State* old_state, State* state) {
  InstanceUnit::onStateChanged(old_state, state);
  // The level is tested first so that the two state names are not built for a message that would
  // be dropped.
  if (DebugLog::Passes(LogLevel::Warning))
    DebugLog::WarningFormat("{0} StateChange {1} =>  {2}", DesName, StateName(old_state), StateName(state));
  const bool inGuard = HalvoScene != nullptr && HalvoScene->IsInGuard();
  // Only leaving skills altogether counts: a change from one skill state straight into another
  // does not start the interval. Clearing the flag is what makes onUpdate advance the interval
  // again.
  if (CachedCast<StateSkill>(old_state) != nullptr && CachedCast<StateSkill>(state) == nullptr &&
      inGuard) {  // the shared interval counts from the end of the skill
    IsSkillCDOver = false;
    if (CDInterval != nullptr) CDInterval->Reset();
  }
  // During guard, idle is only a passing state: whatever makes the unit idle, such as Wait(),
  // leads on to StateGuard.
  if (IsIn<StateIdle>(state) && inGuard) ChangeToStateGuard();
}

void HalvoUnit::BlockSkillState(CommonLang::Ref<State> state) {
  if (auto* skill = CachedCast<StateSkill>(CurrentState())) {
    // The running skill receives the next state through block, so changeState must not be called
    // here as well; hence the return.
    skill->block(state);
    return;
  }
  // The stun is cleared before the new state is entered, so that it does not outlast the stun
  // state it belongs to.
  if (CachedCast<StateStun>(CurrentState()) != nullptr) ClearStun();
  changeState(std::move(state));
}

void HalvoUnit::OnActivatedHandler() {
  const StageState stage = HalvoScene != nullptr ? HalvoScene->State() : StageState::None;
  // Past formation, summons, pets and triggers start fighting without being asked for their place.
  // Any other unit must be ready in formation; one that is not falls through to ChangeToFormate
  // and walks in although the battle has already begun.
  if (stage > StageState::Formate) {
    if (IsSummonUnit() || IsPetOrTrigger() || HalvoScene->IsFormateReady(*this)) {
      BattleStart();
      return;
    }
  } else if (HalvoScene != nullptr && HalvoScene->IsFormateReady(*this)) {
    faceTo(Front);
    startIdle();
    return;
  }
  ChangeToFormate();
}

void HalvoUnit::kill(InstanceUnit* killer, bool sendHit, CommonAI::Zone::UnitHitEvent* hitMessage) {
  if (IsSummonUnit()) {
    HalvoUnit* summoner = Summoner();
    HalvoUnitVirtual* self = UnitVirtual();
    // Done before the engine's kill, so the root's count has already dropped when the death is
    // handled. The call goes to the direct summoner, which finds the root itself.
    if (summoner != nullptr && self != nullptr) summoner->RemoveSummonedUnitVirtual(*self);
  }
  InstanceUnit::kill(killer, sendHit, hitMessage);
}

// ---- Stage states ----


void HalvoUnit::ChangeToFormate() {
  // A unit already walking to its place keeps its state; a new StateFormate would start the walk
  // over.
  if (!IsInStateFormate()) BlockSkillState(CommonLang::New<StateFormate>(*this));
}

void HalvoUnit::ChangeToWaitState() { BlockSkillState(CommonLang::New<StateWait>(*this)); }

// Goes straight to changeState, unlike most of its neighbours: no running skill is blocked and no
// stun is cleared first.
void HalvoUnit::ChangeToPlayIPESkill() { changeState(CommonLang::New<StatePlayIPESkill>(*this)); }

void HalvoUnit::ChangeToStateGuard() { changeState(CommonLang::New<StateGuard>(*this)); }

void HalvoUnit::ChangeToStoryRescueEnter(const CommonLang::Vector::Vector2& targetPos) {
  BlockSkillState(CommonLang::New<StateStoryRescueEnter>(*this, targetPos));
}

void HalvoUnit::ChangeToBackEscapeState() {
  if (!IsInStateBackEscape()) BlockSkillState(CommonLang::New<StateBackEscape>(*this));
}

void HalvoUnit::ChangeToAttackTarget(HalvoUnit* target, float speed) {
  BlockSkillState(CommonLang::New<StateAttackTarget>(*this, target, speed));
}

void HalvoUnit::ChangeToGameOver() {
  // Stands before the state test, so a repeated call clears the buffs again even though the state
  // is not entered twice.
  clearBuffs(CommonLang::Str("code"));
  if (!IsInStateGameOver()) BlockSkillState(CommonLang::New<StateGameOver>(*this));
}

void HalvoUnit::ChangeToGotoNext() {
  clearBuffs(CommonLang::Str("code"));
  if (IsInStateGotoNext()) return;
  const CommonLang::Ref<HalvoConfigProp>& config = GameFormula::Config();
  // The configured speed is converted by the zone before use; without a config the state gets the
  // conversion of 0.
  const float speed = Parent().ViewCoordinateValue(config != nullptr ? config->GotoNextSpeed : 0.0f);
  BlockSkillState(CommonLang::New<StateGotoNext>(*this, speed));
}

bool HalvoUnit::IsStateSkill() const { return IsIn<StateSkill>(CurrentState()); }
bool HalvoUnit::IsInStateFormate() const { return IsIn<StateFormate>(CurrentState()); }
bool HalvoUnit::IsInStateBackEscape() const { return IsIn<StateBackEscape>(CurrentState()); }
bool HalvoUnit::IsInStateAttackTarget() const { return IsIn<StateAttackTarget>(CurrentState()); }
bool HalvoUnit::IsInStateGameOver() const { return IsIn<StateGameOver>(CurrentState()); }
bool HalvoUnit::IsInStateGotoNext() const { return IsIn<StateGotoNext>(CurrentState()); }

bool HalvoUnit::CanBlocked() const {
  return IsIn<StateIdle>(CurrentState()) || IsIn<StateGuard>(CurrentState());
}

std::shared_ptr<IUnitMoveAI> HalvoUnit::CreateUnitMoveAI() {
  return CommonLang::New<HalvoMoveAI>(*this);
}

// ---- Summons ----

CommonLang::Ref<InstanceUnit> HalvoUnit::SummonerUnit() const { return mSummoner.lock(); }

// A null value or a unit of another kind clears the link. The link is set even when this unit has
// no virtual unit yet, but only a unit that has one is added to the list.
void HalvoUnit::SummonerUnit(InstanceUnit* value) {
  auto* summoner = dynamic_cast<HalvoUnit*>(value);
  mSummoner = summoner != nullptr ? CommonLang::RefOf(summoner) : nullptr;
  HalvoUnitVirtual* self = UnitVirtual();
  if (summoner != nullptr && self != nullptr) summoner->AddSummonedUnitVirtual(*self);
}

// Climbs until it meets a unit that is no summon or whose summoner is gone. If A summoned B and B
// summoned C, starting from C gives B, then A; if A no longer exists, B is the root.
HalvoUnit& HalvoUnit::SummonRoot() {
  HalvoUnit* at = this;
  // A chain is bounded by the zone's units; the cap only guards a cycle.
  for (int32_t guard = 0; at->IsSummonUnit() && guard < 1024; ++guard) {
    HalvoUnit* up = at->Summoner();
    if (up == nullptr) break;
    at = up;
  }
  return *at;
}

namespace {

void NotifyCount(HalvoUnit& root, int32_t count) {
  if (HalvoUnitVirtual* v = root.UnitVirtual()) v->OnSummonUnitCountChanged(count);
}

}  // namespace

// Runs on the direct summoner but stores at the root. With A summoning B and B summoning C, C's
// entry is added through B, lands in A's list, and A is told 2.
void HalvoUnit::AddSummonedUnitVirtual(HalvoUnitVirtual& summoned) {
  HalvoUnit& root = SummonRoot();
  if (root.SummonedUnits == nullptr) root.SummonedUnits = CommonLang::New<SummonList>();
  root.SummonedUnits->Add(CommonLang::RefOf(&summoned));
  NotifyCount(root, root.SummonedUnits->Count());
}

void HalvoUnit::RemoveSummonedUnitVirtual(HalvoUnitVirtual& summoned) {
  HalvoUnit& root = SummonRoot();
  if (root.SummonedUnits == nullptr) return;
  for (int32_t i = 0; i < root.SummonedUnits->Count(); ++i) {
    // Entries are weak, so each is locked to compare it; an expired one gives null and cannot
    // match.
    if ((*root.SummonedUnits)[i].lock().get() == &summoned) {
      root.SummonedUnits->RemoveAt(i);
      break;
    }
  }
  NotifyCount(root, root.SummonedUnits->Count());
}

// Empties the list of the whole chain, whichever member is asked. The list object stays and is
// used again by the next summon.
void HalvoUnit::ClearSummonedUnitVirtual() {
  HalvoUnit& root = SummonRoot();
  if (root.SummonedUnits == nullptr) return;
  root.SummonedUnits->Clear();
  NotifyCount(root, 0);
}

// ---- View ----

void HalvoUnit::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  auto* other = dynamic_cast<HalvoUnit*>(&obj);
  if (other != nullptr && HateSystem != nullptr) HateSystem->AddUnit(*other);
}

void HalvoUnit::onObjectLeaveView(ViewTrigger&, InstanceZoneObject& obj) {
  auto* other = dynamic_cast<HalvoUnit*>(&obj);
  if (other != nullptr && HateSystem != nullptr) HateSystem->RemoveUnit(*other);
}

bool HalvoUnit::select(ViewTrigger&, InstanceZoneObject& obj) {
  // AsUnit gives null for an object that is no unit, which is thereby refused.
  const InstanceUnit* other = obj.AsUnit();
  return other != nullptr && other->IsActive() && IsActive() && other->ID() != ID();
}

// ---- Spell launch scripts ----

CommonLang::Ref<CommonAI::Zone::LaunchSpell> HalvoUnit::OnReadyLaunchSpell(
    CommonLang::Ref<CommonAI::Zone::LaunchSpell> launchSpell) {
  if (launchSpell != nullptr && HalvoScene != nullptr && HalvoScene->LuaState() != nullptr) {
    const std::string id = std::to_string(launchSpell->SpellID);
    // Spell 305 looks for the file "Spell/305" and in it "OnSpellBegin_305". If either is absent,
    // the launch goes to the engine's own handler below.
    if (std::shared_ptr<ILuaFile> file = HalvoScene->LuaState()->Load("Spell/" + id)) {
      if (std::shared_ptr<ILuaFunction> begin = file->GetFunction("OnSpellBegin_" + id)) {
        // The script changes a copy, so the caller's launch keeps its values. Returning the copy
        // also skips the engine's handler.
        CommonLang::Ref<CommonAI::Zone::LaunchSpell> copy = launchSpell->CloneLaunchSpell();
        begin->Call({LuaObject(this), LuaObject(copy.get())});
        return copy;
      }
    }
  }
  return InstanceUnit::OnReadyLaunchSpell(std::move(launchSpell));
}

}  // namespace HalvoCommon
