#pragma once

// Shared by the two managers of this folder; not for callers.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"

// The transform at the slash-separated `path` below `from`; empty when a
// step is missing.
inline Platform::Engine::Handle<Platform::Engine::Transform> UiModelsFindPath(Platform::Engine::Transform& from,
                                                                              std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&from);
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}
