/*
 * Loads, shows and hides the script-driven main panel and its sub-panels, with all state in
 * statics. Show opens the form once and later only reactivates its object; Hide deactivates it and
 * remembers who asked. OnReloadData marks the panel visible, refreshes the sub-panel of the
 * current map and runs the DataMain::ResetMainUI hook, which leads back to the script.
 * DestroyMainPanel and OnDestroy clear the handles and startLoad, so that the next Show can load
 * the form afresh.
 */
#include "ui/panels/ui_main_panel.h"

#include <algorithm>
#include <utility>

#include "account/data_main.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_script.h"
#include "frame/ports/main_panel_port.h"
#include "frame/ports/map_port.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/camera_ports.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "ui/panels/main_panel_bars.h"
#include "ui/ports/ui_screen_ports.h"

namespace {

void MainPanelRaise(const char* key) { GameEventManager::CallEvent(key, true, nullptr); }

void MainPanelActivate(const UI_MainPanel::ScriptHandle& script, bool active) {
  if (LuaScript* s = script.Get()) s->GetSceneObject().SetActive(active);
}

bool MainPanelBattleShown() { return UIBattleScreenPort::Get()->IsShow(); }

// Calls the script's function `name` without arguments when it has one.
void MainPanelCall(const UI_MainPanel::ScriptHandle& script, const char* name) {
  LuaScript* s = script.Get();
  if (s == nullptr) return;
  const Platform::Lua::LuaRef fn = s->GetFunc(name);
  // The function is looked up on each call, and a script without it is passed over silently, so
  // these hooks are optional for scripts.
  if (fn.IsValid()) LuaScript::LuaEventDel(fn, name)();
}

// Holds no state of its own: every instance acts on the same UI_MainPanel statics.
class MainPanelPortImpl final : public IMainPanelPort {
 public:
  bool IsShow() const override { return UI_MainPanel::IsShow; }
  void Hide(const std::string& uiName) override { UI_MainPanel::Hide(uiName); }
  void Show(bool skipBattle, const std::string& uiName, std::function<void()> callback) override {
    UI_MainPanel::Show(skipBattle, uiName, std::move(callback));
  }
  void SetCurrentBottomSelect(int32_t select) override { UI_MainPanel::CurrentBottomSelect = select; }
  void OnReloadData() override { UI_MainPanel::OnReloadData(); }
};

}  // namespace

std::shared_ptr<IMainPanelPort> UI_MainPanel::NewPort() { return std::make_shared<MainPanelPortImpl>(); }

void UI_MainPanel::TEST_Reset() {
  CanShow = true;
  startLoad = false;
  IsShow = false;
  mainPanel = nullptr;
  playerStagePanel = nullptr;
  playerHomePanel = nullptr;
  hideScale = {0, 1, 1};
  showScale = {1, 1, 1};
  CurrentBottomSelect = 0;
  horseRaceLampPanel = nullptr;
  catchLayers.clear();
}

void UI_MainPanel::Show(bool skipBattle, const std::string& uiName, Action loadFinishCallback) {
  if (!uiName.empty()) {
    // After Hide("A") and Hide("B"), Show with "A" leaves "B" listed and returns; Show with "B"
    // empties the list and goes on.
    std::erase(catchLayers, uiName);
    if (!catchLayers.empty()) return;
  }
  // The name is already off the list at this point, so a show refused for the battle camera needs
  // another Show later, but no second removal.
  if (Platform::Engine::Camera* battle = BattleCameraPort::BattleCamera.Get(); battle != nullptr && battle->IsEnabled())
    return;
  Fun::OutputLog(1, " >>>>> UIMainPanel  Show");
  CanShow = false;
  DataMain::ResetMainUI = &UI_MainPanel::ResetMainUI;
  if (!mainPanel) {
    // A load is under way: a further Show must not open the form twice. The callback of the first
    // request is the one the script gets.
    if (startLoad) return;
    startLoad = true;
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return;
    manager->ShowForm(kFormName, false, [callback = std::move(loadFinishCallback)](UIManager::GameObject obj) {
      if (!obj) return;
      mainPanel = obj->GetComponent<LuaScript>();
      if (LuaScript* s = mainPanel.Get()) {
        // Set before OnShow, so the script can already read the parameter while handling that
        // event. An empty callback is passed as an empty LuaRef.
        s->setParam("LoadFinishCallback", callback ? UITools::ToScriptValue(callback) : Platform::Lua::LuaRef());
        s->DoLuaEvent(LuaEventEnum::OnShow);
      }
      OnPlayHorseRaceLamp();
    });
    return;
  }
  // skipBattle quits the battle and activates the panel whatever the battle screen reports;
  // otherwise a shown battle screen keeps the panel inactive.
  if (skipBattle) {
    if (GameModuleMgr* modules = GameModuleMgr::Instance()) modules->QuitBattle();
    MainPanelActivate(mainPanel, true);
  } else if (!MainPanelBattleShown()) {
    MainPanelActivate(mainPanel, true);
  }
  // The sub-panels still ask the battle screen, even after skipBattle.
  for (const ScriptHandle* sub : {&playerHomePanel, &playerStagePanel})
    if (*sub && !MainPanelBattleShown()) MainPanelActivate(*sub, true);
}

void UI_MainPanel::Hide(const std::string& uiName) {
  // A name is listed once however often it hides, so one Show with it is enough to release it. It
  // is listed before the panel check, so it also counts while the panel is not loaded yet.
  if (!uiName.empty() && std::find(catchLayers.begin(), catchLayers.end(), uiName) == catchLayers.end())
    catchLayers.push_back(uiName);
  LuaScript* s = mainPanel.Get();
  if (s == nullptr) return;
  s->GetSceneObject().SetActive(false);
  s->DoLuaEvent(LuaEventEnum::OnDisable);
  MainPanelRaise("UI_MainPanelHide");
  MainPanelActivate(playerStagePanel, false);
  MainPanelActivate(playerHomePanel, false);
  IsShow = false;
}

void UI_MainPanel::OnReloadData() {
  // The empty name bypasses the hiding list, but the battle camera can still refuse the load.
  if (!mainPanel) Show(false, "", nullptr);
  // Show does not touch this flag; it turns true here and false in Hide and on teardown.
  IsShow = true;
  MainPanelRaise("UI_MainPanelVisible");
  const MapTypeEnum shown = MapPort::Get()->CurrentShowMap();
  // Maps other than these two have no sub-panel, and the pointer stays null.
  const ScriptHandle* sub = shown == MapTypeEnum::PlayerStage  ? &playerStagePanel
                            : shown == MapTypeEnum::PlayerHome ? &playerHomePanel
                                                               : nullptr;
  if (sub != nullptr && *sub) {
    MainPanelCall(*sub, "OnReload");
    if (!MainPanelBattleShown()) MainPanelActivate(*sub, true);
  }
  // Teardown clears the hook, and it must not be called empty, so it is put back first. If the
  // panel is still not loaded, ResetMainUI finds an empty handle and does nothing.
  if (!DataMain::ResetMainUI) DataMain::ResetMainUI = &UI_MainPanel::ResetMainUI;
  DataMain::ResetMainUI();
}

void UI_MainPanel::ResetMainUI() { MainPanelCall(mainPanel, "ResetMainUI"); }

void UI_MainPanel::OnPlayHorseRaceLamp() {
  if (horseRaceLampPanel) return;
  // Captures nothing and works on statics, so one callback object serves every call.
  static const UIManager::FormCallback onLamp = [](UIManager::GameObject obj) {
    if (!obj) return;
    horseRaceLampPanel = obj->GetComponent<LuaScript>();
    if (LuaScript* s = horseRaceLampPanel.Get()) s->DoLuaEvent(LuaEventEnum::OnShow);
  };
  if (UIManager* manager = UIManager::Instance()) manager->ShowForm(kHorseRaceLamp, false, onLamp);
}

void UI_MainPanel::DestroyMainPanel() {
  if (LuaScript* s = mainPanel.Get()) {
    UIManager* manager = UIManager::Existing();
    // The object is destroyed through the manager's asset loader; without one only the statics
    // below are reset.
    if (manager != nullptr && manager->GetAssetLoader() != nullptr)
      manager->GetAssetLoader()->DestroyGameObject(Platform::Engine::HandleOf(&s->GetSceneObject()),
                                                   GameUtils::DespawnType::Destroy);
  }
  mainPanel = nullptr;
  IsShow = false;
  playerStagePanel = nullptr;
  playerHomePanel = nullptr;
  // Left true, this would make the next Show return early with no panel to show.
  startLoad = false;
  DataMain::ResetMainUI = nullptr;
  catchLayers.clear();
}

void UI_MainPanel::Awake() {
  if (UIManager* manager = UIManager::Existing()) manager->PauseUpdate = false;
  InstallMainPanelBars();
}

void UI_MainPanel::OnDestroy() {
  mainPanel = nullptr;
  // Leaves 1, whereas the start value is 0.
  CurrentBottomSelect = 1;
  playerStagePanel = nullptr;
  playerHomePanel = nullptr;
  startLoad = false;
  IsShow = false;
  DataMain::ResetMainUI = nullptr;
  GameEventManager::UnRegistByTag(kEventTag);
  Fun::OutputLog(1, "MainPanel  OnDestroy");
  catchLayers.clear();
}
