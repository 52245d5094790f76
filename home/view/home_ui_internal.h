#pragma once

// Helpers the home UI panels share.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

// The language text of `lang` with "{0}" filled with `value`; the number
// alone while the text is missing, the text as it stands when it is no
// valid format.
std::string HomeUILangFormat(int32_t lang, int32_t value);

// The node at `path` (child names, in order) below `root`; empty when one
// is missing.
Platform::Engine::Handle<Platform::Engine::Transform> HomeUIFind(Platform::Engine::Transform& root,
                                                                 std::initializer_list<const char*> path);

// The T on the node at `path` below `root`, or empty.
template <class T>
Platform::Engine::Handle<T> HomeUIGet(Platform::Engine::Transform& root, std::initializer_list<const char*> path) {
  auto at = HomeUIFind(root, path);
  if (!at) return {};
  return at->GetSceneObject().template GetComponent<T>();
}
