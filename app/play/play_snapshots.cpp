/*
 * Picks the view in front, has it drawn to a numbered PNG and turns a failed write into an
 * exception. The battle is tried first, then the map, then the UI forms, and only one of them is
 * drawn; a camera counts only while it is active and its root still exists.
 */
#include "app/play/play_snapshots.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "battle_flow/battle_main.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/scene_snapshot.h"
#include "platform/snapshot/widget_snapshot.h"

namespace tolvane {

namespace Engine = Platform::Engine;
namespace Snapshot = Platform::Snapshot;

// The picture of the view in front: a battle when its camera shows one,
// else the map camera's view, else the UI root's forms.
std::filesystem::path WritePlaySnapshot(Engine::Runtime& runtime, const std::filesystem::path& dir, int order,
                                        const std::string& milestone) {
  // The error code keeps a failed folder creation from throwing here; it shows up below when the
  // picture cannot be written.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Order 3 and milestone "home" give "03-home.png".
  const std::filesystem::path file = dir / fmt::format("{:02}-{}.png", order, milestone);
  std::string why;
  bool written = false;
  Engine::Camera* battle = BattleMain::BattleCameraComp.Get();
  Engine::Camera* map = MapMain::MapCamera.Get();
  if (battle != nullptr && battle->IsActiveAndEnabled() && BattleMain::Root) {
    Engine::SceneObject* scene = BattleMain::Root.Get();
    // Starting from the root's parent, where there is one, hands the root's siblings to the
    // picture too.
    if (const auto parent = BattleMain::Root->GetTransform().GetParent()) scene = &parent->GetSceneObject();
    written = Snapshot::WriteScenePng(*scene, *battle, Snapshot::SceneFrame{}, file, &why);
  } else if (map != nullptr && map->IsActiveAndEnabled() && MapMain::Root) {
    written = Snapshot::WriteScenePng(*MapMain::Root, *map, Snapshot::SceneFrame{}, file, &why);
  } else if (const Engine::Handle<Engine::SceneObject> ui = runtime.FindObject("UIRoot")) {
    written = Snapshot::WriteWidgetPng(*ui, Snapshot::SnapshotFrame{}, file, &why);
  } else {
    why = "no UI root and no camera in front";
  }
  if (!written) throw std::runtime_error(fmt::format("{}: {}", file.string(), why.empty() ? "not written" : why));
  return file;
}

}  // namespace tolvane
