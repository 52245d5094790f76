#pragma once

// UnitStatusComp: the unit's status machine: one current status at a time;
// a change asks the current status first and may be refused, in which
// case nothing changes. Starts idle.

#include <functional>
#include <memory>

#include "map/unit_comp.h"
#include "map/unit_status_enum.h"

class UnitStatus;

class UnitStatusComp : public UnitComp {
 public:
  explicit UnitStatusComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) {
    compType = UnitCompTypeEnum::StatusComp;
  }
  ~UnitStatusComp() override;

  // Switches to a new idle status.
  void Init() override;
  void Update(int64_t currentTimeMS, int32_t frame) override;

  // Asks the current status (if any) to let `newStatus` in; when it does,
  // the current one ends (Over), then the new one becomes current and
  // begins.
  void ChangeStatus(std::shared_ptr<UnitStatus> newStatus);

  UnitStatus* GetUnitStatus() const noexcept { return currentStatus.get(); }
  UnitStatusEnum StatusType() const;
  bool IsMove() const { return StatusType() == UnitStatusEnum::Move; }

  // Told of every status that begins (set by the unit's view).
  std::function<void(UnitStatus&)> ChangeStatusAction;

 private:
  std::shared_ptr<UnitStatus> currentStatus;
};
