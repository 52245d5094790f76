#pragma once

// The float types scripts reach: FloatText (the tip statics and
// ShowContent), FloatManager and FloatTextData, FloatBase, FloatIconText,
// FloatDungeonText, FloatRewardText, FloatRewardData and
// Item_FloatRewardText; and the float components the engine makes.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiFloatsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
// FloatBase, FloatText, FloatTextFlyAnimation, FloatIconText,
// FloatDungeonText, FloatRewardText, Item_FloatRewardText, FloatTextPanel,
// FloatTextItem. REQUIRES: UIBase is registered.
void RegisterUiFloatsComponents(Platform::Engine::ComponentRegistry& registry);
