#pragma once

// UnitStatusBattle: the unit is in a battle. Lets in every status.

#include "map/unit_status.h"

class UnitStatusBattle : public UnitStatus {
 public:
  using UnitStatus::UnitStatus;

  bool IsInBattle() const override { return true; }
  UnitStatusEnum StatusEnum() const override { return UnitStatusEnum::Battle; }
  void Begin() override { PlayAndNotify(UnitStatusEnum::Battle); }
  bool Block(const UnitStatus& /*newStatus*/) override { return true; }
};
