#pragma once

// The hero-model and effect-render managers as scripts see them:
// EffectRenderManager (ShowEffect, HideByUI, GetEffectParent, Dispose,
// Instance) and RoleModelManager (Instance and its operations).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiModelsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
