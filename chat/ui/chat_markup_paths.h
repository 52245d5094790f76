#pragma once

// Child look-ups by "A/B/C" paths under a transform, for the chat markup
// panels.
//
// Threading: main thread only.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace ChatMarkupPaths {

// The descendant at `path` (direct children by name, first match at each
// step); empty when a step is missing.
inline Platform::Engine::Handle<Platform::Engine::Transform> Find(const Platform::Engine::Transform& root,
                                                                  std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at;
  const Platform::Engine::Transform* from = &root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    at = from->Find(path.substr(0, slash));
    if (!at) return {};
    from = at.Get();
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

template <class T>
Platform::Engine::Handle<T> FindComponent(const Platform::Engine::Transform& root, std::string_view path) {
  const Platform::Engine::Handle<Platform::Engine::Transform> at = Find(root, path);
  return at ? at->GetSceneObject().GetComponent<T>() : Platform::Engine::Handle<T>();
}

}  // namespace ChatMarkupPaths
