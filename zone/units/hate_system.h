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
#include "base/math/vector2.h"
#include "zone/data/skill_template.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class ITargetProperties;
enum class ModeSelectTargetEnum : int32_t;
namespace Formula {
class AttackSource;
}
}  // namespace CommonAI::Zone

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
  // Makes or finds `attacker`'s entry, lets onOwnerHitted book the hit
  // (`attack` may be null) and sorts.
  // REQUIRES: `attacker` is held by a Ref.
  void OnHitted(InstanceUnit& attacker, Formula::AttackSource* attack, int64_t reduceHP);
  // Drops the invalid entries (as GetHated, onTargetRemoved for each) and
  // returns the others in hate order; the list is refilled on each call.
  const CommonLang::List<CommonLang::Ref<HateInfo>>& GetHateList();
  // Every hate to 0, then a sort.
  void Reset();
  // onTargetRemoved for every entry in list order, then everything emptied.
  void Clear();
  // Whether there is an entry for `unit`'s object id / for `id`.
  bool Contains(const InstanceUnit& unit) const;
  bool ContainsID(uint32_t id) const;

  // Sorts the list by the sign of Compare (stable: equal entries keep their
  // order).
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

  // Target choices for the battle rules' own hate systems; the base
  // answers null, an empty choice or false.
  virtual CommonLang::Ref<InstanceUnit> GetRandomTarget(
      const CommonLang::List<CommonLang::Ref<InstanceUnit>>& unitList);
  virtual CommonLang::Ref<InstanceUnit> GetTarget(ITargetProperties* targetProp,
                                                  ModeSelectTargetEnum modeSelectTarget);
  virtual CommonLang::Ref<CommonLang::List<CommonLang::Ref<InstanceUnit>>> GetMoreTargets(
      ITargetProperties* targetProp, int32_t targetCount, ModeSelectTargetEnum modeSelectTarget);
  virtual CommonLang::Ref<CommonLang::Vector::Vector2> GetScenePos(ITargetProperties* properties);
  virtual bool CanAttackable(InstanceUnit& target, SkillTemplate::CastTarget expectTarget);

 protected:
  virtual void onTargetAdded(HateInfo&) {}
  virtual void onTargetRemoved(HateInfo&) {}
  // Adds `reduceHP` to the entry's hate (wrapping).
  virtual void onOwnerHitted(HateInfo& attacker, Formula::AttackSource* attack, int64_t reduceHP);

  InstanceUnit* owner;
  CommonLang::HashMap<uint32_t, CommonLang::Ref<HateInfo>> unitMap;
  CommonLang::List<CommonLang::Ref<HateInfo>> unitList;
  CommonLang::List<CommonLang::Ref<HateInfo>> m_GetHateList;

 private:
  // The entry of `unit`, made (with onTargetAdded) when it has none.
  HateInfo& add(InstanceUnit& unit);
  // Whether the entry's unit is still in the zone and active.
  static bool isValid(const HateInfo& info);
  // Takes the entry at `index` out of the list and the map.
  CommonLang::Ref<HateInfo> Unlink(int32_t index);
};

}  // namespace CommonAI::Zone::Instance
