/*
 * Takes the client from the consent panel to the main screen: agrees to the consent, answers the
 * update's dialogs, waits for the resources and config tables, presses start and waits until the
 * player is in the game. Actions tap what is on screen, while checks read the client's own state
 * and return nothing until it is reached. An action and its check share a flag or a dialog record
 * through a shared pointer, which keeps it alive after the steps are added.
 */
#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "app/play/play_bundles.h"
#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "frame/game_app.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_res_uploading.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// Taps `path` once it shows; the flag says it was.
void PslTapOnce(PlayWorld& world, const std::string& path, const std::shared_ptr<bool>& tapped) {
  if (*tapped) return;
  // A control that is not up yet is no error: the flag stays false and the next call looks again.
  Engine::SceneObject* control = world.player.FindUi(path);
  if (control == nullptr) return;
  std::string why;
  // A refused tap throws before the flag is set, so a true flag means the player accepted the tap.
  if (!world.player.Tap(*control, &why)) throw std::runtime_error("tap " + path + ": " + why);
  *tapped = true;
}

// The update's dialogs: the download-size prompt's agreement, a failed
// download's retry.
struct PslDialogs {
  int answered = 0;
  int32_t last = 0;  // the dialog answered last, which may linger a frame
};

// Answers a dialog once, by its instance id. A size prompt with id 70 is tapped and then ignored
// while it closes; a retry dialog with id 85 differs from the last one, is tapped too, and brings
// the count to 2.
void PslAnswerDialogs(PlayWorld& world, PslDialogs& dialogs) {
  Engine::SceneObject* tip = world.player.FindUi("TopLayer/QueryTip");
  if (tip == nullptr || world.player.Busy() || tip->GetInstanceID() == dialogs.last) return;
  // The button that agrees or retries is the one named BtnCancel; BtnOK belongs to the consent
  // panel above it in the road.
  Engine::SceneObject* agree = world.player.FindUi("TopLayer/QueryTip/Panel/BtnCancel");
  if (agree == nullptr) return;
  std::string why;
  if (!world.player.Tap(*agree, &why)) throw std::runtime_error("tap the update dialog: " + why);
  dialogs.last = tip->GetInstanceID();
  ++dialogs.answered;
}

}  // namespace

void AddPlayLoginSteps(std::vector<PlayStep>& steps) {
  const std::string consentOk = "TopLayer/PanelPermission/QueryTip/Panel/BtnOK";
  auto agreed = std::make_shared<bool>(false);
  steps.push_back({"consent", [=](PlayWorld& world) { PslTapOnce(world, consentOk, agreed); },
                   [=](PlayWorld& world) -> std::optional<std::string> {
                     // The panel is also absent before it first opens, so its absence counts only
                     // after the tap, and only once the tap has ended.
                     if (!*agreed || world.player.Busy() || world.player.FindUi("TopLayer/PanelPermission") != nullptr)
                       return std::nullopt;
                     return std::string("the consent panel agreed and closed");
                   }});
  auto dialogs = std::make_shared<PslDialogs>();
  steps.push_back({"updated", [=](PlayWorld& world) { PslAnswerDialogs(world, *dialogs); },
                   [=](PlayWorld&) -> std::optional<std::string> {
                     Resource::ResMain& boot = Resource::ResMain::Instance();
                     // Editor resources bring no bundle set to compare, so the end of the version
                     // check is enough on this path.
                     if (!boot.IsBundleAssets()) {
                       if (!boot.resCheckOver) return std::nullopt;
                       return fmt::format("version check over on editor resources, {} dialog(s) answered",
                                          dialogs->answered);
                     }
                     // Over once the update's driver has gone and the set in
                     // place is the server's: what only that set holds loads.
                     if (GameResUploading::Current() != nullptr || boot.StrABVersion != kPlayServerVersion)
                       return std::nullopt;
                     // Loading the asset shows that the new set can be read, beyond its version
                     // number being right. The set is in place by now, so a failed load throws
                     // instead of waiting.
                     const std::optional<std::vector<uint8_t>> note = ResourceManager::LoadStream(kPlayUpdateAsset);
                     if (!note) throw std::runtime_error(fmt::format("bundles {} in place, but no {} in them",
                                                                     boot.StrABVersion, kPlayUpdateAsset));
                     return fmt::format("bundles {} -> {} from the resource server, {} read from {} ({} bytes), {} "
                                        "dialog(s) answered",
                                        kPlayPackageVersion, boot.StrABVersion, kPlayUpdateAsset, kPlayUpdateBundle,
                                        note->size(), dialogs->answered);
                   }});
  steps.push_back({"configs_loaded", [](PlayWorld&) {},
                   [](PlayWorld&) -> std::optional<std::string> {
                     // Zero keeps the step waiting and the first other value ends it; the count is
                     // not compared with a number of tables.
                     if (Resource::ResMain::Instance().ConfigLoadSuccessCount() == 0) return std::nullopt;
                     return std::string("every config table requested");
                   }});
  const std::string panel = "MiddleLayer/UI_LoginPanelNew/Container";
  steps.push_back({"login_panel", [](PlayWorld&) {},
                   [=](PlayWorld& world) -> std::optional<std::string> {
                     if (world.player.FindUi(panel + "/StartButton") == nullptr) return std::nullopt;
                     return fmt::format("start button \"{}\" up", PlayUiText(world, panel + "/StartButton/Label"));
                   }});
  auto started = std::make_shared<bool>(false);
  steps.push_back({"logged_in", [=](PlayWorld& world) { PslTapOnce(world, panel + "/StartButton", started); },
                   [=](PlayWorld&) -> std::optional<std::string> {
                     // Null and empty tokens both mean that the login has not been answered. The
                     // null test comes first, so the text is viewed only when there is one.
                     if (!*started || GameAccount::gameToken.IsNull() || GameAccount::gameToken.view().empty()) return std::nullopt;
                     return fmt::format("account {} with a game token for server {} ({})", GameAccount::AccountID,
                                        GameAccount::ServerSID, GameAccount::IsNewPlayer ? "new player" : "existing player");
                   }});
  steps.push_back({"entered_game", [](PlayWorld&) {},
                   [](PlayWorld& world) -> std::optional<std::string> {
                     const DataMain* data = DataMain::Instance;
                     // Being in the game and having the player's data loaded are separate
                     // conditions; the main panel below is a third, as it can appear later than
                     // both.
                     if (!GameApp::InGame || data == nullptr || !data->IsFinished()) return std::nullopt;
                     if (world.player.FindUi("BottomLayer/UI_MainPanel") == nullptr) return std::nullopt;
                     return fmt::format("player {} in the game, load {}%, main screen up", DataMain::userID,
                                        data->Progress());
                   }});
}

}  // namespace tolvane
