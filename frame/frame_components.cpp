#include "frame/frame_components.h"

#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "frame/loading_comp.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"

void RegisterFrameComponents(Platform::Engine::ComponentRegistry& registry) {
  CoroutineMgr::RegisterType(registry);
  GameEventManager::RegisterType(registry);
  LoadingComp::RegisterType(registry);
  if (registry.Of<LifecycleComp>() == nullptr) GameUtils::RegisterGameUtilsComponents(registry);
  RegisterLuaScriptComponents(registry);
}
