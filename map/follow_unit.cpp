/*
 * Starts the follow status after initialisation, provided the unit has a status component.
 */
#include "map/follow_unit.h"

#include "map/unit_status_comp.h"
#include "map/unit_status_follow.h"

void FollowUnit::AfterInit() {
  if (statusComp != nullptr) statusComp->ChangeStatus(std::make_shared<UnitStatusFollow>(*statusComp));
}
