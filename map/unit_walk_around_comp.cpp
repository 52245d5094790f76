/*
 * Handles the waiting half of wandering: a finished move leads to ChangeToWait, which asks for
 * idle and draws the time at which the wait ends.
 */
#include "map/unit_walk_around_comp.h"

#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/time_helper.h"
#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

UnitWalkAroundComp::UnitWalkAroundComp(BaseMapUnit& mapUnit) : UnitComp(mapUnit) {
  compType = UnitCompTypeEnum::WalkAroundComp;
  // Writes the shared static, so existing instances draw from the new bound too.
  if (ConfigMain::constant != nullptr) WaitWalkAroundMS = ConfigMain::constant->WaitWalkAroundMS;
}

void UnitWalkAroundComp::RegistDelegate(FindWalkAroundPoint findPoint, UnitStatusMove::MoveNextPoint moveNext) {
  findWalkAroundPoint = std::move(findPoint);
  moveNextPoint = std::move(moveNext);
}

void UnitWalkAroundComp::ChangeToWait() {
  if (UnitStatusComp* status = mapUnit->Status()) status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
  currentStep = UnitStatusEnum::Idle;
  // Holds a point in server time, not a duration: at 50000 with a draw of 1500 it becomes 51500.
  waitMS = TimeHelper::ServerTime() + mapUnit->GetBaseMap().RandomRange(1000, WaitWalkAroundMS);
}

void UnitWalkAroundComp::MoveFinish(BaseMapUnit& /*unit*/) { ChangeToWait(); }
