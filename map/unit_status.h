#pragma once

// UnitStatus: one status of a unit's status machine (idle, moving,
// battling, playing an action, following). A status is made fresh for each
// change and may refuse to give way to the next one (Block).

#include <cstdint>

#include "map/map_component.h"
#include "map/unit_status_enum.h"

class BaseMap;
class BaseMapUnit;
class UnitStatusComp;

class UnitStatus : public IFrameUpdate {
 public:
  explicit UnitStatus(UnitStatusComp& statusComp) noexcept : statusComp(&statusComp) {}
  ~UnitStatus() override = default;
  UnitStatus(const UnitStatus&) = delete;
  UnitStatus& operator=(const UnitStatus&) = delete;

  UnitStatusComp& StatusComp() const noexcept { return *statusComp; }
  BaseMapUnit& MapUnit() const noexcept;
  BaseMap& GetBaseMap() const noexcept;

  virtual bool IsInBattle() const { return false; }
  virtual bool IsMove() const { return false; }
  virtual UnitStatusEnum StatusEnum() const = 0;
  // True for the home worker's own move status.
  virtual bool IsWorkerMoveStatus() const { return false; }
  virtual void Begin() {}
  // Returns true iff `newStatus` may replace this one.
  virtual bool Block(const UnitStatus& newStatus) = 0;
  virtual void Over() {}
  void Update(int64_t /*currentTimeMS*/, int32_t /*frame*/) override {}

 protected:
  // Sets the avatar's play status and tells the status component's change
  // listener that this status began.
  void PlayAndNotify(UnitStatusEnum playStatus);

  UnitStatusComp* statusComp;
};
