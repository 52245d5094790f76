#pragma once

// Forced physical moves of a unit: a vertical flight with gravity
// (FallingDown) and a pooled knock-back or dash along the ground
// (HitMoveSpeed). The unit's physical update advances both once per tick
// before its state machine runs.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit::FallingDown : public CommonLang::Object {
 public:
  FallingDown(InstanceUnit& unit, float zspeed, float zgravity, float zlimit);
  // True once landed.
  bool Update(int32_t intervalMS);
  bool IsEnd() const noexcept { return mIsEnd; }

 private:
  InstanceUnit* unit;
  bool mIsEnd = false;
};

class InstanceUnit::HitMoveSpeed : public CommonLang::Object {
 public:
  HitMoveSpeed() = default;
  // True when the move is over.
  bool Update(int32_t intervalMS);
  bool IsEnd() const noexcept { return mIsEnd; }

 private:
  bool mIsEnd = false;
};

}  // namespace CommonAI::Zone::Instance
