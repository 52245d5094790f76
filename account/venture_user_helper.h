#pragma once

// VentureUserHelper: builds a local VentureUser step by step, for stage
// play that runs without the server (the tutorial stage), and writes a
// team's log text. Arguments the local stage has no use for are taken and
// not read, so scripts call it as they call the server-side builders.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gamepb {
class UnitInfo;
class VentureArmyGroup;
class VentureEffectItem;
class VentureMonster;
class VentureUser;
}  // namespace gamepb

class VentureUserHelper {
 public:
  using UnitInfoList = std::shared_ptr<std::vector<gamepb::UnitInfo>>;
  using EffectItemList = std::shared_ptr<std::vector<gamepb::VentureEffectItem>>;

  VentureUserHelper() = delete;

  // Army groups 0, 1 and 2 without units; an empty cron, building and lamp.
  static std::shared_ptr<gamepb::VentureUser> CreateLocalVentureUser();
  // Passed area i gets the id areaIdList[i], appended where missing; later
  // entries stay as they are.
  static void AppendLocalVentureUserPassedArea(gamepb::VentureUser& vUser, const std::vector<int32_t>& areaIdList);
  // A new area of `areaId`.
  static void SetLocalVentureUserVentureArea(gamepb::VentureUser& ventureUser, int32_t areaId,
                                             int32_t ventureStageLv, bool isUnlockAll,
                                             const std::vector<int32_t>& unlockFogList);
  // Appends an army of `armyId` with an empty deployment (id 0 for the
  // explore army).
  static void AppendLocalVentureUserArmy(gamepb::VentureUser& ventureUser, int64_t armyId, int32_t mapLocation);
  static void AppendLocalVentureUserExploreArmy(gamepb::VentureUser& ventureUser, int32_t mapLocation);
  // Every group of `armyId` gets `units`, in order, in place of its own.
  static void AppendLocalVentureUserArmyGroup(gamepb::VentureUser& ventureUser, int32_t armyId,
                                              const std::vector<gamepb::UnitInfo>& units);
  static std::shared_ptr<gamepb::VentureMonster> CreateLocalVentureMonster(int64_t unitId, int32_t pos,
                                                                           int32_t cfgId, int32_t vType,
                                                                           int32_t mType, int64_t endMS);
  static UnitInfoList CreateUnitInfoList();
  static EffectItemList CreateVentureEffectItemList();

  // "VentureArmyGroup id:<id> units = <n>:" then "<heroUid>-<index>" per
  // unit, then "  pet : <heroUid>" when the group has a pet.
  static std::string ToStr(const gamepb::VentureArmyGroup& group);
};
