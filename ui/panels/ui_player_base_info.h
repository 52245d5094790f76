#pragma once

// UI_PlayerBaseInfo: the player-info bar, one component that forms borrow
// and the form manager's close-all sends back to its home node.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LuaScript;
namespace Platform::Engine {
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class UI_PlayerBaseInfo : public Platform::Engine::Behaviour {
 public:
  static inline Platform::Engine::Handle<UI_PlayerBaseInfo> instance;

  Platform::Engine::Handle<LuaScript> luaPanel;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _rectTrans;

  // Moves under `parent`, tells the script "IsMain" and has it redraw.
  void ChangeParent(Platform::Engine::Transform* parent, bool isMain);
  // The same, home and as the main bar; nothing without a home node.
  void ResetParent();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
