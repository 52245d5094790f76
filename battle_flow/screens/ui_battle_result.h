#pragma once

// UI_BattleResult: the component of the result screen (form
// "UI_BattleResult"). It settles the running battle record of the shown
// battle, plays the win or lose music and hands everything to its script,
// whose quit callback leaves the battle.
//
// A battle without a running record (a developer battle, a record already
// settled) skips the record steps; the music then follows the control's
// own result. An error in the script's "OnShow" is logged and the screen
// stays.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class BattleControl;
class LuaScript;

namespace Platform::Engine {
class ComponentRegistry;
}

class UI_BattleResult : public Platform::Engine::Behaviour {
 public:
  static constexpr const char* FormKey = "UI_BattleResult";
  static constexpr const char* WinMusic = "BGM_Battle_Win";
  static constexpr const char* FailMusic = "BGM_Battle_Fail";

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Opens the result screen with its mask; once loaded, its ShowView runs
  // with the same values.
  static void ShowPanel(BattleControl* battleControl, bool isSkip, bool isLocalBattle);

  void ShowView(BattleControl* battleControl, bool isSkip, bool isLocalBattle);
  void OnQuitBattle(bool isSkipBattle);

  // The control while it exists; null otherwise.
  BattleControl* Control() const;

  Platform::Engine::Handle<LuaScript> uiResult;
  BattleControl* battleControl = nullptr;
  bool isLocalBattle = false;

 protected:
  void Awake() override;

 private:
  std::weak_ptr<const void> mControlLife;
};
