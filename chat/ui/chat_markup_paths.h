#pragma once

// Child look-ups by "A/B/C" paths under a transform, for the chat markup
// panels.
//
// Threading: main thread only.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/start_panel_support.h"

namespace ChatMarkupPaths {

// The descendant at `path` (direct children by name, first match at each
// step); empty when a step is missing.
inline Platform::Engine::Handle<Platform::Engine::Transform> Find(const Platform::Engine::Transform& root,
                                                                  std::string_view path) {
  if (path.empty()) return {};
  Platform::Engine::Transform* at = StartPanelSupport::FindPath(const_cast<Platform::Engine::Transform&>(root), path);
  return at != nullptr ? Platform::Engine::HandleOf(at) : Platform::Engine::Handle<Platform::Engine::Transform>();
}

template <class T>
Platform::Engine::Handle<T> FindComponent(const Platform::Engine::Transform& root, std::string_view path) {
  const Platform::Engine::Handle<Platform::Engine::Transform> at = Find(root, path);
  return at ? at->GetSceneObject().GetComponent<T>() : Platform::Engine::Handle<T>();
}

}  // namespace ChatMarkupPaths
