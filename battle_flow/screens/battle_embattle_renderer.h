#pragma once

// BattleEmbattleRenderer: the view on which the player arranges a
// formation before a battle. The native side keeps the single instance
// and forwards Show and Hide to the script on its object ("Show" and
// "Hide", no arguments); without a script or such a function they do
// nothing. A script error is logged.
//
// BattleEmbattleRendererPort is what the form manager reaches it through.
//
// Threading: main thread only.

#include "frame/lua_script.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "ui/ports/embattle_renderer_port.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class BattleEmbattleRenderer : public Platform::Engine::Behaviour {
 public:
  static constexpr const char* TemplatePath = "Prefabs/UI/Battle/BattleEmbattleRenderer";

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static BattleEmbattleRenderer* Instance();
  ::LuaScript* LuaScript() const { return luaScript.Get(); }

  void Show();
  void Hide();

  static inline Platform::Engine::Handle<BattleEmbattleRenderer> instance;
  Platform::Engine::Handle<::LuaScript> luaScript;
  Platform::Lua::LuaRef luaShowFunc;
  Platform::Lua::LuaRef luaHideFunc;

  static void ResetForTests() { instance = {}; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Looks the script and its two functions up once a script is there.
  void BindScript();
  void CallScript(const Platform::Lua::LuaRef& fn, const char* name);
};

// The form manager's way to the renderer: adds it by type and forwards
// Show and Hide.
class BattleEmbattleRendererPort : public IEmbattleRendererPort {
 public:
  Platform::Engine::Handle<Platform::Engine::Component> AddRenderer(Platform::Engine::SceneObject& renderer) override;
  void Show(Platform::Engine::Component* renderer) override;
  void Hide(Platform::Engine::Component* renderer) override;
};
