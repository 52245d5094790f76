/*
 * Keeps a unit's buffs in step with the zone and shows their effects. Launch events and bulk syncs
 * both end in TryAddBuff, stop events in TryRemoveBuff; these look a buff up by template ID and
 * then by sender, change it, and tell the unit's listeners afterwards. Each level of that lookup
 * pairs a hash map, which finds an entry, with a vector, which gives walks their order, and the
 * two must change together. A buff borrows its timers from pools in Sync, uses them in OnUpdate
 * and returns them in ReleaseTimers.
 */
#include "zone_client/unit/zone_unit_buffs.h"

#include <algorithm>

#include "base/pools/per_thread.h"
#include "base/lang/numeric.h"
#include "zone/data/template_manager.h"
#include "zone/messages/unit_events.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::BuffTemplate;
using CommonLang::New;
using CommonLang::Ref;

// ---- BuffMap ----

ZoneUnit::BuffMap::BuffMap() = default;
ZoneUnit::BuffMap::~BuffMap() = default;

ZoneUnit::BuffState* ZoneUnit::BuffMap::Get(int32_t buffID, uint32_t senderID) const {
  const Ref<BuffList>* list = Map.Find(buffID);
  return list != nullptr ? (*list)->Get(senderID) : nullptr;
}

void ZoneUnit::BuffMap::Put(const Ref<BuffState>& state) {
  Ref<BuffList> list = Map.Get(state->BuffID());
  if (list == nullptr) {
    // The list takes its template, and with it the duplicating rule, from the first buff filed and
    // keeps it until the list empties.
    list = New<BuffList>(state->Data());
    Map.Put(state->BuffID(), list);
    For.push_back(list);
  }
  list->Add(state);
}

Ref<ZoneUnit::BuffState> ZoneUnit::BuffMap::RemoveByKey(int32_t buffID, uint32_t senderID) {
  const Ref<BuffList> list = Map.Get(buffID);
  if (list == nullptr) return nullptr;
  Ref<BuffState> removed = list->Remove(senderID);
  // An emptied list must leave both containers, or a later Put would find it and go on with its
  // old template.
  if (list->Count() == 0) {
    Map.Remove(buffID);
    For.erase(std::find(For.begin(), For.end(), list));
  }
  return removed;
}

// Drops the buffs without calling OnEnd, so no end effects or removal events come from here.
void ZoneUnit::BuffMap::Clear() {
  Map.Clear();
  For.clear();
}

void ZoneUnit::BuffMap::ForEach(const Action& action) const {
  // Handlers reached from an action may add or remove buffs: walk by index
  // over what is left and hold each list while it is visited.
  for (size_t i = For.size(); i-- > 0;) {
    // Going backwards, removing the current entry leaves the lower ones in place. With 3 lists, if
    // the action at index 2 removes two, the size is 1: index 1 is passed over here and index 0 is
    // still visited.
    if (i >= For.size()) continue;
    const Ref<BuffList> list = For[i];
    list->ForEach(action);
  }
}

// ---- BuffList ----

uint32_t ZoneUnit::BuffMap::BuffList::KeyOf(uint32_t senderID) const { return Data->IsDuplicating ? senderID : 0; }

ZoneUnit::BuffState* ZoneUnit::BuffMap::BuffList::Get(uint32_t senderID) const {
  if (Data->IsDuplicating && senderID == 0) {
    for (const auto& state : Map.Values()) return state.get();
    return nullptr;
  }
  // Without duplicating, the key is 0 for any sender, so a buff added by sender 7 is also what
  // sender 9 finds.
  const Ref<BuffState>* state = Map.Find(KeyOf(senderID));
  return state != nullptr ? state->get() : nullptr;
}

void ZoneUnit::BuffMap::BuffList::Add(const Ref<BuffState>& state) {
  const uint32_t key = KeyOf(state->SenderID());
  if (const Ref<BuffState>* old = Map.Find(key)) {
    // The map still holds the old buff, so this bare pointer is valid until the Put below. The
    // erase relies on each buff in the map also being in the vector. A replacement moves to the
    // end, where walks start.
    const BuffState* prev = old->get();
    For.erase(std::find_if(For.begin(), For.end(), [prev](const Ref<BuffState>& b) { return b.get() == prev; }));
  }
  Map.Put(key, state);
  For.push_back(state);
}

Ref<ZoneUnit::BuffState> ZoneUnit::BuffMap::BuffList::Remove(uint32_t senderID) {
  Ref<BuffState> removed = Map.RemoveByKey(KeyOf(senderID));
  if (removed != nullptr) For.erase(std::find(For.begin(), For.end(), removed));
  return removed;
}

void ZoneUnit::BuffMap::BuffList::ForEach(const Action& action) const {
  for (size_t i = For.size(); i-- > 0;) {
    if (i >= For.size()) continue;
    const Ref<BuffState> state = For[i];
    action(*state);
  }
}

// ---- BuffState ----

ZoneUnit::BuffState::BuffState(const Ref<BuffTemplate>& data, ZoneUnit& owner, uint32_t senderID, bool equip)
    : mData(data), isEquip(equip), mOwner(&owner), mSenderID(senderID) {}

ZoneUnit::BuffState::~BuffState() { ReleaseTimers(); }

CommonAI::Zone::Instance::PopupKeyFramsPool<ZoneUnit::BuffState::KeyFrame>&
ZoneUnit::BuffState::BuffStateKeyFramePool() {
  return CommonLang::PerThread<CommonAI::Zone::Instance::PopupKeyFramsPool<KeyFrame>>::Mine();
}

CommonLang::TimeIntervalPool<Ref<ZoneUnit::BuffState::KeyFrame>>& ZoneUnit::BuffState::BuffTimeIntervalPool() {
  static CommonLang::TimeIntervalPool<Ref<KeyFrame>> pool;
  return pool;
}

void ZoneUnit::BuffState::ReleaseTimers() {
  BuffStateKeyFramePool().Put(std::move(keyframes));
  if (interval != nullptr) BuffTimeIntervalPool().Put(interval);
  interval = nullptr;
}

void ZoneUnit::BuffState::Sync(uint8_t overlayLevel, int32_t totalTime, int32_t passTime) {
  overlay_level = overlayLevel;
  total_time = totalTime;
  // With 3000 ms elapsed, a sync at 500 starts over and skips ahead to 500; one at 5000 keeps the
  // timers and moves them forward; one at 3000 just refreshes the level, total and percent.
  if (pass_time == 0 || passTime < pass_time) {  // first sync or a renewal
    ReleaseTimers();
    interval = BuffTimeIntervalPool().Get(mData->HitKeyFrame, mData->HitIntervalMS);
    keyframes = BuffStateKeyFramePool().Get();
    if (mData->KeyFrames != nullptr) keyframes->AddRange(*mData->KeyFrames);
    pass_time = 0;
  }
  if (pass_time < passTime) {
    // Frames due before the zone's pass time are skipped unshown.
    interval->SetPassTime(passTime);
    keyframes->PopKeyFrames(passTime, nullptr);
    pass_time = passTime;
  }
  // 1000 of 4000 ms gives 0.25. A total of 0 gives 1, since the quotient is infinity or NaN and
  // std::min returns its first argument unless the second is smaller.
  percent = std::min(1.0f, static_cast<float>(pass_time) / static_cast<float>(total_time));
}

void ZoneUnit::BuffState::SendEffects(const KeyFrame& frame) {
  if (frame.Effects == nullptr) return;
  for (const auto& effect : *frame.Effects) mOwner->SendEffect(effect);
}

void ZoneUnit::BuffState::OnUpdate(int32_t intervalMS) {
  if (keyframes != nullptr) {
    mDueFrames.clear();
    // Checked against the time before this step is added: in a buff stepping from 0 to 100 ms, a
    // frame at 50 shows on the next update.
    keyframes->PopKeyFrames(pass_time, &mDueFrames);
    // Sending may reach handlers that sync this buff again: work on a copy.
    const std::vector<Ref<KeyFrame>> due(std::move(mDueFrames));
    mDueFrames.clear();
    for (const auto& frame : due) SendEffects(*frame);
  }
  // Update stands before the frame test so that the timer advances even when the template has no
  // hit frame.
  if (interval != nullptr && interval->Update(intervalMS) && mData->HitKeyFrame != nullptr)
    SendEffects(*mData->HitKeyFrame);
  pass_time = CommonLang::WrapAdd(pass_time, intervalMS);
  // Once at 1 the value is left alone until the next Sync, so a wrapped time does not reopen a
  // finished buff.
  if (percent < 1.0f) percent = std::min(1.0f, static_cast<float>(pass_time) / static_cast<float>(total_time));
}

void ZoneUnit::BuffState::OnEnd() {
  if (mData->EndKeyFrame != nullptr) SendEffects(*mData->EndKeyFrame);
}

// ---- the unit's buff operations ----

void ZoneUnit::TryAddBuff(int32_t buffID, uint32_t senderID, bool isEquip, int32_t totalTime, uint8_t overlayLevel,
                          int32_t passTime) {
  // A known buff renews in place; its list already holds the template.
  if (BuffState* known = mBuffStatus->Get(buffID, senderID)) {
    // Held because a listener may remove the buff while the event runs. Its sender and equip flag
    // stay those it was made with.
    const Ref<BuffState> held = std::static_pointer_cast<BuffState>(known->shared_from_this());
    held->Sync(overlayLevel, totalTime, passTime);
    mOnBuffChanged.Invoke(*this, *held);
    return;
  }
  const Ref<BuffTemplate> data = Parent().Templates().getBuff(buffID);
  if (data == nullptr) return;
  auto buff = New<BuffState>(data, *this, senderID, isEquip);
  // Synced, then filed, then announced, so a listener sees current times and can already find the
  // buff through GetBuff.
  buff->Sync(overlayLevel, totalTime, passTime);
  mBuffStatus->Put(buff);
  mOnBuffAdded.Invoke(*this, *buff);
}

void ZoneUnit::TryRemoveBuff(int32_t buffID, uint32_t senderID) {
  const Ref<BuffState> removed = mBuffStatus->RemoveByKey(buffID, senderID);
  if (removed == nullptr) return;
  // The buff has left the map by now; the local reference keeps it alive until the listeners are
  // done.
  removed->OnEnd();
  mOnBuffRemoved.Invoke(*this, *removed);
}

// Adds or renews only: a held buff that is absent from the array stays.
void ZoneUnit::SyncBuffStatus(const Ref<BuffStatusArray>& buffs) {
  if (buffs == nullptr) return;
  for (const auto& b : *buffs) TryAddBuff(b.BuffTemplateID, b.SenderID, b.IsEquip, b.TotalTime, b.OverlayLevel, b.PassTime);
}

void ZoneUnit::DoLaunchBuff(const CommonAI::Zone::UnitLaunchBuffEvent& e) {
  TryAddBuff(e.buffTemplateID, e.senderID, e.IsEquip(), e.buffTimeMS, e.overlayLevel, 0);
}

void ZoneUnit::DoStopBuff(const CommonAI::Zone::UnitStopBuffEvent& e) { TryRemoveBuff(e.buffTemplateID, e.senderID); }

ZoneUnit::BuffState* ZoneUnit::GetBuff(int32_t buffID) const { return GetBuff(buffID, 0); }

ZoneUnit::BuffState* ZoneUnit::GetBuff(int32_t buffID, uint32_t senderID) const {
  return mBuffStatus->Get(buffID, senderID);
}

std::vector<Ref<ZoneUnit::BuffState>> ZoneUnit::GetBuffStatus() const {
  std::vector<Ref<BuffState>> list;
  GetBuffStatus(list);
  return list;
}

void ZoneUnit::GetBuffStatus(std::vector<Ref<BuffState>>& list) const {
  mBuffStatus->ForEach([&list](BuffState& b) {
    list.push_back(std::static_pointer_cast<BuffState>(b.shared_from_this()));
  });
}

}  // namespace CommonAIClient
