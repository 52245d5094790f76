#pragma once

// What scripts may ask of any unit's companion beyond the engine's own
// companion interface: the scene's seeded draws and a unit by its id.

#include <cstdint>

#include "zone/units/instance_unit.h"

namespace HalvoCommon {

class IUnitVirtualExpand {
 public:
  virtual ~IUnitVirtualExpand() = default;
  // True with a chance of `percent` out of 100, drawn from the scene.
  virtual bool RandomRange(int32_t percent) = 0;
  virtual int32_t RandomNextInt(int32_t min, int32_t max) = 0;
  // The zone's unit of that object id; none when absent.
  virtual CommonAI::Zone::Instance::InstanceUnit* getUnit(uint32_t id) const = 0;
};

}  // namespace HalvoCommon
