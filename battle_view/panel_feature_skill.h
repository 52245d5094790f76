#pragma once

// PanelFeatureSkill: the script-driven panel that presents a feature
// skill. One panel per process: the first Show instantiates it, later
// shows move it; between shows it is parked far outside the view under the
// battle host's root. The panel's LuaScript draws it: "SetValue" sets it up
// and answers whether to play, "UpdateAnimation" draws one step and
// answers whether to go on, "DisposePanel" tears it down. The steps run in
// the keyed routine "PanelFeatureSkill", one wait of the battle step time
// (one frame before any speed change) apart.
//
// A script function that throws is logged and the panel is disposed, so
// the battle goes on.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua_state.h"

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine
class AssetLoader;
class LuaScript;

// Moves an idle feature panel under the battle host's root (where it is
// when there is no root) at (ParkedAt, ParkedAt, ParkedAt).
void ParkFeaturePanel(Platform::Engine::Transform& panel);

class PanelFeatureSkill : public UIBase {
 public:
  using FinishCallback = std::function<void()>;

  static constexpr std::string_view Path = "Prefabs/UI/Battle/PanelFeatureSkill";
  static constexpr std::string_view CorKey = "PanelFeatureSkill";
  // Where an idle panel waits.
  static constexpr float ParkedAt = -9990;

  static inline Platform::Engine::Handle<PanelFeatureSkill> instance;
  // Seconds between animation steps; none means one frame.
  static inline std::optional<float> waitFrame;
  static void ResetForTests();

  // Registers the component ("PanelFeatureSkill" / "Game.Battle.PanelFeatureSkill").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The panel, under `parent`, set up for the skill; null when the panel
  // cannot be made.
  static PanelFeatureSkill* Show(AssetLoader& assetLoader, Platform::Engine::Transform* parent,
                                 int32_t skillTemplateId, FinishCallback finishCallback);
  static void Recover();
  static void Destroy();
  static void ChangeSpeed(float scale);

  void Set(int32_t skillTemplateId, FinishCallback finishCallback);
  void BindLuaFunc(LuaScript* luaScript);
  void StartAnimation();
  void Dispose() override;

  Platform::Lua::LuaRef FuncSetValue;
  Platform::Lua::LuaRef FuncDispose;
  Platform::Lua::LuaRef FuncUpdate;

 protected:
  // Binds the script functions of the panel's own LuaScript.
  void OnCreate() override;
  void ClearScriptHooks() override;

 private:
  Platform::Engine::Routine AnimationLoop();
  // Calls the script function `fn` (with the skill and the callback when
  // `callback` is set) and answers the truth of its first result; false
  // for no function. A throw is logged and answers false.
  static bool CallForTruth(const Platform::Lua::LuaRef& fn, const char* name,
                           const int32_t* skillTemplateId, const FinishCallback* callback);
};
