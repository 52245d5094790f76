#pragma once

// Helpers shared by the reward displays.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"

namespace RewardsInternal {

// The descendant at the '/'-separated `path` of direct-child names; empty
// when a step is missing.
inline Platform::Engine::Handle<Platform::Engine::Transform> FindPath(Platform::Engine::Transform& root,
                                                                      std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&root);
  while (at && !path.empty()) {
    const size_t cut = path.find('/');
    at = at->Find(path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return at;
}

}  // namespace RewardsInternal
