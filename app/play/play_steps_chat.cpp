#include <fmt/format.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "frame/ports/map_port.h"
#include "home/view/home_map_object.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The main screen's way home.
constexpr const char* kPscHomeButton = "BottomLayer/UI_MainPanel/Container/Bar/HomeButton";

struct PscState {
  bool homeTapped = false;
};

// Taps the control at `path` once it is on screen; true once tapped.
bool PscTapWhenShown(PlayWorld& world, const char* path, const std::string& what) {
  world.waiting = what;
  Engine::SceneObject* control = world.player.FindUi(path);
  if (control == nullptr) return false;
  std::string why;
  if (!world.player.Tap(*control, &why)) throw std::runtime_error("tap " + what + ": " + why);
  return true;
}

}  // namespace

void AddPlayChatSteps(std::vector<PlayStep>& steps) {
  auto state = std::make_shared<PscState>();
  steps.push_back(
      {"home_again",
       [state](PlayWorld& world) {
         if (state->homeTapped || world.player.Busy()) return;
         state->homeTapped = PscTapWhenShown(world, kPscHomeButton, "the main screen's home button");
         if (state->homeTapped) world.waiting = "the home in front again";
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         if (!state->homeTapped || MapPort::Get()->CurrentShowMap() != MapTypeEnum::PlayerHome) return std::nullopt;
         const GameModuleMap* module = MapMain::MapModule;
         if (module == nullptr || !module->ForeGroundMapIsHomeMap()) return std::nullopt;
         const Engine::Handle<HomeMapObject> view = world.runtime.FindObjectOfType<HomeMapObject>();
         if (!view || !view->IsForeground()) return std::nullopt;
         const auto stage = std::dynamic_pointer_cast<SceneStageMap>(module->StageMap());
         const auto* stageView = stage != nullptr ? dynamic_cast<StageMapObject*>(stage->MapObject()) : nullptr;
         if (stageView == nullptr || !stageView->IsBackGround) return std::nullopt;
         return std::string("the home in front again, the stage behind it");
       }});
}

}  // namespace tolvane
