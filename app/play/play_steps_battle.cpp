/*
 * Adds the three battle steps: tap the monster on the stage map and wait for the battle with its
 * units, wait for the result screen, then leave it and wait for the replay's verification. They
 * share one PsbState: the result step stores the digest that the last step compares with and the
 * frame number it counts from. PlayBattleScreen stands apart from the steps and supplies the
 * battle part of PlayScreenSignature.
 */
#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/play/play_game_server.h"
#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "app/play/play_servers.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/game_module_battle.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/skeleton/skeleton_animation.h"
#include "protocol/gamepb/gift_battle_science.pb.h"
#include "stage/scene_stage_map.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The monster by the camp's zone, where the stage's scripts put it.
constexpr int32_t kPsbMonsterCol = 20, kPsbMonsterRow = 13;
// Both sides' units on the field: the team's five and the monster's two.
constexpr size_t kPsbUnits = 7;
// Frames the map camera must stand still before the tap.
constexpr int32_t kPsbStillFrames = 4;
// Zone steps into the battle (five seconds) at which the fight is under way.
constexpr int64_t kPsbFoughtSteps = 150;
// Frames the player reads the result screen before going on.
constexpr int64_t kPsbReadFrames = 16;
// The result screen's way out.
constexpr const char* kPsbContinue = "MiddleLayer/UI_BattleResult/Panel/ContinueButton";

// One state for the three steps, held by their lambdas through a shared_ptr, so it lives as long
// as the steps do. tapped and left each let a touch happen once; act runs once a frame and would
// otherwise repeat it.
struct PsbState {
  PlayCameraWatch camera;
  bool tapped = false;
  bool left = false;
  int64_t resultFrame = 0;
  std::string shownDigest;
};

// The battle the host shows; null before it starts.
BattleControl* PsbShown() {
  BattleMain* host = BattleMain::Instance();
  if (host == nullptr || host->StartedBattles().empty()) return nullptr;
  // The newest battle is the one meant. The pointer is borrowed from the host's list, so the steps
  // fetch it anew on each call and do not keep it.
  return host->StartedBattles().back().get();
}

// Zero also stands for a view that is missing or of another kind, so the caller just goes on
// waiting.
size_t PsbUnitsOnField(BattleControl& control) {
  if (control.BattlePlay == nullptr) return 0;
  const auto* view = dynamic_cast<const BaseBattleObject*>(control.BattlePlay->BattleObject().get());
  if (view == nullptr) return 0;
  size_t units = 0;
  // A unit stands once its skeleton is in.
  for (const auto& unit : view->listUnit) units += unit && !unit->IsDestroy && unit->SkeletonAnimation() ? 1 : 0;
  return units;
}

// Where the player sees the monster's cell: its centre through the map
// camera.
Engine::Vector2 PsbMonsterOnScreen() {
  const GameModuleMap* module = MapMain::MapModule;
  const auto stage = module != nullptr ? std::dynamic_pointer_cast<SceneStageMap>(module->StageMap()) : nullptr;
  const Engine::Camera* camera = MapMain::MapCamera.Get();
  const MapBasicData* basic = stage != nullptr ? stage->BasicData() : nullptr;
  if (camera == nullptr || basic == nullptr) throw std::runtime_error("the stage is not in front");
  const int32_t cell = basic->ToIndex(kPsbMonsterCol, kPsbMonsterRow);
  const Engine::Vector3 p = camera->WorldToScreenPoint({basic->PosX(cell), basic->PosY(cell), 0});
  // A touch off the screen cannot land on the cell, so this fails with the numbers. The edges
  // count as inside: with a width of 1280, x = 1280 passes and 1281 does not.
  if (p.x < 0 || p.y < 0 || p.x > Engine::Screen::Width() || p.y > Engine::Screen::Height())
    throw std::runtime_error(fmt::format("the monster's cell {} is off the screen at ({:.0f}, {:.0f})", cell, p.x, p.y));
  return {p.x, p.y};
}

// The digest the client's replay answered the server's verdict with, as
// the game server of this process read it; nothing before it came.
std::optional<std::string> PsbAnsweredDigest(PlayWorld& world) {
  // The space belongs to the key. Without it, uid 12 would also match the answer "123 abc"; with
  // it, "12 abc" yields "abc". Answers for other battles are passed over.
  const std::string battle = fmt::format("{} ", kPlayBattleVerifyUid);
  const std::map<std::string, std::vector<std::string>> seen = world.seen();
  const auto answers = seen.find("verified");
  if (answers == seen.end()) return std::nullopt;
  for (const std::string& answer : answers->second)
    if (answer.starts_with(battle)) return answer.substr(battle.size());
  return std::nullopt;
}

}  // namespace

std::string PlayBattleScreen() {
  const BattleMain* host = BattleMain::Instance();
  if (host == nullptr || host->CurrentShowBattle == nullptr) return {};
  // A new screen once the fight is under way.
  return host->CurrentShowBattle->StepCount() >= kPsbFoughtSteps ? "|battle fought" : "|battle entering";
}

void AddPlayBattleSteps(std::vector<PlayStep>& steps) {
  auto state = std::make_shared<PsbState>();
  steps.push_back(
      {"battle_shown",
       [state](PlayWorld& world) {
         if (state->tapped || world.player.Busy()) return;
         world.waiting = "the map camera to stand still";
         // Still has to be asked frame by frame to count, and the cell's screen position is worked
         // out only once the camera rests; a moving camera would carry the monster away from the
         // touch.
         if (!state->camera.Still(kPsbStillFrames)) return;
         world.player.TouchTap(PsbMonsterOnScreen());
         state->tapped = true;
         world.waiting = "the battle the server starts, shown with its units";
       },
       [state](PlayWorld&) -> std::optional<std::string> {
         // Nothing counts before the tap, so a battle started earlier does not complete the step
         // ahead of it.
         BattleControl* control = state->tapped ? PsbShown() : nullptr;
         if (control == nullptr || BattleMain::Instance()->CurrentShowBattle != control) return std::nullopt;
         const size_t units = PsbUnitsOnField(*control);
         // Units come in as their skeletons do; fewer than seven means wait, not failure.
         if (units < kPsbUnits) return std::nullopt;
         return fmt::format("battle {} shown: {} units on the field", control->BattleID, units);
       }});
  steps.push_back({"battle_result", [](PlayWorld& world) { world.waiting = "the battle's end and its result screen"; },
                   [state](PlayWorld& world) -> std::optional<std::string> {
                     BattleControl* control = PsbShown();
                     if (control == nullptr || control->ResultType == GameModuleBattle::BattleResultType::TypeNone ||
                         world.player.FindUi(kPsbContinue) == nullptr)
                       return std::nullopt;
                     // The last step would have nothing to compare the replay with if this were
                     // empty, so the road ends here.
                     if (control->ReportMD5.empty() || control->ReportMD5.front().empty())
                       throw std::runtime_error("the shown battle ended without a digest");
                     state->shownDigest = control->ReportMD5.front();
                     state->resultFrame = world.runtime.FrameCount();
                     const char* result = control->ResultType == GameModuleBattle::BattleResultType::TypeWin ? "won"
                                          : control->ResultType == GameModuleBattle::BattleResultType::TypeLose
                                              ? "lost"
                                              : "drawn";
                     return fmt::format("battle {} {}, the result screen up; digest {}", control->BattleID, result,
                                        state->shownDigest);
                   }});
  steps.push_back(
      {"battle_verified",
       [state](PlayWorld& world) {
         if (state->left || world.player.Busy()) return;
         // Counted from the frame on which the result was found: found at frame 1000, the tap
         // comes at 1016 at the earliest.
         if (world.runtime.FrameCount() < state->resultFrame + kPsbReadFrames) return;
         Engine::SceneObject* button = world.player.FindUi(kPsbContinue);
         if (button == nullptr) throw std::runtime_error("the result screen's continue is not on screen");
         std::string why;
         if (!world.player.Tap(*button, &why)) throw std::runtime_error("tap the result screen's continue: " + why);
         state->left = true;
         world.waiting = "the server's verdict and the client's replay answering it";
       },
       [state](PlayWorld& world) -> std::optional<std::string> {
         if (!state->left) return std::nullopt;
         const std::optional<std::string> answered = PsbAnsweredDigest(world);
         if (!answered) return std::nullopt;
         // The replay has to reach the digest of the battle that was shown. Another value is taken
         // as final, so it throws instead of waiting for more.
         if (*answered != state->shownDigest)
           throw std::runtime_error(
               fmt::format("the replay answered digest {}, the shown battle's is {}", *answered, state->shownDigest));
         world.battleDigest = *answered;
         return fmt::format("verification {} answered with the replay's digest {}, the shown battle's",
                            kPlayBattleVerifyUid, *answered);
       }});
}

}  // namespace tolvane
