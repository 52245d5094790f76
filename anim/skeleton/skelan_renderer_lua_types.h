#pragma once

// The hero renderer's script surface: SkelanRenderer (its singleton, state
// and operations), the layout and effect records SkelanRendererParam and
// SkelanRendererEffectParam, and SkelanRendererEffectLayerEnum.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterSkelanRendererLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
