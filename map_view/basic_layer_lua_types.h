#pragma once

// The scene maps' camera layer as scripts reach it
// ("Game.GameMap.BasicLayer", a component found on the map's object): its
// settings, camera state, moves, zooms, follow and drag end, and its four
// hooks (BasicLayerSyncViewHandler, BasicLayerZoomingHandler,
// BasicLayerPlayerStartDragCameraHandler,
// BasicLayerPlayerCancelDragCameraHandler: hook types
// BasicLayer::HandlerBasicLayerSyncView, HandlerBasicLayerZooming,
// HandlerBasicLayerPlayerStartDragCamera,
// HandlerBasicLayerPlayerCancelDragCamera). A function installs, nil
// uninstalls; the map objects set them natively too, and a script's
// replaces theirs.
//
// The view area the sync hook gets, "Game.GameMap.ViewArea", is a copy:
// its cells and centre, and the area tests.
//
// Script hooks of a layer are dropped when the script state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterBasicLayerLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
