#pragma once

// Panel_MainBottom: the main screen's bottom bar, one component that forms
// borrow (ChangeParent) and the form manager's close-all gives back to its
// home node (ResetParent). The template binds the mask image through the
// params: { "maskImg": "<path below the object>" }.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/lua/lua_state.h"

class LuaScript;
namespace Platform::Engine {
class Canvas;
class ComponentRegistry;
class Image;
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class Panel_MainBottom : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  static constexpr int32_t kUILayer = 5;
  static constexpr int32_t kBattleLayer = 8;

  static inline Platform::Engine::Handle<Panel_MainBottom> instance;

  Platform::Engine::Handle<Platform::Engine::RectTransform> _rectTrans;
  int32_t SortingOrder = 0;  // not read by native code
  Platform::Engine::Handle<LuaScript> luaScript;
  Platform::Lua::LuaRef funcOnShow;
  Platform::Lua::LuaRef battleBackCallback;
  Platform::Engine::Handle<Platform::Engine::Image> maskImg;
  Platform::Engine::Handle<Platform::Engine::Canvas> bgCanvas;
  Platform::Engine::Handle<Platform::Engine::Canvas> infoCanvas;

  // Moves the bar under `parent` and redraws it; `hideMask` turns the mask
  // off, `isBattle` lifts it onto the battle layer and orders.
  void ChangeParent(Platform::Engine::Transform* parent, bool hideMask, bool isBattle);
  // Back to the UI layer, orders and mask, and home when there is one.
  // Each missing part is logged and skipped.
  void ResetParent();
  LuaScript* GetLua() const;

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Finds the parts not found yet: the children may arrive after the
  // component.
  void FindParts();
  void CallOnShow();
  std::string mMaskPath;
};

// Sets `layer` on the object of `root` and everything below it.
void MainPanelSetLayerAll(Platform::Engine::Transform& root, int32_t layer);
