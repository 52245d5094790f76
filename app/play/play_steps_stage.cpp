/*
 * Enters the personal stage from the main screen and walks the team to a fixed cell by tapping it
 * on the map. Each step taps once and then waits for the map's state to show the result. The
 * entry's check records how many cells are explored, and the walk's check needs that number to
 * grow, so the walk must follow the entry. The stage map is fetched again on each call.
 */
#include <fmt/format.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "frame/ports/map_port.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/scene_object.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The main screen's way to the stage.
constexpr const char* kPssStageButton = "BottomLayer/UI_MainPanel/Container/Bar/StageButton";

// Null while there is no map module or its stage map is not a SceneStageMap; the checks take null
// as a reason to wait.
std::shared_ptr<SceneStageMap> PssStage() {
  const GameModuleMap* module = MapMain::MapModule;
  if (module == nullptr) return nullptr;
  return std::dynamic_pointer_cast<SceneStageMap>(module->StageMap());
}

int32_t PssExplored(const SceneStageMap& stage) {
  const MapBasicData* basic = stage.BasicData();
  if (basic == nullptr) return 0;
  int32_t explored = 0;
  // Cells are numbered from 0 without gaps: a map of 40 columns and 30 rows has 1200 cells, with
  // indexes 0 to 1199. The scan visits them all on each call.
  for (int32_t cell = 0, cells = basic->MaxCols() * basic->MaxRows(); cell < cells; ++cell)
    explored += stage.IsExplore(cell) ? 1 : 0;
  return explored;
}

// Where the player sees a cell: its centre through the map camera.
Engine::Vector2 PssOnScreen(const SceneStageMap& stage, int32_t cell) {
  const Engine::Camera* camera = MapMain::MapCamera.Get();
  const MapBasicData* basic = stage.BasicData();
  // Without a camera or map data there is no point to tap, so this throws; the caller is expected
  // to ask after the stage has been entered.
  if (camera == nullptr || basic == nullptr) throw std::runtime_error("the stage has no map camera");
  const Engine::Vector3 p = camera->WorldToScreenPoint({basic->PosX(cell), basic->PosY(cell), 0});
  // The borders count as on screen: at a width of 1080, x = 1080 passes and 1081 throws.
  if (p.x < 0 || p.y < 0 || p.x > Engine::Screen::Width() || p.y > Engine::Screen::Height())
    throw std::runtime_error(fmt::format("cell {} is off the screen at ({:.0f}, {:.0f})", cell, p.x, p.y));
  return {p.x, p.y};
}

// The cell the player walks the team to: on the edge of what the team
// sees from its camp.
constexpr int32_t kPssToCol = 18, kPssToRow = 12;

// Frames the map camera must stand still before the tap.
constexpr int32_t kPssStillFrames = 4;

struct PssWalk {
  int32_t exploredAtEntry = 0;
  bool tapped = false;
  PlayCameraWatch camera;
};

}  // namespace

void AddPlayStageSteps(std::vector<PlayStep>& steps) {
  auto tapped = std::make_shared<bool>(false);
  auto walk = std::make_shared<PssWalk>();
  steps.push_back(
      {"stage_entered",
       [tapped](PlayWorld& world) {
         if (*tapped || world.player.Busy()) return;
         world.waiting = "the main screen's stage button";
         Engine::SceneObject* button = world.player.FindUi(kPssStageButton);
         if (button == nullptr) return;
         std::string why;
         if (!world.player.Tap(*button, &why)) throw std::runtime_error("tap the stage button: " + why);
         *tapped = true;
         world.waiting = "the stage entered from the server";
       },
       [tapped, walk](PlayWorld&) -> std::optional<std::string> {
         const std::shared_ptr<SceneStageMap> stage = PssStage();
         if (!*tapped || stage == nullptr || !stage->EnterSuccess) return std::nullopt;
         // A stage that was entered successfully can still be behind another map, and the tap that
         // follows needs it in front.
         if (MapPort::Get()->CurrentShowMap() != MapTypeEnum::PlayerStage) return std::nullopt;
         const PlayerPersonalStageData* data = DataMain::PlayerPersonalStageData.get();
         if (data == nullptr || data->StageInfo() == nullptr) return std::nullopt;
         // Taken in the call that ends this step, before the walk's tap, so the cells seen on
         // entering are not credited to the walk.
         walk->exploredAtEntry = PssExplored(*stage);
         return fmt::format("the personal stage from the server in front: {} of {} cells explored",
                            walk->exploredAtEntry, stage->BasicData()->MaxCols() * stage->BasicData()->MaxRows());
       }});
  steps.push_back(
      {"stage_walked",
       [walk](PlayWorld& world) {
         if (walk->tapped || world.player.Busy()) return;
         world.waiting = "the map camera to stand still";
         // The cell is turned into a screen point in this same frame; under a moving camera the
         // tap could hit a neighbouring cell.
         if (!walk->camera.Still(kPssStillFrames)) return;
         const std::shared_ptr<SceneStageMap> stage = PssStage();
         const int32_t to = stage->BasicData()->ToIndex(kPssToCol, kPssToRow);
         world.player.TouchTap(PssOnScreen(*stage, to));
         walk->tapped = true;
         world.waiting = fmt::format("the walk to cell {} and what the team sees on the way", to);
       },
       [walk](PlayWorld&) -> std::optional<std::string> {
         const std::shared_ptr<SceneStageMap> stage = PssStage();
         if (!walk->tapped || stage == nullptr) return std::nullopt;
         const int32_t to = stage->BasicData()->ToIndex(kPssToCol, kPssToRow);
         // Both conditions are needed: the target must be explored and the total must exceed the
         // count at entry. With 150 cells at entry, an explored target and a total of 150 keeps
         // waiting, while 151 passes. The target is tested first, which spares the full scan until
         // it is explored.
         if (!stage->IsExplore(to) || PssExplored(*stage) <= walk->exploredAtEntry) return std::nullopt;
         return fmt::format("the team walked to cell {}: {} of {} cells explored, {} at the entry", to,
                            PssExplored(*stage), stage->BasicData()->MaxCols() * stage->BasicData()->MaxRows(),
                            walk->exploredAtEntry);
       }});
}

}  // namespace tolvane
