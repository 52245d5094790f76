/*
 * Keeps the bar reachable through `instance` and moves it between a borrowing form and its home
 * node. Both moves reset scale and anchored position, and set IsMain before raising Refresh so
 * that the redraw can read the new value. Awake finds the script and the rect they use; a missing
 * one is skipped.
 */
#include "ui/panels/ui_player_base_info.h"

#include "frame/lua_script.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "ui/ports/ui_bars_port.h"

void UI_PlayerBaseInfo::Awake() {
  instance = Platform::Engine::HandleOf(this);
  luaPanel = GetSceneObject().GetComponent<LuaScript>();
  _rectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform()));
}

void UI_PlayerBaseInfo::OnDestroy() {
  // A newer bar may have taken over `instance` in its own Awake; the older one must not clear it.
  if (instance.Get() == this) instance = nullptr;
}

void UI_PlayerBaseInfo::ChangeParent(Platform::Engine::Transform* parent, bool isMain) {
  GetTransform().SetParent(parent);
  GetTransform().SetLocalScale({1, 1, 1});
  if (_rectTrans) _rectTrans->SetAnchoredPosition({0, 0});
  if (LuaScript* s = luaPanel.Get()) {
    s->setParam("IsMain", CommonLang::Dyn(isMain));
    s->DoLuaEvent(LuaEventEnum::Refresh);
  }
}

void UI_PlayerBaseInfo::ResetParent() {
  Platform::Engine::Transform* home = UIBarsHome::baseInfoParent.Get();
  // Returns before the script is told, so without a home node the bar keeps both its parent and
  // its last IsMain.
  if (home == nullptr) return;
  if (LuaScript* s = luaPanel.Get()) {
    s->setParam("IsMain", CommonLang::Dyn(true));
    s->DoLuaEvent(LuaEventEnum::Refresh);
  }
  GetTransform().SetParent(home);
  GetTransform().SetLocalScale({1, 1, 1});
  if (_rectTrans) _rectTrans->SetAnchoredPosition({0, 0});
}
