#pragma once

// The map widgets: their component types and their object templates
// ("Prefabs/Map/UITextTitle", "Prefabs/Map/MoveLineObj",
// "Prefabs/Map/PlayerStage/MapProgressTip"), served from code.

namespace Platform::Engine {
class ComponentRegistry;
}

// REQUIRES: the frame's and the UI's components are registered. A type
// registered already is left alone.
void RegisterMapWidgetComponents(Platform::Engine::ComponentRegistry& registry);
void RegisterMapWidgetTemplates();
