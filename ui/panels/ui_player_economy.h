#pragma once

// UI_PlayerEconomy: the economy bar. It lives under the player-info bar;
// forms borrow it (ChangeParent hides its worker widgets) and the form
// manager's close-all gives it back (ResetParent). The script functions
// are looked up on first use and cached; a missing one is skipped. The
// template binds the editor widgets through the params, as paths below
// the object: { "img_bg_worker": ..., "img_icon_worker": ...,
// "img_btn_worker": ..., "txt_value_gold": ... }.
//
// Threading: main thread only.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/lua/lua_state.h"

class LangText;
class LuaScript;
namespace Platform::Engine {
class Image;
class Transform;
}  // namespace Platform::Engine

class UI_PlayerEconomy : public LifecycleComp, public Platform::Engine::IDescribedComponent {
 public:
  using Action = std::function<void()>;

  static inline Platform::Engine::Handle<UI_PlayerEconomy> instance;

  Platform::Engine::Handle<LuaScript> _bindLuaScript;
  Platform::Engine::Handle<Platform::Engine::Image> img_bg_worker;
  Platform::Engine::Handle<Platform::Engine::Image> img_icon_worker;
  Platform::Engine::Handle<Platform::Engine::Image> img_btn_worker;
  Platform::Engine::Handle<LangText> txt_value_gold;
  Platform::Lua::LuaRef luaFuncClearListener;
  Platform::Lua::LuaRef luaFuncRegistGoldClickCallback;
  Platform::Lua::LuaRef luaFuncRegistDiamondClickCallback;
  Platform::Lua::LuaRef luaFuncRegistGoldCloseCallback;
  Platform::Lua::LuaRef luaFuncRegistDiamondCloseCallback;

  // Both do nothing while this bar or the player-info bar is missing.
  void ChangeParent(Platform::Engine::Transform* parent);
  void ResetParent();
  void RegistGoldClickCallback(Action action);
  void RegistDiamondClickCallback(Action action);
  void RegistGoldCloseCallback(Action action);
  void RegistDiamondCloseCallback(Action action);

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void OnCreate() override;
  void OnRemoved() override;

 private:
  // Finds the widgets not found yet: the children may arrive after the
  // component.
  void FindParts();
  Platform::Engine::Transform* InfoBar() const;
  void SetWorkerWidgets(bool enabled);
  void MoveUnder(Platform::Engine::Transform* parent);
  // Calls the cached script function `name`, with `action` when given.
  void CallScript(Platform::Lua::LuaRef& cache, const char* name, const Action* action);

  std::array<std::string, 4> mPartPaths;  // the three images, then the gold text
};
