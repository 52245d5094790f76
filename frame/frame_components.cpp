#include "frame/frame_components.h"

#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"

void RegisterFrameComponents(Platform::Engine::ComponentRegistry& registry) {
  CoroutineMgr::RegisterType(registry);
  GameEventManager::RegisterType(registry);
}
