#pragma once

// PlayerHomeType: the home's shared constants. The unit status values are
// bit flags: a worker can be hungry while it works.

#include <cstdint>

class PlayerHomeType {
 public:
  PlayerHomeType() = delete;

  static constexpr int32_t UnitStatus_Node = 0;
  static constexpr int32_t UnitStatus_Idle = 1;
  static constexpr int32_t UnitStatus_Move = 2;
  static constexpr int32_t UnitStatus_Work = 4;
  static constexpr int32_t UnitStatus_Sleep = 8;
  static constexpr int32_t UnitStatus_Stroll = 16;
  static constexpr int32_t UnitStatus_Hunger = 32;
  static constexpr int32_t UnitStatus_MoveToWorkingPoint = 64;

  static constexpr int32_t UnitOperate_Node = 0;
  static constexpr int32_t UnitOperate_Select = 1;
  static constexpr int32_t UnitOperate_CancelSelect = 2;
  static constexpr int32_t UnitOperate_StartDrag = 4;
  static constexpr int32_t UnitOperate_Drag = 8;
  static constexpr int32_t UnitOperate_CancelDrag = 16;

  // The order type of a worker inside its building; the worker orders give
  // it its value.
  static inline int32_t UnitOrder_InBuilding = 0;
};
