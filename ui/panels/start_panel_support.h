#pragma once

// Helpers the start-up panels share: they run before the form manager has
// forms, so each one is an object template of the built-in resources
// placed on the top UI layer, with its texts written by child path.
//
// Threading: main thread only.

#include <string>
#include <string_view>


#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {
class ComponentRegistry;
class RectTransform;
}  // namespace Platform::Engine

namespace StartPanelSupport {

// The object at "MainNode/UIRoot/TopLayer"; null when the scene has none.
Platform::Engine::Transform* TopLayer();
// Builds the built-in template `path` under the top layer; empty (with an
// error entry in the engine log) when it is missing or malformed, or no
// engine runs.
Platform::Engine::Handle<Platform::Engine::SceneObject> CreateBuiltin(std::string_view path);
// CreateBuiltin, returning the object's T (added when the template has
// none); empty when nothing was built.
template <class T>
Platform::Engine::Handle<T> CreateBuiltinPanel(std::string_view path);
// The component T of `T` on the object at `path` below `from` ("" is
// `from` itself); empty when a part of the path or the component is
// missing.
template <class T>
Platform::Engine::Handle<T> FindAt(Platform::Engine::Transform& from, std::string_view path);
Platform::Engine::Transform* FindPath(Platform::Engine::Transform& from, std::string_view path);
// Writes `text` into the label at `path`; nothing when there is none.
void SetTextAt(Platform::Engine::Transform& from, std::string_view path, const CommonLang::Str& text);
// UIManager::ScreenFitter on the running manager; nothing without one.
void FitScreen(Platform::Engine::RectTransform* rect);
// UIManager::GetPanelChangeScale_Notch of the running manager; 1 without one.
float NotchScale();
// Makes `rect` 1080 wide and as high as `like`.
void SizeLikePanel(Platform::Engine::RectTransform* rect, const Platform::Engine::RectTransform* like);
// The engine's frame time; 0 without an engine.
float FrameTime();
// Destroys `object` at the end of the frame; nothing for null.
void DestroyObject(Platform::Engine::SceneObject* object);
// The CoroutineMgr's keyed start and stop; nothing without one.
void StartKey(std::string_view key, Platform::Engine::Routine routine, bool save = false);
void StopKey(std::string_view key);

}  // namespace StartPanelSupport

// Registers the start-up panels as components, so their templates name
// them: "PanelPermission", "PanelPermissionDesc", "PanelSharpUI",
// "PanelUploading", "PanelWaitingUI", "UINetError", "UINotice",
// "PanelProvide", "Main", "UploadingControl" and "UserAgreementPanel".
void RegisterStartUpPanelComponents(Platform::Engine::ComponentRegistry& registry);

template <class T>
Platform::Engine::Handle<T> StartPanelSupport::CreateBuiltinPanel(std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::SceneObject> obj = CreateBuiltin(path);
  if (!obj) return {};
  Platform::Engine::Handle<T> panel = obj->GetComponent<T>();
  return panel ? panel : obj->AddComponent<T>();
}

template <class T>
Platform::Engine::Handle<T> StartPanelSupport::FindAt(Platform::Engine::Transform& from, std::string_view path) {
  Platform::Engine::Transform* found = FindPath(from, path);
  if (found == nullptr) return {};
  return found->GetSceneObject().GetComponent<T>();
}
