/*
 * Process-wide map hooks go in with the constructor and come out with the destructor, so the
 * object's lifetime is the span in which the map module can be made. What it touches is static
 * state: ports, view slots, object loaders, the module creator and the frame's code template. One
 * shared scene map factory stands behind the creator, so a module made later and Maps() reach the
 * same maps.
 */
#include "app/start/game_maps.h"

#include <string>
#include <utility>

#include "frame/game_module_mgr.h"
#include "frame/ports/map_port.h"
#include "home/home_script_glue.h"
#include "home/player_home_guide_ports.h"
#include "home/player_home_map.h"
#include "home/scene_home_map.h"
#include "home/scene_other_home_map.h"
#include "home/view/home_map_object.h"
#include "home/view/map_home_object.h"
#include "home/view/other_home_object.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_frame_template.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map_data/load_map_file.h"
#include "map_data/map_resource.h"
#include "map_view/map_view_components.h"
#include "resources/resource_manager.h"

namespace tolvane {

namespace {

// The player's home view carries the map object script of the resources.
constexpr const char* kGameMapsHomeViewScript = "Map/MapObject/MapObjectDemo";

}  // namespace

GameMapsInstall::GameMapsInstall(GameMapNotice notice, std::shared_ptr<IMapPort> mapPort)
    : mMaps(std::make_shared<GameSceneMapFactory>(std::move(notice))) {
  RegisterMapFrameTemplate();
  InstallMapFramePorts();
  // Comes after InstallMapFramePorts, so a given port takes the place of the frame's own; with
  // null the frame's own stays.
  if (mapPort != nullptr) MapPort::Install(std::move(mapPort));
  InstallMapViewSlots();
  // The home's script links, its tutorial ports and its views.
  InstallHomeScriptGlue();
  InstallPlayerHomeGuidePorts();
  PlayerHomeMap::ObjectLoader = MakeHomeMapObjectLoader(kGameMapsHomeViewScript);
  SceneHomeMap::MapObjectLoader = MakeMapHomeObjectLoader();
  SceneOtherHomeMap::OtherHomeObjectBinder = MakeOtherHomeObjectBinder();
  // The creator holds its own share of the factory instead of `this`, and each call makes a new
  // module over that factory.
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map,
                                  [maps = mMaps] { return std::make_shared<GameModuleMap>(maps); });
}

GameMapsInstall::~GameMapsInstall() {
  // The creator goes first, so no new module is made through it while the hooks below are taken
  // down.
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, nullptr);
  GameModuleMap::ClearHooks();
  PlayerHomeMap::ObjectLoader = nullptr;
  SceneHomeMap::MapObjectLoader = nullptr;
  SceneOtherHomeMap::OtherHomeObjectBinder = nullptr;
  ResetPlayerHomeGuidePorts();
  UninstallHomeScriptGlue();
  MapMainSlots::Reset();
  ResetMapFramePorts();
  ResourceManager::SetCodeTemplate(MapMain::kFrameTemplatePath, nullptr);
  // The run's map module and maps went with it.
  MapMain::MapModule = nullptr;
  LoadMapFile::DestroyMapFile(std::string(LoadMapFile::HomeKey));
  LoadMapFile::DestroyMapFile(std::string(LoadMapFile::StageKey));
  MapResource::Instance().Clear();
}

}  // namespace tolvane
