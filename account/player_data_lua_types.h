#pragma once

// What scripts reach of the player's teams and the formations built for
// battles:
// - PlayerData (DataMain.playerData): team lookups and changes; its local
//   deploy handler is installed with RegistLocalRequestDeployHandler (hook
//   type "PlayerData::LocalRequestDeployHandler") and dropped when the
//   script state is replaced;
// - EmbattleType, and PlayerEmbattleData with its record
//   PlayerEmbattleData.EmbattleInfo;
// - FormationCreateHelper: formations and unit views from the server's
//   battle data (messages and their repeated fields as protocol views, or
//   tables of views), and from a saved record's text;
// - VentureUserHelper: the local venture user's builders (a list of units
//   or effect items is a table of views).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterPlayerDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
