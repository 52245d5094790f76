#pragma once

// GameVentureHelper: small operations on the stage (venture) messages:
// monster lookups and kinds, a team's effect items, a stage team as a
// battle formation, monster copies, a pool of monster-unit records and log
// texts.
//
// Threading: main thread, except the monster-unit pool, which may be used
// from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"

namespace gamepb {
class VentureArea;
class VentureArmyGroup;
class VentureEffectItem;
class VentureEventS2C;
class VentureMonster;
class VentureMonsterUnit;
class VentureUser;
}  // namespace gamepb
namespace HalvoCommon {
class Formation;
}

class GameVentureHelper {
 public:
  using MonsterUnitPtr = std::shared_ptr<gamepb::VentureMonsterUnit>;
  using MonsterUnitList = std::shared_ptr<std::vector<MonsterUnitPtr>>;
  using EffectItemList = std::shared_ptr<std::vector<gamepb::VentureEffectItem>>;

  GameVentureHelper() = delete;

  // The first monster of the user's cron at `pos` (with `id`), only for
  // the types VentureType_Event and Venture_Cron; null for any other type,
  // a null user or a user without cron.
  static const gamepb::VentureMonster* FindVentureMonsterByPos(const gamepb::VentureUser* vUser, int32_t pos,
                                                              int32_t ventureType);
  static const gamepb::VentureMonster* FindVentureMonsterById(const gamepb::VentureUser* vUser, int64_t id,
                                                             int32_t ventureType);
  // Boss or abyss boss; elite.
  static bool IsBossType(const gamepb::VentureMonster& monster);
  static bool IsEliteType(const gamepb::VentureMonster& monster);
  // A new monster with the same id, kind, config id, position, expiry and
  // venture type; the challenge is not copied.
  static std::shared_ptr<gamepb::VentureMonster> Copy(const gamepb::VentureMonster& monster);
  // Always null: a monster has no formation of its own here.
  static CommonLang::Ref<HalvoCommon::Formation> BattleFormation(const gamepb::VentureMonster& monster);
  // Null when the user has no effect items; otherwise copies of the items
  // owned by `teamId`, in order (possibly none).
  static EffectItemList GetTeamEffects(const gamepb::VentureUser& ventureUser, int32_t teamId);
  // A formation of the player (DataMain::PlayerID) whose units are the
  // hero views ConfigTools::GetHeroUnitView gives for the group's units,
  // in the group's order, each with its unit's index; units without a
  // view are left out and the pet is not added.
  static CommonLang::Ref<HalvoCommon::Formation> ToBattleFormation(const gamepb::VentureArmyGroup& armyGroup);

  static MonsterUnitList CreateVMonsterUnitList();
  // A pooled record, or a new one when the pool is empty.
  static MonsterUnitPtr GetVMonsterUnit();
  // Clears the record and pools it; nothing for null.
  static void PutVMonsterUnit(const MonsterUnitPtr& unit);

  static std::string ToAreaString(const gamepb::VentureArea& area);
  static std::string ToEventString(const gamepb::VentureEventS2C& s2c);
};
