// Placeholder bodies of the state machine until it is built; deleted then.
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

bool InstanceUnit::IsStateDead() const { return false; }
// Reports a refusal and lets the given state go, without starting it or changing the current one.
bool InstanceUnit::changeState(CommonLang::Ref<State>) { return false; }
void InstanceUnit::queueState(CommonLang::Ref<State>) {}
void InstanceUnit::queueCurrentState(CommonLang::Ref<State>) {}
void InstanceUnit::resetAI() {}
void InstanceUnit::doSomething() {}
bool InstanceUnit::startIdle() { return false; }
bool InstanceUnit::startMoveTo(float, float) { return false; }
// The handler is let go without being called, so work handed over for the end of the progress does
// not run.
CommonLang::Ref<InstanceUnit::StatePickObject> InstanceUnit::startPickProgressSelf(
    int32_t, OnPickDone, const CommonLang::Str&) {
  return nullptr;
}
CommonLang::Ref<InstanceUnit::StatePickObject> InstanceUnit::startPickProgressObject(
    InstanceZoneObject&, int32_t, OnPickDone, const CommonLang::Str&) {
  return nullptr;
}
void InstanceUnit::updateState() {}

// A state has no zone of its own; it reaches it through its unit, which must be in a zone when
// this is called.
InstanceZone& InstanceUnit::State::zone() const { return mUnit->Parent(); }
void InstanceUnit::State::start() {}
void InstanceUnit::State::update() {}
void InstanceUnit::State::stop() {}
// The handler is not kept, and stop() calls none.
void InstanceUnit::State::AddStopOnce(StateStopHandler) {}
void InstanceUnit::State::Dispose() {}

// Answers true for every state offered, as the onBlock() of the other states below does.
bool InstanceUnit::StateIdle::onBlock(State&) { return true; }
void InstanceUnit::StateIdle::onStart() {}
void InstanceUnit::StateIdle::onUpdate() {}
void InstanceUnit::StateIdle::onStop() {}

// Only the unit is passed on to the base; the number is not kept.
InstanceUnit::StateSpawn::StateSpawn(InstanceUnit& unit, int32_t) : State(unit) {}
InstanceUnit::StateSpawn::~StateSpawn() = default;
bool InstanceUnit::StateSpawn::onBlock(State&) { return true; }
void InstanceUnit::StateSpawn::onStart() {}
void InstanceUnit::StateSpawn::onUpdate() {}
void InstanceUnit::StateSpawn::onStop() {}

bool InstanceUnit::StateStun::onBlock(State&) { return true; }
void InstanceUnit::StateStun::onStart() {}
void InstanceUnit::StateStun::onUpdate() {}
void InstanceUnit::StateStun::onStop() {}

// The object, the time, the text and the handler are dropped here, so a state built this way knows
// only its unit.
InstanceUnit::StatePickObject::StatePickObject(InstanceUnit& unit, InstanceZoneObject&, int32_t,
                                               const CommonLang::Str&, OnPickDone)
    : State(unit) {}
// Defined out of line, as for StateSpawn, so the class only declares it.
InstanceUnit::StatePickObject::~StatePickObject() = default;
bool InstanceUnit::StatePickObject::onBlock(State&) { return true; }
void InstanceUnit::StatePickObject::onStart() {}
void InstanceUnit::StatePickObject::onUpdate() {}
void InstanceUnit::StatePickObject::onStop() {}

// Neither the other unit nor the flag is kept, so they cannot be asked for later.
InstanceUnit::StateDead::StateDead(InstanceUnit& unit, InstanceUnit*, bool) : State(unit) {}
bool InstanceUnit::StateDead::onBlock(State&) { return true; }
void InstanceUnit::StateDead::onStart() {}
void InstanceUnit::StateDead::onUpdate() {}
void InstanceUnit::StateDead::onStop() {}

}  // namespace CommonAI::Zone::Instance
