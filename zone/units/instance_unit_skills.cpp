// The skill book of a unit: skill states, cool-downs, availability,
// launching and the random choosers.
#include "zone/units/instance_unit_skills.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/ext/c_utils.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "zone/data/config.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/player_events.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CastTarget = SkillTemplate::CastTarget;

namespace {

// One of the three operation bits is sent alone for a single skill or together with kCDAll for the
// whole book. Decreasing every skill by 500 ms gives mask 3, skill id 0 and a time of 500.
constexpr uint8_t kCDAll = 1 << 0;
constexpr uint8_t kCDDecreaseTime = 1 << 1;
constexpr uint8_t kCDDecreasePct = 1 << 2;
constexpr uint8_t kCDClear = 1 << 3;

int32_t ActionCount(const SkillTemplate& t) { return t.ActionQueue == nullptr ? 0 : t.ActionQueue->Count(); }

}  // namespace

// ---------------------------------------------------------------------
// SkillState

InstanceUnit::SkillState::SkillState(const Ref<SkillTemplate>& data, Ref<Zone::LaunchSkill> skill,
                                     InstanceUnit& owner)
    : Data(data->CloneSkillTemplate()), LaunchSkill(std::move(skill)), Owner(&owner) {
  // Needs Data and Owner, which the initialiser list has already set: the length comes from the
  // cloned template and the owner's cast rate.
  total_cd_time = CoolDownLength();
  action_speed = BaseActionSpeed() + owner.mSkillActionSpeedRate;
  // A skill can enter the book already cooling down. With CoolDownMS 8000 and FirstCoolDownPercent
  // 0.5 it starts a cool-down of 4000 ms; a product below 1 makes StartCD take the full length
  // instead.
  if (Data->FirstCoolDown) {
    StartCD(CommonLang::TruncToS32(static_cast<float>(Data->FirstCoolDownPercent *
                                                      static_cast<float>(Data->CoolDownMS))));
  }
}

int32_t InstanceUnit::SkillState::ID() const { return Data->ID; }

// The bit of value 4 is masked out before the test, so the raw states 0 and 4 both count as active
// and any other bit makes the skill inactive.
bool InstanceUnit::SkillState::IsActive() const noexcept {
  return (static_cast<uint8_t>(current_state) & ~uint8_t{4}) == 0;
}

float InstanceUnit::SkillState::BaseActionSpeed() const {
  if (Data->ActionSpeedRate != 0.0f) return Data->ActionSpeedRate;
  return Owner->Parent().CFG().UNIT_ACTION_NORMAL_SPEED;
}

// Can turn negative when the decrease exceeds the template's time: 5000 - 6000 gives -1000. Launch
// and StartCD therefore clamp the result to 0 before they store it.
int32_t InstanceUnit::SkillState::CoolDownLength() const {
  return CommonLang::WrapSub(Data->ToUnitSkillTotalTime(Owner->mFastCastRate), decrease_total_timems);
}

// A skill cooled by time is done once its cool-down flag has dropped. One cooled by its action
// depends on the running execution instead, and is also done while that execution may be cancelled
// by a skill, even though is_cd is still set.
bool InstanceUnit::SkillState::IsDone() const {
  if (!Data->IsCoolDownWithAction) return !is_cd;
  return state == nullptr || state->IsDone() || state->IsCancelableBySkill();
}

// A paused skill keeps its pass_time, while a merely deactivated one goes on cooling down. The
// clock also runs on after the cool-down has ended, because NextAction measures the gap between
// two launches with it.
void InstanceUnit::SkillState::Update(int32_t intervalMS) {
  if (current_state == SkillActiveState::DeactiveAndPause) return;
  pass_time = CommonLang::WrapAdd(pass_time, intervalMS);
  // Skills that cool down with their action are left out here; Stop ends their cool-down.
  if (is_cd && !Data->IsCoolDownWithAction && pass_time >= total_cd_time) {
    is_cd = false;
    stop_time = pass_time;
  }
}

// Asks only and takes nothing: the costs are charged in overLaunchSkill once the launch begins.
// Having exactly the cost in MP or HP is enough.
bool InstanceUnit::SkillState::TryLaunch() const {
  if (!IsActive()) return false;
  if (Owner->CurrentMP() < Data->CostMP) return false;
  if (Owner->CurrentHP() < Data->CostHP) return false;
  return IsDone();
}

void InstanceUnit::SkillState::Launch(StateSkill& s, const LaunchSkillParam&) {
  // Must come first: it reads pass_time and total_cd_time as the previous launch left them, and
  // the lines below overwrite both.
  NextAction();
  total_cd_time = std::max(0, CoolDownLength());
  // A plain pointer that owns nothing; IsDone reads through it until Stop sets it back to null.
  state = &s;
  pass_time = 0;
  is_cd = true;
}

void InstanceUnit::SkillState::Stop(StateSkill&) {
  state = nullptr;
  if (Data->IsCoolDownWithAction) {
    is_cd = false;
    // Marks the end of the action on the skill's own clock, so that NextAction can tell how long
    // the player waited before the next launch.
    stop_time = pass_time;
  }
}

// Picks the action of a combo skill for the launch about to start: the next one when the launch
// follows soon enough, else the first. Skills that are not single-action, do not advance by
// themselves or have no actions keep their step.
uint8_t InstanceUnit::SkillState::NextAction() {
  if (!Data->IsSingleAction || !auto_increase_action_step) return action_step;
  const int32_t count = ActionCount(*Data);
  if (count == 0) return action_step;
  // Still the cool-down of the previous launch, since Launch renews it only after this call.
  int32_t t = total_cd_time;
  if (Data->IsCoolDownWithAction) {
    // A skill cooled by its action has no fixed cool-down to compare with, so the length of the
    // action at the current step stands in; a null action counts as 0 ms.
    const auto& a = (*Data->ActionQueue)[action_step % count];
    t = a != nullptr ? a->TotalTimeMS : 0;
  }
  const int32_t single = Data->SingleActionCoolDownMS;
  // Two windows keep the combo alive. With single 500, t 1000 and an action stopped at 600, a
  // launch at 1300 is 700 ms after the stop and misses the first, yet 1300 is below 1500 and the
  // step advances. At 1600 both fail and the combo restarts.
  if (CommonLang::WrapSub(pass_time, stop_time) < single || pass_time < CommonLang::WrapAdd(single, t)) {
    // The step wraps at the end of the queue: with 3 actions, step 2 is followed by 0. The inner
    // modulo keeps the sum within a byte before the count is applied.
    action_step = static_cast<uint8_t>(((action_step + 1) % 256) % count);
  } else {
    action_step = 0;
  }
  return action_step;
}

// A total below 1 stands for the skill's own length. Unlike Launch, this starts a cool-down
// without an execution and leaves the combo step alone.
void InstanceUnit::SkillState::StartCD(int32_t total_time) {
  if (total_time < 1) total_time = CoolDownLength();
  total_cd_time = std::max(0, total_time);
  pass_time = 0;
  is_cd = true;
  // Clients hear of the new times through this event, with 0 as the time passed, unless the zone
  // has its event queue closed.
  if (!Owner->Parent().CloseQueueEvent()) {
    Owner->queueEvent(New<PlayerSkillTimeChangedEvent>(Owner->ID(), ID(), 0, total_cd_time));
  }
}

// Leaves is_cd set; the next Update sees that the time is up, drops the flag and records
// stop_time. Until then a skill cooled by time still refuses to launch, and a paused one stays so
// until it is resumed.
void InstanceUnit::SkillState::ClearCD() { pass_time = total_cd_time; }

// Shortens the wait by moving the clock forward, not by changing the total. The cool-down itself
// ends in the next Update, and skills cooled by their action are not affected.
void InstanceUnit::SkillState::DecreaseSkillCD(int32_t timeMS) {
  if (Data->IsCoolDownWithAction) return;
  pass_time = CommonLang::WrapAdd(pass_time, timeMS);
}

// The percent is a fraction of the whole cool-down, not of what remains: 0.25 of a total of 8000
// moves the clock on by 2000 ms.
void InstanceUnit::SkillState::DecreaseSkillCD_Pct(float percent) {
  if (Data->IsCoolDownWithAction) return;
  pass_time = CommonLang::WrapAdd(
      pass_time, CommonLang::TruncToS32(static_cast<float>(static_cast<float>(total_cd_time) * percent)));
}

// An unchanged time is dropped early, so no event is sent for it.
void InstanceUnit::SkillState::SetPassTime(int32_t passtime) {
  if (Data->IsCoolDownWithAction || passtime == pass_time) return;
  pass_time = passtime;
  if (!Owner->Parent().CloseQueueEvent()) {
    Owner->queueEvent(New<PlayerSkillTimeChangedEvent>(Owner->ID(), ID(), pass_time, total_cd_time));
  }
  // Moving the clock back below the total starts the cool-down again, even for a skill that was
  // ready. A time at or past the total leaves the flag for Update to clear.
  if (pass_time < total_cd_time) is_cd = true;
}

// The rate is added to the base speed, not to the current one, so repeated calls replace each
// other. A strongly negative rate stops at speed 0.
void InstanceUnit::SkillState::SetFastActionRate(float rate) {
  action_speed = std::max(BaseActionSpeed() + rate, 0.0f);
}

// The owner's sync flag is raised only for a real change, so setting the same state again causes
// no new synchronisation.
bool InstanceUnit::SkillState::TrySetActive(SkillActiveState s) {
  if (s == current_state) return false;
  current_state = s;
  Owner->mSyncSkillActivesChanged = true;
  return true;
}

// Passes without looking at the target when the skill has no range rule or has an attack angle.
// Otherwise a missing target fails, and the target's position, not its body, must lie within the
// range.
bool InstanceUnit::SkillState::checkTargetRange(InstanceUnit* targetUnit) const {
  if (!Data->AttackMustBeInRange || Data->AttackAngle != 0.0f) return true;
  if (targetUnit == nullptr) return false;
  return CommonLang::CMath::includeRoundPoint(Owner->X(), Owner->Y(), Owner->GetSkillAttackRange(*Data),
                                              targetUnit->X(), targetUnit->Y());
}

// ---------------------------------------------------------------------
// SkillMap

Ref<InstanceUnit::SkillState> InstanceUnit::SkillMap::Get(int32_t id) const {
  const Ref<SkillState>* found = Map.Find(id);
  return found != nullptr ? *found : nullptr;
}

// The map and the list must hold the same states: the map finds by id, the list keeps the order of
// adding. A second state with a known id is ignored, so the first one stays.
void InstanceUnit::SkillMap::Add(const Ref<SkillState>& state) {
  const int32_t id = state->ID();
  if (Map.ContainsKey(id)) return;
  Map.Put(id, state);
  For.push_back(state);
}

Ref<InstanceUnit::SkillState> InstanceUnit::SkillMap::RemoveByKey(int32_t id) {
  Ref<SkillState> removed = Get(id);
  if (removed == nullptr) return nullptr;
  Map.Remove(id);
  // Erasing needs a valid position; find always yields one here because Add and Clear change the
  // map and the list together.
  For.erase(std::find(For.begin(), For.end(), removed));
  return removed;
}

void InstanceUnit::SkillMap::Clear() {
  Map.Clear();
  For.clear();
}

// ---------------------------------------------------------------------
// The unit's skill book

Ref<InstanceUnit::SkillMap> InstanceUnit::NewSkillMap() { return New<SkillMap>(); }

const std::vector<Ref<InstanceUnit::SkillState>>& InstanceUnit::SkillStatus() const {
  return mSkillStatus->Skills();
}

Ref<SkillTemplate> InstanceUnit::DefaultSkill() const {
  return mDefaultSkill != nullptr ? mDefaultSkill->Data : nullptr;
}

// Gives the clone held by the skill's state, not the template it was added from, or null for an
// unknown id.
Ref<SkillTemplate> InstanceUnit::getSkill(int32_t skillID) const {
  Ref<SkillState> ss = mSkillStatus->Get(skillID);
  return ss != nullptr ? ss->Data : nullptr;
}

Ref<InstanceUnit::SkillState> InstanceUnit::getSkillState(int32_t skillID) const {
  return mSkillStatus->Get(skillID);
}

bool InstanceUnit::IsNoneSkill() const { return mSkillStatus->Count() == 0; }

// Reaches just the skills now in the book; one added later takes its rate from
// mSkillActionSpeedRate in its constructor.
void InstanceUnit::ChangeSkillActionSpeedRate(float rate) {
  for (const Ref<SkillState>& ss : mSkillStatus->SkillsArray()) ss->SetFastActionRate(rate);
}

// True when there are no listeners. A null template also comes back as accepted, so callers must
// test the slot for null themselves after the call.
bool InstanceUnit::DoTryAddSkill(Ref<SkillTemplate>& sk) {
  if (mEvents == nullptr || mEvents->mOnTryAddSkill.Count() == 0) return true;
  bool allowed = true;
  mEvents->mOnTryAddSkill.ForEach([&](const TryAddSkill& handler) {
    // A listener may hand back a replacement through the slot.
    if (sk == nullptr) return;
    // One refusal is enough, but the remaining listeners are still called.
    if (!handler(*this, *sk)) allowed = false;
  });
  return allowed;
}

namespace {
// The pointers hold nothing; they stay valid while the book or another Ref keeps the states, so
// the list is built afresh for each notification.
std::vector<InstanceUnit::SkillState*> RawList(const std::vector<Ref<InstanceUnit::SkillState>>& list) {
  std::vector<InstanceUnit::SkillState*> ret;
  ret.reserve(list.size());
  for (const auto& s : list) ret.push_back(s.get());
  return ret;
}
}  // namespace

void InstanceUnit::clearSkillBook() {
  // The copy keeps the old states alive until their removal has been announced. Listeners are
  // called last and so find the book already empty.
  const std::vector<Ref<SkillState>> old = mSkillStatus->SkillsArray();
  mSyncSkillActivesChanged = true;
  mDefaultSkill = nullptr;
  mSkillStatus->Clear();
  mAllSkills.clear();
  for (const Ref<SkillState>& ss : old) raiseSkillRemoved(*ss);
}

void InstanceUnit::fillSkillBook(const Ref<SkillTemplate>& t, const Ref<LaunchSkill>& ls, bool is_default) {
  // The state clones the template, while mAllSkills below keeps the one passed in; the random
  // choosers walk that list and get from it to the state by id.
  Ref<SkillState> ss = New<SkillState>(t, ls, *this);
  if (is_default) mDefaultSkill = ss;
  mAllSkills.push_back(t);
  mSkillStatus->Add(ss);
  raiseSkillAdded(*ss);
}

// Has to follow the last fillSkillBook, since the event is a snapshot of the whole book; the
// single skills send nothing to clients while it is being filled.
void InstanceUnit::endSkillBookFill() {
  // The fill made with the unit sends nothing: clients get the book with
  // the unit itself.
  if (IsInZone() && mSkillBookFilled) Parent().queueObjectEvent(*this, GetSkillEvent());
  // Set after the test above, so the first fill stays silent towards clients. The change
  // notification below is raised for the first fill too.
  mSkillBookFilled = true;
  raiseSkillChanged(mDefaultSkill.get(), RawList(mSkillStatus->Skills()));
}

void InstanceUnit::InitSkills(const Ref<LaunchSkill>& baseSkill, const std::vector<Ref<LaunchSkill>>& skills) {
  TemplateManager* catalogue = Parent().Templates();
  auto lookup = [&](const Ref<LaunchSkill>& ls) -> Ref<SkillTemplate> {
    // Without a catalogue each lookup gives null, and the book ends up empty.
    if (ls == nullptr || catalogue == nullptr) return nullptr;
    return catalogue->getSkill(ls->SkillID);
  };
  clearSkillBook();
  auto add = [&](const Ref<LaunchSkill>& ls, bool is_default) {
    if (ls == nullptr) return;
    Ref<SkillTemplate> t = lookup(ls);
    const bool accepted = DoTryAddSkill(t);
    // The first skill with an id wins, so a base skill of 10 with the list 10, 11, 11 gives the
    // book 10, 11.
    if (t == nullptr || !accepted || mSkillStatus->ContainsKey(ls->SkillID)) return;
    fillSkillBook(t, ls, is_default);
  };
  // The base skill goes in first; if it came after a list that also names it, it would be dropped
  // as a duplicate and the unit would have no default skill.
  add(baseSkill, true);
  for (const Ref<LaunchSkill>& ls : skills) add(ls, false);
  endSkillBookFill();
}

void InstanceUnit::InitSkills(const Ref<SkillTemplate>& baseSkill, const std::vector<Ref<SkillTemplate>>& skills) {
  clearSkillBook();
  auto add = [&](Ref<SkillTemplate> t, bool is_default) {
    // The template is taken by value, so a listener that swaps it changes this copy and not the
    // caller's list. The duplicate test below then uses the id of what came back.
    const bool accepted = DoTryAddSkill(t);
    if (t == nullptr || !accepted || mSkillStatus->ContainsKey(t->ID)) return;
    fillSkillBook(t, New<LaunchSkill>(t->ID), is_default);
  };
  if (baseSkill != nullptr) add(baseSkill, true);
  for (const Ref<SkillTemplate>& t : skills) {
    if (t != nullptr) add(t, false);
  }
  endSkillBookFill();
}

void InstanceUnit::ResetSkills() {
  // The formula can take over the reset by returning false; the book is then left as it stands.
  if (mFormula != nullptr && !mFormula->TryResetSkill(*this)) return;
  std::vector<Ref<LaunchSkill>> skills;
  if (mInfo->Skills != nullptr) {
    // Null entries may be copied along, because InitSkills skips them.
    for (int32_t i = 0; i < mInfo->Skills->Count(); ++i) skills.push_back((*mInfo->Skills)[i]);
  }
  InitSkills(mInfo->BaseSkillID, skills);
}

// Returns null when a listener refuses, the template is null or its id is already in the book. A
// new default replaces the pointer only: the former default stays in the book as an ordinary
// skill.
Ref<InstanceUnit::SkillState> InstanceUnit::AddSkill(Ref<SkillTemplate> st, bool is_default) {
  if (!DoTryAddSkill(st)) return nullptr;
  if (st == nullptr || mSkillStatus->ContainsKey(st->ID)) return nullptr;
  mSyncSkillActivesChanged = true;
  Ref<SkillState> ss = New<SkillState>(st, New<LaunchSkill>(st->ID), *this);
  mAllSkills.push_back(st);
  mSkillStatus->Add(ss);
  if (is_default) mDefaultSkill = ss;
  // The book is complete before the event and the notifications go out, so a listener that looks
  // the skill up finds it.
  if (IsInZone()) Parent().queueObjectEvent(*this, New<PlayerSkillAddedEvent>(ID(), st, is_default));
  raiseSkillAdded(*ss);
  raiseSkillChanged(mDefaultSkill.get(), RawList(mSkillStatus->Skills()));
  return ss;
}

Ref<InstanceUnit::SkillState> InstanceUnit::RemoveSkill(int32_t skillTemplateID) {
  // This reference keeps the state alive through the events below, after the book has let go of
  // it. An execution already running is not stopped here.
  Ref<SkillState> removed = mSkillStatus->RemoveByKey(skillTemplateID);
  if (removed == nullptr) return nullptr;
  mSyncSkillActivesChanged = true;
  std::erase_if(mAllSkills, [&](const Ref<SkillTemplate>& t) { return t->TemplateID() == skillTemplateID; });
  // No other skill is promoted; the unit has no default until one is added as such.
  if (mDefaultSkill == removed) mDefaultSkill = nullptr;
  if (IsInZone()) Parent().queueObjectEvent(*this, New<PlayerSkillRemovedEvent>(ID(), skillTemplateID));
  raiseSkillRemoved(*removed);
  raiseSkillChanged(mDefaultSkill.get(), RawList(mSkillStatus->Skills()));
  return removed;
}

// Appends to what is already in `ret`, in the order of the book and not of `keeps`. Ids the unit
// does not have are passed over.
void InstanceUnit::getKeepSkills(const std::vector<int32_t>& keeps, std::vector<Ref<LaunchSkill>>& ret) const {
  for (const Ref<SkillState>& ss : mSkillStatus->Skills()) {
    if (std::find(keeps.begin(), keeps.end(), ss->ID()) != keeps.end()) ret.push_back(ss->LaunchSkill);
  }
}

// The pause choice matters only when the skill is switched off: paused skills stop cooling down,
// the others go on.
void InstanceUnit::SetSkillActive(int32_t skillTemplateID, bool active, bool pause_on_deactive) {
  SetSkillActive(skillTemplateID, active              ? SkillActiveState::Active
                                  : pause_on_deactive ? SkillActiveState::DeactiveAndPause
                                                      : SkillActiveState::Deactive);
}

void InstanceUnit::SetSkillActive(int32_t skillTemplateID, SkillActiveState state) {
  Ref<SkillState> ss = mSkillStatus->Get(skillTemplateID);
  if (ss != nullptr) ss->TrySetActive(state);
}

void InstanceUnit::updateSkills() {
  // A skill's step only counts its own time (it calls nothing that could
  // add or remove skills), so no reference is held across it.
  const int32_t intervalMS = Parent().UpdateIntervalMS();
  for (int32_t i = 0; i < mSkillStatus->Count(); ++i) mSkillStatus->GetAt(i)->Update(intervalMS);
}

// Quieter than clearSkillBook: no removal is announced and the sync flag is not touched.
void InstanceUnit::clearSkills() {
  mSkillStatus->Clear();
  mAllSkills.clear();
  mDefaultSkill = nullptr;
}

// --- Cool-down operations ---

void InstanceUnit::queueCDEvent(uint8_t mask, int32_t skillID, int32_t timeMS, float pct) {
  // Callers pass 0 in the fields their mask does not use.
  auto evt = New<PlayerCDEvent>(ID());
  evt->mask = mask;
  evt->skill_template_id = skillID;
  evt->decrease_timeMS = timeMS;
  evt->decrease_pct = pct;
  Parent().queueObjectEvent(*this, evt);
}

void InstanceUnit::ClearSkillCD(int32_t skillTemplateID) {
  Ref<SkillState> ss = mSkillStatus->Get(skillTemplateID);
  if (ss == nullptr) return;
  ss->ClearCD();
  queueCDEvent(kCDClear, skillTemplateID, 0, 0);
}

void InstanceUnit::ClearAllSkillCD() {
  for (const Ref<SkillState>& ss : mSkillStatus->SkillsArray()) ss->ClearCD();
  // One event stands for the whole book, with the all bit in place of a skill id.
  queueCDEvent(kCDClear | kCDAll, 0, 0, 0);
}

void InstanceUnit::DecreaseSkillCD(int32_t skillTemplateID, int32_t updateTimeMS) {
  Ref<SkillState> ss = mSkillStatus->Get(skillTemplateID);
  if (ss == nullptr) return;
  ss->DecreaseSkillCD(updateTimeMS);
  queueCDEvent(kCDDecreaseTime, skillTemplateID, updateTimeMS, 0);
}

void InstanceUnit::DecreaseAllSkillCD(int32_t updateTimeMS) {
  for (const Ref<SkillState>& ss : mSkillStatus->SkillsArray()) ss->DecreaseSkillCD(updateTimeMS);
  queueCDEvent(kCDDecreaseTime | kCDAll, 0, updateTimeMS, 0);
}

void InstanceUnit::DecreaseSkillCD_Pct(int32_t skillTemplateID, float percent) {
  Ref<SkillState> ss = mSkillStatus->Get(skillTemplateID);
  if (ss == nullptr) return;
  ss->DecreaseSkillCD_Pct(percent);
  queueCDEvent(kCDDecreasePct, skillTemplateID, 0, percent);
}

void InstanceUnit::DecreaseAllSkillCD_Pct(float percent) {
  for (const Ref<SkillState>& ss : mSkillStatus->SkillsArray()) ss->DecreaseSkillCD_Pct(percent);
  queueCDEvent(kCDDecreasePct | kCDAll, 0, 0, percent);
}

void InstanceUnit::SetSkillPassTime(int32_t skillID, int32_t passTimeMS) {
  Ref<SkillState> ss = mSkillStatus->Get(skillID);
  // No cool-down event is queued here, since SetPassTime reports the new times itself; StartCD
  // does the same for the method below.
  if (ss != nullptr) ss->SetPassTime(passTimeMS);
}

void InstanceUnit::StartSkillCD(int32_t skillID, int32_t totalTimeMS) {
  Ref<SkillState> ss = mSkillStatus->Get(skillID);
  if (ss != nullptr) ss->StartCD(totalTimeMS);
}

// --- Launching ---

Ref<InstanceUnit::StateSkill> InstanceUnit::launchSkill(int32_t skillID, const LaunchSkillParam& param) {
  // The reference keeps the skill alive for the whole launch, even if a callback removes it from
  // the book meanwhile.
  Ref<SkillState> ss = mSkillStatus->Get(skillID);
  if (ss == nullptr) return nullptr;
  return launchSkill(ss.get(), param);
}

// Runs through the checks from cheap to binding and returns null at the first that fails. No cost
// is taken here; that waits for the callback given to the state.
Ref<InstanceUnit::StateSkill> InstanceUnit::launchSkill(SkillState* ss, const LaunchSkillParam& param) {
  if (ss == nullptr) return nullptr;
  // While a manually cancelable skill runs, no other skill can be launched through here. Switching
  // it off also returns null, so callers cannot tell that from a refusal by the result.
  if (auto* running = dynamic_cast<StateSkill*>(current_state.get());
      running != nullptr && running->SkillData() != nullptr && running->SkillData()->IsManuallyCancelable) {
    // A second launch of the running skill switches it off; the unit then
    // chooses its next behaviour.
    if (running->SkillData()->ID == ss->ID() && running->IsCancelableBySkill()) running->block(nullptr);
    return nullptr;
  }
  // The formula works on a copy, and the later steps read that copy, so a change it makes takes
  // effect without altering the caller's parameters.
  LaunchSkillParam copy = param;
  if (mFormula != nullptr && !mFormula->TryLaunchSkill(*this, *ss, copy)) return nullptr;
  if (!ss->TryLaunch()) return nullptr;
  // A silenced unit can still use its default skill.
  if (IsSilent() && ss != mDefaultSkill.get()) return nullptr;
  if (ss->Data->AttackMustBeInRange && !ss->checkTargetRange(Parent().getUnit(copy.TargetUnitID))) {
    return nullptr;
  }
  // The callback runs when the launch begins, after any chant, so a chant broken off early costs
  // nothing and is not counted.
  auto state = New<StateSkill>(*this, *ss, copy, ss->ActionSpeed(),
                               [this](StateSkill& s) { onSkillLaunchBegin(*s.Skill(), s); });
  // Asked before the state change, so a launch that cannot start leaves the current state running.
  if (!state->tryLaunch()) return nullptr;
  Parent().cb_unitLaunchSkill(*this, *ss);
  if (!changeState(state)) return nullptr;
  return state;
}

Ref<InstanceUnit::StateSkill> InstanceUnit::launchDefaultSkill(const LaunchSkillParam& param) {
  return launchSkill(mDefaultSkill.get(), param);
}

void InstanceUnit::onSkillLaunchBegin(SkillState& ss, StateSkill& state) {
  // The costs are paid before the launch is raised, so listeners see the HP and MP that are left.
  AddLaunchCount(ss.ID());
  overLaunchSkill(ss, state);
  raiseLaunchSkill(ss);
}

void InstanceUnit::overLaunchSkill(SkillState& ss, StateSkill&) {
  AddHP(-static_cast<int64_t>(ss.Data->CostHP));
  AddMP(CommonLang::WrapNeg(ss.Data->CostMP));
}

void InstanceUnit::StopSkill(SkillState& ss) {
  if (mFormula != nullptr) mFormula->SkillStop(*this, ss);
}

Ref<LaunchSpell> InstanceUnit::OnReadyLaunchSpell(Ref<LaunchSpell> launchSpell) { return launchSpell; }

float InstanceUnit::MoveToTargetMinIntervalDistance(float distance) { return distance; }

float InstanceUnit::GetSkillAttackRange(const SkillTemplate& skill) const {
  return GetSkillAttackRange(skill.AttackRange);
}

int32_t InstanceUnit::LaunchSkillCount(int32_t skillTemplateID) const {
  // Uses find so that asking about a skill never launched gives 0 without adding an entry.
  auto it = launchSkillCount.find(skillTemplateID);
  return it != launchSkillCount.end() ? it->second : 0;
}

void InstanceUnit::AddLaunchCount(int32_t skillTemplateID) {
  // The index operator creates a missing entry at 0, so the first launch makes it 1.
  int32_t& n = launchSkillCount[skillTemplateID];
  n = CommonLang::WrapAdd(n, 1);
}

// --- Range and targets ---

bool InstanceUnit::IsTargetInSkillRange(const SkillTemplate& skill, const InstanceUnit& unit) const {
  // The fan is centred on the facing with half the angle on either side. Unlike checkTargetRange,
  // this test looks at the direction and at the target's body.
  const float half = skill.AttackAngle / 2.0f;
  return Helper::Collider::Object_HitBody_TouchFan(unit, X(), Y(), GetSkillAttackRange(skill),
                                                   Direction() - half, Direction() + half);
}

void InstanceUnit::getSkillAttackableTargets(SkillTemplate& skill, CommonLang::List<InstanceUnit*>& list,
                                             Helper::AttackReason reason) {
  Parent().getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_HitBody_TouchRound, X(), Y(),
                                              GetSkillAttackRange(skill), list);
  // Goes backwards so that removing an entry does not shift those still to be checked.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    if (!Parent().IsAttackable(*this, list[i], skill.ExpectTarget, reason, &skill)) {
      list.RemoveAt(i);
    }
  }
}

Ref<CommonLang::List<InstanceUnit*>> InstanceUnit::getSkillAttackableTargets(SkillTemplate& skill,
                                                                           Helper::AttackReason reason) {
  auto list = New<CommonLang::List<InstanceUnit*>>();
  getSkillAttackableTargets(skill, *list, reason);
  return list;
}

InstanceUnit* InstanceUnit::getSkillAttackableFirstTarget(SkillTemplate& skill, Helper::AttackReason reason,
                                                         bool& directionChange) {
  CommonLang::List<InstanceUnit*> list;
  getSkillAttackableTargets(skill, list, reason);
  // `directionChange` is left as it was when nothing is found, so callers should read it only with
  // a non-null result.
  if (list.Count() == 0) return nullptr;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (IsTargetInSkillRange(skill, *list[i])) {
      directionChange = false;
      return list[i];
    }
  }
  // From here on no target lies in the skill's fan, so the unit has to turn. A target in the front
  // half circle is preferred, then the nearest one in any direction.
  directionChange = true;
  const float range = GetSkillAttackRange(skill);
  const float halfPi = CommonLang::CMath::kPi / 2.0f;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (Helper::Collider::Object_HitBody_TouchFan(*list[i], X(), Y(), range, Direction() - halfPi,
                                                  Direction() + halfPi)) {
      return list[i];
    }
  }
  InstanceUnit* nearest = list[0];
  // Squared distances order the targets as well as real ones and save the root. On a tie the
  // earlier entry stays.
  float best = CommonLang::CMath::getDistanceSquare(X(), Y(), nearest->X(), nearest->Y());
  for (int32_t i = 1; i < list.Count(); ++i) {
    const float d = CommonLang::CMath::getDistanceSquare(X(), Y(), list[i]->X(), list[i]->Y());
    if (d < best) {
      best = d;
      nearest = list[i];
    }
  }
  return nearest;
}

// --- Random choosers ---

namespace {

// Visits the templates in one random rotation: r drawn from [0, n), then
// (r + k) mod n for k = n - 1 down to 0. The draw is made even for n = 0.
template <class F>
InstanceUnit::SkillState* RandomRotation(InstanceUnit& unit, const std::vector<Ref<SkillTemplate>>& all,
                                         F&& pass) {
  const int32_t n = static_cast<int32_t>(all.size());
  const int32_t r = unit.RandomN()->Next(n);
  // With n = 4 and r = 1 the order is 0, 3, 2, 1: the drawn index itself comes last.
  for (int32_t k = n - 1; k >= 0; --k) {
    const Ref<SkillTemplate>& t = all[static_cast<size_t>(CommonLang::CMath::cycNum(r, k, n))];
    // Looked up anew at each step, because `pass` may launch a skill and so change the book; a
    // template whose state is gone is skipped.
    Ref<InstanceUnit::SkillState> ss = unit.getSkillState(t->ID);
    // The local reference ends with the return, so the result is valid only as long as something
    // else, normally the book, holds the state.
    if (ss != nullptr && pass(*t, *ss)) return ss.get();
  }
  return nullptr;
}

bool AutoLaunch(const InstanceUnit::SkillState& ss) { return ss.LaunchSkill != nullptr && ss.LaunchSkill->AutoLaunch; }

}  // namespace

Ref<InstanceUnit::StateSkill> InstanceUnit::launchRandomSkill(CastTarget expectTarget,
                                                              const LaunchSkillParam& param) {
  // Leaves before the random draw, so a refused call does not advance the unit's random sequence.
  if (auto* running = dynamic_cast<StateSkill*>(current_state.get());
      running != nullptr && !running->IsCancelableBySkill()) {
    return nullptr;
  }
  Ref<StateSkill> launched;
  // A copy, because launching calls out to code that may add or remove skills while the rotation
  // still walks the list.
  const std::vector<Ref<SkillTemplate>> all = mAllSkills;
  RandomRotation(*this, all, [&](const SkillTemplate& t, SkillState& ss) {
    if (t.ExpectTarget != expectTarget || !AutoLaunch(ss)) return false;
    // The launch is itself the test: a skill that is refused lets the rotation go on, and the
    // first that starts ends it.
    launched = launchSkill(&ss, param);
    return launched != nullptr;
  });
  return launched;
}

Ref<InstanceUnit::StateSkill> InstanceUnit::launchRandomSkillForAll(const LaunchSkillParam& param) {
  if (auto* running = dynamic_cast<StateSkill*>(current_state.get());
      running != nullptr && !running->IsCancelableBySkill()) {
    return nullptr;
  }
  Ref<StateSkill> launched;
  const std::vector<Ref<SkillTemplate>> all = mAllSkills;
  RandomRotation(*this, all, [&](const SkillTemplate&, SkillState& ss) {
    // Differs from launchRandomSkill in that the skill's expected target plays no part.
    if (!AutoLaunch(ss)) return false;
    launched = launchSkill(&ss, param);
    return launched != nullptr;
  });
  return launched;
}

bool InstanceUnit::tryLaunchRandomSkillAndCancelCurrentSkill(InstanceUnit* target, bool autoFocusNearTarget) {
  auto* running = dynamic_cast<StateSkill*>(current_state.get());
  // Works only on top of a running skill that is past its chant and may be cancelled; an idle unit
  // gets false.
  if (running == nullptr || running->IsChanting() || !running->IsCancelableBySkill()) return false;
  if (target == nullptr) return false;
  const LaunchSkillParam param(target->ID(), nullptr, autoFocusNearTarget);
  // Held by reference because a successful launch replaces the current state, to which `running`
  // points without owning it.
  const Ref<SkillTemplate> runningSkill = running->SkillData();
  // A single-action skill still in reach is tried again before any other; its new launch goes
  // through NextAction, which decides the step.
  if (runningSkill != nullptr && runningSkill->IsSingleAction && IsTargetInSkillRange(*runningSkill, *target)) {
    // The combo goes on.
    if (launchSkill(runningSkill->ID, param) != nullptr) return true;
  }
  const std::vector<Ref<SkillTemplate>> all = mAllSkills;
  SkillState* launched = RandomRotation(*this, all, [&](const SkillTemplate& t, SkillState& ss) {
    if (!Parent().IsAttackable(*this, target, t.ExpectTarget, Helper::AttackReason::Attack, ss.Data.get()))
      return false;
    if (!AutoLaunch(ss) || !IsTargetInSkillRange(t, *target)) return false;
    return launchSkill(&ss, param) != nullptr;
  });
  return launched != nullptr;
}

bool InstanceUnit::tryFollowAndLaunchRandomSkillToTargetInRange(float, bool skill_auto_launchable) {
  if (mSkillStatus->Count() == 0) return false;
  const std::vector<Ref<SkillState>>& book = mSkillStatus->Skills();
  // Shuffled as a copy, so the book keeps its order.
  CommonLang::Array<Ref<SkillState>> skills{std::span<const Ref<SkillState>>(book.data(), book.size())};
  CommonLang::CUtils::RandomArray(*RandomN(), skills);
  CommonLang::List<InstanceUnit*> candidates;
  Parent().getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_Pos_IncludeInRound, X(), Y(), GuardRange(),
                                              candidates);
  for (int32_t i = candidates.Count() - 1; i >= 0; --i) {
    if (!candidates[i]->IsActive()) candidates.RemoveAt(i);
  }
  if (candidates.Count() == 0) return false;
  // The skills are shuffled with the unit's generator and the candidates with the zone's; swapping
  // them would change both random sequences.
  CommonLang::CUtils::RandomList(*Parent().RandomN(), candidates);
  for (const Ref<SkillState>& ss : skills) {
    if (skill_auto_launchable && !AutoLaunch(*ss)) continue;
    // Only asked here; the skill is not launched. The unit is sent after the target and the skill
    // merely supplies the kind of target expected.
    if (!ss->TryLaunch()) continue;
    const CastTarget expect = ss->Data->ExpectTarget;
    // The skill order decides first: the first ready skill with any attackable candidate wins,
    // even if a later skill would suit a nearer unit.
    for (InstanceUnit* candidate : candidates) {
      if (Parent().IsAttackable(*this, candidate, expect, Helper::AttackReason::Attack, ss->Data.get())) {
        startFollowAndAttack(*candidate, expect);
        return true;
      }
    }
  }
  return false;
}

void InstanceUnit::startFollowAndAttack(InstanceUnit& target, CastTarget expectTarget) {
  changeState(New<StateFollowAndAttack>(*this, target, expectTarget, false));
}

InstanceUnit::SkillState* InstanceUnit::getRandomLaunchableExpectSkill(CastTarget expectTarget) {
  const std::vector<Ref<SkillTemplate>> all = mAllSkills;
  return RandomRotation(*this, all, [&](const SkillTemplate& t, SkillState& ss) {
    // Launches nothing, so the skill found may still be refused later by the formula, silence or
    // range.
    return t.ExpectTarget == expectTarget && AutoLaunch(ss) && ss.TryLaunch();
  });
}

InstanceUnit::SkillState* InstanceUnit::getRandomLaunchableExpectSkill(InstanceUnit* target, CastTarget expectTarget,
                                                                       Helper::AttackReason reason, bool checkRange) {
  const std::vector<Ref<SkillTemplate>> all = mAllSkills;
  return RandomRotation(*this, all, [&](const SkillTemplate& t, SkillState& ss) {
    if (t.ExpectTarget != expectTarget || !AutoLaunch(ss) || !ss.TryLaunch()) return false;
    if (!Parent().IsAttackable(*this, target, expectTarget, reason, ss.Data.get())) return false;
    // The range test passes skills that do not demand a target in range, so `checkRange` narrows
    // the choice only for those that do.
    return !checkRange || ss.checkTargetRange(target);
  });
}

InstanceUnit::SkillState* InstanceUnit::getRandomLaunchableSkill() {
  const std::vector<Ref<SkillTemplate>> all = mAllSkills;
  // The auto-launch setting is ignored here, unlike in the choosers above.
  return RandomRotation(*this, all, [&](const SkillTemplate&, SkillState& ss) { return ss.TryLaunch(); });
}

InstanceUnit::SkillState* InstanceUnit::getAvailableSkill(CastTarget expect) const {
  // Walks from the newest skill to the oldest without a random draw, so the last one added wins.
  for (auto it = mAllSkills.rbegin(); it != mAllSkills.rend(); ++it) {
    Ref<SkillState> ss = mSkillStatus->Get((*it)->ID);
    if (ss == nullptr || (*it)->ExpectTarget != expect) continue;
    // IsCD is tested besides IsDone because a skill cooled by its action can be done, being
    // cancelable, while still cooling down. MP and HP are not checked.
    if (!ss->IsCD() && ss->IsActive() && ss->IsDone()) return ss.get();
  }
  return nullptr;
}

// --- Snapshots for clients ---

Ref<PlayerSkillChangedEvent> InstanceUnit::GetSkillEvent() const {
  auto evt = New<PlayerSkillChangedEvent>(ID());
  evt->unitFastCastRate = mFastCastRate;
  evt->skills = New<CommonLang::List<Ref<SkillTemplate>>>();
  evt->skillsLv = New<CommonLang::List<int32_t>>();
  if (mDefaultSkill != nullptr) {
    evt->baseSkill = mDefaultSkill->Data;
    evt->baseSkillLv = mDefaultSkill->Level;
  }
  for (const Ref<SkillState>& ss : mSkillStatus->Skills()) {
    // The default skill travels in its own fields and is left out here, so clients do not get it
    // twice. The two lists run in step: a level belongs to the skill at the same index.
    if (evt->baseSkill != nullptr && ss->ID() == evt->baseSkill->ID) continue;
    evt->skills->Add(ss->Data);
    evt->skillsLv->Add(ss->Level);
  }
  return evt;
}

Ref<CommonLang::Array<ClientStruct::UnitSkillStatus>> InstanceUnit::GetCurrentSkillStatus() const {
  const auto& skills = mSkillStatus->Skills();
  // Sized up front and filled in book order; just the time passed is sent, not the total.
  auto ret = New<CommonLang::Array<ClientStruct::UnitSkillStatus>>(static_cast<int32_t>(skills.size()));
  for (size_t i = 0; i < skills.size(); ++i) {
    (*ret)[static_cast<int32_t>(i)].SkillTemplateID = skills[i]->ID();
    (*ret)[static_cast<int32_t>(i)].PassTime = skills[i]->PassTime();
  }
  return ret;
}

Ref<ObjectEvent> InstanceUnit::GetSyncSkillActives() {
  auto evt = New<PlayerSkillActiveChangedEvent>(ID(), mSkillStatus->Count());
  // Lists each skill in the book and not only the changed ones, so a client can replace its whole
  // picture.
  for (const Ref<SkillState>& ss : mSkillStatus->Skills()) {
    PlayerSkillActiveChangedEvent::State st;
    st.SkillTemplateID = ss->ID();
    st.ST = ss->ActiveState();
    evt->Skills->Add(st);
  }
  return evt;
}

}  // namespace CommonAI::Zone::Instance
