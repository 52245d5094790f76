/*
 * Keeps a unit mirror's skills in step with incoming events and answers queries about their
 * cool-downs, levels and chanting. The skill map finds a state by id and also keeps insertion
 * order, while each state counts passed time against a full cool-down and derives a percent from
 * the two. Launch events restart the matching state's cool-down, replace the playing action and
 * then notify listeners. Stop, time and step events adjust the same state and action. Rebuilding
 * the skill set discards the old states, so their mirrored progress goes with them.
 */
#include "zone_client/unit/zone_unit_skills.h"

#include <algorithm>

#include "base/lang/numeric.h"
#include "zone/data/template_manager.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::UnitActionData;
using CommonAI::Zone::UnitLaunchSkillEvent;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TruncToS32;
using CommonLang::WrapAdd;

namespace {

int32_t QueueCount(const CommonAI::Zone::SkillTemplate& skill) {
  return skill.ActionQueue != nullptr ? skill.ActionQueue->Count() : 0;
}

Ref<UnitActionData> QueueAt(const CommonAI::Zone::SkillTemplate& skill, int32_t index) {
  if (index < 0 || index >= QueueCount(skill)) return nullptr;
  return (*skill.ActionQueue)[index];
}

}  // namespace

// ---- SkillMap ----

std::vector<int32_t> ZoneUnit::SkillMap::Keys() const {
  std::vector<int32_t> keys;
  keys.reserve(For.size());
  for (const auto& s : For) keys.push_back(s->ID());
  return keys;
}

// An index out of range throws std::out_of_range; a negative one becomes a huge size_t and throws
// as well.
ZoneUnit::SkillState* ZoneUnit::SkillMap::GetAt(int32_t index) const { return For.at(static_cast<size_t>(index)).get(); }

// The pointer is borrowed from the map. Code that runs listeners while using it takes a Ref first,
// as DoLaunchSkill does.
ZoneUnit::SkillState* ZoneUnit::SkillMap::Get(int32_t skillID) const {
  const Ref<SkillState>* s = Map.Find(skillID);
  return s != nullptr ? s->get() : nullptr;
}

void ZoneUnit::SkillMap::Put(const Ref<SkillState>& state) {
  const int32_t id = state->ID();
  if (const Ref<SkillState>* old = Map.Find(id)) {
    const SkillState* prev = old->get();
    // Relies on Map and For holding the same states: the search has to succeed, since erasing
    // end() is undefined. Both containers must therefore change together.
    For.erase(std::find_if(For.begin(), For.end(), [prev](const Ref<SkillState>& s) { return s.get() == prev; }));
  }
  Map.Put(id, state);
  For.push_back(state);
}

Ref<ZoneUnit::SkillState> ZoneUnit::SkillMap::RemoveByKey(int32_t skillID) {
  Ref<SkillState> removed = Map.RemoveByKey(skillID);
  if (removed != nullptr) For.erase(std::find(For.begin(), For.end(), removed));
  return removed;
}

void ZoneUnit::SkillMap::Clear() {
  Map.Clear();
  For.clear();
}

// ---- SkillState ----

ZoneUnit::SkillState::SkillState(const Ref<SkillTemplate>& data, ZoneUnit& owner) : mData(data), mOwner(&owner) {
  all_action_time_ms = data->ActionQueueTimeMS();
  total_cd_time_ms = data->CoolDownMS;
  stop_time_ms = data->CoolDownMS;
  // With a 10000 ms cool-down and a first share of 0.25, first is 2500 and the passed time starts
  // at 7500, leaving 2500 to run. Without FirstCoolDown the passed time starts at the full
  // cool-down.
  const int32_t first =
      data->FirstCoolDown ? TruncToS32(static_cast<double>(data->FirstCoolDownPercent * static_cast<float>(data->CoolDownMS)))
                          : 0;
  pass_time_ms = CommonLang::WrapSub(data->CoolDownMS, first);
}

bool ZoneUnit::SkillState::IsActive() const noexcept {
  return current_state == SkillActiveState::Active || current_state == SkillActiveState::ActiveAndHide;
}

bool ZoneUnit::SkillState::IsCD() const { return !mData->IsCoolDownWithAction && percent < 1.0f; }

float ZoneUnit::SkillState::CDPercent() const { return mData->IsCoolDownWithAction ? 1.0f : percent; }

// Only tests the conditions; it spends no MP or HP and does not start the cool-down. Costs equal
// to what the owner has are accepted.
bool ZoneUnit::SkillState::TryLaunch(const CommonAI::Zone::UnitLaunchSkillAction&) const {
  return IsActive() && mOwner->MP() >= mData->CostMP && mOwner->HP() >= mData->CostHP && !IsCD();
}

void ZoneUnit::SkillState::Launch(const UnitLaunchSkillEvent& e) {
  // Zeroed at once rather than at the next update, so IsCD() reports the cool-down straight after
  // the launch.
  percent = 0.0f;
  pass_time_ms = 0;
  // Must be set before ToFullTimeCD() below, which looks up the length of this step when a
  // single-action skill cools down with its action.
  mCurrentActionID = e.action_index();
  action_speed = e.IsActionSpeedUP() ? e.action_speed() : 1.0f;
  total_cd_time_ms = e.IsChangeTotalCDTime() ? e.TotalCDTimeMS() : ToFullTimeCD();
}

int32_t ZoneUnit::SkillState::ActionTimeMS(int32_t index) const {
  const Ref<UnitActionData> action = QueueAt(*mData, index);
  return action != nullptr ? action->TotalTimeMS : 0;
}

// When the cool-down follows the actions, its length is that of the current step for single-action
// skills, or of the whole queue otherwise. Other skills have it computed from the owner's
// fast-cast rate at the moment of the call.
int32_t ZoneUnit::SkillState::ToFullTimeCD() const {
  if (mData->IsCoolDownWithAction) return mData->IsSingleAction ? ActionTimeMS(mCurrentActionID) : all_action_time_ms;
  return mData->ToUnitSkillTotalTime(mOwner->FastCastRate());
}

uint8_t ZoneUnit::SkillState::NextAction() const {
  if (!mData->IsSingleAction) return 0;
  const int32_t count = QueueCount(*mData);
  if (count <= 0) return 0;  // no step to take
  // The current step comes from events and may exceed the queue, so it is reduced to a valid index
  // first: step 4 of a three-action queue reads action 1.
  const int32_t t = mData->IsCoolDownWithAction
                        ? ActionTimeMS(CommonLang::ModNoTrap(mCurrentActionID, count, 0))
                        : total_cd_time_ms;
  const int32_t s = mData->SingleActionCoolDownMS;
  if (CommonLang::WrapSub(pass_time_ms, stop_time_ms) >= s && pass_time_ms >= WrapAdd(s, t)) return 0;
  // Steps run in a circle: with three actions, step 1 leads to 2 and step 2 leads back to 0.
  return static_cast<uint8_t>(CommonLang::ModNoTrap(WrapAdd(mCurrentActionID, 1), count, 0));
}

void ZoneUnit::SkillState::DecreaseCD(int32_t ms) noexcept { pass_time_ms = WrapAdd(pass_time_ms, ms); }

// The fraction is taken of the full cool-down, not of what remains: 0.25 of 8000 ms moves the
// passed time on by 2000 ms.
void ZoneUnit::SkillState::DecreaseCD_Pct(float fraction) noexcept {
  pass_time_ms =
      WrapAdd(pass_time_ms, TruncToS32(static_cast<double>(static_cast<float>(total_cd_time_ms) * fraction)));
}

void ZoneUnit::SkillState::PlayerStop(const CommonAI::Zone::PlayerSkillStopEvent&) noexcept {
  // Marks where the skill was stopped; NextAction() measures the combo gap from this point.
  stop_time_ms = pass_time_ms;
}

// Takes over only the passed time; the full cool-down set by the last launch or time change stays
// in force.
void ZoneUnit::SkillState::Sync(const CommonAI::Zone::ClientStruct::UnitSkillStatus& status) {
  pass_time_ms = status.PassTime;
  UpdatePercent();
}

void ZoneUnit::SkillState::TimeChange(const CommonAI::Zone::PlayerSkillTimeChangedEvent& e) {
  // Both times are stored before the percent is derived, so it never mixes a new passed time with
  // an old total.
  pass_time_ms = e.SkillPassTimeMS;
  total_cd_time_ms = e.SkillTotalTimeMS;
  UpdatePercent();
}

void ZoneUnit::SkillState::SetPassTime(int32_t ms) {
  pass_time_ms = ms;
  UpdatePercent();
}

void ZoneUnit::SkillState::Update(int32_t intervalMS) {
  // Only DeactiveAndPause freezes the cool-down; in every other state it keeps running, even when
  // the skill cannot be launched.
  if (IsPauseOnDeactive()) return;
  pass_time_ms = WrapAdd(pass_time_ms, intervalMS);
  UpdatePercent();
}

void ZoneUnit::SkillState::UpdatePercent() {
  // With 1000 of 4000 ms passed this gives 0.25. A total of 0 makes the division meaningless, and
  // the branch below then sets 1 once the passed time is 0 or more.
  percent = std::min(static_cast<float>(pass_time_ms) / static_cast<float>(total_cd_time_ms), 1.0f);
  if (pass_time_ms >= total_cd_time_ms) {
    // Once the cool-down has run out, the stop mark moves along with the passed time on each call.
    stop_time_ms = pass_time_ms;
    percent = 1.0f;
  }
}

// ---- the unit's skill operations ----

void ZoneUnit::InvokeSkillChanged() {
  // Avoids building the key list when nobody listens.
  if (mOnSkillChanged.IsEmpty()) return;
  mOnSkillChanged.Invoke(*this, mBaseSkillID, mSkillStatus->Keys());
}

void ZoneUnit::ResetSkills(const Ref<CommonLang::HashMap<int32_t, int32_t>>& levels) {
  // A non-null map decides the skill set even when it is empty, which leaves the unit without
  // skills. Only null falls back to the skills of the unit's own info.
  if (levels != nullptr) {
    InitSkills(*levels);
    return;
  }
  auto& templates = Parent().Templates();
  Ref<SkillTemplate> base;
  // A missing entry or a skill id of 0 means no base skill; base then stays null.
  if (mInfo->BaseSkillID != nullptr && mInfo->BaseSkillID->SkillID != 0)
    base = templates.getSkill(mInfo->BaseSkillID->SkillID);
  std::vector<Ref<SkillTemplate>> skills;
  if (mInfo->Skills != nullptr) {
    for (const auto& launch : *mInfo->Skills) {
      if (launch == nullptr) continue;
      // Skills without a template are dropped here.
      if (Ref<SkillTemplate> sk = templates.getSkill(launch->SkillID)) skills.push_back(std::move(sk));
    }
  }
  InitSkills(base, skills);
}

// Rebuilds the set from id and level pairs. The base skill is not passed in but recognised by its
// template properties, and stays 0 if none qualifies.
void ZoneUnit::InitSkills(const CommonLang::HashMap<int32_t, int32_t>& levels) {
  mBaseSkillID = 0;
  mSkillStatus->Clear();
  auto& templates = Parent().Templates();
  for (const auto entry : levels) {
    const int32_t id = entry.Key;
    const int32_t level = entry.Value;
    const Ref<SkillTemplate> sk = templates.getSkill(id);
    if (sk == nullptr) continue;
    auto state = New<SkillState>(sk, *this);
    state->Level(level);
    mSkillStatus->Put(state);
    // If several skills are marked as base, the last one visited wins.
    if (sk->Properties != nullptr && sk->Properties->IsUnitBaseSkill()) mBaseSkillID = id;
  }
  // Raised once after the whole set is built, so listeners do not see a half-filled map.
  InvokeSkillChanged();
}

void ZoneUnit::InitSkills(const Ref<SkillTemplate>& baseSkill, const std::vector<Ref<SkillTemplate>>& skills) {
  mBaseSkillID = 0;
  mSkillStatus->Clear();
  if (baseSkill != nullptr) {
    mSkillStatus->Put(New<SkillState>(baseSkill, *this));
    mBaseSkillID = baseSkill->ID;
  }
  for (const auto& sk : skills)
    if (sk != nullptr && sk->ID != mBaseSkillID) mSkillStatus->Put(New<SkillState>(sk, *this));
  InvokeSkillChanged();
}

void ZoneUnit::InitSkills(const CommonAI::Zone::PlayerSkillChangedEvent& e) {
  mBaseSkillID = 0;
  mSkillStatus->Clear();
  if (e.baseSkill != nullptr) {
    auto state = New<SkillState>(e.baseSkill, *this);
    state->Level(e.baseSkillLv);
    mSkillStatus->Put(state);
    mBaseSkillID = e.baseSkill->ID;
  }
  if (e.skills != nullptr) {
    for (int32_t i = 0; i < e.skills->Count(); ++i) {
      const Ref<SkillTemplate>& sk = (*e.skills)[i];
      // Skipped entries still advance i, because skills and skillsLv are matched by position.
      if (sk == nullptr || sk->ID == mBaseSkillID) continue;
      auto state = New<SkillState>(sk, *this);
      // A shorter level list leaves the rest at level 0.
      if (e.skillsLv != nullptr && i < e.skillsLv->Count()) state->Level((*e.skillsLv)[i]);
      mSkillStatus->Put(state);
    }
  }
  InvokeSkillChanged();
}

// Adding an id the unit already has replaces its state, so level and cool-down start afresh. A
// non-default skill leaves the current base skill id alone.
void ZoneUnit::AddSkill(const Ref<SkillTemplate>& skill, bool isDefault) {
  if (skill == nullptr) return;
  mSkillStatus->Put(New<SkillState>(skill, *this));
  if (isDefault) mBaseSkillID = skill->ID;
  InvokeSkillChanged();
}

void ZoneUnit::RemoveSkill(int32_t skillID) {
  // An unknown id changes nothing and raises no event.
  if (mSkillStatus->RemoveByKey(skillID) == nullptr) return;
  // Clears the base id so that it does not point to a skill no longer in the map.
  if (mBaseSkillID == skillID) mBaseSkillID = 0;
  InvokeSkillChanged();
}

// Entries for skills the mirror does not hold are ignored, and skills the array does not mention
// keep their times.
void ZoneUnit::SyncSkillStatus(const Ref<SkillStatusArray>& status) {
  if (status == nullptr) return;
  for (const auto& entry : *status)
    if (SkillState* s = mSkillStatus->Get(entry.SkillTemplateID)) s->Sync(entry);
}

void ZoneUnit::DoSkillChanged(const CommonAI::Zone::PlayerSkillChangedEvent& e) {
  // Stored before the rebuild, so listeners called at the end of InitSkills already see the new
  // rate.
  mFastCastRate = e.unitFastCastRate;
  InitSkills(e);
}

void ZoneUnit::DoSkillAdded(const CommonAI::Zone::PlayerSkillAddedEvent& e) { AddSkill(e.Skill, e.IsDefault); }

void ZoneUnit::DoSkillRemoved(const CommonAI::Zone::PlayerSkillRemovedEvent& e) { RemoveSkill(e.SkillID); }

void ZoneUnit::DoPlayerSkillActiveChangedEvent(const CommonAI::Zone::PlayerSkillActiveChangedEvent& e) {
  if (e.Skills != nullptr) {
    // Runs from the last entry to the first (2, 1, 0 for three entries), so if an id occurs twice
    // the earlier entry has the final say.
    for (int32_t i = e.Skills->Count(); i-- > 0;) {
      const auto& st = (*e.Skills)[i];
      if (SkillState* s = mSkillStatus->Get(st.SkillTemplateID)) s->SetActive(st.ST);
    }
  }
  InvokeSkillChanged();
}

// Updates the state and starts the action before telling listeners, who thus see the launch in
// effect. A skill missing from the map can still play if its template exists; listeners then get a
// null state and mLastLaunchSkill keeps its former value.
void ZoneUnit::DoLaunchSkill(const Ref<UnitLaunchSkillEvent>& e) {
  SkillState* state = mSkillStatus->Get(e->skill_id());
  Ref<SkillState> held;
  if (state != nullptr) {
    // The extra reference keeps the state alive until the listeners return, even if one of them
    // removes the skill.
    held = std::static_pointer_cast<SkillState>(state->shared_from_this());
    mLastLaunchSkill = held;
    state->Launch(*e);
  }
  doLaunchSkillAction(e);
  mOnLaunchSkill.Invoke(*this, held.get(), *e);
}

void ZoneUnit::SetCurrentSkillAction(Ref<ISkillAction> action) {
  // The old action is stopped before it is released, so anyone still holding a reference sees it
  // as done.
  if (mCurrentSkillAction != nullptr) mCurrentSkillAction->onStop();
  mCurrentSkillAction = std::move(action);
}

void ZoneUnit::doLaunchSkillAction(const Ref<UnitLaunchSkillEvent>& e) {
  // Done before the template lookup, so a launch of an unknown skill still ends the previous
  // action.
  SetCurrentSkillAction(nullptr);
  const Ref<SkillTemplate> sk = Parent().Templates().getSkill(e->skill_id());
  if (sk == nullptr) return;
  auto action = New<UnitSkillAction>(*this, sk);
  mCurrentSkillAction = action;
  // The action must be launched before the start event, so that listeners find its times and first
  // action in place. The local reference keeps it alive if a listener replaces the current one.
  action->onLaunch(e);
  invokeSkillActionStart(*action);
}

void ZoneUnit::invokeSkillActionStart(ISkillAction& action) { mOnSkillActionStart.Invoke(*this, action); }

ZoneUnit::ISkillAction* ZoneUnit::CurrentSkillAction() const { return mCurrentSkillAction.get(); }

// Can be null while a skill is still playing: an action that has ended is cleared, and its
// successor starts with the next update.
Ref<UnitActionData> ZoneUnit::CurrentSkillActionData() const {
  return mCurrentSkillAction != nullptr ? mCurrentSkillAction->CurrentAction() : nullptr;
}

void ZoneUnit::DoSkillCDChanged(const CommonAI::Zone::PlayerCDEvent& e) {
  auto apply = [&e](SkillState& s) {
    // If several flags are set, only the first match applies: clear, then time, then percentage.
    if (e.is_clear())
      s.ClearCD();
    else if (e.is_decrease_time())
      s.DecreaseCD(e.decrease_timeMS);
    else if (e.is_decrease_pct())
      s.DecreaseCD_Pct(e.decrease_pct);
  };
  if (e.is_all()) {
    for (const auto& s : mSkillStatus->Skills()) apply(*s);
  } else if (SkillState* s = mSkillStatus->Get(e.skill_template_id)) {
    apply(*s);
  }
}

// The event's step goes to the skill launched last. State and playing action are both moved on
// before listeners hear of it, and local references keep them alive through the calls.
void ZoneUnit::DoChangeAction(const CommonAI::Zone::UnitSkillActionChangeEvent& e) {
  const Ref<SkillState> last = mLastLaunchSkill;
  if (last != nullptr) last->ChangeAction(e.ActionIndex);
  if (const Ref<ISkillAction> action = mCurrentSkillAction) action->onUnitSkillActionChangeEvent(e);
  if (last != nullptr) mOnSkillActionChanged.Invoke(*this, *last, e.ActionIndex);
}

void ZoneUnit::DoPlayerSkillStopEvent(const CommonAI::Zone::PlayerSkillStopEvent& e) {
  if (SkillState* s = mSkillStatus->Get(e.SkillID)) s->PlayerStop(e);
  // The chant and the current action end whichever skill the event names, even one the mirror does
  // not hold.
  mChantingSkill = nullptr;
  SetCurrentSkillAction(nullptr);
}

void ZoneUnit::DoPlayerSkillTimeChangedEvent(const CommonAI::Zone::PlayerSkillTimeChangedEvent& e) {
  if (SkillState* s = mSkillStatus->Get(e.SkillTemplateID)) s->TimeChange(e);
}

void ZoneUnit::DoUnitChantSkillEvent(const CommonAI::Zone::UnitChantSkillEvent& e) {
  // The chant timer is created even if the template is unknown; its tag is then null while its
  // times can still be read.
  mChantingSkill = New<CommonLang::TimeExpire<Ref<SkillTemplate>>>(Parent().Templates().getSkill(e.skill_id),
                                                                   e.chant_ms);
  // Listeners are told only about skills the unit holds, since they receive the state by
  // reference.
  if (SkillState* s = mSkillStatus->Get(e.skill_id)) {
    const Ref<SkillState> held = std::static_pointer_cast<SkillState>(s->shared_from_this());
    mOnChantSkill.Invoke(*this, *held, e);
  }
}

// ---- skill queries ----

ZoneUnit::SkillState* ZoneUnit::GetSkillState(int32_t skillID) const { return mSkillStatus->Get(skillID); }

bool ZoneUnit::HasSkill(int32_t skillID) const { return mSkillStatus->ContainsKey(skillID); }

std::vector<Ref<ZoneUnit::SkillState>> ZoneUnit::GetSkillStatus() const { return mSkillStatus->SkillsArray(); }

void ZoneUnit::GetSkillStatus(std::vector<Ref<SkillState>>& list) const {
  // Appends to the list and leaves its existing entries in place.
  const auto& skills = mSkillStatus->Skills();
  list.insert(list.end(), skills.begin(), skills.end());
}

float ZoneUnit::GetSkillCDProgress(int32_t skillID) const {
  for (const auto& s : mSkillStatus->Skills())
    if (s->ID() == skillID) return s->CDPercent();
  // An unknown skill gives 0, the same value as one that was launched a moment ago; HasSkill()
  // tells them apart.
  return 0.0f;
}

void ZoneUnit::GetAllUnitSkills(CommonLang::HashMap<int32_t, int32_t>& skills) const {
  for (const auto& s : mSkillStatus->Skills()) skills.TryAdd(s->ID(), s->Level());
}

void ZoneUnit::GetAllSkillCDProgress(CommonLang::HashMap<int32_t, float>* progress) const {
  if (progress == nullptr) return;
  for (const auto& s : mSkillStatus->Skills()) progress->Put(s->ID(), s->CDPercent());
}

int32_t ZoneUnit::ChantingSkillPassMS() const { return mChantingSkill != nullptr ? mChantingSkill->PassTimeMS() : 0; }

int32_t ZoneUnit::ChantingSkillTotalMS() const {
  return mChantingSkill != nullptr ? mChantingSkill->TotalTimeMS() : 0;
}

Ref<ZoneUnit::SkillTemplate> ZoneUnit::ChantingSkillData() const {
  return mChantingSkill != nullptr ? mChantingSkill->Tag() : nullptr;
}

ZoneUnit::SkillState* ZoneUnit::ChantingSkill() const {
  // The tag is tested too, because a chant of an unknown skill is stored with a null template.
  if (mChantingSkill == nullptr || mChantingSkill->Tag() == nullptr) return nullptr;
  return mSkillStatus->Get(mChantingSkill->Tag()->ID);
}

}  // namespace CommonAIClient
