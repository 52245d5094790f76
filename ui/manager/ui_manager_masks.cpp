// Mask placement and the manager's queries over layers and the open list.

#include <vector>

#include "frame/ports/ui_base.h"
#include "platform/engine/render/graphic.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_internal.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using UIManagerInternal::ConfigOf;
using UIManagerInternal::FormName;

// Puts each layer's mask directly beneath its topmost visible form and answers questions about
// which forms are open. SetMask and CloseMask work on the layer's child named "Mask", which MaskOf
// finds once and caches by the layer's instance id. The queries draw on two sources: some read the
// children of a layer in sibling order, others walk the form lists allUI and insertList. A form's
// config entry supplies its layer index, which LayerOf turns into a transform, and its mask
// strength. CheckIsMainUI keeps its answer in openOnlyMainUI, which OnpenOnelyMainUI refreshes
// before returning it.
constexpr const char* kUIManagerMaskName = "Mask";

}  // namespace

Platform::Engine::RectTransform* UIManager::LayerOf(int32_t uiType) const {
  // The range test comes before the cast to size_t, so a negative type cannot wrap round to a huge
  // index. Callers must expect null, both here and from a layer that was not bound.
  if (uiType < 0 || uiType >= static_cast<int32_t>(layerTrans.size())) return nullptr;
  return layerTrans[static_cast<size_t>(uiType)].Get();
}

UIManager::TransformHandle UIManager::MaskOf(Transform& layer) {
  // This is a reference into the map, so the assignment below fills the cached entry itself. An
  // entry that is still empty is searched for again on the next call.
  TransformHandle& cached = cachedMasks[layer.GetInstanceID()];
  if (!cached) cached = layer.Find(kUIManagerMaskName);
  return cached;
}

void UIManager::SetMask(Transform* layer, bool /*isClose*/) {
  if (layer == nullptr) return;
  const TransformHandle mask = MaskOf(*layer);
  if (!mask) return;
  // The mask goes off first, so each early return below leaves the layer without one.
  mask->GetSceneObject().SetActive(false);
  int32_t top = -1;
  UIBase* form = nullptr;
  // Walks down from the last sibling, which draws on top. The loop stops at the first active child
  // that carries a UIBase, so `form` and `top` are set together.
  for (int32_t i = layer->ChildCount() - 1; i >= 0 && form == nullptr; --i) {
    SceneObject& child = layer->GetChild(i)->GetSceneObject();
    if (child.GetName() == kUIManagerMaskName || !child.ActiveSelf()) continue;
    if (Handle<UIBase> base = child.GetComponent<UIBase>()) {
      form = base.Get();
      top = i;
    }
  }
  if (form == nullptr) {
    // With no visible form in the top layer, the middle layer gets its mask placed instead.
    if (layer->GetName() == "TopLayer") SetMask(MiddleLayer().Get());
    return;
  }
  mask->GetSceneObject().SetActive(form->UseMask);
  int32_t lastMask = -1;
  for (int32_t i = 0; i < layer->ChildCount(); ++i)
    if (layer->GetChild(i)->GetName() == kUIManagerMaskName) lastMask = i;
  // Either way the mask ends directly under the form: moving it down from
  // below the form shifts the form one place.
  const bool formIsLast = top == layer->ChildCount() - 1;
  // With children A, B, Mask and B on top, top is 1 and lastMask 2, so index 1 gives A, Mask, B.
  // With Mask, A, B, the form is last at 2, and index 1 again gives A, Mask, B. When the form is
  // last the mask lies before it, so top - 1 does not go below zero.
  mask->SetSiblingIndex(formIsLast || lastMask < top ? top - 1 : top);
  if (const ConfigParam param = ConfigOf(FormName(form->GetSceneObject().GetName())))
    if (Handle<Platform::Engine::Image> image = mask->GetSceneObject().GetComponent<Platform::Engine::Image>()) {
      Platform::Engine::Color color = image->GetColor();
      // MaskValue is a percentage: 60 gives an alpha of 0.6, and anything below 1 takes the
      // default. A form without a config entry leaves the alpha as the last form set it.
      color.a = param->MaskValue < 1 ? kDefaultMaskAlpha : static_cast<float>(param->MaskValue) / 100.0f;
      image->SetColor(color);
    }
}

void UIManager::CloseMask(Transform* layer) {
  if (layer == nullptr) return;
  if (const TransformHandle mask = MaskOf(*layer)) mask->GetSceneObject().SetActive(false);
}

// --- queries ---

UIManager::TransformHandle UIManager::GetForm(const std::string& formKey) const {
  // allUI is searched before insertList, so a form found in the former wins when both hold the
  // key. The match is on uiKey, not on the object's name.
  for (const std::vector<Handle<UIBase>>* list : {&allUI, &insertList})
    for (const Handle<UIBase>& form : *list)
      if (const UIBase* base = form.Get(); base != nullptr && !base->IsDestroy() && base->uiKey == formKey)
        return Platform::Engine::HandleOf(&base->GetTransform());
  return {};
}

UIManager::TransformHandle UIManager::FindForm(const std::string& formKey, Transform* parent) const {
  if (parent == nullptr) return {};
  // Looks at direct children only and does not ask whether they are active, so a hidden form is
  // found too.
  for (int32_t i = 0; i < parent->ChildCount(); ++i) {
    const Handle<Transform> child = parent->GetChild(i);
    if (const Handle<UIBase> base = child->GetSceneObject().GetComponent<UIBase>();
        base && !base->IsDestroy() && base->uiKey == formKey)
      return child;
  }
  return {};
}

bool UIManager::CheckUIOpen(const std::string& uiKey) const {
  const ConfigParam param = ConfigOf(uiKey);
  // An out-of-range UIType makes LayerOf return null, which the other overload answers with false.
  return param != nullptr && CheckUIOpen(uiKey, LayerOf(param->UIType));
}

bool UIManager::CheckUIOpen(const std::string& uiKey, const Transform* layer) const {
  if (layer == nullptr) return false;
  // kept: a prefix test ("UI_Home" matches "UI_HomeEdit"); scripts rely on it
  for (int32_t i = 0; i < layer->ChildCount(); ++i) {
    const SceneObject& child = layer->GetChild(i)->GetSceneObject();
    // ActiveSelf is the child's own flag, so a form still counts as open while its whole layer is
    // switched off.
    if (child.ActiveSelf() && child.GetName().starts_with(uiKey)) return true;
  }
  return false;
}

bool UIManager::CheckUIOnlyOpen(const std::string& uiKey) const {
  const ConfigParam param = ConfigOf(uiKey);
  if (param == nullptr) return false;
  const Transform* layer = LayerOf(param->UIType);
  // ChildCount takes in inactive children and the mask, so the form must be the only child of any
  // kind.
  return layer != nullptr && layer->ChildCount() == 1 && CheckUIOpen(uiKey);
}

bool UIManager::CheckStageUIOpen(const std::string& fromKey) const {
  // The first active form in list order that is configured for the middle or top layer, and is not
  // a main one, decides the answer. Without such a form the result is true.
  for (const Handle<UIBase>& form : allUI) {
    const UIBase* base = form.Get();
    if (base == nullptr) continue;
    const SceneObject& object = base->GetSceneObject();
    const std::string name(FormName(object.GetName()));
    // This test comes before the active check, so an inactive UI_CheckpointInfo also answers true
    // if the walk reaches it.
    if (fromKey == "UI_BattleEmbattle" && name == "UI_CheckpointInfo") return true;
    const ConfigParam param = ConfigOf(name);
    if (param == nullptr || IsMainUIKey(name)) continue;
    if (param->UIType != static_cast<int32_t>(LayerEnum::Middle) && param->UIType != static_cast<int32_t>(LayerEnum::Top))
      continue;
    if (object.ActiveSelf()) return name == fromKey;
  }
  return true;
}

bool UIManager::OnpenOnelyMainUI() {
  CheckIsMainUI();
  return openOnlyMainUI;
}

void UIManager::CheckIsMainUI() {
  // Starting from true means an empty list counts as main UI only. Forms parked under the cache
  // root are passed over even if active.
  openOnlyMainUI = true;
  for (const Handle<UIBase>& form : allUI) {
    const UIBase* base = form.Get();
    if (base == nullptr) continue;
    const SceneObject& object = base->GetSceneObject();
    if (!object.ActiveSelf() || IsInCacheNode(&object.GetTransform())) continue;
    if (!IsMainUIKey(FormName(object.GetName()))) {
      openOnlyMainUI = false;
      return;
    }
  }
}

bool UIManager::IsInCacheNode(const Transform* transform) const {
  const Transform* cache = uiCacheRoot.Get();
  if (cache == nullptr || transform == nullptr) return false;
  // The climb starts at the parent and ends at the object named "UIRoot", so a form in a normal
  // layer need not be followed to the top of the scene.
  for (Transform* parent = transform->GetParent().Get(); parent != nullptr; parent = parent->GetParent().Get()) {
    if (parent == cache) return true;
    if (parent->GetName() == "UIRoot") return false;
  }
  return false;
}
