/*
 * Draws effect objects into textures that UI forms can show, using one camera copy per form name
 * and sort slot. A show request finds the manager, takes the slot's texture and position from the
 * records, then reuses the slot's camera or copies a new one, hangs the effect below it and moves
 * it into place. Hiding a form destroys its cameras and forgets its cached parents, while textures
 * and positions remain for the next show. New cameras depend on Awake having found the child to
 * copy.
 */
#include "ui/models/effect_render_manager.h"

#include <vector>

#include "game_utils/fun.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/models/ui_models_internal.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Transform;

// A type the registry already holds is skipped, so repeated calls register it once.
void EffectRenderManager::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Of(typeid(EffectRenderManager)) == nullptr)
    registry.Register<EffectRenderManager, Platform::Engine::Behaviour>("EffectRenderManager",
                                                                        "EffectRenderManager");
}

// The scene search serves calls made before Awake has set sInstance. Its result is not stored, so
// each such call searches again.
EffectRenderManager* EffectRenderManager::Instance() {
  if (sInstance != nullptr) return sInstance;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  return runtime->FindObjectOfType<EffectRenderManager>().Get();
}

// The first manager to wake stays. A later one destroys its whole scene object, not just this
// component, and leaves sInstance alone.
void EffectRenderManager::Awake() {
  if (sInstance != nullptr && sInstance != this) {
    GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
    return;
  }
  sInstance = this;
  // Without this child cameraPrefab stays empty, and ShowFormEffect returns null for a slot that
  // has no camera yet.
  if (const auto camera = GetSceneObject().GetTransform().Find("EffectCamera"))
    cameraPrefab = HandleOf(&camera->GetSceneObject());
}

void EffectRenderManager::OnDestroy() {
  // The comparison matters when a duplicate is destroyed: it must not clear the pointer to the
  // manager that stays.
  if (sInstance == this) sInstance = nullptr;
}

EffectRenderManager::Texture EffectRenderManager::ShowEffect(const std::string& uiName, const GameObject& effectObj,
                                                             const Vector3&, int32_t sortType, int32_t,
                                                             const std::string& effectParentName) {
  EffectRenderManager* manager = Instance();
  return manager != nullptr ? manager->ShowFormEffect(uiName, effectObj, sortType, effectParentName) : nullptr;
}

void EffectRenderManager::HideByUI(const std::string& uiName) {
  EffectRenderManager* manager = Instance();
  if (manager == nullptr) return;
  if (const auto it = manager->RenderEffectDic.find(uiName); it != manager->RenderEffectDic.end()) {
    for (const auto& [slot, camera] : it->second)
      if (camera) camera->GetSceneObject().GetRuntime().Destroy(&camera->GetSceneObject());
    manager->RenderEffectDic.erase(it);
  }
  // The cached parents are children of the cameras just destroyed, so the next show has to look
  // them up in a new copy.
  manager->effectParentDic.erase(uiName);
}

// A cached handle whose object is gone counts as a miss, and the new find replaces it. With a null
// `cameraTrans` only the cache is consulted. A failed search is not cached, so the next call tries
// again.
EffectRenderManager::TransformHandle EffectRenderManager::GetEffectParent(const std::string& uiName,
                                                                          const std::string& parentName,
                                                                          Transform* cameraTrans) {
  auto& parents = effectParentDic[uiName];
  if (const auto it = parents.find(parentName); it != parents.end() && it->second) return it->second;
  if (cameraTrans == nullptr) return {};
  TransformHandle found = UiModelsFindPath(*cameraTrans, parentName);
  if (found) parents[parentName] = found;
  return found;
}

void EffectRenderManager::Dispose() {
  for (auto& [form, slots] : CatchTexture)
    for (auto& [slot, texture] : slots)
      if (texture != nullptr) texture->Release();
}

// The reference points into the map, so the texture created here is stored by the assignment
// itself and later calls for the same pair return it.
EffectRenderManager::Texture EffectRenderManager::SlotTexture(const std::string& uiName, int32_t sortType) {
  Texture& texture = CatchTexture[uiName][sortType];
  if (texture == nullptr) texture = Fun::CreateRenderTexture(kTextureWidth, kTextureHeight, 0);
  return texture;
}

// Exact comparison of floats works here because the coordinates are whole multiples of 3000 and
// 4000, which a float holds exactly well beyond the usual slot and form counts.
bool EffectRenderManager::PositionTaken(const Vector3& position) const {
  for (const auto& [form, slots] : CatchPos)
    for (const auto& [slot, at] : slots)
      if (at.x == position.x && at.y == position.y && at.z == position.z) return true;
  return false;
}

// A pair keeps the first position it was given. Example: A slot 0 gets (0, 0) and B slot 0 gets
// (0, 4000). A slot 1 then gets (3000, 4000), since two forms are now counted. B slot 1 computes
// the same place, finds it taken and moves up to (3000, 8000).
EffectRenderManager::Vector3 EffectRenderManager::SlotPosition(const std::string& uiName, int32_t sortType) {
  if (const auto form = CatchPos.find(uiName); form != CatchPos.end())
    if (const auto slot = form->second.find(sortType); slot != form->second.end()) return slot->second;
  // This must come before size() is read below: with the map still empty, size() - 1 would wrap
  // round to a huge unsigned number.
  auto& slots = CatchPos[uiName];  // the form counts itself from its first use
  Vector3 position{static_cast<float>(sortType) * kSlotSpacing,
                   static_cast<float>(CatchPos.size() - 1) * kFormSpacing, 0};
  // The plain rule gives two forms' later slots one place (A0 B0 A1 B1);
  // a camera would then draw the other's effects, so move on up.
  while (PositionTaken(position)) position.y += kFormSpacing;
  slots[sortType] = position;
  return position;
}

EffectRenderManager::Texture EffectRenderManager::ShowFormEffect(const std::string& uiName,
                                                                 const GameObject& effectObj, int32_t sortType,
                                                                 const std::string& effectParentName) {
  const Texture texture = SlotTexture(uiName, sortType);
  const Vector3 position = SlotPosition(uiName, sortType);
  TransformHandle camera;
  auto& cameras = RenderEffectDic[uiName];
  // The handle is tested as well as the entry, so a camera destroyed elsewhere is replaced by a
  // new copy.
  if (const auto it = cameras.find(sortType); it != cameras.end() && it->second) {
    camera = it->second;
    const TransformHandle parent = GetEffectParent(uiName, effectParentName, camera.Get());
    if (!parent) return nullptr;
    if (effectObj) effectObj->GetTransform().SetParent(parent.Get());
  } else {
    if (!cameraPrefab) return nullptr;
    Platform::Engine::Runtime& runtime = GetSceneObject().GetRuntime();
    const GameObject copy = runtime.Instantiate(*cameraPrefab, &GetSceneObject().GetTransform());
    copy->GetTransform().SetLocalPosition(Vector3{0, 0, 0});
    copy->GetTransform().SetLocalScale(Vector3{1, 1, 1});
    // The slot's lasting texture is attached to every new copy, so after HideByUI a form draws
    // into the same texture as before.
    if (const auto lens = copy->GetComponent<Platform::Engine::Camera>()) lens->SetTargetTexture(texture);
    camera = HandleOf(&copy->GetTransform());
    const TransformHandle parent = GetEffectParent(uiName, effectParentName, camera.Get());
    if (!parent) return nullptr;
    if (effectObj) effectObj->GetTransform().SetParent(parent.Get());
    cameras[sortType] = camera;
  }
  camera->GetSceneObject().SetActive(true);
  // The position is set in world space and comes last, so it overrides the local zero given to a
  // new copy, and the effect parented below the camera moves along with it.
  camera->SetPosition(position);
  return texture;
}
