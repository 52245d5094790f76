#pragma once

// Script types of the stage map's fog and clouds: StageMapFogCloudRender,
// StageMapCloudRenderComp and StageMapRenderCloudComp (under
// "Game.GameMap.").

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterStageFogLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
