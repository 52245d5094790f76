#pragma once

// NormalBattleViewTriggers: the view of a formation battle unit. There is
// no distance test: every unit of the field that the listener selects is
// in view. NormalBattleObjectRangeSensing: the engine's range test with
// the radius scaled to the field.
//
// Threading: owned by a unit on its zone's thread.

#include <vector>

#include "base/lang/object.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/instance/view_trigger.h"

namespace HalvoCommon {

class NormalBattleViewTriggers : public CommonAI::Zone::Instance::ViewTrigger {
 public:
  explicit NormalBattleViewTriggers(CommonAI::Zone::Instance::InstanceZone& zone) : ViewTrigger(zone) {}

  // Also kept here: the engine's trigger keeps its listener private.
  void setListener(ViewTriggerListener* listener) noexcept {
    mListener = listener;
    ViewTrigger::setListener(listener);
  }

  bool IsNearChanged(float, float) override { return false; }
  bool TestInView(const CommonAI::Zone::Instance::InstanceZoneObject&, float, float) override {
    return true;
  }
  void ForEachNearObjects(float x, float y, const NearAction& action) override;

  // Leaves from the last seen to the first; then, when `check` is set,
  // every selected unit of the zone not yet seen enters, in zone order.
  void check(float x, float y, bool check) override;

 private:
  ViewTriggerListener* mListener = nullptr;
  std::vector<CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit>> mUnits;
};

class NormalBattleObjectRangeSensing : public CommonAI::Zone::Instance::ObjectRangeSensing {
 public:
  explicit NormalBattleObjectRangeSensing(float scale) : mScale(scale) {}
  bool IncludeRange(float x, float y, float radio, float tx, float ty) override {
    return ObjectRangeSensing::IncludeRange(x, y, radio * mScale, tx, ty);
  }

 private:
  float mScale;
};

}  // namespace HalvoCommon
