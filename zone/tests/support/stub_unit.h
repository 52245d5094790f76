#pragma once

// Test doubles of the zone contract, shared by the zone tests: a zone with
// a fixed seed, and a unit whose id, hit points, position and zone
// membership the test sets directly.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

inline CommonLang::Ref<InstanceZone> MakeTestZone(int32_t seed = 7) {
  return CommonLang::New<InstanceZone>(nullptr, nullptr, nullptr, 1, 100, seed);
}

class StubUnit : public InstanceUnit {
 public:
  // A living unit (100 of 100 hit points) in the zone with object id `id`.
  StubUnit(InstanceZone& zone, uint32_t id) : InstanceUnit(zone, nullptr, "stub", 1, 1) {
    mID = id;
    mAdded = true;
    MaxHP(100);
    CurrentHP(100);
  }

  void MarkRemoved() {
    mAdded = false;
    mMarkRemoved = true;
  }
  void Place(float x, float y) { mPos = {x, y}; }
  void SetBodySizes(float block, float hit) {
    mBodyBlockSize = block;
    mBodyHitSize = hit;
  }
};

}  // namespace CommonAI::Zone::Instance
