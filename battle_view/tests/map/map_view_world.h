#pragma once

// The map view tests' world: the battle view world with the battle map's
// components, map views made by the installed factory, maps built in code
// and map assets served from a temporary resource folder.

#include <filesystem>
#include <memory>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "battle_view/battle_map_components.h"
#include "battle_view/battle_map_scene_object.h"
#include "battle_view/map_battle_object.h"
#include "battle_view/tests/view/view_world.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace BattleViewTesting {

class MapViewWorld : public ViewWorld {
 protected:
  void SetUp() override {
    ViewWorld::SetUp();
    RegisterBattleMapComponents(runtime.Registry());
    LoadMapFile::ClearForTests();
  }

  void TearDown() override {
    MapBattleObject::ResetForTests();
    BattleMapSceneConfigParam::ResetForTests();
    LoadMapFile::ClearForTests();
    ViewWorld::TearDown();
  }

  // A map view made by the installed factory, as the host makes one.
  MapBattleObject* MakeMapView() {
    views.push_back(BattleMain::CreateBattleObject(2));
    return dynamic_cast<MapBattleObject*>(views.back().get());
  }

  // A plain (or staggered) map of cols x rows cells of 1000 x 500 tiles:
  // view tiles 3.5 x 1.75, so cell (c, r) is at (1.75 (c - r), -0.875 (c + r))
  // before any staggered shift.
  static std::shared_ptr<MapBasicData> MakeMap(int32_t cols, int32_t rows, bool staggered = false) {
    auto map = std::make_shared<MapBasicData>();
    map->mapValue = {cols, rows, 1000, 500, staggered};
    map->InitView();
    return map;
  }

  // Serves the 10 x 8 map fixture as the asset "GameMap/" + key.
  void ServeMap(const std::string& key) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.Path() / "GameMap");
    fs::copy_file(fs::path(TOLVANE_TESTDATA) / "map" / "grid10x8_plain.bytes",
                  folder.Path() / "GameMap" / (key + ".bytes"), fs::copy_options::overwrite_existing);
    ResourceManager::SetLocalFolder(folder.Path());
  }

  CommonLang::testing::TempDir folder;
};

}  // namespace BattleViewTesting
