#pragma once

// IVirtualUnit: the battle rules' companion of one unit, made by the
// installed factory's CreateUnitVirtual while the unit is built. The unit
// tells it when it enters its zone and when it is disposed.

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class IVirtualUnit : public CommonLang::Object {
 public:
  ~IVirtualUnit() override = default;

  // The unit `owner` was added to its zone.
  virtual void OnInit(InstanceUnit& owner) = 0;
  // The unit `owner` is being disposed.
  virtual void OnDispose(InstanceUnit& owner) = 0;
};

}  // namespace CommonAI::Zone::Instance
