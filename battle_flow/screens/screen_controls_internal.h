#pragma once

// The screens find their controls by object name anywhere under their own
// object, as the form templates name them.

#include <string_view>

#include "game_utils/transform_helper.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace BattleScreens {

// The component T of the first object named `name` under `root`; empty
// for none.
template <class T>
Platform::Engine::Handle<T> ControlAt(Platform::Engine::Transform& root, std::string_view name) {
  Platform::Engine::Handle<Platform::Engine::Transform> found = TransformHelper::RecursiveFindChild(root, name);
  if (!found) return {};
  if constexpr (std::is_same_v<T, Platform::Engine::Transform>)
    return found;
  else
    return found->GetSceneObject().template GetComponent<T>();
}

}  // namespace BattleScreens
