#pragma once

// The stage map's renderer types as scripts reach them
// ("Game.GameMap.MapObjectLight", "Game.GameMap.StageMapObjRenderer",
// "Game.GameMap.StageSortObject", "Game.GameMap.MapObjMeshRenderer").

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterStageRenderLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
