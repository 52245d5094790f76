#include "zone/units/hate_system.h"

#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

void HateSystem::Add(InstanceUnit& unit) {
  if (unitMap.Find(unit.ID()) != nullptr) return;
  auto info = CommonLang::New<HateInfo>(CommonLang::RefOf(&unit));
  unitMap.Put(unit.ID(), info);
  unitList.Add(info);
  onTargetAdded(*info);
}

bool HateSystem::Contains(const InstanceUnit& unit) const {
  return ContainsID(unit.ID());
}

bool HateSystem::ContainsID(uint32_t id) const {
  return unitMap.Find(id) != nullptr;
}

void HateSystem::Sort() {
  // Every pair compares equal, so the sort leaves the order as it is: kept
  // for result parity.
  unitList.Sort([](const Ref<HateInfo>&, const Ref<HateInfo>&) { return 0; });
}

Ref<InstanceUnit> HateSystem::GetHated() {
  while (unitList.Count() > 0) {
    const Ref<HateInfo>& first = unitList[0];
    if (first->Unit->Enable() && first->Unit->IsActive()) return first->Unit;
    const Ref<HateInfo> dropped = Unlink(0);
    onTargetRemoved(*dropped);
  }
  return nullptr;
}

void HateSystem::Remove(const InstanceUnit& unit) {
  const Ref<HateInfo>* found = unitMap.Find(unit.ID());
  if (found == nullptr) return;
  const int32_t index = unitList.IndexOf(*found);
  const Ref<HateInfo> removed = index >= 0 ? Unlink(index) : unitMap.RemoveByKey(unit.ID());
  onTargetRemoved(*removed);
}

int64_t HateSystem::Compare(const HateInfo& x, const HateInfo& y) const {
  // Wraps instead of overflowing.
  return static_cast<int64_t>(static_cast<uint64_t>(y.HateValue) -
                              static_cast<uint64_t>(x.HateValue));
}

Ref<HateSystem::HateInfo> HateSystem::Unlink(int32_t index) {
  Ref<HateInfo> info = unitList[index];
  unitList.RemoveAt(index);
  // The map key is the unit's id when the entry was made; a unit re-added
  // to the zone since has another id now.
  const uint32_t id = info->Unit->ID();
  const Ref<HateInfo>* keyed = unitMap.Find(id);
  if (keyed != nullptr && *keyed == info) {
    unitMap.Remove(id);
  } else {
    for (const auto& e : unitMap) {
      if (e.Value == info) {
        const uint32_t key = e.Key;
        unitMap.Remove(key);
        break;
      }
    }
  }
  return info;
}

}  // namespace CommonAI::Zone::Instance
