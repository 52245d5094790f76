#pragma once

// FormateOrderHateSystem: the choice by formation slot and the scene-point
// answers that the battle kinds' targeting objects share. A unit's slot is
// its synced formation index. Each object walks its own position in the
// slot order, so successive requests continue where the last one stopped.
//
// Threading: belongs to the thread that steps the owner's zone.

#include <array>
#include <cstdint>
#include <span>

#include "battle_rules/rules/halvo_base_hate_system.h"

namespace HalvoCommon {

class FormateOrderHateSystem : public HalvoBaseHateSystem {
 public:
  static constexpr std::array<int32_t, 5> HeroFormateIndex{1, 3, 5, 7, 9};
  static constexpr std::array<int32_t, 10> AllFormateIndex{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

  // ScenePos asks the owner's scene; FormationIndexAsc, -Des and -Random
  // give the point of a slot (GetPosByFormateOrder); other types none.
  CommonLang::Ref<CommonLang::Vector::Vector2> GetScenePos(ITargetProperties* properties) override;

  CommonLang::Ref<HalvoUnit> ComFormation(UnitList& listUnit,
                                          const HalvoTargetSelectProp& selectProp) override;

  // The position in `unitList` of the unit standing in the slot at the
  // current order position, or -1; the position moves one step (forward
  // for FormationIndexAsc, back otherwise, wrapping). With
  // AbsolutelyFormateUnit the search steps on through empty slots, giving
  // up after one pass over the order.
  int32_t GetTargetUnitByFormateOrder(UnitList& unitList, const HalvoTargetSelectProp& selectProp);
  int32_t GetTargetByFormateOrder(UnitList& listUnit, const HalvoTargetSelectProp& selectProp) {
    return GetTargetUnitByFormateOrder(listUnit, selectProp);
  }
  // The point of a slot of the camp's side; the order position is left as
  // it is. None for camps other than Enemy and the ally camps, or without
  // a battle scene.
  CommonLang::Ref<CommonLang::Vector::Vector2> GetPosByFormateOrder(
      const HalvoTargetSelectProp& selectProp);

  // The current position in the slot order.
  int32_t lastSelectFormateIndex = 0;

 protected:
  explicit FormateOrderHateSystem(InstanceUnit& owner) : HalvoBaseHateSystem(owner) {}

 private:
  static std::span<const int32_t> OrderOf(const HalvoTargetSelectProp& selectProp) noexcept;
  // lastSelectFormateIndex, or 0 when it lies outside `order`.
  int32_t CurrentPosition(std::span<const int32_t> order) const noexcept;
};

}  // namespace HalvoCommon
