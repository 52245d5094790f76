// The buffs of a unit: adding with the rules' hook and the category
// exclusion, the per-tick pass, the running buff's key frames, periodic
// hit and status periods, and the removals.
#include "zone/units/instance_unit_buffs.h"

#include <algorithm>

#include "base/pools/per_thread.h"
#include "base/ext/c_utils.h"
#include "base/lang/numeric.h"
#include "zone/data/attack_prop.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using KeyFrame = BuffTemplate::KeyFrame;

namespace {

CommonLang::TimeIntervalPool<Ref<KeyFrame>>& buffTimeIntervalPool() {
  // Built on first use and shared by the whole process, unlike the key frame pool below.
  static CommonLang::TimeIntervalPool<Ref<KeyFrame>> pool;
  return pool;
}

PopupKeyFramsPool<KeyFrame>& buffKeyFramePool() {
  // Each thread has its own pool, so a set goes back to the pool it came from only if the state is
  // destroyed on the thread that made it.
  return CommonLang::PerThread<PopupKeyFramsPool<KeyFrame>>::Mine();
}

}  // namespace

// ---- The running buff ----

InstanceUnit::BuffState::BuffState(Ref<BuffTemplate> data, InstanceUnit& unit, InstanceUnit* sender,
                                   uint8_t overlay_level, bool equip)
    : mData(std::move(data)),
      mOwner(&unit),
      sender(CommonLang::RefOf(sender != nullptr ? sender : &unit)),
      mSenderID(sender != nullptr ? sender->ID() : unit.ID()),
      total_time(mData != nullptr ? mData->LifeTimeMS : 0),
      overlay_level(overlay_level),
      mIsEquip(equip) {
  // A state without a template (only made by tests of the unit's events)
  // gets empty parts and is never started.
  interval = mData != nullptr ? buffTimeIntervalPool().Get(mData->HitKeyFrame, mData->HitIntervalMS)
                              : buffTimeIntervalPool().Get(nullptr, 0);
  // Set on each new state because the interval comes from a pool and may have served another buff.
  if (mData != nullptr) interval->SetFirstTimeEnable(mData->FirstTimeEnable);
  keyframes = buffKeyFramePool().Get();
  // Each state fills a set of its own, since OnUpdate pops the frames from it as they fall due
  // while the template's list is shared by all carriers.
  if (mData != nullptr && mData->KeyFrames != nullptr) keyframes->AddRange(*mData->KeyFrames);
}

InstanceUnit::BuffState::~BuffState() {
  buffKeyFramePool().Put(std::move(keyframes));
  buffTimeIntervalPool().Put(interval);
  // Null when OnEnd has already returned the timer; set when the state goes away without having
  // been ended.
  if (st_trigger != nullptr) CommonLang::IntTimeExpirePool::TimePool.Put(st_trigger);
}

bool InstanceUnit::BuffState::InTriggerCD() const noexcept {
  // Having a timer is not enough: a cooldown set by SetTriggerCD counts only after StartTriggerCD,
  // and it is over once the timer ends.
  return st_trigger != nullptr && startTrigger && !st_trigger->IsEnd();
}

bool InstanceUnit::BuffState::visibleEvents() const {
  return mData->ClientVisible && !mOwner->Parent().CloseQueueEvent();
}

void InstanceUnit::BuffState::OnStart() {
  InstanceUnit& owner = *mOwner;
  // May be null when the sender is gone, and the formula hooks get that null.
  const Ref<InstanceUnit> from = Sender();
  owner.mFormula->OnBuffBegin(owner, *this, from.get());
  // Each handle is kept so that OnEnd takes back this buff's own share of the status and leaves
  // the same status from other sources alone.
  if (mData->MakeStun) st_stun = owner.SetStunTimeMS(total_time);
  if (mData->IsInvisible) st_invisible = owner.SetInvisibleTimeMS(total_time);
  if (mData->IsInvincible) st_invincible = owner.SetInvincibleTimeMS(total_time);
  if (mData->IsSilent) st_silent = owner.SetSilentTimeMS(total_time);
  // Has to be known before the launch event below, which carries it to the clients.
  if (mData->IsLink) linkTargetId = owner.mFormula->GetLinkTargetID(owner, *this, from.get());
  if (mData->UnitTrigger != nullptr) owner.addTrigger(mData->UnitTrigger);
  if (mData->UnitChangeSkills) owner.buffChangeSkills(*mData);
  owner.doGotBuff(*this);
  if (visibleEvents()) {
    owner.queueEvent(New<UnitLaunchBuffEvent>(owner.ID(), mData->ID, mSenderID, total_time,
                                              mIsEquip, overlay_level, linkTargetId));
  }
}

void InstanceUnit::BuffState::OnUpdate(InstanceZone& zone) {
  const int32_t dt = zone.UpdateIntervalMS();
  if (keyframes->Count() > 0) {
    std::vector<Ref<KeyFrame>> due;
    // The due frames are taken out before any of them runs, as their hits and spells can lead back
    // into this buff. passtime is still the value before this tick: with ticks of 100 the first
    // updates look at 0, 100 and 200.
    keyframes->PopKeyFrames(passtime, &due);
    for (const Ref<KeyFrame>& kf : due) doKeyFrame(kf);
  }
  if (interval->Update(dt)) {
    // Tag is the template's periodic hit frame and may be null, in which case only the formula
    // hook hears of the period.
    doKeyFrame(interval->Tag);
    mOwner->mFormula->OnBuffUpdate(*mOwner, *this, interval->TotalTickCount());
  }
  // Advanced after the frames, so the first update sees time 0. An equipped buff has no time limit
  // and keeps counting for as long as it is worn, hence the addition that tolerates overflow; the
  // int32 range lasts about 24.8 days.
  passtime = CommonLang::WrapAdd(passtime, dt);
  if (st_trigger != nullptr && !st_trigger->IsEnd() && startTrigger) {
    // Clearing the flag at the end of the cooldown makes the trigger ready again until the next
    // StartTriggerCD.
    if (st_trigger->Update(dt)) startTrigger = false;
  }
}

void InstanceUnit::BuffState::OnEnd(const Str& result, bool replace) {
  // The end frame and the hooks below can reach a path that ends this buff again; the flag, set
  // before any of them runs, makes the second call do nothing.
  if (mEnded) return;
  mEnded = true;
  InstanceUnit& owner = *mOwner;
  // Makes a timed buff read as over through IsEnd for the code called from here on, even if it was
  // removed early.
  passtime = total_time;
  if (st_stun) owner.RemoveStun(st_stun);
  if (st_invisible) owner.RemoveInvisible(st_invisible);
  if (st_invincible) owner.RemoveInvincible(st_invincible);
  if (st_silent) owner.RemoveSilent(st_silent);
  st_stun = {};
  st_invisible = {};
  st_invincible = {};
  st_silent = {};
  if (st_trigger != nullptr) {
    st_trigger->End();
    CommonLang::IntTimeExpirePool::TimePool.Put(st_trigger);
    // Cleared so that the destructor does not return the same timer a second time.
    st_trigger = nullptr;
  }
  // Also when the unit had that trigger before the buff brought it.
  if (mData->UnitTrigger != nullptr) owner.removeTrigger(mData->UnitTrigger->TriggerTemplateID);
  if (mData->UnitChangeSkills) owner.ResetSkills();
  // Runs after the statuses, the trigger and the skills are taken back, so the last frame acts on
  // an owner already free of this buff's effects.
  if (mData->EndKeyFrame != nullptr) doKeyFrame(mData->EndKeyFrame);
  owner.mFormula->OnBuffEnd(owner, *this, result);
  // With replace set, the clients get no stop event for this state.
  if (!replace && visibleEvents())
    owner.queueEvent(New<UnitStopBuffEvent>(owner.ID(), mData->ID, mSenderID));
}

bool InstanceUnit::BuffState::IsEnd() const {
  // Tested before the time, so it also ends equipped buffs. A buff added without a sender has its
  // owner as sender and thus ends with the owner's death.
  if (mData->IsRemoveOnSenderRemoved) {
    const Ref<InstanceUnit> from = Sender();
    if (from == nullptr || from->IsDead() || !from->Enable()) return true;
  }
  // Equipped buffs do not run out. For the others the limit is inclusive: a life of 1000 with
  // ticks of 100 is over after the tenth update.
  return !mIsEquip && passtime >= total_time;
}

void InstanceUnit::BuffState::doKeyFrame(const Ref<KeyFrame>& kf) {
  if (kf == nullptr) return;
  InstanceUnit& owner = *mOwner;
  // A sender that is gone leaves the owner as the hit's origin.
  const Ref<InstanceUnit> held = Sender();
  InstanceUnit& from = held != nullptr ? *held : owner;
  if (kf->Attack != nullptr) {
    Ref<SkillTemplate> skill;
    // An ID below 1 means that no skill launched the buff; the hit is then built from the buff
    // alone, as it is when the template cannot be found.
    if (launchSkillID >= 1 && owner.Templates() != nullptr)
      skill = owner.Templates()->getSkill(launchSkillID);
    const Ref<Formula::AttackSource> source =
        skill != nullptr ? Formula::AttackSource::Get(*this, skill, kf->Attack)
                         : Formula::AttackSource::Get(*this, kf->Attack);
    if (owner.doHitAttack(from, *source)) Formula::AttackSource::Put(source);
  }
  if (kf->Spell != nullptr) {
    // The launch skill goes on a copy: the template's record is shared by
    // every unit that carries this buff.
    const Ref<LaunchSpell> launch = kf->Spell->CloneLaunchSpell();
    launch->FromSkillID = launchSkillID;
    // The spell belongs to the sender but starts at the owner's position with the owner as its
    // target.
    owner.Parent().unitLaunchSpell(from, launch, owner.X(), owner.Y(), owner.ID(), nullptr);
  }
  if (kf->Item != nullptr && owner.Templates() != nullptr) {
    const Ref<ItemTemplate> item = owner.Templates()->getItem(kf->Item->ItemTemplateID);
    if (item != nullptr) owner.UseItem(item, nullptr);
  }
  // Takes the held sender itself, so it gets null for a sender that is gone, where hits and spells
  // fall back to the owner.
  if (kf->Energy != nullptr) owner.DoBuffEnergy(held.get(), *kf->Energy);
}

void InstanceUnit::BuffState::AddLifeTimeMS(int32_t timeMS) {
  // Changes only this state's life, not the template. A life of 5000 with 2000 added ends at a
  // pass time of 7000, and a negative value shortens it. The event carries the difference, not the
  // new total.
  total_time = CommonLang::WrapAdd(total_time, timeMS);
  if (visibleEvents())
    mOwner->queueEvent(New<UnitBuffAddLifeTimeEvent>(mOwner->ID(), mData->ID, timeMS));
}

void InstanceUnit::BuffState::ResetPassTime() {
  // Gives the buff its whole total_time again, including what AddLifeTimeMS added. The hit
  // interval and the key frame set are not touched.
  passtime = 0;
  if (visibleEvents()) mOwner->queueEvent(New<UnitBuffResetLifeTimeEvent>(mOwner->ID(), mData->ID));
}

void InstanceUnit::BuffState::ChangeIntervalMS(int32_t intervalMS) {
  interval->ChangeIntervalMS(intervalMS);
}

void InstanceUnit::BuffState::SetTriggerCD(int32_t triggerCD) {
  // The previous timer goes back to the pool before it is overwritten. Setting a cooldown does not
  // start it.
  if (st_trigger != nullptr) CommonLang::IntTimeExpirePool::TimePool.Put(st_trigger);
  st_trigger = CommonLang::IntTimeExpirePool::TimePool.Get(triggerCD);
}

void InstanceUnit::BuffState::StartTriggerCD() {
  // Without an earlier SetTriggerCD there is nothing to count, and the call has no effect. Calling
  // it during a cooldown starts that one over at its full length.
  if (st_trigger == nullptr) return;
  startTrigger = true;
  st_trigger->Reset();
}

// ---- One template's states ----

uint32_t InstanceUnit::BuffMap::BuffList::keyOf(uint32_t senderID) const noexcept {
  // Decides how states are grouped. For a duplicating buff senders 7 and 9 get a list each;
  // otherwise both add to the one list under key 0. Adding and removing must use the same key, or
  // a state would not be found again.
  return bufft->IsDuplicating ? senderID : 0;
}

void InstanceUnit::BuffMap::BuffList::Add(StateRef bs) {
  list[keyOf(bs->SenderID())].push_back(bs);
  // The move comes second because the line above still needs the reference for its own copy.
  last = std::move(bs);
}

void InstanceUnit::BuffMap::BuffList::relast(const BuffState* removed) {
  // Only the loss of the state that last points to calls for a new choice. The replacement is the
  // newest of the first list that has any, which need not be the newest of all senders.
  if (last.get() != removed) return;
  last = nullptr;
  for (const auto& [key, states] : list) {
    if (!states.empty()) {
      last = states.back();
      return;
    }
  }
}

InstanceUnit::BuffMap::StateRef InstanceUnit::BuffMap::BuffList::Remove(uint32_t unit_id) {
  const auto it = list.find(keyOf(unit_id));
  if (it == list.end() || it->second.empty()) return nullptr;
  StateRef removed;
  // A sender's own list gives up its newest state. The shared list gives up its oldest, whoever
  // sent it: from A, B, C it is A that goes.
  if (bufft->IsDuplicating) {
    removed = std::move(it->second.back());
    it->second.pop_back();
  } else {
    // One state goes; the others of the shared list stay held.
    removed = std::move(it->second.front());
    it->second.erase(it->second.begin());
  }
  // Empty lists are dropped at once. The iterator is dead after this, while removed still holds
  // the state for relast to compare and for the caller to end.
  if (it->second.empty()) list.erase(it);
  relast(removed.get());
  return removed;
}

bool InstanceUnit::BuffMap::BuffList::Remove(const BuffState& bs) {
  const auto it = list.find(keyOf(bs.SenderID()));
  if (it == list.end()) return false;
  StateList& states = it->second;
  // Looks for this very object, since one list can hold several states of the same buff and
  // sender.
  const auto at =
      std::find_if(states.begin(), states.end(), [&](const StateRef& s) { return s.get() == &bs; });
  if (at == states.end()) return false;
  const StateRef keep = *at;  // alive until `last` is settled
  states.erase(at);
  if (states.empty()) list.erase(it);
  relast(keep.get());
  return true;
}

void InstanceUnit::BuffMap::BuffList::Clear(BuffMap::StateList& cleared) {
  last = nullptr;
  // The states move to the caller's list instead of being ended here, so that their OnEnd runs
  // when this entry is already empty.
  for (auto& [key, states] : list)
    for (StateRef& s : states) cleared.push_back(std::move(s));
  list.clear();
}

InstanceUnit::BuffState* InstanceUnit::BuffMap::BuffList::Get(uint32_t unit_id) const {
  const auto it = list.find(unit_id);
  return it == list.end() || it->second.empty() ? nullptr : it->second.back().get();
}

void InstanceUnit::BuffMap::BuffList::AppendTo(StateList& ret) const {
  for (const auto& [key, states] : list) ret.insert(ret.end(), states.begin(), states.end());
}

bool InstanceUnit::BuffMap::BuffList::ForEach(const std::function<bool(BuffState&)>& action) const {
  for (const auto& [key, states] : list)
    for (const StateRef& s : states)
      if (action(*s)) return true;
  return false;
}

// ---- The map ----

InstanceUnit::BuffState* InstanceUnit::BuffMap::GetObject(int32_t id) const {
  const auto it = mObjects.find(id);
  // An entry outlives its last state, so a known ID can still give null here.
  return it == mObjects.end() ? nullptr : it->second.Last();
}

InstanceUnit::BuffState* InstanceUnit::BuffMap::GetObject(int32_t buff_id, uint32_t unit_id) const {
  const auto it = mObjects.find(buff_id);
  return it == mObjects.end() ? nullptr : it->second.Get(unit_id);
}

void InstanceUnit::BuffMap::GetObjects(int32_t id, StateList& ret) const {
  const auto it = mObjects.find(id);
  if (it != mObjects.end()) it->second.AppendTo(ret);
}

void InstanceUnit::BuffMap::AddObject(StateRef obj) {
  auto it = mObjects.find(obj->ID());
  // The list takes the template from its first state, because the duplicating flag there decides
  // how it is keyed.
  if (it == mObjects.end()) it = mObjects.emplace(obj->ID(), BuffList(obj->Data())).first;
  it->second.Add(std::move(obj));
  dirty = true;
}

bool InstanceUnit::BuffMap::RemoveObject(const BuffState& bs) {
  const auto it = mObjects.find(bs.ID());
  if (it == mObjects.end()) return false;
  // Set before the outcome is known; a removal that finds nothing costs no more than one rebuild
  // of the list. The result tells callers whether they took the state out and so have to end it.
  dirty = true;
  return it->second.Remove(bs);
}

InstanceUnit::BuffMap::StateRef InstanceUnit::BuffMap::RemoveObject(int32_t buffID,
                                                                    uint32_t unit_id) {
  const auto it = mObjects.find(buffID);
  if (it == mObjects.end()) return nullptr;
  dirty = true;
  return it->second.Remove(unit_id);
}

void InstanceUnit::BuffMap::RemoveObjects(int32_t buffID, StateList& removed) {
  const auto it = mObjects.find(buffID);
  if (it == mObjects.end()) return;
  dirty = true;
  it->second.Clear(removed);
}

const InstanceUnit::BuffMap::StateList& InstanceUnit::BuffMap::Refresh() {
  // The flat list is rebuilt only after a change, so a unit whose buffs stay the same pays nothing
  // for it each tick.
  if (dirty) {
    mObjectsList.clear();
    ToList(mObjectsList);
    dirty = false;
  }
  return mObjectsList;
}

void InstanceUnit::BuffMap::ToList(StateList& ret) const {
  for (const auto& [id, entry] : mObjects) entry.AppendTo(ret);
}

void InstanceUnit::BuffMap::ForEachRead(const std::function<bool(BuffState&)>& action) const {
  // Walks the live containers, so the action must not add or remove buffs; ForEachWrite is for
  // that.
  for (const auto& [id, entry] : mObjects)
    if (entry.ForEach(action)) return;
}

void InstanceUnit::BuffMap::ForEachWrite(const std::function<bool(BuffState&)>& action) const {
  // The copy holds a reference to each state, so the action may change the map and the states stay
  // alive until the walk is over. A state removed meanwhile is still visited, which is why callers
  // test the result of RemoveObject.
  StateList copy;
  ToList(copy);
  for (const StateRef& s : copy)
    if (action(*s)) return;
}

void InstanceUnit::BuffMap::Update(InstanceZone& zone) {
  const StateList& states = Refresh();
  // Adds during the pass mark the map dirty but leave this list alone;
  // they wait for the next pass.
  for (size_t i = 0; i < states.size(); ++i) {
    const StateRef bs = states[i];
    if (bs->IsEnded()) continue;  // left through another path in this pass
    bs->OnUpdate(zone);
    // IsEnded says that OnEnd has run, IsEnd that the buff's time or sender is gone. The first is
    // asked again because OnUpdate itself may have ended the buff. It leaves the map before OnEnd,
    // so the code called from there no longer finds it.
    if (!bs->IsEnded() && bs->IsEnd() && RemoveObject(*bs))
      bs->OnEnd(BuffState::EndResult_ByTimeUp, false);
  }
}

// ---- The unit's buff operations ----

InstanceUnit::BuffMap& InstanceUnit::buffMap() const { return *mBuffs; }

void InstanceUnit::updateBuffs() {
  buffMap().Update(Parent());
}

bool InstanceUnit::addBuff(Ref<BuffTemplate> buff, InstanceUnit* sender, LaunchSkill* launchSkill,
                           bool equip, uint8_t overlayLevel) {
  if (buff == nullptr) return false;
  Ref<CommonLang::Object> tag;
  // The hook may refuse the buff or put another template in its place, hence the second null test.
  // The checks below then apply to the template it left, and tag carries its data over to the
  // state.
  if (!mFormula->TryAddBuff(*this, sender, buff, tag) || buff == nullptr) return false;
  // Such a buff would be over from the start, as a pass time of 0 already reaches its total.
  // Equipped buffs have no time limit and pass.
  if (!equip && buff->LifeTimeMS <= 0) return false;
  // Comes last of the checks because it removes the weaker buffs of the category; a refusal after
  // it would have cost the unit those for nothing.
  if (!removeBuffByCatgory(buff->ID, buff->ExclusiveCatgory, buff->ExclusivePriority)) return false;
  auto state = New<BuffState>(buff, *this, sender, overlayLevel, equip);
  state->Tag(std::move(tag));
  if (launchSkill != nullptr) state->SetLaunchSkillID(launchSkill->SkillID);
  // The tag and the launch skill are set by now and the state is in the map, so the hooks called
  // from OnStart find it complete and can look it up.
  buffMap().AddObject(state);
  state->OnStart();
  return true;
}

bool InstanceUnit::AddBuff(LaunchBuff& launchBuff, InstanceUnit* sender, LaunchSkill* launchSkill,
                           bool equip) {
  // The chance is rolled before the template is looked up, so a random number is drawn even for an
  // unknown buff ID.
  if (!CommonLang::CUtils::RandomPercent(*Parent().RandomN(), launchBuff.LaunchPercent))
    return false;
  Ref<BuffTemplate> buff =
      Templates() != nullptr ? Templates()->getBuff(launchBuff.BuffID) : nullptr;
  if (buff == nullptr) return false;
  return addBuff(std::move(buff), sender, launchSkill, equip, 0);
}

bool InstanceUnit::addBuff(LaunchBuff& buff, InstanceUnit* sender, bool equip) {
  return AddBuff(buff, sender, nullptr, equip);
}

bool InstanceUnit::addBuff(int32_t buffTemplateID, InstanceUnit* sender, bool equip) {
  Ref<BuffTemplate> buff = Templates() != nullptr ? Templates()->getBuff(buffTemplateID) : nullptr;
  if (buff == nullptr) return false;
  return addBuff(std::move(buff), sender, nullptr, equip, 0);
}

bool InstanceUnit::AddBuff(int32_t buffID) {
  // The unit counts as its own sender.
  return addBuff(buffID, this, false);
}

bool InstanceUnit::AddBuff(int32_t buffID, InstanceUnit* sender) {
  return addBuff(buffID, sender, false);
}

void InstanceUnit::removeBuff(int32_t buffID, const Str& result) {
  BuffMap::StateList removed;
  // Takes the states of all senders out first and ends them afterwards, so no OnEnd runs while the
  // map is being changed.
  buffMap().RemoveObjects(buffID, removed);
  for (const Ref<BuffState>& bs : removed) bs->OnEnd(result, false);
}

void InstanceUnit::removeBuffBySender(int32_t buffID, uint32_t senderUnitID, const Str& result) {
  // The sender matters only for duplicating buffs; otherwise the oldest state of the shared list
  // goes, whoever sent it.
  const Ref<BuffState> bs = buffMap().RemoveObject(buffID, senderUnitID);
  if (bs != nullptr) bs->OnEnd(result, false);
}

void InstanceUnit::clearBuffs(const Str& result) {
  BuffMap& map = buffMap();
  map.ForEachWrite([&](BuffState& bs) {
    // Passive and equipped buffs stay. Ending one buff can remove others that this walk has yet to
    // visit; RemoveObject fails for those, so they are not ended here.
    if (!bs.Data()->IsPassive && !bs.IsEquip() && map.RemoveObject(bs)) bs.OnEnd(result, false);
    return false;
  });
}

bool InstanceUnit::removeBuffByCatgory(int32_t buffID, int32_t catgory, int32_t priority) {
  // Category 0 takes no part in the exclusion.
  if (catgory == 0) return true;
  BuffMap& map = buffMap();
  bool stronger = false;
  // A first pass that only looks, so that a refusal leaves the present buffs untouched. Adding
  // priority 5 to a category fails against a 7, while a 5 or a 3 gives way to it. States of the
  // same buff ID are left out of the comparison.
  map.ForEachRead([&](BuffState& bs) {
    const BuffTemplate& t = *bs.Data();
    stronger = t.ID != buffID && t.ExclusiveCatgory == catgory && t.ExclusivePriority > priority;
    return stronger;
  });
  if (stronger) return false;
  map.ForEachWrite([&](BuffState& bs) {
    const BuffTemplate& t = *bs.Data();
    // No stronger buff is left at this point, so all others of the category go, those of equal
    // priority included.
    if (t.ID != buffID && t.ExclusiveCatgory == catgory && map.RemoveObject(bs))
      bs.OnEnd(BuffState::EndResult_ByCatgoryExclusive, false);
    return false;
  });
  return true;
}

InstanceUnit::BuffState* InstanceUnit::GetBuffByID(int32_t buffTemplateID) const {
  return buffMap().GetObject(buffTemplateID);
}

InstanceUnit::BuffState* InstanceUnit::GetBuffByIDAndSender(int32_t buffTemplateID,
                                                            uint32_t senderUnitID) const {
  return buffMap().GetObject(buffTemplateID, senderUnitID);
}

void InstanceUnit::GetAllBuffStatus(std::vector<Ref<BuffState>>& ret) const {
  // Appends to ret without clearing it.
  buffMap().ToList(ret);
}

InstanceUnit::BuffState* InstanceUnit::GetChangeSkillBuff() const {
  BuffState* found = nullptr;
  buffMap().ForEachRead([&](BuffState& bs) {
    // Passes over a buff whose time is up but which the update pass has not yet removed.
    if (bs.Data()->UnitChangeSkills && !bs.IsEnd()) found = &bs;
    return found != nullptr;
  });
  return found;
}

Ref<CommonLang::Array<ClientStruct::UnitBuffStatus>> InstanceUnit::GetCurrentBuffStatus() const {
  // Gathered in a vector first, because the array needs its length when it is made and hidden
  // buffs are left out.
  std::vector<ClientStruct::UnitBuffStatus> records;
  buffMap().ForEachRead([&](BuffState& bs) {
    if (bs.Data()->ClientVisible) {
      ClientStruct::UnitBuffStatus r;
      r.BuffTemplateID = bs.ID();
      r.SenderID = bs.SenderID();
      r.IsEquip = bs.IsEquip();
      r.TotalTime = bs.Data()->LifeTimeMS;  // the template's, not an extended life
      r.PassTime = bs.PassTimeMS();
      r.OverlayLevel = bs.OverlayLevel();
      records.push_back(r);
    }
    return false;
  });
  auto ret =
      New<CommonLang::Array<ClientStruct::UnitBuffStatus>>(static_cast<int32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) (*ret)[static_cast<int32_t>(i)] = records[i];
  return ret;
}

void InstanceUnit::doGotBuff(BuffState& buff) {
  Parent().cb_unitGotBuffCallBack(*this, buff);
}

void InstanceUnit::buffChangeSkills(const BuffTemplate& buff) {
  std::vector<Ref<LaunchSkill>> skills;
  if (buff.UnitKeepSkillsID != nullptr && buff.UnitKeepSkillsID->Count() > 0) {
    std::vector<int32_t> keeps;
    for (int32_t id : *buff.UnitKeepSkillsID) keeps.push_back(id);
    // The kept skills are collected before InitSkills installs the new set, and they stand ahead
    // of the skills the buff brings.
    getKeepSkills(keeps, skills);
  }
  if (buff.UnitSkills != nullptr)
    for (const Ref<LaunchSkill>& s : *buff.UnitSkills) skills.push_back(s);
  // Runs even with no skills collected, leaving the unit with just the buff's base skill. OnEnd
  // undoes the change through ResetSkills.
  InitSkills(buff.UnitBaseSkillID, skills);
}

}  // namespace CommonAI::Zone::Instance
