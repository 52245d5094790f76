#pragma once

// UI_MainPanel: the native side of the script-driven main panel (the form
// "UI_MainPanel"), its stage and home sub-panels and the marquee form
// "UI_HorseRaceLamp", all kept in statics. Forms that cover the main
// screen hide the panel under their own name and show it again with that
// name; the panel comes back only when no hiding name remains and no
// battle holds the screen. A show without a name does not consult the
// hiding list.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class LangText;
class LuaScript;
class IMainPanelPort;
namespace Platform::Engine {
class ComponentRegistry;
}

class UI_MainPanel : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;
  using ScriptHandle = Platform::Engine::Handle<LuaScript>;

  static constexpr const char* kFormName = "UI_MainPanel";
  static constexpr const char* kHorseRaceLamp = "UI_HorseRaceLamp";
  static constexpr const char* kEventTag = "MainPanel";

  static inline bool CanShow = true;
  static inline bool startLoad = false;
  static inline bool IsShow = false;
  static inline ScriptHandle mainPanel;
  static inline ScriptHandle playerStagePanel;
  static inline ScriptHandle playerHomePanel;
  static inline Platform::Engine::Vector3 hideScale{0, 1, 1};
  static inline Platform::Engine::Vector3 showScale{1, 1, 1};
  static inline int32_t CurrentBottomSelect = 0;
  static inline ScriptHandle horseRaceLampPanel;
  static inline std::vector<std::string> catchLayers;

  // Not read by native code.
  Platform::Engine::Handle<LangText> frameLog;

  // The port the frame and the form manager reach the panel through
  // (MainPanelPort::Install it).
  static std::shared_ptr<IMainPanelPort> NewPort();

  // Removes `uiName` (when given) from the hiding list; shows the panel
  // unless names remain or the battle camera is on, opening its form the
  // first time.
  static void Show(bool skipBattle, const std::string& uiName, Action loadFinishCallback);
  // Lists `uiName` (when given) and hides the panel and its sub-panels.
  static void Hide(const std::string& uiName);
  static void OnReloadData();
  static void ResetMainUI();
  static void OnPlayHorseRaceLamp();
  static void SetPlayerStagePanel(ScriptHandle luaScript) { playerStagePanel = luaScript; }
  static void SetPlayerHomePanel(ScriptHandle luaScript) { playerHomePanel = luaScript; }
  static void DestroyMainPanel();
  static void ClearCatchLayers() { catchLayers.clear(); }

  // Test only: every static back to its start value.
  static void TEST_Reset();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
