/*
 * Runs the status machine: ChangeStatus asks the current status through Block, ends it and begins
 * the new one, while Update steps whichever is current.
 */
#include "map/unit_status_comp.h"

#include "map/base_map_unit.h"
#include "map/unit_status.h"
#include "map/unit_status_idle.h"

UnitStatusComp::~UnitStatusComp() = default;

void UnitStatusComp::Init() { ChangeStatus(std::make_shared<UnitStatusIdle>(*this)); }

void UnitStatusComp::Update(int64_t currentTimeMS, int32_t frame) {
  // Held: the status may replace itself while it steps.
  if (const std::shared_ptr<UnitStatus> current = currentStatus) current->Update(currentTimeMS, frame);
}

void UnitStatusComp::ChangeStatus(std::shared_ptr<UnitStatus> newStatus) {
  if (newStatus == nullptr) return;
  const std::shared_ptr<UnitStatus> old = currentStatus;
  if (old != nullptr) {
    if (!old->Block(*newStatus)) return;
    old->Over();
  }
  // Set before Begin, whose listener may ask StatusType and must then see the new status.
  currentStatus = newStatus;
  newStatus->Begin();
}

UnitStatusEnum UnitStatusComp::StatusType() const {
  return currentStatus != nullptr ? currentStatus->StatusEnum() : UnitStatusEnum::None;
}
