#pragma once

// What the manager's files share: form names, config lookups, the request
// of one show, and get-or-add.

#include <memory>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"

namespace UIManagerInternal {

inline constexpr std::string_view kCloneSuffix = "(Clone)";

// `name` without a trailing "(Clone)".
inline std::string_view FormName(std::string_view name) {
  if (name.size() >= kCloneSuffix.size() && name.substr(name.size() - kCloneSuffix.size()) == kCloneSuffix)
    name.remove_suffix(kCloneSuffix.size());
  return name;
}

// The config record of a form; null for none.
inline UIManager::ConfigParam ConfigOf(std::string_view uiName) {
  return ConfigTools::GetUIResourceConfigParam(CommonLang::Str(uiName));
}

// The first child of `parent`, lowest index first, whose form name is
// `name`; empty for none.
inline UIManager::GameObject FirstChildNamed(const Platform::Engine::Transform& parent, std::string_view name) {
  for (int32_t i = 0; i < parent.ChildCount(); ++i) {
    Platform::Engine::SceneObject& child = parent.GetChild(i)->GetSceneObject();
    if (FormName(child.GetName()) == name) return Platform::Engine::HandleOf(&child);
  }
  return {};
}

template <class T>
Platform::Engine::Handle<T> GetOrAdd(Platform::Engine::SceneObject& object) {
  if (Platform::Engine::Handle<T> found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

}  // namespace UIManagerInternal

// One show of a form, from the request to the show-finish.
struct UIManager::ShowRequest {
  std::string formKey;
  ConfigParam param;
  RectHandle layer;
  GameObject obj;
  bool useMask = false;
  FormCallback callback;
  Action animFinishCallback;
};
