#pragma once

// Ability: what a zone carries besides its objects — the sensors of
// regions, items and guards, and the spawn and transport triggers of
// regions. Each belongs to one zone for its whole life.
//
// Threading: none; an ability belongs to the thread that steps its zone.

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class Ability : public CommonLang::Object {
 public:
  explicit Ability(InstanceZone& zone) noexcept : mZone(&zone) {}
  Ability(const Ability&) = delete;
  Ability& operator=(const Ability&) = delete;
  ~Ability() override = default;

  InstanceZone& Zone() const noexcept { return *mZone; }

  // Does nothing here.
  virtual void Dispose() {}

 private:
  InstanceZone* mZone;  // the zone outlives its abilities
};

}  // namespace CommonAI::Zone::Instance
