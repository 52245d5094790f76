#pragma once

// IVirtualClientUnit: an optional rule object a game may attach to a unit
// mirror (through its factory's CreateClientUnitVirtual). The mirror tells
// it when it is stored and when it is disposed; nothing else is asked.

#include "base/lang/object.h"

namespace CommonAIClient {

class ZoneUnit;

class IVirtualClientUnit : public CommonLang::Object {
 public:
  ~IVirtualClientUnit() override = default;
  // Called once the layer has stored `unit`.
  virtual void OnInit(ZoneUnit& unit) = 0;
  // Called while `unit` is disposed; the mirror drops the object after.
  virtual void OnDispose(ZoneUnit& unit) = 0;
};

}  // namespace CommonAIClient
