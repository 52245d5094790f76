/*
 * Writes the error entry for a failed Init, keeping the engine log out of the template header.
 */
#include "resources/resource_singleton.h"

#include "platform/engine/engine_log.h"

namespace ResourceSingletonLog {

void InitFailed(const std::string& typeName) {
  Platform::Engine::EngineLog::Error("[ResourceSingleton] getInstance().Init() failed, type=" + typeName);
}

}  // namespace ResourceSingletonLog
