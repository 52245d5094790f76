#pragma once

// Test kinds of the zone contract, shared by the zone tests: a zone with a
// fixed seed (and one whose random source a test may replace), a real unit
// whose id, position, zone membership, body and collision answers the
// test sets directly, and a zone object of no particular kind with the
// same settable answers.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/lang/object.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/kit/templates.h"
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
struct KindAnswers {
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

// Answers a zone object's kind questions from KindAnswers.
template <class Base>
class AnswerKind : public Base, public KindAnswers {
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
class StubObject : public AnswerKind<InstanceZoneObject> {
 public:
  // In the zone with object id `id`; id 0 makes one that is not in the
  // zone yet.
  StubObject(InstanceZone& zone, uint32_t id, bool is_static_block = false)
      : AnswerKind(zone, is_static_block) {
    mID = id;
    mAdded = id != 0;
  }
};

// A real unit (made with InstanceUnit::Create, from the builder's default
// template: 100 of 100 hit points) whose kind answers the test sets.
// Made with an id, it counts as in the zone under that id without being
// registered; made NotAdded, it waits for tryAdd or the zone's AddUnit.
class TestUnit : public AnswerKind<InstanceUnit> {
 public:
  struct NotAdded {};
  TestUnit(CreateKey key, InstanceZone& zone, uint32_t id, bool is_static_block = false)
      : AnswerKind(key, zone, TestUnitInfo(), "stub", 1, 1, is_static_block) {
    mID = id;
    mAdded = true;
  }
  TestUnit(CreateKey key, InstanceZone& zone, NotAdded, bool is_static_block = false)
      : AnswerKind(key, zone, TestUnitInfo(), "stub", 1, 1, is_static_block) {}
  // A unit of `info` (not yet added), as a factory builds one.
  TestUnit(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
           const CommonLang::Str& name, uint8_t force, int32_t level)
      : AnswerKind(key, zone, info, name, force, level) {}

  static CommonLang::Ref<TestUnit> Make(InstanceZone& zone, uint32_t id, bool is_static_block = false) {
    return InstanceUnit::Create<TestUnit>(zone, id, is_static_block);
  }
  static CommonLang::Ref<TestUnit> MakeNotAdded(InstanceZone& zone, bool is_static_block = false) {
    return InstanceUnit::Create<TestUnit>(zone, NotAdded{}, is_static_block);
  }

  void SetForce(uint8_t force) { mForce = force; }
  void MarkRemoved() {
    mAdded = false;
    mMarkRemoved = true;
  }

 protected:
  static CommonLang::Ref<UnitInfo> TestUnitInfo() { return Zone::testing::UnitBuilder().Build(); }
};

// Makes a unit of kind T through InstanceUnit::Create.
template <class T, class... A>
CommonLang::Ref<T> MakeUnit(A&&... args) {
  return InstanceUnit::Create<T>(std::forward<A>(args)...);
}

// Makes a zone object of kind T: a unit through InstanceUnit::Create, any
// other kind with New.
template <class T, class... A>
CommonLang::Ref<T> MakeObject(A&&... args) {
  if constexpr (std::is_base_of_v<InstanceUnit, T>)
    return InstanceUnit::Create<T>(std::forward<A>(args)...);
  else
    return CommonLang::New<T>(std::forward<A>(args)...);
}

}  // namespace CommonAI::Zone::Instance
