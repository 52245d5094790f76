// Preloading forms by tag, the pooled-object lookup, hiding and showing
// the forms or whole layers, and the cut-scene backdrop's fades.

#include <string>
#include <utility>

#include "frame/ports/ui_base.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_internal.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Fades the backdrop image's alpha to `to`, then runs `callback`.
void UIPreloadFadeMark(Platform::Engine::Image& mark, float to, float seconds, UIManager::Action callback) {
  // The getter reads the present alpha, so a new fade starts from wherever an earlier one left it.
  // The setter rereads the colour at each step and changes only its alpha, which lets a tint set
  // during the fade survive.
  const Handle<Platform::Engine::Image> target = Platform::Engine::HandleOf(&mark);
  Platform::Engine::Tweens::To(
      [target] { return target->GetColor().a; },
      [target](float alpha) {
        Platform::Engine::Color color = target->GetColor();
        color.a = alpha;
        target->SetColor(color);
      },
      to, seconds)
      ->SetTarget(target)
      .OnComplete(std::move(callback));
}

}  // namespace

// Opens each queued tag's form, one a frame, and parks it under the cache
// root.
Platform::Engine::Routine UIManagerPreloadRoutine(Handle<UIManager> self) {
  for (;;) {
    // The manager is looked up again on each round because it may be gone after the wait for the
    // next frame. An empty queue ends the routine.
    UIManager* manager = self.Get();
    if (manager == nullptr || manager->allPreloadUITag.empty()) co_return;
    // The tag is moved into a local before pop_front destroys its slot; the log and the callback
    // below still need it.
    const std::string tag = std::move(manager->allPreloadUITag.front());
    manager->allPreloadUITag.pop_front();
    // Skipped tags go straight to the next round without waiting, so they cost no frame.
    if (tag.empty() || manager->HasPreloadTag(tag)) continue;
    Fun::OutputLog(1, "LoadAllPreloadUI tag = ", tag);
    // kept: the preload goes through the whole show-finish ("OnOpenUI"
    // included); scripts rely on it
    manager->ShowForm(tag, false, [self, tag](UIManager::GameObject obj) {
      UIManager* owner = self.Get();
      if (owner == nullptr) return;
      // A failed load records nothing, so HasPreloadTag stays false and the tag can be queued
      // again.
      if (!obj) {
        Fun::OutputLog(1, "Failed to load UI with tag = ", tag);
        return;
      }
      // The form is moved to the cache and recorded before Preloaded runs, and it is switched off
      // last. The handle is tested again before that step in case the form no longer exists.
      if (Transform* cache = owner->UICacheRoot().Get()) obj->GetTransform().SetParent(cache);
      owner->OnPreloadUI(tag, obj);
      if (Handle<UIBase> base = obj->GetComponent<UIBase>()) base->Preloaded();
      if (obj) obj->SetActive(false);
    });
    // Waiting here spreads the cost of opening forms over several frames.
    co_await Platform::Engine::NextFrame{};
  }
}

void UIManager::StartPreload() {
  // The routine reads the manager's own queue on each round, so tags added while it runs are
  // handled in the same run. Tags added after it has ended need another call.
  StartRoutine(UIManagerPreloadRoutine(Platform::Engine::HandleOf(this)), "LoadAllPreloadUI");
}

void UIManager::OnPreloadUI(const std::string& tag, GameObject obj) {
  // The first object recorded for a tag stays; a later one is refused with a warning and is not
  // destroyed here.
  if (allPreloadUI.contains(tag)) {
    Platform::Engine::EngineLog::Warning("UI with tag " + tag + " is already preloaded.");
    return;
  }
  allPreloadUI.emplace(tag, std::move(obj));
}

bool UIManager::HasPreloadTag(const std::string& tag) const {
  return allPreloadUI.contains(tag);
}

UIManager::GameObject UIManager::GetPreloadUI(const std::string& tag) const {
  const auto found = allPreloadUI.find(tag);
  // The entry stays in the map, so the same object can be fetched again. An unknown tag gives an
  // empty handle.
  return found != allPreloadUI.end() ? found->second : GameObject();
}

UIManager::GameObject UIManager::GetPooledObject(const std::string& formKey) const {
  // A pooled object is free when it is inactive in the hierarchy, which includes one under a
  // hidden parent. It is not taken off the list, so it remains available until someone activates
  // it.
  for (const GameObject& pooled : pooledObjects)
    if (pooled && pooled->GetName() == formKey && !pooled->ActiveInHierarchy()) return pooled;
  return {};
}

// --- hiding ---

void UIManager::SetLayerChildrenActive(bool active) {
  for (const RectHandle& layer : layerTrans) {
    const Transform* layerTransform = layer.Get();
    if (layerTransform == nullptr) continue;
    for (int32_t i = 0; i < layerTransform->ChildCount(); ++i) {
      SceneObject& child = layerTransform->GetChild(i)->GetSceneObject();
      const std::string_view name = UIManagerInternal::FormName(child.GetName());
      // The mask and the waiting panel keep their present state, since SetMask and other code
      // control them separately. Nothing records the earlier flags, so switching on also activates
      // children that were already off.
      if (child.GetName() != "Mask" && name != "PanelWaiting") child.SetActive(active);
    }
  }
}

void UIManager::HideAllUI() {
  // The flag is not a counter: after two calls to HideAllUI, one ShowAllUI brings the forms back.
  if (isHideAllUI) return;
  isHideAllUI = true;
  SetLayerChildrenActive(false);
}

void UIManager::ShowAllUI() {
  if (!isHideAllUI) return;
  isHideAllUI = false;
  SetLayerChildrenActive(true);
}

namespace {

// The first child of the bottom, middle or top layer that is the form
// `uiKey`.
UIManager::GameObject UIPreloadLayerForm(const UIManager& manager, const std::string& uiKey) {
  for (const UIManager::RectHandle& layer : {manager.BottomLayer(), manager.MiddleLayer(), manager.TopLayer()})
    if (const Transform* layerTransform = layer.Get())
      if (UIManager::GameObject form = UIManagerInternal::FirstChildNamed(*layerTransform, uiKey)) return form;
  return {};
}

}  // namespace

void UIManager::HideUI(const std::string& uiKey) {
  // Only the active flag changes here; the form is neither closed nor moved out of its layer.
  if (GameObject form = UIPreloadLayerForm(*this, uiKey)) form->SetActive(false);
}

void UIManager::ShowUI(const std::string& uiKey) {
  if (GameObject form = UIPreloadLayerForm(*this, uiKey)) form->SetActive(true);
}

void UIManager::HideAllUILayer() {
  // Switches the layer objects themselves and leaves the children's own flags alone, so
  // ResumeAllUILayer brings back exactly the forms that were active. HideAllUI works on the
  // children instead.
  for (const RectHandle& layer : layerTrans)
    if (layer) layer->GetSceneObject().SetActive(false);
}

void UIManager::ResumeAllUILayer() {
  for (const RectHandle& layer : layerTrans)
    if (layer) layer->GetSceneObject().SetActive(true);
}

// --- cut-scene backdrop ---

void UIManager::ShowCGBack(float fadeTime, Action callback, float maskEndValue) {
  Platform::Engine::Image* mark = cgMark.Get();
  // Without a backdrop image nothing fades and the callback does not run.
  if (mark == nullptr) return;
  // The layers are hidden only when the backdrop was off. A second call while it is showing just
  // starts another fade.
  if (!mark->GetSceneObject().ActiveSelf()) {
    mark->GetSceneObject().SetActive(true);
    HideAllUILayer();
  }
  UIPreloadFadeMark(*mark, maskEndValue, fadeTime, std::move(callback));
}

void UIManager::HideCGBack(float fadeTime, Action callback) {
  // The fade leaves the backdrop object active and the layers hidden. CloseCGBack switches the
  // object off, and ResumeAllUILayer brings the layers back.
  if (Platform::Engine::Image* mark = cgMark.Get()) UIPreloadFadeMark(*mark, 0, fadeTime, std::move(callback));
}

void UIManager::CloseCGBack() {
  if (Platform::Engine::Image* mark = cgMark.Get()) mark->GetSceneObject().SetActive(false);
}
