#pragma once

// Scripts reach the stage map as "Game.GameMap.SceneStageMap" (its hooks,
// entry and leave, cell queries, explore updates, random, route searches
// and point queries) and "Game.GameMap.StageMapObject" (its hooks, flags
// and operations), with the route answers "Game.GameMap.StageMapFindRouteResult"
// and "Game.GameMap.StageFindRouteResult". Script functions set as hooks
// are forgotten when the script state is replaced; native hooks stay.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterSceneStageMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
