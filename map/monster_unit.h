#pragma once

// MonsterUnit: a stage monster that may be fought while not in battle. Its
// owner is the stage (config id = stage id, config type = battle model).
// The stage hooks must be installed before SetUnitInfo.

#include <cstdint>
#include <memory>

#include "map/base_map_unit.h"

namespace HalvoCommon {
class StageScene;
}
class SystemOwner;

enum class BattleModelEnum : int32_t { Normal = 0, HangUp = 1, PassStage = 2 };

class MonsterUnit : public BaseMapUnit {
 public:
  enum class MonsterType : int32_t { Normal = 0, Elite = 1, Boss = 2 };

  MonsterUnit(ConstructKey key, int64_t id, BaseMap& baseMap);

  bool CanBattle(BaseMapUnit* mapUnit) override;
  // Places the monster, makes the stage its owner, faces it right-up or
  // left-up by one draw of the map's random, and takes the stage's avatar.
  void SetUnitInfo(int32_t areaID, int32_t stageID, int32_t mapIndex, BattleModelEnum modelEnum);
  void ChangeToBattle();
  // The stage's battle scene; null for the normal model.
  std::shared_ptr<HalvoCommon::StageScene> GetBattleScene();

  int32_t StageID();
  BattleModelEnum ModelEnum();
  int32_t MapAreaID = 0;
  int32_t MapGridIndex = 0;
  MonsterType monsterType = MonsterType::Normal;

 private:
  SystemOwner* OwnerAsSystem();

  std::shared_ptr<SystemOwner> systemOwner;
};
