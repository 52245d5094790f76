#pragma once

// The unit's behaviour states: the State base of the state machine and the
// basic states. A state belongs to its unit once accepted; a refused one is
// simply dropped. Pooled timers go back to their pool when the state object
// is destroyed.
//
// StateSkill, StateDamage, StateDead and StateRebirth are declared here
// with the least the machine needs (their type, their interrupt answers);
// the skill and damage rules fill them in.
//
// Threading: the zone's thread only.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/instance/handler_list.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit::State : public CommonLang::Object {
 public:
  using StateStartHandler = std::function<void(InstanceUnit& obj, State& state)>;
  using StateStopHandler = std::function<void(InstanceUnit& obj, State& state)>;

  explicit State(InstanceUnit& unit) : mUnit(&unit) {}
  ~State() override = default;

  InstanceUnit& unit() const noexcept { return *mUnit; }
  InstanceZone& zone() const;
  bool IsStarted() const noexcept { return m_started; }

  // Not virtual: wrap onStart, onUpdate, onStop.
  void start();
  void update();
  void stop();
  // Runs once, at the next stop.
  void AddStopOnce(StateStopHandler stop);
  HandlerList<StateStartHandler>& OnStart() noexcept { return mOnStart; }
  HandlerList<StateStopHandler>& OnStop() noexcept { return mOnStop; }
  virtual void Dispose();

  // Whether this state lets `new_state` take over.
  virtual bool onBlock(State& new_state) = 0;

 protected:
  virtual void onStart() = 0;
  virtual void onUpdate() = 0;
  virtual void onStop() = 0;

 private:
  bool m_started = false;
  InstanceUnit* mUnit;
  HandlerList<StateStartHandler> mOnStart;
  HandlerList<StateStopHandler> mOnStop;
  std::vector<StateStopHandler> mStopOnce;
};

class InstanceUnit::StateIdle : public State {
 public:
  explicit StateIdle(InstanceUnit& unit) : State(unit) {}
  bool onBlock(State& new_state) override;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;
};

class InstanceUnit::StateSpawn : public State {
 public:
  StateSpawn(InstanceUnit& unit, int32_t timeMS);
  ~StateSpawn() override;
  bool onBlock(State& new_state) override;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> timer;
};

class InstanceUnit::StateStun : public State {
 public:
  explicit StateStun(InstanceUnit& unit) : State(unit) {}
  bool onBlock(State& new_state) override;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;
};

class InstanceUnit::StatePickObject : public State {
 public:
  StatePickObject(InstanceUnit& unit, InstanceZoneObject& pickable, int32_t timeMS,
                  const CommonLang::Str& status, OnPickDone done);
  ~StatePickObject() override;
  bool onBlock(State& new_state) override;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;
};

// The dead state: the damage rules fill in its timing.
class InstanceUnit::StateDead : public State {
 public:
  // `attacker` may be null.
  StateDead(InstanceUnit& unit, InstanceUnit* attacker, bool crushed);
  bool onBlock(State& new_state) override;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;
};

}  // namespace CommonAI::Zone::Instance
