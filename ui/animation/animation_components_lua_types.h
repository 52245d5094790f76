#pragma once

// What scripts reach of the animation components: UIImageAnimation,
// OnceAnimatorComp (with its PlayFinishHandler hook), MenusAnimationTools,
// BoxShakeAnimation and TextWaveAnimation, each a global class table.

namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: the engine's types are registered (RegisterEngineLuaTypes).
void RegisterUiAnimationComponentsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
