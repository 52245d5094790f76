// The unit's inventory slots, item use and cool-downs, and the taking of
// item objects from the zone.
#include "zone/units/instance_unit_inventory.h"

#include <algorithm>
#include <limits>

#include "base/lang/numeric.h"
#include "base/math/random.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// The Ref that holds `item`, or null for a template no Ref holds.
Ref<ItemTemplate> HeldRef(ItemTemplate& item) {
  // weak_from_this() is used because shared_from_this() throws when no shared pointer owns the
  // object; here that case yields null.
  const std::shared_ptr<CommonLang::Object> held =
      static_cast<CommonLang::Object&>(item).weak_from_this().lock();
  return held != nullptr ? std::static_pointer_cast<ItemTemplate>(held) : nullptr;
}

// How many of `count` the item's limits let `unit` take: one copy of a
// non-duplicate item, nothing beyond the holding limit.
int32_t LimitedCount(const InstanceUnit& unit, const ItemTemplate& item, int32_t count) {
  // Without a holding limit a duplicate item needs no count of the slots. The count goes back
  // unchanged, so callers must already have refused counts below 1.
  if (item.IsDuplicateInventory && item.HoldingLimit <= 0) return count;
  // The total over all slots, not only the slot about to be filled.
  const int32_t held = unit.GetItemCountInInventory(item.ID);
  if (!item.IsDuplicateInventory) {
    if (held > 0) return 0;
    count = 1;
  }
  if (item.HoldingLimit > 0) {
    if (held >= item.HoldingLimit) return 0;
    // The sum is made in 64 bits so that a huge count cannot overflow it. With a limit of 10, 7
    // held and 5 asked for, 12 is over the limit and the count becomes 3.
    if (static_cast<int64_t>(held) + count > item.HoldingLimit) count = item.HoldingLimit - held;
  }
  return count < 1 ? 0 : count;
}

}  // namespace

// ---------------------------------------------------------------------
// InventorySlot

int32_t InstanceUnit::InventorySlot::AddItem(const Ref<ItemTemplate>& item, int32_t count) {
  if (item == nullptr || count <= 0) return 0;
  const Ref<ItemTemplate> added_item = item;  // `item` may be this slot's own
  int32_t added;
  if (mItem == nullptr) {
    added = std::min(added_item->MaxStackCount, count);
    // A template that stacks nothing must not hold the slot with no items.
    if (added <= 0) return 0;
    mItem = added_item;
    mCount = added;
  } else if (mItem->ID == added_item->ID) {
    // Grows in 64 bits and cuts at the stack size. With a maximum of 20, 18 in the slot and 5
    // offered, the stack becomes 20 and 2 are reported as added.
    const int64_t grown =
        std::min<int64_t>(added_item->MaxStackCount, static_cast<int64_t>(mCount) + count);
    // A full stack, or one already above the template's maximum, stays as it is and sends no
    // notification.
    if (grown <= mCount) return 0;
    added = static_cast<int32_t>(grown - mCount);
    mCount = static_cast<int32_t>(grown);
  } else {
    return 0;
  }
  // The stack is changed before the owner hears of it, so handlers and the sync event read the new
  // count.
  mOwner->doGotInventoryItem(*this, added_item, mIndex, added);
  return added;
}

// Asks the owner's rules and the cool-down but starts nothing, so the answer holds only for this
// moment; Use() asks again for each item.
int32_t InstanceUnit::InventorySlot::TryUse(int32_t count) const {
  if (mItem == nullptr || !mItem->IsInventoryUseable) return 0;
  if (!mOwner->tryUseItem(*mItem, mOwner)) return 0;
  // The outer max turns a negative count into 0.
  return std::max(0, std::min(count, mCount));
}

int32_t InstanceUnit::InventorySlot::Use(int32_t count) {
  const int32_t n = TryUse(count);
  if (n == 0) return 0;
  // Keeps the template alive and gives the loop something to compare with, because handlers may
  // change mItem during the use.
  const Ref<ItemTemplate> item = mItem;
  int32_t taken = 0;
  while (taken < n) {
    // A refused use (the cool-down the first use started) ends the call
    // and takes nothing.
    if (!mOwner->UseItem(item, nullptr)) break;
    // A handler of the use may have emptied or refilled the slot.
    if (mItem != item || mCount < 1) break;
    --mCount;
    ++taken;
  }
  // One notification covers the whole batch. It goes out after the count has dropped, and not at
  // all when the first use was refused.
  if (taken > 0) mOwner->doLostInventoryItem(*this, item, mIndex, taken);
  // Comes after the notification, so lost handlers still find the template in the slot, even at
  // count 0.
  emptyWhenUsedUp();
  return taken;
}

int32_t InstanceUnit::InventorySlot::Drop(int32_t count) {
  if (mItem == nullptr) return 0;
  const int32_t n = std::min(count, mCount);
  if (n <= 0) return 0;
  const Ref<ItemTemplate> item = mItem;
  // While the notification runs, a fully dropped slot has count 0 but is not yet empty: it still
  // takes items of the same template id and refuses others.
  mCount -= n;
  mOwner->doLostInventoryItem(*this, item, mIndex, n);
  emptyWhenUsedUp();
  return n;
}

void InstanceUnit::InventorySlot::emptyWhenUsedUp() {
  // The count is read again here because a lost handler may have put items back; a refilled slot
  // keeps its template.
  if (mItem == nullptr || mCount > 0) return;
  mItem = nullptr;
  mCount = 0;
}

// ---------------------------------------------------------------------
// The unit's slots

void InstanceUnit::InitBagSlots() {
  // Old slots are let go without lost notifications, so their items' equipment buffs are not ended
  // here. Without unit info, or with a size of 0 or less, the unit ends up with no slots.
  mInventorySlots.clear();
  const int32_t size = mInfo != nullptr ? mInfo->InventorySize : 0;
  for (int32_t i = 0; i < size; ++i) mInventorySlots.push_back(New<InventorySlot>(i, *this));
}

int32_t InstanceUnit::AddItemToEmptyInventory(const Ref<ItemTemplate>& item, int32_t count) {
  if (item == nullptr || count < 1) return 0;
  // A copy of the reference, since the caller's may belong to a slot that handlers change while
  // items are being added.
  const Ref<ItemTemplate> adding = item;
  // The limits are applied once to the whole request, before it is spread over the slots.
  count = LimitedCount(*this, *adding, count);
  if (count < 1) return 0;
  const int32_t id = adding->ID;
  int32_t added = 0;
  // Onto the item's own stacks first, then into empty slots.
  for (size_t i = 0; i < mInventorySlots.size() && added < count; ++i) {
    // The loop goes by index and holds the slot itself, because AddItem() runs handlers while the
    // list is being walked.
    const Ref<InventorySlot> slot = mInventorySlots[i];
    if (!slot->IsEmpty() && slot->ItemTemplateID() == id)
      added += slot->AddItem(adding, count - added);
  }
  for (size_t i = 0; i < mInventorySlots.size() && added < count; ++i) {
    const Ref<InventorySlot> slot = mInventorySlots[i];
    // Visits used slots too; AddItem() adds nothing to full stacks or other templates. With a
    // stack size of 10, slot 0 holding 8, slot 1 empty and 5 to add, the first pass adds 2 to slot
    // 0 and this one adds 3 to slot 1.
    added += slot->AddItem(adding, count - added);
  }
  return added;
}

int32_t InstanceUnit::AddItemToInventory(const Ref<ItemTemplate>& item, int32_t index,
                                         int32_t count) {
  if (item == nullptr || count < 1) return 0;
  if (index < 0 || static_cast<size_t>(index) >= mInventorySlots.size()) return 0;
  const Ref<ItemTemplate> adding = item;
  count = LimitedCount(*this, *adding, count);
  if (count < 1) return 0;
  const Ref<InventorySlot> slot = mInventorySlots[static_cast<size_t>(index)];
  // Fills this one slot only; what does not fit is not moved on to other slots, and the caller
  // sees it in the smaller result.
  return slot->AddItem(adding, count);
}

int32_t InstanceUnit::AddItemToInventory(int32_t itemTemplateID, int32_t index, int32_t count) {
  if (count < 1) return 0;
  TemplateManager* templates = Templates();
  if (templates == nullptr) return 0;
  // An unknown template id adds nothing, just as a missing template manager does.
  const Ref<ItemTemplate> item = templates->getItem(itemTemplateID);
  return item != nullptr ? AddItemToInventory(item, index, count) : 0;
}

int32_t InstanceUnit::GetItemCountInInventory(int32_t itemTemplateID) const {
  int32_t total = 0;
  for (const Ref<InventorySlot>& slot : mInventorySlots) {
    if (!slot->IsEmpty() && slot->ItemTemplateID() == itemTemplateID) {
      // LimitedCount() relies on this total, so stacks of the same template in different slots
      // share one holding limit.
      total = CommonLang::WrapAdd(total, slot->Count());
    }
  }
  return total;
}

bool InstanceUnit::ContainsItemInInventory(int32_t itemTemplateID) const {
  for (const Ref<InventorySlot>& slot : mInventorySlots) {
    // Stops at the first match, so it is cheaper than the full count when only presence matters.
    if (!slot->IsEmpty() && slot->ItemTemplateID() == itemTemplateID) return true;
  }
  return false;
}

int32_t InstanceUnit::UseInventoryItem(int32_t index, int32_t count) {
  if (count <= 0 || index < 0 || static_cast<size_t>(index) >= mInventorySlots.size()) return 0;
  const Ref<InventorySlot> slot = mInventorySlots[static_cast<size_t>(index)];
  return UseItemInternal(*slot, count);
}

int32_t InstanceUnit::UseInventoryItemByType(int32_t itemTemplateID, int32_t count) {
  if (count <= 0) return 0;
  for (size_t i = 0; i < mInventorySlots.size(); ++i) {
    const Ref<InventorySlot> slot = mInventorySlots[i];
    if (!slot->IsEmpty() && slot->ItemTemplateID() == itemTemplateID) {
      // Only the first matching slot is used, unlike dropping by type, which goes on through the
      // slots. With stacks of 2 and 5 and a request for 4, at most 2 are used.
      return UseItemInternal(*slot, count);
    }
  }
  return 0;
}

int32_t InstanceUnit::UseItemInternal(InventorySlot& slot, int32_t count) {
  if (slot.IsEmpty()) return 0;
  const int32_t useTimeMS = slot.Item()->UseInProgressTimeMS;
  // Items without a use time are consumed at once, and the result is the number really used.
  if (useTimeMS < 1) return slot.Use(count);
  // Checked before the progress starts, so that an unusable item or one that is cooling down does
  // not put the unit into a pick state.
  const int32_t n = slot.TryUse(count);
  if (n < 1) return n;
  // The slot lives as long as its owner, which owns the pick state.
  const Ref<InventorySlot> held = CommonLang::RefOf(&slot);
  // Nothing is taken until the progress is done. Use() then checks the slot, the rules and the
  // cool-down afresh, so fewer than n items may go if things have changed meanwhile.
  const Ref<StatePickObject> pick = startPickProgressSelf(
      useTimeMS, [held, n](InstanceUnit&, InstanceZoneObject&) { held->Use(n); }, Str());
  // A refused pick will use nothing, so the call reports nothing started.
  if (NextState() != pick.get() && CurrentState() != pick.get()) return 0;
  // The number the finished progress will try to use, not the number already taken.
  return n;
}

int32_t InstanceUnit::DropInventoryItemByIndex(int32_t index, int32_t count) {
  if (count <= 0 || index < 0 || static_cast<size_t>(index) >= mInventorySlots.size()) return 0;
  const Ref<InventorySlot> slot = mInventorySlots[static_cast<size_t>(index)];
  return slot->Drop(count);
}

int32_t InstanceUnit::DropInventoryItemByType(int32_t itemTemplateID, int32_t count) {
  if (count < 1) return 0;
  int32_t dropped = 0;
  for (size_t i = 0; i < mInventorySlots.size() && dropped < count; ++i) {
    const Ref<InventorySlot> slot = mInventorySlots[i];
    if (!slot->IsEmpty() && slot->ItemTemplateID() == itemTemplateID) {
      // Asks each matching stack only for what is still missing. With stacks of 3 and 5 and a
      // count of 4, the first gives 3 and the second 1.
      dropped += slot->Drop(count - dropped);
    }
  }
  return dropped;
}

int32_t InstanceUnit::ClearInventoryItemByIndex(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= mInventorySlots.size()) return 0;
  const Ref<InventorySlot> slot = mInventorySlots[static_cast<size_t>(index)];
  return slot->Clean();
}

int32_t InstanceUnit::ClearInventoryItemByType(int32_t itemTemplateID) {
  int32_t cleared = 0;
  for (size_t i = 0; i < mInventorySlots.size(); ++i) {
    const Ref<InventorySlot> slot = mInventorySlots[i];
    if (!slot->IsEmpty() && slot->ItemTemplateID() == itemTemplateID) {
      // Takes every stack of the template, each with its own lost notification.
      cleared = CommonLang::WrapAdd(cleared, slot->Clean());
    }
  }
  return cleared;
}

Ref<CommonLang::Array<ClientStruct::UnitItemStatus>> InstanceUnit::GetCurrentItemStatus() const {
  auto ret = New<CommonLang::Array<ClientStruct::UnitItemStatus>>(
      static_cast<int32_t>(mInventorySlots.size()));
  for (size_t i = 0; i < mInventorySlots.size(); ++i) {
    // The array runs parallel to the slot list, so an entry's position is the slot index; empty
    // slots appear with id 0 and count 0.
    ClientStruct::UnitItemStatus& status = (*ret)[static_cast<int32_t>(i)];
    status.ItemTemplateID = mInventorySlots[i]->ItemTemplateID();
    status.Count = mInventorySlots[i]->Count();
  }
  return ret;
}

// ---------------------------------------------------------------------
// Got and lost notifications

void InstanceUnit::doGotInventoryItem(InventorySlot& slot, const Ref<ItemTemplate>& item,
                                      int32_t index, int32_t count) {
  const Ref<ItemTemplate> got = item;  // handlers may change the slot
  mFormula->OnGotInventoryItem(*this, *got);
  // Sent whatever CloseQueueEvent says.
  queueEvent(New<UnitSyncInventoryItemEvent>(ID(), got->ID, index, slot.Count()));
  // The callback gets the number added, while the sync event above carries the slot's whole count.
  Parent().cb_unitGotInventoryItemCallBack(*this, got, count);
  if (got->EquipBuffs == nullptr) return;
  for (const Ref<LaunchBuff>& buff : *got->EquipBuffs) {
    // Buffs are added once per notification, not once per item: 5 items stacked in one call add
    // each buff once.
    if (buff != nullptr) addBuff(*buff, this, true);
  }
}

void InstanceUnit::doLostInventoryItem(InventorySlot& slot, const Ref<ItemTemplate>& item,
                                       int32_t index, int32_t count) {
  // Holds the template through the whole notification, since the handlers called below may change
  // the slot.
  const Ref<ItemTemplate> lost = item;
  mFormula->OnLostInventoryItem(*this, *lost);
  // Carries the count that is left, 0 when the last item went; the template id comes from the lost
  // item.
  queueEvent(New<UnitSyncInventoryItemEvent>(ID(), lost->ID, index, slot.Count()));
  Parent().cb_unitLostInventoryItemCallBack(*this, lost, count);
  if (lost->EquipBuffs == nullptr) return;
  // Every lost notification ends the buffs, also while items of the
  // template are left, and also states another source gave.
  for (const Ref<LaunchBuff>& buff : *lost->EquipBuffs) {
    if (buff != nullptr) removeBuff(buff->BuffID, BuffState::EndResult_ByCode);
  }
}

// ---------------------------------------------------------------------
// Use and cool-down

bool InstanceUnit::tryUseItem(ItemTemplate& item, InstanceUnit* item_creater) {
  // The rules are asked first; the cool-down can only refuse what they allowed.
  if (!mFormula->TryUseItem(*this, item, item_creater)) return false;
  return item.UseCoolDownTimeMS <= 0 || !IsItemCoolDown(item.ID);
}

bool InstanceUnit::IsItemCoolDown(int32_t itemTemplateID) const {
  // Being in the map is the whole test, so an ended cool-down blocks the item until updateItems()
  // removes it.
  return mCoolDownItems.Find(itemTemplateID) != nullptr;
}

void InstanceUnit::beginUseItem(ItemTemplate& item) {
  if (item.UseCoolDownTimeMS <= 0) return;
  // Keyed by template id, so every stack of the template shares one cool-down. A time of 0 or less
  // makes no entry.
  mCoolDownItems.Put(item.ID, New<ItemCoolDown>(HeldRef(item), item.UseCoolDownTimeMS));
}

void InstanceUnit::updateItems() {
  if (mCoolDownItems.Count() == 0) return;
  const int32_t intervalMS = Parent().UpdateIntervalMS();
  // Ended ids are collected first and removed after the loop, because removing entries while
  // walking the map would disturb the walk.
  mEndedCoolDowns.clear();
  for (const auto& entry : mCoolDownItems) {
    entry.Value->Update(intervalMS);
    if (entry.Value->IsEnd()) mEndedCoolDowns.push_back(entry.Key);
  }
  for (const int32_t id : mEndedCoolDowns) mCoolDownItems.Remove(id);
}

bool InstanceUnit::UseItem(int32_t itemTemplateID, InstanceUnit* item_creater) {
  TemplateManager* templates = Templates();
  if (templates == nullptr) return false;
  const Ref<ItemTemplate> item = templates->getItem(itemTemplateID);
  return item != nullptr && UseItem(item, item_creater);
}

// ---------------------------------------------------------------------
// Taking item objects

bool InstanceUnit::tryGotItem(InstanceItem& item, bool& removeItem) {
  // Set before any check, so every refusal leaves the object in the zone.
  removeItem = false;
  InstanceZone& zone = Parent();
  if (!zone.IsVisibleAOI(this, &item)) return false;
  const Ref<ItemTemplate> data = item.Info();
  if (data == nullptr) return false;
  if (data->DropMoneyMin > 0 && data->DropMoneyMax > 0) {
    // Accepts the two bounds in either order: 30 and 10 give the range 10 to 30. If either is 0 or
    // less, the item is not treated as money.
    const int32_t lo = std::min(data->DropMoneyMin, data->DropMoneyMax);
    const int32_t hi = std::max(data->DropMoneyMin, data->DropMoneyMax);
    // Both ends included; at the top of the range the shifted form draws
    // the same number without overflowing.
    const int32_t money = hi < std::numeric_limits<int32_t>::max()
                              ? zone.RandomN()->Next(lo, hi + 1)
                              : zone.RandomN()->Next(lo - 1, hi) + 1;
    // Money goes straight to the unit. The early return means such an item is neither used nor put
    // into a slot.
    CurrentMoney(CommonLang::WrapAdd(CurrentMoney(), money));
    removeItem = data->RemoveOnFinishPick;
    return true;
  }
  // An item is either used on the spot, on behalf of its creater, or put into the inventory as one
  // piece. A refused use, a reached limit or full slots make the pick fail.
  const bool got =
      data->GotOnUse ? UseItem(data, item.ItemCreater()) : AddItemToEmptyInventory(data, 1) > 0;
  if (!got) return false;
  removeItem = data->RemoveOnFinishPick;
  return true;
}

bool InstanceUnit::doGotInstanceItem(InstanceItem& item, bool& removeItem) {
  // Taken before the pick, so the effect below still has its template whatever the pick's handlers
  // do to the object.
  const Ref<ItemTemplate> data = item.Info();
  if (!tryGotItem(item, removeItem)) return false;
  // Reached only after a successful pick, so the zone is not told about refused ones.
  Parent().cb_unitGotInstanceItemCallBack(*this, item);
  if (data != nullptr && data->GotEffect != nullptr) {
    queueEvent(New<UnitEffectEvent>(ID(), data->GotEffect));
  }
  return true;
}

}  // namespace CommonAI::Zone::Instance
