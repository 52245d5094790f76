#pragma once

// Test doubles of the zone contract, shared by the zone tests: a zone with
// a fixed seed (and one whose random source a test may replace), a unit whose id, hit points, position, zone membership,
// body and collision answers the test sets directly, and a zone object of
// no particular kind with the same settable answers.

#include <cstdint>
#include <utility>

#include "base/lang/object.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

inline CommonLang::Ref<InstanceZone> MakeTestZone(int32_t seed = 7) {
  return CommonLang::New<InstanceZone>(nullptr, nullptr, nullptr, 1, 100, seed);
}

// A test zone whose random source a test may replace; objects made
// afterwards share the new source.
class RandomTestZone : public InstanceZone {
 public:
  explicit RandomTestZone(int32_t seed = 7)
      : InstanceZone(nullptr, nullptr, nullptr, 1, 100, seed) {}
  void UseRandom(CommonLang::Ref<CommonLang::Random> r) { random = std::move(r); }
};

// The settable answers of the stub kinds.
struct StubAnswers {
  bool intersectMap = false;
  bool intersectObj = false;
  bool moveable = false;
  float bodyBlockSize = 0.0f;
  float bodyHitSize = 0.0f;
  float bodyHeight = 0.0f;
  bool clientVisible = true;
  float weight = 0.0f;
  bool syncPos = true;
  // How often each hook ran.
  int32_t updates = 0;
  int32_t addedCalls = 0;
  int32_t removedCalls = 0;
};

// Answers a zone object's kind questions from StubAnswers.
template <class Base>
class StubKind : public Base, public StubAnswers {
 public:
  bool IntersectMap() const override { return intersectMap; }
  bool IntersectObj() const override { return intersectObj; }
  bool Moveable() const override { return moveable; }
  float BodyBlockSize() const override { return bodyBlockSize; }
  float BodyHitSize() const override { return bodyHitSize; }
  float BodyHeight() const override { return bodyHeight; }
  bool ClientVisible() const override { return clientVisible; }
  float Weight() const override { return weight; }
  bool SyncPos() const override { return syncPos; }
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool) override { return nullptr; }
  using Base::onAdded;
  using Base::onRemoved;
  using Base::onUpdate;
  void Place(float x, float y) { this->mPos = {x, y}; }
  void SetBodySizes(float block, float hit) {
    bodyBlockSize = block;
    bodyHitSize = hit;
  }

 protected:
  using Base::Base;
  void onUpdate() override { ++updates; }
  void onAdded() override { ++addedCalls; }
  void onRemoved() override { ++removedCalls; }
};

// A zone object that is neither unit, spell nor item.
class StubObject : public StubKind<InstanceZoneObject> {
 public:
  // In the zone with object id `id`; id 0 makes one that is not in the
  // zone yet.
  StubObject(InstanceZone& zone, uint32_t id, bool is_static_block = false)
      : StubKind(zone, is_static_block) {
    mID = id;
    mAdded = id != 0;
  }
};

class StubUnit : public StubKind<InstanceUnit> {
 public:
  // A living unit (100 of 100 hit points) in the zone with object id `id`.
  StubUnit(InstanceZone& zone, uint32_t id, bool is_static_block = false)
      : StubKind(zone, nullptr, "stub", 1, 1, is_static_block) {
    mID = id;
    mAdded = true;
    MaxHP(100);
    CurrentHP(100);
  }
  // A living unit that is not in the zone yet (id 0; tryAdd adds it).
  struct NotAdded {};
  StubUnit(InstanceZone& zone, NotAdded, bool is_static_block = false)
      : StubKind(zone, nullptr, "stub", 1, 1, is_static_block) {
    MaxHP(100);
    CurrentHP(100);
  }

  void MarkRemoved() {
    mAdded = false;
    mMarkRemoved = true;
  }
};

}  // namespace CommonAI::Zone::Instance
