#pragma once

// The events of map units: a frame stamp and the kind's own public
// fields. A family of its own, never queued as map events.

#include <cstdint>
#include <string>
#include <vector>

#include "map/unit_status_enum.h"
#include "platform/engine/placement.h"

class BaseUnitEvent {
 public:
  class UnitStatusEvent;
  class SyncLocationEvent;

  explicit BaseUnitEvent(int32_t frame) noexcept : frame(frame) {}
  virtual ~BaseUnitEvent() = default;

  int64_t Frame() const noexcept { return frame; }

 protected:
  int64_t frame;
};

class BaseUnitEvent::UnitStatusEvent : public BaseUnitEvent {
 public:
  using BaseUnitEvent::BaseUnitEvent;

  UnitStatusEnum UnitStatus = UnitStatusEnum::None;
};

class BaseUnitEvent::SyncLocationEvent : public BaseUnitEvent {
 public:
  using BaseUnitEvent::BaseUnitEvent;

  Platform::Engine::Vector3 Position;
  int32_t ZOrder = 0;
  bool IsInFog = false;
};

// Declares the team units' events.
class TeamUnitEvent {
 public:
  class ChangeFormationEvent : public BaseUnitEvent {
   public:
    using BaseUnitEvent::BaseUnitEvent;

    std::vector<int32_t> AllMembers;
  };
};

// Declares the worker units' events.
class WorkerUnitEvent {
 public:
  class ChangeActEvent : public BaseUnitEvent {
   public:
    using BaseUnitEvent::BaseUnitEvent;

    std::string StrAct;
  };
};
