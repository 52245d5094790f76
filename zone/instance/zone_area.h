#pragma once

// ZoneArea: an area of the zone's terrain, as far as moving objects see
// it: an enable flag and the notices an object gets when it leaves or
// enters the area (InstanceZone::swapArea). The areas' own events and
// one-shot lists belong to the full area class.
//
// Threading: none; an area belongs to the thread that steps its zone.

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class ZoneArea : public CommonLang::Object {
 public:
  ZoneArea() = default;
  ZoneArea(const ZoneArea&) = delete;
  ZoneArea& operator=(const ZoneArea&) = delete;
  ~ZoneArea() override = default;

  // A disabled area gets no leave or enter notices.
  bool Enable() const noexcept { return mEnable; }
  void Enable(bool value) noexcept { mEnable = value; }

  // `obj` entered the area; nothing happens here.
  virtual void do_onUnitEnter(InstanceZoneObject& obj);
  // `obj` left the area; nothing happens here.
  virtual void do_onUnitLeave(InstanceZoneObject& obj);

 private:
  bool mEnable = true;
};

}  // namespace CommonAI::Zone::Instance
