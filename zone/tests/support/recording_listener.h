#pragma once

// The recording listener (from the kit), the stub spell and a unit whose
// update a test observes, for the tick tests.

#include <functional>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/kit/recording_listener.h"
#include "zone/messages/message_bases.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {

// A spell in the zone with id `id`; no template.
class StubSpell : public AnswerKind<InstanceSpell> {
 public:
  StubSpell(InstanceZone& zone, uint32_t id) : AnswerKind(zone, nullptr, nullptr, nullptr, nullptr) {
    mID = id;
    mAdded = true;
  }
};

// A unit in the zone (made with an id, see TestUnit) with a name and a
// force, whose update runs `onTick`.
class TickUnit : public TestUnit {
 public:
  TickUnit(CreateKey key, InstanceZone& zone, uint32_t id, const CommonLang::Str& name = "unit",
           uint8_t force = 1)
      : TestUnit(key, zone, Zone::testing::UnitBuilder().Build(), name, force, 1) {
    mID = id;
    mAdded = true;
  }
  // Moves the unit to (x, y) before its next position check.
  void MoveTo(float x, float y) { this->mPos = {x, y}; }
  std::function<void()> onTick;
  std::function<void()> onDispose;

 protected:
  void Disposing() override {
    if (onDispose) onDispose();
    TestUnit::Disposing();
  }
  void onUpdate() override {
    ++updates;
    if (onTick) onTick();
  }
};

// A test action that is neither a system message nor an object action.
class TickTestAction : public Action {
 public:
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

// A test event.
class TickTestEvent : public ZoneEvent {
 public:
  explicit TickTestEvent(int n = 0) : number(n) {}
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
  int number;
};

}  // namespace CommonAI::Zone::Instance
