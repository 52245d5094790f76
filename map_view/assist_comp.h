#pragma once

// AssistComp: the development overlays of the shown map, a component on
// the map root (MapMain::Root): grid lines (LinesLayer), occupied cells
// (BlocksLayer) and route lines (MoveLineLayer), each switched on its own
// and made under the root on first show. The map frame hands it the shown
// map and has it follow the camera (MapMain::SetAssistBaseMap,
// MapMain::AssistSyncPos). Every switch is off unless set.
//
// Threading: main thread only.

#include "map/frame/map_main_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class BaseMap;
class BlocksLayer;
class LinesLayer;
class MoveLineLayer;

class AssistComp : public Platform::Engine::Behaviour, public IMapAssistComp {
 public:
  static constexpr const char* kLinesChild = "LinesLayer";
  static constexpr const char* kBlocksChild = "BlockLayer";
  static constexpr const char* kMoveLinesChild = "MoveLinesLayer";

  // Registers the component as "AssistComp" ("Game.Map.AssistComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Stores both, then shows each overlay whose switch is on.
  void SetBaseMap(::BaseMap* baseMap, MapViewObjectHandle mapObject) override;
  // Redraws the lines and the blocks that are switched on and exist.
  void SyncPos() override;

  // Each does nothing without a base map.
  void ShowLines();
  void ShowBlock();
  void ShowMoveLineLayer();
  // Each deactivates the overlay's object when it exists.
  void HideLines();
  void HideBlock();
  void HideMoveLineLayer();

  bool ShowAssistLines() const noexcept { return showLine; }
  void ShowAssistLines(bool show);
  bool ShowAssistBlocks() const noexcept { return showBlocks; }
  void ShowAssistBlocks(bool show);
  bool ShowRouteLine() const noexcept { return showRoute; }
  void ShowRouteLine(bool show);

  ::MoveLineLayer* MoveLineLayer() const { return routeLineLayer.Get(); }
  ::LinesLayer* LinesLayer() const { return linesLayer.Get(); }
  ::BlocksLayer* BlocksLayer() const { return blocksLayer.Get(); }

  bool showLine = false;
  bool showRoute = false;
  bool showBlocks = false;

 private:
  // The overlay template at `path` under this object, named `name` and on
  // the map layer; empty when it does not load.
  Platform::Engine::Handle<Platform::Engine::SceneObject> LoadOverlay(const char* path,
                                                                     const char* name);
  // The overlay from the child `name`, else loaded from `path`.
  template <class T>
  void FindOrLoad(Platform::Engine::Handle<T>& overlay, const char* path, const char* name);

  ::BaseMap* baseMap = nullptr;
  MapViewObjectHandle mapObject;
  Platform::Engine::Handle<::LinesLayer> linesLayer;
  Platform::Engine::Handle<::MoveLineLayer> routeLineLayer;
  Platform::Engine::Handle<::BlocksLayer> blocksLayer;
};

// Fills the map frame's assist slot: the AssistComp on the map root, if
// it has one.
void InstallAssistSlot();
