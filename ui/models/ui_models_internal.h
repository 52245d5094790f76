#pragma once

// Shared by the two managers of this folder; not for callers.

#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"

// The transform at the slash-separated `path` below `from`; empty when a
// step is missing.
inline Platform::Engine::Handle<Platform::Engine::Transform> UiModelsFindPath(Platform::Engine::Transform& from,
                                                                              std::string_view path) {
  return Platform::Engine::HandleOf(UiAnimTweens::FindByPath(from, path));
}
