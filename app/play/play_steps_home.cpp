/*
 * Plays the player's home: waits until it is in front, collects the kitchen's dish with a tap,
 * then moves the field by long press, drag and confirm. A separate step cuts the game connection
 * and waits for the home to come back. Steps pair an action with a check that returns nothing
 * while it waits and a line of text once the goal is reached. The three home steps share one state
 * object and depend on their order, since the entry's check records the frame the collect counts
 * from.
 */
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "app/play/play_player.h"
#include "app/play/play_game_server.h"
#include "app/play/play_road_steps.h"
#include "app/play/play_servers.h"
#include "frame/game_app.h"
#include "frame/ports/map_port.h"
#include "game_utils/time_helper.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/view/home_map_object.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The buildings the player works with: the kitchen whose dish waits,
// and the field it moves.
constexpr int64_t kPshKitchen = 13;
constexpr int64_t kPshField = 12;
// Frames the player looks at the home before the first touch.
constexpr int32_t kPshLookFrames = 8;
// The long press: held past the indicator's fill, then released.
constexpr int32_t kPshHoldFrames = 40;
// The drag, in screen pixels and frames.
constexpr float kPshDragX = 240;
// The offset has to carry the field into another cell, because the move waits for its recorded
// cell to change. A drag from (400, 900) ends at (640, 820).
constexpr float kPshDragY = -80;
constexpr int32_t kPshDragFrames = 8;

// The player's home as the screen shows it: the view in front and its
// controller.
struct PshHome {
  HomeMapObject* view = nullptr;
  PlayerHomeMap* map = nullptr;
};

// Both pointers are null while no view exists. They own nothing, so the steps look again on each
// call instead of keeping them between frames.
PshHome PshLook(PlayWorld& world) {
  PshHome home;
  const Engine::Handle<HomeMapObject> view = world.runtime.FindObjectOfType<HomeMapObject>();
  if (!view) return home;
  home.view = view.Get();
  home.map = view->HomeMap();
  return home;
}

std::shared_ptr<HomeBuildingDE> PshBuilding(const PshHome& home, int64_t uid) {
  if (home.map == nullptr || home.map->GetPlayerHome() == nullptr) return nullptr;
  const HomeConstructionComp* buildings = home.map->GetPlayerHome()->Constrcution();
  return buildings != nullptr ? buildings->Get(uid) : nullptr;
}

// Where the player sees the building: its centre through the map camera.
std::optional<Engine::Vector2> PshOnScreen(const HomeBuildingDE& building) {
  const Engine::Camera* camera = MapMain::MapCamera.Get();
  const BuildingLocationComp* location = building.Location();
  // A missing camera or location gives an empty result, whereas a centre outside the screen
  // throws, since a touch there could not reach the building.
  if (camera == nullptr || location == nullptr) return std::nullopt;
  const Engine::Vector2 centre = location->CenterPos();
  const Engine::Vector3 p = camera->WorldToScreenPoint({centre.x, centre.y, 0});
  if (p.x < 0 || p.y < 0 || p.x > Engine::Screen::Width() || p.y > Engine::Screen::Height())
    throw std::runtime_error(fmt::format("building {} is off the screen at ({:.0f}, {:.0f})", building.InstanceId(), p.x, p.y));
  return Engine::Vector2{p.x, p.y};
}

// Reads the cell from the account's home data, not from the view, so a field dragged on screen
// counts as moved once its record changes. Returns -1 when the data or the record is missing.
int32_t PshRecordCell(int64_t uid) {
  const auto& store = DataMain::playerHomeData;
  const auto record = store != nullptr ? store->GetBuildingInfo(uid) : nullptr;
  return record != nullptr ? record->MapGridIndex : -1;
}

// Frames the map camera must stand still before the player touches what
// it shows (the script moves it on the way in).
constexpr int32_t kPshStillFrames = 4;

struct PshState {
  int64_t enteredFrame = -1;
  PlayCameraWatch camera;
  bool tapped = false;
  // The move: 0 idle, 1 held, 2 dragged, 3 confirmed.
  int32_t move = 0;
  int32_t fromCell = -1;
};

// Whether the home the server sent is loaded and in front with its
// buildings' views, saying what is still awaited in `world.waiting`.
bool PshHomeInFront(PlayWorld& world, const PshHome& home) {
  // The text is set before its test, so an early return leaves the name of the condition that
  // failed.
  world.waiting = "the home's view";
  if (home.view == nullptr || home.map == nullptr || !home.map->IsLoaded()) return false;
  world.waiting = "the home map in front";
  if (MapPort::Get()->CurrentShowMap() != MapTypeEnum::PlayerHome) return false;
  world.waiting = "the home's view in front";
  if (!home.view->IsForeground()) return false;
  world.waiting = "the buildings' views";
  // Views alone are not enough: the field must also be found in the home's data, because the move
  // looks it up there.
  return !home.view->AllBuildings().empty() && PshBuilding(home, kPshField) != nullptr;
}

struct PshDrop {
  bool dropped = false;
  int64_t backAt = -1;  // the frame the home was back with its overlay gone
  int32_t connections = 0;
  int32_t entries = 0;
  int32_t cell = -1;
};

}  // namespace

// The returned step cuts the connection once, then waits for a newer connection, a newer entry,
// the home in front and the field in its old cell. With holdFrames 30 and the overlay first seen
// gone at frame 500, it can pass from frame 530; with 0 it passes in that same frame.
PlayStep PlayHomeReloadedStep(int32_t holdFrames) {
  auto state = std::make_shared<PshDrop>();
  return {"home_reloaded",
          [state](PlayWorld& world) {
            if (state->dropped) return;
            if (world.servers == nullptr) throw std::runtime_error("dropping the connection needs the servers in this process");
            // The counts are taken before the cut. Taken after it, they could already include a
            // quick reconnect, and the check would wait for one more. With 1 connection here, the
            // check needs 2.
            state->connections = world.servers->Connections();
            state->entries = world.servers->Game().Entries();
            state->cell = PshRecordCell(kPshField);
            if (!world.servers->Game().DropConnection()) throw std::runtime_error("no game connection to drop");
            state->dropped = true;
          },
          [state, holdFrames](PlayWorld& world) -> std::optional<std::string> {
            if (!state->dropped) return std::nullopt;
            world.waiting = "a new game connection";
            if (world.servers->Connections() <= state->connections) return std::nullopt;
            world.waiting = "the entry on it";
            // InGame can still be true from the session before the cut, so the number of entries
            // has to grow as well.
            if (!GameApp::InGame || world.servers->Game().Entries() <= state->entries) return std::nullopt;
            const PshHome home = PshLook(world);
            if (!PshHomeInFront(world, home)) return std::nullopt;
            world.waiting = "the moved building's cell from the server";
            // The cell noted before the cut has to be in the data again; a home that comes back
            // with the field elsewhere keeps the step waiting.
            if (PshRecordCell(kPshField) != state->cell) return std::nullopt;
            // The reload's busy overlay stands over the screen until its
            // loading task ends.
            world.waiting = "the reload's busy overlay to close";
            if (world.player.FindUi("TopLayer/PanelWaiting") != nullptr) return std::nullopt;
            // Set once. Later calls still go through the tests above, so the home must also be in
            // front in the frame that ends the hold.
            if (state->backAt < 0) state->backAt = world.runtime.FrameCount();
            world.waiting = "the player, held back";
            if (world.runtime.FrameCount() < state->backAt + holdFrames) return std::nullopt;
            return fmt::format("the server ended the connection in the home; the client connected and entered again "
                               "({} connections) and shows the home, building {} at cell {}",
                               world.servers->Connections(), kPshField, state->cell);
          }};
}

void AddPlayHomeSteps(std::vector<PlayStep>& steps) {
  auto state = std::make_shared<PshState>();
  steps.push_back({"home_entered", [](PlayWorld&) {},
                   [state](PlayWorld& world) -> std::optional<std::string> {
                     const PshHome home = PshLook(world);
                     if (!PshHomeInFront(world, home)) return std::nullopt;
                     state->enteredFrame = world.runtime.FrameCount();
                     return fmt::format("the home from the server in front: {} building view(s)",
                                        home.view->AllBuildings().size());
                   }});
  steps.push_back(
      {"production_collected",
       [state](PlayWorld& world) {
         // With the home entered at frame 300, the tap comes at frame 308 at the earliest.
         if (state->tapped || world.runtime.FrameCount() < state->enteredFrame + kPshLookFrames) return;
         world.waiting = "the map camera to stand still";
         // The tap point is worked out from the camera in this same frame; if the camera were
         // moving, the touch could land beside the kitchen.
         if (!state->camera.Still(kPshStillFrames)) return;
         const auto kitchen = PshBuilding(PshLook(world), kPshKitchen);
         // The entry's check looks for the field but not for the kitchen, so a missing kitchen is
         // reported here instead of being waited for.
         if (kitchen == nullptr) throw std::runtime_error(fmt::format("no building {} in the home", kPshKitchen));
         world.player.TouchTap(*PshOnScreen(*kitchen));
         state->tapped = true;
         world.waiting = "the server's answer to the collect";
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         const auto kitchen = PshBuilding(PshLook(world), kPshKitchen);
         if (!state->tapped || kitchen == nullptr || kitchen->CollectComp() == nullptr) return std::nullopt;
         const int64_t finish = kitchen->CollectComp()->FinishTimeMS();
         // A dish that waits has its finish time behind it, so a time past the server's clock
         // means the next dish has begun. At server time 5000, a finish of 4000 or 5000 keeps
         // waiting and 9000 passes.
         if (finish <= TimeHelper::ServerTime()) return std::nullopt;
         return fmt::format("the kitchen ({}) collected; its next dish is done at {}", kPshKitchen, finish);
       }});
  steps.push_back(
      {"building_moved",
       [state](PlayWorld& world) {
         const PshHome home = PshLook(world);
         const auto field = PshBuilding(home, kPshField);
         // The player is busy while a gesture runs, so the next stage starts after the hold or
         // drag before it has ended.
         if (field == nullptr || world.player.Busy()) return;
         if (state->move == 0) {
           state->fromCell = PshRecordCell(kPshField);
           world.player.Hold(*PshOnScreen(*field), kPshHoldFrames);
           state->move = 1;
         } else if (state->move == 1) {
           // The hold is over by now, so the edit mode must already be open; it gets no further
           // frames to appear.
           if (home.map == nullptr || !home.map->IsEditStatus())
             throw std::runtime_error("the long press did not open the edit mode");
           // The position is worked out again because the camera may have moved since the press.
           const Engine::Vector2 at = *PshOnScreen(*field);
           world.player.Drag(at, {at.x + kPshDragX, at.y + kPshDragY}, kPshDragFrames);
           state->move = 2;
         } else if (state->move == 2) {
           if (PshRecordCell(kPshField) == state->fromCell) return;  // the server's answer is still out
           Engine::SceneObject* confirm = world.player.FindUi("MiddleLayer/UI_HomeEdit/ConfirmButton");
           if (confirm == nullptr) throw std::runtime_error("the edit panel's confirm button is not on screen");
           std::string why;
           if (!world.player.Tap(*confirm, &why)) throw std::runtime_error("tap the edit panel's confirm: " + why);
           state->move = 3;
         }
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         const PshHome home = PshLook(world);
         // Stage 3 means the confirm was tapped; the move is complete once that tap has ended and
         // the map has left edit mode.
         if (state->move != 3 || world.player.Busy() || home.map == nullptr || home.map->IsEditStatus())
           return std::nullopt;
         return fmt::format("building {} moved from cell {} to cell {}, the edit panel confirmed", kPshField,
                            state->fromCell, PshRecordCell(kPshField));
       }});
}

}  // namespace tolvane
