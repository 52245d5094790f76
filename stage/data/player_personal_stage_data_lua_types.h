#pragma once

// The personal stage data's script surface,
// "Game.DataCenter.PlayerPersonalStageData": its fields and hooks
// (a function installs, nil uninstalls), the properties, the load, the
// requests with their callbacks, the push handlers, the team operations
// and the local venture state, and the hook types for the registry.
// Stage messages cross as views of the messages: the pushes as views of
// their own copies, the venture user and its records (chest, armies) as
// views into the data's live venture user.
//
// When the Lua environment manager is replaced, DataMain's stage data
// forgets the script functions its hooks hold.

#include <memory>

#include "account/account_pb_marshal.h"
#include "protocol/gamepb/venture_box_building.pb.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

#define STAGE_DATA_CONST_PB(M) \
  template <>                  \
  struct Platform::Lua::Marshal<std::shared_ptr<const gamepb::M>> : LuaPbMessageMarshal<gamepb::M> {};
#define STAGE_DATA_LIVE_PB(M) \
  template <>                 \
  struct Platform::Lua::Marshal<std::shared_ptr<gamepb::M>> : LuaPbMutableMarshal<gamepb::M> {};

STAGE_DATA_CONST_PB(VentureBattleRewardsS2C)
STAGE_DATA_CONST_PB(VentureEpochS2C)
STAGE_DATA_CONST_PB(VentureEventS2C)
STAGE_DATA_CONST_PB(VentureBattleResultS2C)
STAGE_DATA_CONST_PB(VentureArmyEffectItemsS2C)
STAGE_DATA_CONST_PB(VentureBuildingMonsterS2C)
STAGE_DATA_CONST_PB(VentureCronItemRewardsS2C)
STAGE_DATA_CONST_PB(VentureSummonMonsterCountS2C)
STAGE_DATA_CONST_PB(VentureLampUpdateS2C)
STAGE_DATA_CONST_PB(VentureBuildRewardAutoS2C)
STAGE_DATA_CONST_PB(VentureSummonCountUpdateS2C)
STAGE_DATA_CONST_PB(VentureCronQuickPatrolS2C)
STAGE_DATA_CONST_PB(VentureAdventureBoxPointS2C)
STAGE_DATA_CONST_PB(VentureCronTimestampS2C)
STAGE_DATA_CONST_PB(VentureAdventureBoxInfo)
STAGE_DATA_CONST_PB(UnitInfo)
STAGE_DATA_LIVE_PB(VentureUser)
STAGE_DATA_LIVE_PB(VentureAdventureBoxInfo)
STAGE_DATA_LIVE_PB(VentureArmy)

#undef STAGE_DATA_CONST_PB
#undef STAGE_DATA_LIVE_PB

// Forgets the script functions in the hooks of DataMain's stage data.
void ForgetPlayerPersonalStageDataScriptHooks();

void RegisterPlayerPersonalStageDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
