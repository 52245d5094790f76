#pragma once

// The map view's start-up entries for a program: its engine components,
// the map frame slots and code templates it fills, and its script types,
// each with the map widgets' (map/widgets/), which it shows. Each may be
// called again; what is registered already is kept.
//
// Threading: main thread, at start-up, before the map frame exists.

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: the frame's, the UI's and LangText's components are
// registered.
void RegisterMapViewComponents(Platform::Engine::ComponentRegistry& registry);
// Fills the map frame's slots (MapMainSlots) with the map view's parts and
// serves the view's object templates from code.
void InstallMapViewSlots();
void RegisterMapViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
