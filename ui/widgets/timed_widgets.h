#pragma once

// Registration of the timed widgets (marquee item, roulette, progress bar,
// step effects) with the engine and with scripts.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: LifecycleComp is registered (RegisterGameUtilsComponents).
void RegisterUiTimedWidgetsComponents(Platform::Engine::ComponentRegistry& registry);
// REQUIRES: the engine's types are registered (RegisterEngineLuaTypes).
void RegisterUiTimedWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
