/*
 * Writes the engine log lines for MonoSingletonT<T>::Instance(), outside the template so that its
 * header needs no log header. A call that finds the slot filled logs nothing; one that searches
 * logs a single line, since duplicates return before the created and found cases.
 */
#include "game_utils/mono_singleton_t.h"

#include "platform/engine/engine_log.h"

namespace GameUtils {

void LogMonoSingletonDuplicates() {
  Platform::Engine::EngineLog::Error(
      "[MonoSingleton] Something went really wrong  - there should never be more than 1 "
      "singleton! Reopening the scene might fix it.");
}

void LogMonoSingletonCreated(const std::string& fullTypeName,
                             const Platform::Engine::SceneObject& object) {
  // Instance() names the object before calling this, so the line shows its final name.
  Platform::Engine::EngineLog::Info("[Singleton] An instance of " + fullTypeName +
                                    " is needed in the scene, so '" + object.GetName() +
                                    "' was created to survive scene loads.");
}

void LogMonoSingletonFound(const Platform::Engine::SceneObject& object) {
  Platform::Engine::EngineLog::Info("[Singleton] Using instance already created: " +
                                    object.GetName());
}

}  // namespace GameUtils
