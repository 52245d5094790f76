#pragma once

// UnitStatusIdle: the unit stands. Lets in every status but another idle.

#include "map/unit_status.h"

class UnitStatusIdle : public UnitStatus {
 public:
  using UnitStatus::UnitStatus;

  UnitStatusEnum StatusEnum() const override { return UnitStatusEnum::Idle; }
  // Puts the unit's cell under its view position, then plays idle.
  void Begin() override;
  bool Block(const UnitStatus& newStatus) override { return newStatus.StatusEnum() != UnitStatusEnum::Idle; }
};
