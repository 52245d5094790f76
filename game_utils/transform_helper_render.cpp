// TransformHelper: components, rendering, layout and the switches.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/client_graphics_raycaster.h"
#include "game_utils/component_lookup_internal.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/layout.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"

namespace {

using Platform::Engine::Handle;

// Turns a destroyed transform into an exception before its scene object is touched. The render
// functions here that search below `parent` reach the object through this check, so a dead
// transform fails at the start and not halfway through a loop.
Platform::Engine::SceneObject& HelperObjectOf(Platform::Engine::Transform& transform) {
  if (transform.IsDestroyed()) Platform::Engine::ThrowAbsentObject(transform.GetInstanceID());
  return transform.GetSceneObject();
}

// Runs `apply` on every material instance of every renderer under `parent`.
template <class F>
void HelperEachRendererMaterial(Platform::Engine::Transform& parent, F&& apply) {
  // Null material slots are skipped, which is why `apply` may take a reference. `apply` runs
  // inside this call and is not kept, so callers can capture their own arguments by reference.
  for (Handle<Platform::Engine::Renderer>& renderer :
       HelperObjectOf(parent).GetComponentsInChildren<Platform::Engine::Renderer>(true))
    for (const std::shared_ptr<Platform::Engine::Material>& material : renderer->GetMaterials())
      if (material != nullptr) apply(*material);
}

}  // namespace

// A handle whose `Get` gives null counts as not alive, so callers can ask about an empty handle
// without a check of their own.
bool TransformHelper::CanvasIsAlive(const Handle<Platform::Engine::Canvas>& canvas) noexcept {
  return canvas.Get() != nullptr;
}

// Walks from `transform` itself up through its parents and returns the first camera met, so a
// camera on the object wins over one higher up. The result is an empty handle when the whole chain
// has none.
Handle<Platform::Engine::Camera> TransformHelper::GetTransformCamera(Transform& transform) {
  // Called only for its check: the returned object is not needed, but a destroyed transform must
  // throw before the walk reads it.
  HelperObjectOf(transform);
  for (Transform* t = &transform; t != nullptr; t = t->GetParent().Get())
    if (Handle<Platform::Engine::Camera> camera =
            t->GetSceneObject().GetComponent<Platform::Engine::Camera>())
      return camera;
  return {};
}

// Can be called repeatedly on the same object: the canvas is fetched or added, and the raycaster
// is added only when the object has none. Passing false for `useRaycaseter` leaves a raycaster
// that is already there in place.
Handle<Platform::Engine::Canvas> TransformHelper::AddCanvasToGameObject(SceneObject& gameObject,
                                                                        bool useRaycaseter) {
  Handle<Platform::Engine::Canvas> canvas = GameUtils::GetOrAddComponent<Platform::Engine::Canvas>(gameObject);
  // Set on a canvas that already existed as well as on a new one, so the returned canvas has its
  // own sorting in both cases.
  canvas->SetOverrideSorting(true);
  if (useRaycaseter && !gameObject.GetComponent<ClientGraphicsRaycaster>())
    gameObject.AddComponent<ClientGraphicsRaycaster>();
  return canvas;
}

Handle<Platform::Engine::SpriteRenderer> TransformHelper::AddSpriteRendererToGameObject(
    SceneObject& gameObject) {
  return GameUtils::GetOrAddComponent<Platform::Engine::SpriteRenderer>(gameObject);
}

Handle<Platform::Engine::LayoutElement> TransformHelper::AddLayoutElementToGameObject(
    SceneObject& gameObject) {
  return GameUtils::GetOrAddComponent<Platform::Engine::LayoutElement>(gameObject);
}

Handle<Platform::Engine::CanvasGroup> TransformHelper::AddCanvasGroupToGameObject(
    SceneObject& gameObject) {
  return GameUtils::GetOrAddComponent<Platform::Engine::CanvasGroup>(gameObject);
}

Handle<ParticelsOrderSet> TransformHelper::AddParticelsOrderSetToGameObject(
    SceneObject& gameObject) {
  return GameUtils::GetOrAddComponent<ParticelsOrderSet>(gameObject);
}

// Computes the new queue as 3000 plus the request plus the last two digits of the material's
// present queue, which keeps small offsets between materials. With a request of 10, a material at
// 3005 moves to 3015 and one at 2002 moves to 3012.
void TransformHelper::SetRenderQueue(Transform& parent, int32_t renderQueue) {
  HelperEachRendererMaterial(parent, [renderQueue](Platform::Engine::Material& material) {
    // In 64 bits, so an extreme request saturates instead of wrapping.
    const int64_t queue = int64_t{3000} + renderQueue + material.GetRenderQueue() % 100;
    material.SetRenderQueue(static_cast<int32_t>(std::clamp<int64_t>(
        queue, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  });
}

// Changes only the alpha of the named colour and writes the other channels back as read. `alpha`
// is passed on without a range check.
void TransformHelper::SetColorAlphaProperty(Transform& parent, std::string_view propertyName,
                                            float alpha) {
  HelperEachRendererMaterial(parent, [propertyName, alpha](Platform::Engine::Material& material) {
    // Materials under one parent can use different shaders, so those without the property are left
    // as they are.
    if (!material.HasProperty(propertyName)) return;
    Platform::Engine::Color color = material.GetColor(propertyName);
    color.a = alpha;
    material.SetColor(propertyName, color);
  });
}

// Gives the same order to all the renderers found, so any differences they had among themselves
// are gone afterwards and are not remembered.
void TransformHelper::SetSortingOrder(Transform& parent, int32_t sortingOrder) {
  for (Handle<Platform::Engine::Renderer>& renderer :
       HelperObjectOf(parent).GetComponentsInChildren<Platform::Engine::Renderer>(true))
    renderer->SetSortingOrder(sortingOrder);
}

void TransformHelper::SetShader(Transform& parent,
                                std::shared_ptr<const Platform::Engine::Shader> shader) {
  HelperEachRendererMaterial(
      parent, [&shader](Platform::Engine::Material& material) { material.SetShader(shader); });
}

// Puts `mat` on the graphics below `parent` and returns what they had before, one entry per
// graphic in search order. Keep the list and hand it to ReSetMaterial to undo the change; it holds
// no link to the graphics except position.
TransformHelper::MaterialList TransformHelper::SetMaterial(
    Transform& parent, std::shared_ptr<Platform::Engine::Material> mat) {
  MaterialList remembered;
  for (Handle<Platform::Engine::Graphic>& graphic :
       HelperObjectOf(parent).GetComponentsInChildren<Platform::Engine::Graphic>(true)) {
    // Must come before SetMaterial, or the list would hold `mat` itself. A graphic's default
    // material can be recorded here too, which ReSetMaterial allows for.
    remembered.push_back(graphic->GetMaterial());
    graphic->SetMaterial(mat);
  }
  return remembered;
}

// Pairs materials with graphics by index, so the graphics under `parent` must come in the same
// order as when SetMaterial made the list. A null `mats` clears the material of each graphic
// found.
void TransformHelper::ReSetMaterial(Transform& parent, const MaterialList* mats) {
  const std::vector<Handle<Platform::Engine::Graphic>> graphics =
      HelperObjectOf(parent).GetComponentsInChildren<Platform::Engine::Graphic>(true);
  // Checked before the first write, so a list that is too short changes nothing. Two materials for
  // three graphics throw; four for three are accepted and the last is ignored.
  if (mats != nullptr && mats->size() < graphics.size())
    throw CommonLang::ArgumentException("ReSetMaterial: " + std::to_string(mats->size()) +
                                            " materials for " + std::to_string(graphics.size()) +
                                            " graphics.",
                                        "mats");
  for (size_t i = 0; i < graphics.size(); ++i) {
    Platform::Engine::Graphic& graphic = *graphics[i];
    std::shared_ptr<Platform::Engine::Material> material = mats != nullptr ? (*mats)[i] : nullptr;
    // A graphic remembered drawing with its default goes back to having
    // none of its own, as it was.
    if (material != nullptr && material == graphic.GetDefaultMaterial()) material = nullptr;
    graphic.SetMaterial(std::move(material));
  }
}

// Applies the size fitters below `parent` first and then those on `parent` and its ancestors,
// since an outer size can depend on the inner ones.
void TransformHelper::ResetLayout(Transform& parent) {
  const auto apply = [](Platform::Engine::ContentSizeFitter& fitter) {
    fitter.SetLayoutHorizontal();
    fitter.SetLayoutVertical();
  };
  SceneObject& object = HelperObjectOf(parent);
  for (Handle<Platform::Engine::ContentSizeFitter>& fitter :
       object.GetComponentsInChildren<Platform::Engine::ContentSizeFitter>(false))
    apply(*fitter);
  // An object that is inactive in the hierarchy stops here, and its ancestors are not laid out
  // again on its account.
  if (!object.ActiveInHierarchy()) return;
  for (Transform* t = &parent; t != nullptr; t = t->GetParent().Get())
    for (Handle<Platform::Engine::ContentSizeFitter>& fitter :
         t->GetSceneObject().GetComponents<Platform::Engine::ContentSizeFitter>())
      apply(*fitter);
}

// Unlike the functions above that throw for a destroyed transform, this one quietly ignores a null
// or destroyed text.
void TransformHelper::SetLangTextMargin(LangTextBase* langText, float x, float y, float z,
                                        float w) {
  if (langText != nullptr && !langText->IsDestroyed()) langText->SetMargin({x, y, z, w});
}

void TransformHelper::SetDisable(Platform::Engine::Selectable& /*parent*/, bool /*disable*/,
                                 float /*time*/) {}

void TransformHelper::SetDisable(Platform::Engine::Graphic& /*parent*/, bool /*disable*/) {}

void TransformHelper::ShowOutline(Platform::Engine::Graphic& /*parent*/, bool /*show*/) {}

// A coroutine that calls `enumerator` once a frame until it returns true. Its parameters are taken
// by value because they must live on in the coroutine between frames.
Platform::Engine::Routine TransformHelper::IESetDisable(Handle<Platform::Engine::Selectable> parent,
                                                        bool disable,
                                                        std::function<bool()> enumerator) {
  // Without a condition there is nothing to wait for, and the routine ends with the selectable
  // untouched.
  if (!enumerator) co_return;
  while (!enumerator()) co_await Platform::Engine::NextFrame{};
  parent->SetInteractable(disable);  // the flag takes `disable` as it is
}
