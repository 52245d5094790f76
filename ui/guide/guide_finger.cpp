/*
 * Keeps one tutorial finger alive behind a static handle and drives its skeletal animation by
 * hand. Creation either loads the template or reuses the live object, then leaves it hidden; the
 * bind calls run a script-installed hook and show it. Visibility goes through RenderEnable, and
 * Enable() gates both frame steps, so a hidden finger costs no animation work. Closing deactivates
 * the object without clearing the handle, which is what lets the next creation reuse it.
 */
#include "ui/guide/guide_finger.h"

#include <exception>
#include <utility>

#include "frame/lua_script.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "ui/manager/ui_manager.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;

void GuideFingerSetLayerDeep(Transform& trans, int32_t layer) {
  trans.GetSceneObject().SetLayer(layer);
  for (int32_t i = 0; i < trans.ChildCount(); ++i)
    if (Transform* child = trans.GetChild(i).Get()) GuideFingerSetLayerDeep(*child, layer);
}

Transform* GuideFingerCGLayer() {
  UIManager* manager = UIManager::Instance();
  return manager != nullptr ? manager->CGLayer().Get() : nullptr;
}

// An exception from the layer change is logged and swallowed, so the caller still gets to its
// sorting and hiding steps.
void GuideFingerSetLayer(Platform::Engine::SceneObject& obj, int32_t layer) {
  try {
    obj.SetLayer(layer);
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error(std::string("GuideFinger: ") + e.what());
  }
}

}  // namespace

Handle<GuideFinger> GuideFinger::CreateGuideFinger(Transform* parent, int32_t layer, const std::string& sortingName,
                                                   int32_t sortingOrder) {
  GuideFinger* finger = instance.Get();
  if (finger == nullptr || finger->IsDestroy()) {
    // Cleared before loading, so a missing loader or failed template leaves an empty handle
    // instead of a stale one.
    instance = nullptr;
    UIManager* manager = UIManager::Instance();
    const std::shared_ptr<::AssetLoader> loader = manager != nullptr ? manager->GetAssetLoader() : nullptr;
    if (loader == nullptr) return {};
    const Handle<Platform::Engine::SceneObject> obj =
        loader->LoadGameObjectSync(kTemplatePath, Platform::Engine::HandleOf(parent));
    if (!obj) return {};
    Handle<GuideFinger> made = obj->AddComponent<GuideFinger>();
    // Stored before the script is bound: if binding throws, the finger stays registered and
    // usable, only without its script.
    instance = made;
    finger = made.Get();
    try {
      finger->luaScript = Platform::Engine::HandleOf(LuaScript::BindingLuaScript(*obj, kScriptPath));
    } catch (const std::exception& e) {
      Platform::Engine::EngineLog::Error(std::string("GuideFinger: ") + e.what());
    }
    GuideFingerSetLayer(*obj, layer);
    // Covers the case where either handle is still empty after the component was added;
    // TakeAnimation fills just the missing ones.
    if (!finger->skeletonAnimation || !finger->meshRenderer) finger->TakeAnimation();
  } else {
    Transform& trans = finger->GetTransform();
    if (trans.GetParent().Get() != parent) trans.SetParent(parent);
    GuideFingerSetLayer(finger->GetSceneObject(), layer);
  }
  if (Platform::Engine::MeshRenderer* renderer = finger->Renderer()) {
    renderer->SetSortingLayerName(sortingName);
    renderer->SetSortingOrder(sortingOrder);
  }
  // With an animation and a cut-scene layer present, this also moves the finger out of `parent`
  // and under that layer.
  finger->RenderEnable(false);
  return instance;
}

void GuideFinger::DestroyGuideFinger() {
  GuideFinger* finger = instance.Get();
  if (finger != nullptr && !finger->IsDestroy()) finger->Close();
}

void GuideFinger::OnCreate() { TakeAnimation(); }

// The instance is compared first, so removing an old finger can't clear the handle of a newer one.
void GuideFinger::OnRemoved() {
  SetIsDestroy(true);
  if (instance.Get() == this) instance = nullptr;
}

void GuideFinger::TakeAnimation() {
  Platform::Engine::SceneObject& obj = GetSceneObject();
  if (!skeletonAnimation) skeletonAnimation = obj.GetComponent<Platform::Skeleton::SkeletonAnimation>();
  if (!meshRenderer) meshRenderer = obj.GetComponent<Platform::Engine::MeshRenderer>();
}

// May return null, so callers test the result. A renderer found here is cached in meshRenderer,
// the field Enable() reads.
Platform::Engine::MeshRenderer* GuideFinger::Renderer() {
  if (!meshRenderer && skeletonAnimation)
    meshRenderer = skeletonAnimation->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
  return meshRenderer.Get();
}

// The hook runs before the finger is shown, so it can be placed first. Without a hook the finger
// still appears, wherever it was.
void GuideFinger::BindTarget(int32_t bindType, TransformHandle targetTransform, float paddingX, float paddingY) {
  if (OnBindTarget) OnBindTarget(bindType, std::move(targetTransform), paddingX, paddingY);
  RenderEnable(true);
}

void GuideFinger::Bind2Target(int32_t bindType, TransformHandle fromTrans, TransformHandle toTrans, float fromPaddingX,
                              float fromPaddingY, float toPaddingX, float toPaddingY) {
  if (OnBind2Target)
    OnBind2Target(bindType, std::move(fromTrans), std::move(toTrans), fromPaddingX, fromPaddingY, toPaddingX,
                  toPaddingY);
  RenderEnable(true);
}

void GuideFinger::BindMapPos(Vector3 bindPos, float paddingX, float paddingY) {
  if (OnBindMapPos) OnBindMapPos(bindPos, paddingX, paddingY);
  RenderEnable(true);
}

void GuideFinger::RenderEnable(bool enable) {
  if (!skeletonAnimation) return;
  if (Platform::Engine::MeshRenderer* renderer = Renderer()) renderer->SetEnabled(enable);
  if (enable) {
    // A closed finger's object is inactive: showing must bring it back.
    GetSceneObject().SetActive(true);
    return;
  }
  // Only hiding reparents. Showing leaves the parent alone, so a parent chosen by a bind hook
  // survives the RenderEnable(true) after it.
  if (Transform* layer = GuideFingerCGLayer()) GetTransform().SetParent(layer);
}

bool GuideFinger::Enable() const {
  const Platform::Skeleton::SkeletonAnimation* animation = skeletonAnimation.Get();
  const Platform::Engine::MeshRenderer* renderer = meshRenderer.Get();
  return animation != nullptr && !animation->IsSkeletonDestroyed() && animation->IsVisible() &&
         GetSceneObject().ActiveSelf() && renderer != nullptr && renderer->IsEnabled();
}

void GuideFinger::SetSortingOrder(int32_t order) {
  if (!skeletonAnimation) return;
  if (Platform::Engine::MeshRenderer* renderer = Renderer()) renderer->SetSortingOrder(order);
}

void GuideFinger::SetLayer(int32_t layer) {
  if (skeletonAnimation) GuideFingerSetLayer(GetSceneObject(), layer);
}

void GuideFinger::SetScale(float scale) {
  if (skeletonAnimation) GetTransform().SetLocalScale({scale, scale, scale});
}

// Unlike SetLayer, this changes the children's layer too. Without a UI root the layers stay as
// they are, but sorting order and scale are still reset.
void GuideFinger::Hide() {
  RenderEnable(false);
  UIManager* manager = UIManager::Instance();
  if (Transform* root = manager != nullptr ? manager->UIRoot().Get() : nullptr)
    GuideFingerSetLayerDeep(GetTransform(), root->GetSceneObject().GetLayer());
  if (Platform::Engine::MeshRenderer* renderer = Renderer()) renderer->SetSortingOrder(kHiddenSortingOrder);
  GetTransform().SetLocalScale(BaseScale);
}

void GuideFinger::Close() {
  if (OnClose) OnClose();
  // The hook may have destroyed the object.
  if (IsDestroy()) return;
  RenderEnable(false);
  GetSceneObject().SetActive(false);
}

void GuideFinger::Update() {
  Platform::Skeleton::SkeletonAnimation* animation = skeletonAnimation.Get();
  if (animation == nullptr || !Enable()) return;
  if (OnUpdateSelf) OnUpdateSelf();
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without a runtime the step is 0, so the pose holds still; a 0.02 s frame advances it by 0.02.
  deltaTime = runtime != nullptr ? runtime->DeltaTime() : 0;
  animation->UpdateAnimation(deltaTime);
}

// Enable() is tested again because OnUpdateSelf or other code may have hidden the finger since
// Update advanced the pose.
void GuideFinger::LateUpdate() {
  Platform::Skeleton::SkeletonAnimation* animation = skeletonAnimation.Get();
  if (animation != nullptr && Enable()) animation->RefreshMesh();
}
