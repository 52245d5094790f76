#pragma once

// One inventory slot of a unit (InstanceUnit::InventorySlot): a stack of
// items of one template. A slot is empty exactly when it holds no
// template; using or dropping its last item empties it. Every change of
// the stack is reported to the owner (got or lost), which tells the rules,
// the clients and the zone, and keeps the item's equipment buffs.
//
// The owner makes its slots with itself and keeps them as long as it
// lives; the back link is raw.
// Threading: a unit's slots belong to its zone's thread.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/data/item_template.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit::InventorySlot : public CommonLang::Object {
 public:
  // An empty slot.
  InventorySlot(int32_t index, InstanceUnit& owner) : mIndex(index), mOwner(&owner) {}
  InventorySlot(const InventorySlot&) = delete;
  InventorySlot& operator=(const InventorySlot&) = delete;

  // The slot's position in the owner's slot list.
  int32_t Index() const noexcept { return mIndex; }
  InstanceUnit& Owner() const noexcept { return *mOwner; }
  // Null for an empty slot.
  const CommonLang::Ref<ItemTemplate>& Item() const noexcept { return mItem; }
  // 0 for an empty slot.
  int32_t ItemTemplateID() const noexcept { return mItem != nullptr ? mItem->ID : 0; }
  int32_t Count() const noexcept { return mCount; }
  bool IsEmpty() const noexcept { return mItem == nullptr; }

  // Stacks up to `count` of `item` up to its MaxStackCount: an empty slot
  // takes the template, a slot of the same template id grows, another
  // template adds nothing. Returns the number added.
  int32_t AddItem(const CommonLang::Ref<ItemTemplate>& item, int32_t count);
  // How many of `count` a use would take now: 0 unless the item is usable
  // from the inventory and the owner may use it. Changes nothing.
  int32_t TryUse(int32_t count) const;
  // Uses up to `count` items one by one, each taking one item, and stops
  // at the first use the owner refuses (a use cool-down started by the
  // first use refuses the rest), so a refused use takes nothing. Returns
  // the number used.
  int32_t Use(int32_t count);
  // Takes up to `count` items out; returns the number dropped.
  int32_t Drop(int32_t count);
  // Drops every item.
  int32_t Clean() { return Drop(mCount); }

 private:
  // Empties the slot once its count has reached 0.
  void emptyWhenUsedUp();

  const int32_t mIndex;
  InstanceUnit* mOwner;
  CommonLang::Ref<ItemTemplate> mItem;
  int32_t mCount = 0;
};

}  // namespace CommonAI::Zone::Instance
