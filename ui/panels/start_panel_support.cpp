/*
 * Builds start-up panels from built-in templates and gives them null-tolerant access to the scene,
 * the UI manager and the coroutine manager. CreateBuiltin parents what it makes to TopLayer, and
 * the header's CreateBuiltinPanel and FindAt build on CreateBuiltin and FindPath. The helpers look
 * up the running engine or manager on each call and keep no state, so they can be called before
 * those exist and then fall back to an empty result, a neutral number or no action.
 */
#include "ui/panels/start_panel_support.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/ports/builtin_resources.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/text.h"
#include "ui/animation/anim_tweens_internal.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/main_scene_component.h"
#include "ui/panels/panel_permission.h"
#include "ui/panels/panel_permission_desc.h"
#include "ui/panels/panel_provide.h"
#include "ui/panels/panel_sharp_ui.h"
#include "ui/panels/panel_uploading.h"
#include "ui/panels/panel_waiting_ui.h"
#include "ui/panels/ui_net_error.h"
#include "ui/panels/ui_notice.h"
#include "ui/panels/uploading_control.h"
#include "ui/panels/user_agreement_panel.h"

namespace StartPanelSupport {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

Transform* TopLayer() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  Handle<SceneObject> main = runtime->FindObject("MainNode");
  if (!main) return nullptr;
  // FindPath may fail as well, so null can mean no engine, no "MainNode" or no layer below it.
  return FindPath(main->GetTransform(), "UIRoot/TopLayer");
}

Handle<SceneObject> CreateBuiltin(std::string_view path) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return {};
  // Building from a template can throw; the catch turns that into a log entry and an empty handle,
  // so callers have one failure to test for.
  try {
    Platform::Engine::ObjectTemplates templates(BuiltinResources());
    // TopLayer's result is passed on unchecked: a scene without the layer gives a null parent
    // here, not an early return.
    Handle<SceneObject> made = templates.Instantiate(*runtime, path, TopLayer());
    if (!made) Platform::Engine::EngineLog::Error("No built-in template " + std::string(path));
    return made;
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error("Built-in template " + std::string(path) + " failed: " + e.what());
    return {};
  }
}

Transform* FindPath(Transform& from, std::string_view path) { return UiAnimTweens::FindByPath(from, path); }

void SetTextAt(Transform& from, std::string_view path, const CommonLang::Str& text) {
  // FindAt is empty both for a broken path and for an object without a Text, so a template may
  // leave out a label.
  if (auto label = FindAt<Platform::Engine::Text>(from, path)) label->SetText(text.str());
}

void FitScreen(Platform::Engine::RectTransform* rect) {
  if (rect == nullptr) return;
  if (UIManager* manager = UIManager::Existing()) manager->ScreenFitter(rect);
}

float NotchScale() {
  UIManager* manager = UIManager::Existing();
  return manager != nullptr ? manager->GetPanelChangeScale_Notch() : 1.0f;
}

// Only the height comes from `like`, read once at the call: a `like` of 900 by 2400 gives 1080 by
// 2400. Later changes to `like` are not followed, so its layout must be settled first.
void SizeLikePanel(Platform::Engine::RectTransform* rect, const Platform::Engine::RectTransform* like) {
  if (rect == nullptr || like == nullptr) return;
  rect->SetSizeWithCurrentAnchors(Platform::Engine::RectTransform::Axis::Horizontal, 1080);
  rect->SetSizeWithCurrentAnchors(Platform::Engine::RectTransform::Axis::Vertical, like->GetRect().height);
}

// With 0 as the fallback, a timer that adds this value stands still while no engine runs.
float FrameTime() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->DeltaTime() : 0.0f;
}

void DestroyObject(SceneObject* object) {
  if (object == nullptr) return;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->Destroy(object);
}

// The routine is taken by value and moved on to the manager; without a manager it is dropped when
// this call returns. StopKey finds it again by key, so both calls must use the same text.
void StartKey(std::string_view key, Platform::Engine::Routine routine, bool save) {
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StarCor(key, std::move(routine), save);
}

void StopKey(std::string_view key) {
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(key);
}

}  // namespace StartPanelSupport

void RegisterStartUpPanelComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  // The first string is the name templates use. The second template argument is the base type:
  // Behaviour for these panels, UIBase for UserAgreementPanel at the end.
  registry.Register<PanelPermission, Behaviour>("PanelPermission", "Game.UI.PanelPermission");
  registry.Register<PanelPermissionDesc, Behaviour>("PanelPermissionDesc", "Game.UI.PanelPermissionDesc");
  registry.Register<PanelSharpUI, Behaviour>("PanelSharpUI", "Game.UI.PanelSharpUI");
  registry.Register<PanelUploading, Behaviour>("PanelUploading", "Game.UI.PanelUploading");
  registry.Register<PanelWaitingUI, Behaviour>("PanelWaitingUI", "Game.UI.PanelWaitingUI");
  registry.Register<UINetError, Behaviour>("UINetError", "Game.UI.UINetError");
  registry.Register<UINotice, Behaviour>("UINotice", "Game.UI.UINotice");
  registry.Register<PanelProvide, Behaviour>("PanelProvide", "Game.UI.PanelProvide");
  registry.Register<Main, Behaviour>("Main", "Game.Main");
  registry.Register<UploadingControl, Behaviour>("UploadingControl", "Game.UploadingControl");
  registry.Register<UserAgreementPanel, UIBase>("UserAgreementPanel", "Game.UI.UserAgreementPanel");
}
