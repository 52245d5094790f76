#pragma once

// The resource layer's types that scripts reach: GameResource.AssetLoader
// (its construction and every public operation) and the text asset it
// loads (the global "TextAsset").

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterResourcesLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
