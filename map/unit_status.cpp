/*
 * Lets a status reach its unit and map through the status component, and announces a begun status
 * to the avatar first, then to the change listener; both are optional.
 */
#include "map/unit_status.h"

#include "map/base_map_unit.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_comp.h"

BaseMapUnit& UnitStatus::MapUnit() const noexcept { return statusComp->MapUnit(); }

BaseMap& UnitStatus::GetBaseMap() const noexcept { return statusComp->MapUnit().GetBaseMap(); }

void UnitStatus::PlayAndNotify(UnitStatusEnum playStatus) {
  if (UnitAvatarComp* avatar = MapUnit().Avatar()) avatar->SetPlayStatus(playStatus);
  if (statusComp->ChangeStatusAction) statusComp->ChangeStatusAction(*this);
}
