#pragma once

// Registers the battle sound component, the feature panels and the
// templates the panels are made from.

namespace Platform::Engine {
class ComponentRegistry;
}

// REQUIRES: UIBase and LuaScript are registered (RegisterLuaScriptComponents).
void RegisterAudioFeatureComponents(Platform::Engine::ComponentRegistry& registry);
