/*
 * Adds the frame's component types to the registry the host passes in, one registration call per
 * type or group. The script components come last, after the pooled-component base they rest on.
 */
#include "frame/frame_components.h"

#include "frame/console_main.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/global_node.h"
#include "frame/loading_comp.h"
#include "frame/lua_script.h"
#include "frame/scene_main.h"
#include "frame/ui_func_listener_comp.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"

void RegisterFrameComponents(Platform::Engine::ComponentRegistry& registry) {
  CoroutineMgr::RegisterType(registry);
  GameEventManager::RegisterType(registry);
  LoadingComp::RegisterType(registry);
  GameApp::RegisterType(registry);
  GlobalNode::RegisterType(registry);
  SceneMain::RegisterType(registry);
  GameModuleMgr::RegisterType(registry);
  UIRedDotListenerComp::RegisterType(registry);
  UIFuncListenerComp::RegisterType(registry);
  ConsoleMain::RegisterType(registry);
  // The game utilities may already be on this registry. LifecycleComp stands for their whole set:
  // when it is found, the set is not registered a second time.
  if (registry.Of<LifecycleComp>() == nullptr) GameUtils::RegisterGameUtilsComponents(registry);
  RegisterLuaScriptComponents(registry);
}
