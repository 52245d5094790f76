/*
 * Ties a stage monster to its stage through a system owner. SetUnitInfo writes the stage id and
 * battle model into that owner, and StageID, ModelEnum and GetBattleScene read them back from it.
 * The component pointers are tested before use, so a monster lacking a component skips that part
 * of its setup.
 */
#include "map/monster_unit.h"

#include "config/config_tools.h"
#include "map/base_map.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_location_comp.h"
#include "map/unit_owner_comp.h"
#include "map/unit_status.h"
#include "map/unit_status_battle.h"
#include "map/unit_status_comp.h"

MonsterUnit::MonsterUnit(ConstructKey key, int64_t id, BaseMap& baseMap) : BaseMapUnit(key, id, baseMap) {
  unitType = MapUnitTypeEnum::Monster;
  canToBattle = true;
}

SystemOwner* MonsterUnit::OwnerAsSystem() {
  // The cast result is kept, so the owner component is asked only until it yields a system owner.
  // An owner of another kind casts to null and is asked for again at the next call.
  if (systemOwner == nullptr && ownerComp != nullptr)
    systemOwner = std::dynamic_pointer_cast<SystemOwner>(ownerComp->GetOwnerValue());
  return systemOwner.get();
}

int32_t MonsterUnit::StageID() {
  const SystemOwner* owner = OwnerAsSystem();
  return owner != nullptr ? owner->configId : 0;
}

BattleModelEnum MonsterUnit::ModelEnum() {
  const SystemOwner* owner = OwnerAsSystem();
  return owner != nullptr ? static_cast<BattleModelEnum>(owner->configType) : BattleModelEnum::Normal;
}

bool MonsterUnit::CanBattle(BaseMapUnit* /*mapUnit*/) {
  // A monster with no status component, or with no status yet, counts as free to fight.
  const UnitStatus* status = statusComp != nullptr ? statusComp->GetUnitStatus() : nullptr;
  return status == nullptr || !status->IsInBattle();
}

void MonsterUnit::SetUnitInfo(int32_t areaID, int32_t stageID, int32_t mapIndex, BattleModelEnum modelEnum) {
  MapAreaID = areaID;
  // Kept here as well as handed to the component, so the stage queries work even without an owner
  // component.
  systemOwner = OwnerValue::CreateSystemOwner(stageID, static_cast<int32_t>(modelEnum));
  if (ownerComp != nullptr) ownerComp->SetOwnerValue(systemOwner);
  MapGridIndex = mapIndex;
  if (locationComp != nullptr) locationComp->SetLocation(mapIndex, 0);
  SetForce(GetBaseMap().RandomRange(0, 2) == 1 ? ForceEnum::ForceRightUp : ForceEnum::ForceLeftUp);
  int32_t unitCid = 0;
  // The normal model matches neither line: unitCid stays 0 and the avatar is left as it was.
  if (modelEnum == BattleModelEnum::HangUp) unitCid = ConfigTools::GetStageRefreshAvatar(stageID);
  if (modelEnum == BattleModelEnum::PassStage) unitCid = ConfigTools::GetPlayerStageAvatar(stageID);
  if (unitCid > 0 && avatarComp != nullptr) avatarComp->SetUnitCid(unitCid);
}

void MonsterUnit::ChangeToBattle() {
  if (statusComp != nullptr) statusComp->ChangeStatus(std::make_shared<UnitStatusBattle>(*statusComp));
}

std::shared_ptr<HalvoCommon::StageScene> MonsterUnit::GetBattleScene() {
  switch (ModelEnum()) {
    case BattleModelEnum::PassStage:
      return ConfigTools::GetPlayerStageBattleScene(StageID());
    case BattleModelEnum::HangUp:
      return ConfigTools::GetStageRefreshBattleScene(StageID());
    default:
      return nullptr;
  }
}
