#pragma once

// Test doubles for the movement tests (with RandomTestZone of
// stub_unit.h): a unit whose body, weight and collision flags the test
// sets, and a unit whose blocked moves answer scripted results.
//
//   RandomTestZone zone;
//   zone.Update(33);                          // interval and MinStep
//   auto a = Spawn<MoveBody>(zone, 10, 10);   // added and registered
//   a->blockSize = 2;

#include <cstdint>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {


class MoveBody : public InstanceUnit {
 public:
  explicit MoveBody(CreateKey key, InstanceZone& zone, bool is_static_block = false)
      : InstanceUnit(key, zone, Zone::testing::UnitBuilder().Build(), "body", 1, 1, is_static_block) {}

  bool intersectMap = false;
  bool intersectObj = true;
  bool moveable = true;
  float blockSize = 1.0f;
  float weight = 1.0f;

  void Place(float x, float y) { mPos = {x, y}; }
  void UseRandom(CommonLang::Ref<CommonLang::Random> r) { mParentRandom = std::move(r); }

  bool IntersectMap() const override { return intersectMap; }
  bool IntersectObj() const override { return intersectObj; }
  bool Moveable() const override { return moveable; }
  float BodyBlockSize() const override { return blockSize; }
  float BodyHitSize() const override { return blockSize; }
  float BodyHeight() const override { return 1.0f; }
  bool ClientVisible() const override { return true; }
  float Weight() const override { return weight; }
  bool SyncPos() const override { return true; }
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool) override { return nullptr; }

 protected:
  void onUpdate() override {}
  void onAdded() override {}
  void onRemoved() override {}
};

// A unit whose point-directed blocked move answers queued results. Each
// answer may move the unit first (by the plain step of the base move);
// with no answer queued the base move runs.
class ScriptedMover : public MoveBody {
 public:
  using MoveBody::moveBlockTo;
  using MoveBody::MoveBody;

  struct Answer {
    MoveResult result = MoveResult::MOVE_SMOOTH;
    InstanceZoneObject* obj = nullptr;
    bool move = false;
  };
  struct Call {
    float x, y;
  };

  ScriptedMover& Queue(MoveResult result, InstanceZoneObject* obj = nullptr, bool move = false) {
    answers.push_back({result, obj, move});
    return *this;
  }

  MoveBlockResult moveBlockTo(float x, float y, float speedSEC, int32_t intervalMS) override {
    calls.push_back({x, y});
    if (answers.empty()) return InstanceUnit::moveBlockTo(x, y, speedSEC, intervalMS);
    const Answer a = answers.front();
    answers.pop_front();
    if (a.move) InstanceUnit::moveBlockTo(x, y, speedSEC, intervalMS);
    MoveBlockResult r(a.result);
    r.obj = a.obj;
    return r;
  }

  std::deque<Answer> answers;
  std::vector<Call> calls;
};

// Makes a T (constructed with the zone and `args`; a unit through
// InstanceUnit::Create), adds it to the zone at (x, y) and registers it.
template <class T, class... Args>
CommonLang::Ref<T> Spawn(InstanceZone& zone, float x, float y, Args&&... args) {
  CommonLang::Ref<T> obj;
  if constexpr (std::is_base_of_v<InstanceUnit, T>)
    obj = InstanceUnit::Create<T>(zone, std::forward<Args>(args)...);
  else
    obj = CommonLang::New<T>(zone, std::forward<Args>(args)...);
  obj->tryAdd(x, y, 0.0f);
  zone.Registry().AddObject(obj);
  return obj;
}

}  // namespace CommonAI::Zone::Instance
