/*
 * Tracks whom a unit hates, with a map for lookup by id and a list for order, both sharing the
 * same entry objects. A new entry enters both through add, and Unlink takes a single one out of
 * both. Hits and Reset sort at once, whereas Add leaves its entry at the end until the next sort.
 * Units that left or became inactive still count until GetHated or GetHateList comes across them.
 */
#include "zone/units/hate_system.h"

#include <vector>

#include "zone/formula/i_formula.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

void HateSystem::Add(InstanceUnit& unit) {
  add(unit);
}

HateSystem::HateInfo& HateSystem::add(InstanceUnit& unit) {
  if (const Ref<HateInfo>* found = unitMap.Find(unit.ID()); found != nullptr) return **found;
  auto info = CommonLang::New<HateInfo>(CommonLang::RefOf(&unit));
  unitMap.Put(unit.ID(), info);
  unitList.Add(info);
  onTargetAdded(*info);
  return *info;
}

void HateSystem::OnHitted(InstanceUnit& attacker, Formula::AttackSource* attack, int64_t reduceHP) {
  HateInfo& info = add(attacker);
  const Ref<HateInfo> held = CommonLang::RefOf(&info);  // a hook may drop the entry
  onOwnerHitted(info, attack, reduceHP);
  Sort();
}

void HateSystem::onOwnerHitted(HateInfo& attacker, Formula::AttackSource*, int64_t reduceHP) {
  // Added as unsigned because signed overflow is undefined in C++. A negative reduceHP lowers the
  // hate: 100 with -30 gives 70.
  attacker.HateValue = static_cast<int64_t>(static_cast<uint64_t>(attacker.HateValue) +
                                            static_cast<uint64_t>(reduceHP));
}

bool HateSystem::isValid(const HateInfo& info) {
  return info.Unit != nullptr && info.Unit->Enable() && info.Unit->IsActive();
}

const CommonLang::List<Ref<HateSystem::HateInfo>>& HateSystem::GetHateList() {
  m_GetHateList.Clear();
  // The index moves on only past a kept entry, since removal shifts the next one into its place.
  // In A, B, C with B invalid, i stays 1 and C is tested there.
  for (int32_t i = 0; i < unitList.Count();) {
    if (isValid(*unitList[i])) {
      m_GetHateList.Add(unitList[i]);
      ++i;
      continue;
    }
    const Ref<HateInfo> dropped = Unlink(i);
    // The hook runs after the entry has left both containers, and the local Ref keeps the entry
    // alive for it.
    onTargetRemoved(*dropped);
  }
  return m_GetHateList;
}

void HateSystem::Reset() {
  for (const Ref<HateInfo>& info : unitList) info->HateValue = 0;
  Sort();
}

void HateSystem::Clear() {
  // Over a copy: a hook may touch the list.
  const std::vector<Ref<HateInfo>> entries(unitList.begin(), unitList.end());
  // Unlike in the other removals, the hook runs here while the entries are still in the map and
  // the list.
  for (const Ref<HateInfo>& info : entries) onTargetRemoved(*info);
  unitMap.Clear();
  unitList.Clear();
  m_GetHateList.Clear();
}

Ref<InstanceUnit> HateSystem::GetRandomTarget(const CommonLang::List<Ref<InstanceUnit>>&) {
  return nullptr;
}
Ref<InstanceUnit> HateSystem::GetTarget(ITargetProperties*, ModeSelectTargetEnum) {
  return nullptr;
}
Ref<CommonLang::List<Ref<InstanceUnit>>> HateSystem::GetMoreTargets(ITargetProperties*, int32_t,
                                                                    ModeSelectTargetEnum) {
  return nullptr;
}
Ref<CommonLang::Vector::Vector2> HateSystem::GetScenePos(ITargetProperties*) {
  return nullptr;
}
bool HateSystem::CanAttackable(InstanceUnit&, SkillTemplate::CastTarget) {
  return false;
}

bool HateSystem::Contains(const InstanceUnit& unit) const {
  return ContainsID(unit.ID());
}

bool HateSystem::ContainsID(uint32_t id) const {
  return unitMap.Find(id) != nullptr;
}

void HateSystem::Sort() {
  // By the sign of Compare: negative puts x first. Stable, so equal hate
  // keeps the order the entries were made in.
  unitList.Sort([this](const Ref<HateInfo>& x, const Ref<HateInfo>& y) {
    // The 64-bit difference is reduced to its sign, not cast to int: a difference of 4294967296
    // cut to 32 bits would read as 0, a tie.
    const int64_t c = Compare(*x, *y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  });
}

Ref<InstanceUnit> HateSystem::GetHated() {
  while (unitList.Count() > 0) {
    // This refers to the list's own slot, so it must not be used once Unlink has removed that
    // slot.
    const Ref<HateInfo>& first = unitList[0];
    if (isValid(*first)) return first->Unit;
    const Ref<HateInfo> dropped = Unlink(0);
    onTargetRemoved(*dropped);
  }
  return nullptr;
}

void HateSystem::Remove(const InstanceUnit& unit) {
  const Ref<HateInfo>* found = unitMap.Find(unit.ID());
  if (found == nullptr) return;
  const int32_t index = unitList.IndexOf(*found);
  // An entry found in the map but not in the list is taken out of the map alone.
  const Ref<HateInfo> removed = index >= 0 ? Unlink(index) : unitMap.RemoveByKey(unit.ID());
  onTargetRemoved(*removed);
}

// Puts the highest hate first: for x with 10 and y with 30 the result is 20, which is positive, so
// y goes ahead.
int64_t HateSystem::Compare(const HateInfo& x, const HateInfo& y) const {
  // Wraps instead of overflowing.
  return static_cast<int64_t>(static_cast<uint64_t>(y.HateValue) -
                              static_cast<uint64_t>(x.HateValue));
}

Ref<HateSystem::HateInfo> HateSystem::Unlink(int32_t index) {
  // Copied before RemoveAt, as the list and the map may hold the last references to the entry.
  Ref<HateInfo> info = unitList[index];
  unitList.RemoveAt(index);
  // The map key is the unit's id when the entry was made; a unit re-added
  // to the zone since has another id now.
  const uint32_t id = info->Unit->ID();
  const Ref<HateInfo>* keyed = unitMap.Find(id);
  // Comparing the entry itself keeps another one stored under the same id from being erased. If an
  // entry was made under id 7 and its unit now has id 12, the scan below finds it at key 7.
  if (keyed != nullptr && *keyed == info) {
    unitMap.Remove(id);
  } else {
    for (const auto& e : unitMap) {
      if (e.Value == info) {
        // The key is copied out and the loop left right after the removal, because the element and
        // the iteration may not survive it.
        const uint32_t key = e.Key;
        unitMap.Remove(key);
        break;
      }
    }
  }
  return info;
}

}  // namespace CommonAI::Zone::Instance
