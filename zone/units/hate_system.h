#pragma once

// HateSystem: a unit's hate list: one entry per hated unit with a 64-bit
// hate value, kept in an ordered list and in a map by the hated unit's
// object id (an entry is in the map exactly when it is in the list). Game
// rules derive their own hate systems and change the order through the
// virtual Compare.
//
// Entries hold their units, so a hated unit stays readable after it left
// the zone until its entry is dropped; the owner's disposal clears the list.
// Threading: the hate system belongs to the thread that steps its zone.

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class HateSystem : public CommonLang::Object {
 public:
  class HateInfo : public CommonLang::Object {
   public:
    explicit HateInfo(CommonLang::Ref<InstanceUnit> unit) : Unit(std::move(unit)) {}

    // The hated unit.
    CommonLang::Ref<InstanceUnit> Unit;
    // Accumulated hate; 0 when the entry is made.
    int64_t HateValue = 0;
  };

  explicit HateSystem(InstanceUnit& owner) : owner(&owner) {}
  HateSystem(const HateSystem&) = delete;
  HateSystem& operator=(const HateSystem&) = delete;
  ~HateSystem() override = default;

  InstanceUnit& Owner() const noexcept { return *owner; }
  int32_t Count() const noexcept { return unitList.Count(); }

  // Makes an entry of hate 0 for `unit` when it has none (at the end of
  // the list, unsorted) and calls onTargetAdded with it.
  // REQUIRES: `unit` is held by a Ref.
  void Add(InstanceUnit& unit);
  // Whether there is an entry for `unit`'s object id / for `id`.
  bool Contains(const InstanceUnit& unit) const;
  bool ContainsID(uint32_t id) const;

  // Sorts the list with a comparer that rates every pair equal, so the list
  // keeps its order whatever Compare says.
  virtual void Sort();
  // Drops from the front the entries whose unit was removed from the zone
  // or is not active (onTargetRemoved for each) and returns the first
  // remaining unit; null when none remains.
  virtual CommonLang::Ref<InstanceUnit> GetHated();
  // Removes `unit`'s entry and calls onTargetRemoved with it; nothing when
  // there is none.
  virtual void Remove(const InstanceUnit& unit);
  // y's hate minus x's (wrapping): negative puts x first.
  virtual int64_t Compare(const HateInfo& x, const HateInfo& y) const;

 protected:
  virtual void onTargetAdded(HateInfo&) {}
  virtual void onTargetRemoved(HateInfo&) {}

  InstanceUnit* owner;
  CommonLang::HashMap<uint32_t, CommonLang::Ref<HateInfo>> unitMap;
  CommonLang::List<CommonLang::Ref<HateInfo>> unitList;

 private:
  // Takes the entry at `index` out of the list and the map.
  CommonLang::Ref<HateInfo> Unlink(int32_t index);
};

}  // namespace CommonAI::Zone::Instance
