#pragma once

// UnitStatusDoAction: the unit plays an action (ActionName) for ActionMS,
// then TriggerAction is told; a looping action re-arms on the next step, a
// single one keeps telling on every later step. Yields only to the home
// worker's move status.

#include <cstdint>
#include <functional>

#include "base/lang/str.h"
#include "map/unit_status.h"

class UnitStatusDoAction : public UnitStatus {
 public:
  using UnitStatus::UnitStatus;

  UnitStatusEnum StatusEnum() const override { return UnitStatusEnum::DoAction; }
  void Begin() override { PlayAndNotify(UnitStatusEnum::DoAction); }
  bool Block(const UnitStatus& newStatus) override { return newStatus.IsWorkerMoveStatus(); }
  void Update(int64_t currentTimeMS, int32_t /*frame*/) override {
    if (StopMS == 0) StopMS = currentTimeMS + ActionMS;
    if (StopMS < currentTimeMS) {
      if (TriggerAction) TriggerAction(currentTimeMS);
      if (IsLoop) StopMS = 0;
    }
  }

  CommonLang::Str ActionName;
  bool IsLoop = false;
  int32_t ActionMS = 0;
  int64_t StopMS = 0;
  std::function<void(int64_t currentTimeMS)> TriggerAction;
};
