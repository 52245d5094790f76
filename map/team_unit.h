/*
 * Marks a map unit as a player's team that refuses every fight, and keeps its status, which starts
 * as Explore.
 */
#pragma once

// TeamUnit: a player's team on the map; owned by the player, never fought.

#include <cstdint>

#include "map/base_map_unit.h"
#include "map/unit_owner_comp.h"

enum class TeamStatusEnum : int32_t { None = 0, Explore = 1, AutoExplore = 2, HangUp = 3 };

class TeamUnit : public BaseMapUnit {
 public:
  TeamUnit(ConstructKey key, int64_t id, BaseMap& baseMap) : BaseMapUnit(key, id, baseMap) {
    unitType = MapUnitTypeEnum::PlayerTeam;
  }

  bool CanBattle(BaseMapUnit* /*mapUnit*/) override { return false; }
  TeamStatusEnum TeamStatus() const noexcept { return teamStatus; }
  // Any status may follow any other; no transition is checked.
  void ChangeTeamStatus(TeamStatusEnum value) noexcept { teamStatus = value; }
  // Without an owner component the id is dropped, so that component has to be there before this
  // call.
  void SetPlayerId(int64_t playerId) {
    if (ownerComp != nullptr) ownerComp->SetOwnerValue(OwnerValue::CreatePlayerOwner(playerId, 0, 0));
  }
  void SyncStepData(int32_t /*step*/, int32_t /*areaID*/) {}

  int64_t TargetID = -1;

 private:
  TeamStatusEnum teamStatus = TeamStatusEnum::Explore;
};
