#pragma once

// Registration of the item display widgets (Item_HeroStar,
// Item_CommonTitleBg, Item_RedPoint, HeadPortraitHelper, UnionFlagHelper,
// UnionNameHelper, UnionPosTagHelper, Item_HomelandAltar,
// OrdinaryCardEffect, FlyTargetLayerHelper) and of the tab toggles
// (Item_Toggle, ToggleExpandComp): their component types, and the class
// tables scripts reach them by.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: LifecycleComp and UIBase are registered.
void RegisterUiItemWidgetsComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterUiTabTogglesComponents(Platform::Engine::ComponentRegistry& registry);
// REQUIRES: the engine's and the frame's script types are registered.
void RegisterUiItemWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
void RegisterUiTabTogglesLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
