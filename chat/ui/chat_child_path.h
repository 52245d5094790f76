#pragma once

// Finds a descendant by a literal child path ("Container/Panel/Top"),
// each step the first direct child of that name; null when a step is
// missing. An empty path is the transform itself.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/start_panel_support.h"

inline Platform::Engine::Transform* ChatFindChild(Platform::Engine::Transform& from, std::string_view path) {
  return StartPanelSupport::FindPath(from, path);
}

// The object at `path` under `from`; empty when there is none.
inline Platform::Engine::Handle<Platform::Engine::SceneObject> ChatFindObject(Platform::Engine::Transform& from,
                                                                              std::string_view path) {
  Platform::Engine::Transform* found = ChatFindChild(from, path);
  return found != nullptr ? Platform::Engine::HandleOf(&found->GetSceneObject())
                          : Platform::Engine::Handle<Platform::Engine::SceneObject>{};
}
