#include "app/play/play_snapshots.h"

#include <fmt/format.h>

#include <cctype>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/cli/battle_show_command.h"
#include "app/cli/map_show_command.h"
#include "battle_flow/battle_main.h"
#include "map/a_map_base_logic.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_stage_scene_map.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/frame_snapshot.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace Snapshot = Platform::Snapshot;

// A camera that draws now: enabled, on an object active in the scene.
bool PsDraws(const Engine::Camera* camera) {
  return camera != nullptr && camera->IsEnabled() && camera->GetSceneObject().ActiveInHierarchy();
}

// The battle host's scene: the parent of its roots, which holds the views.
const Engine::SceneObject* PsBattleScene() {
  if (!BattleMain::Root) return nullptr;
  const auto parent = BattleMain::Root->GetTransform().GetParent();
  return parent ? &parent->GetSceneObject() : nullptr;
}

// The shown map's grid, which sizes its ground tiles; null when no scene
// map is in front.
std::shared_ptr<MapBasicData> PsShownMapGrid() {
  const GameModuleMap* module = MapMain::MapModule;
  if (module == nullptr) return nullptr;
  AMapBaseLogic* logic = nullptr;
  if (module->ForeGroundMapIsHomeMap() && module->HomeMap() != nullptr) logic = module->HomeMap()->Logic();
  if (module->ForeGroundMapIsStageMap() && module->StageMap() != nullptr) logic = module->StageMap()->Logic();
  return logic != nullptr ? logic->GetBasicData() : nullptr;
}

// A file name's part from a milestone: letters, digits, '-' and '_'.
std::string PsFilePart(const std::string& milestone) {
  std::string part;
  for (const char c : milestone)
    part += (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_') ? c : '_';
  return part.empty() ? std::string("screen") : part;
}

}  // namespace

std::filesystem::path WritePlaySnapshot(Engine::Runtime& runtime, const std::filesystem::path& dir, int order,
                                        const std::string& milestone) {
  const std::filesystem::path file = dir / fmt::format("{:02}-{}.png", order, PsFilePart(milestone));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error(fmt::format("snapshot {}: cannot make its folder: {}", file.string(), ec.message()));

  Snapshot::FramePicture picture;
  picture.width = Engine::Screen::Width();
  picture.height = Engine::Screen::Height();
  picture.safeArea = Engine::Screen::SafeArea();
  // The map under the rest: the home with its ground, buildings and
  // workers, or the stage with its fog.
  if (MapMain::Root && PsDraws(MapMain::MapCamera.Get()) && MapMain::Root->ActiveInHierarchy()) {
    Snapshot::FrameScene map{MapMain::Root.Get(), MapMain::MapCamera.Get(), {}};
    if (std::shared_ptr<MapBasicData> grid = PsShownMapGrid())
      map.tileOf = [grid](const Engine::SpriteRenderer& sprite) { return MapSnapshotTile(*grid, sprite); };
    picture.scenes.push_back(std::move(map));
  }
  // The battle view over it: units, bars and words, then its display.
  const Engine::SceneObject* battle = PsBattleScene();
  if (battle != nullptr && PsDraws(BattleMain::BattleCameraComp.Get())) {
    picture.scenes.push_back({battle, BattleMain::BattleCameraComp.Get(), BattleSnapshotTile});
    picture.uis.push_back({battle, BattleMain::BattleCameraComp->GetRect()});
  }
  // The forms on top.
  if (const Engine::Handle<Engine::SceneObject> uiRoot = runtime.FindObject("UIRoot")) {
    Engine::Rect viewport{0, 0, 1, 1};
    if (const auto camera = uiRoot->GetComponent<Engine::Camera>()) viewport = camera->GetRect();
    picture.uis.push_back({uiRoot.Get(), viewport});
  }
  std::string why;
  if (!Snapshot::WriteFramePng(picture, file, &why))
    throw std::runtime_error(fmt::format("snapshot {}: {}", file.string(), why));
  return file;
}

}  // namespace tolvane
