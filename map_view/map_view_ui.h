#pragma once

// The map view's overlays, floating UI, effects and drops: their component
// types, their object templates (served from code) and the map frame
// slots they fill.

namespace Platform::Engine {
class ComponentRegistry;
}

// REQUIRES: the frame's, the UI's, LangText's and the map view's
// components are registered. A type registered already is left alone.
void RegisterMapViewUiComponents(Platform::Engine::ComponentRegistry& registry);
// "Prefabs/Map/LinesLayer", "Prefabs/Map/MoveLinesLayer",
// "Prefabs/Map/Map_Reminder", "Prefabs/Map/UITextBubble",
// "Prefabs/Map/DropItem_Normal".
void RegisterMapViewUiTemplates();
// The assist and drop-item slots of the map frame, and the map view's
// scales for the move-line widget.
void InstallMapViewUiSlots();
