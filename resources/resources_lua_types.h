#pragma once

// The resource layer's types that scripts reach: GameResource.AssetLoader
// (its construction and every public operation), the text asset it
// loads (the global "TextAsset") and the boot's Resource.ResMain
// (res_main_lua_types.h).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterResourcesLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
