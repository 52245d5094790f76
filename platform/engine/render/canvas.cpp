/*
 * Finds canvases by walking up the transform hierarchy at each call; nothing is cached, so a
 * canvas switched off or moved counts at the next lookup. Of does the basic search,
 * GetParentCanvas starts it one object higher, and the root and sorting lookups step through
 * GetParentCanvas.
 */
#include "platform/engine/render/canvas.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

namespace {

// The first enabled canvas on `object`, in component order.
Canvas* EnabledCanvasOn(const SceneObject& object) {
  for (const Handle<Canvas>& canvas : object.GetComponents<Canvas>())
    if (canvas->IsEnabled()) return canvas.Get();
  return nullptr;
}

}  // namespace

Canvas* Canvas::Of(const SceneObject& object) {
  if (Canvas* canvas = EnabledCanvasOn(object)) return canvas;
  const Handle<Transform> parent = object.GetTransform().GetParent();
  return parent ? Of(parent->GetSceneObject()) : nullptr;
}

// Starting at the parent object means a second canvas on this same object is never taken as the
// parent.
Canvas* Canvas::GetParentCanvas() const {
  const Handle<Transform> parent = GetTransform().GetParent();
  return parent ? Of(parent->GetSceneObject()) : nullptr;
}

Canvas& Canvas::GetRootCanvas() {
  // Starting from this canvas itself makes a disabled canvas with no enabled ancestor its own
  // root.
  Canvas* root = this;
  while (Canvas* parent = root->GetParentCanvas()) root = parent;
  return *root;
}

const Canvas& Canvas::GetRootCanvas() const {
  return const_cast<Canvas*>(this)->GetRootCanvas();
}

const Canvas& Canvas::GetSortingCanvas() const {
  const Canvas* canvas = this;
  // With C under B under A, where only B overrides with order 5, C gets B and draws with 5.
  while (!canvas->mOverrideSorting) {
    const Canvas* parent = canvas->GetParentCanvas();
    if (parent == nullptr) break;  // the root decides
    canvas = parent;
  }
  return *canvas;
}

void Canvas::CloneInto(Component& copy) const {
  auto& other = static_cast<Canvas&>(copy);
  other.mRenderMode = mRenderMode;
  other.mOverrideSorting = mOverrideSorting;
  other.mSortingOrder = mSortingOrder;
  other.mSortingLayerName = mSortingLayerName;
  other.mScaleFactor = mScaleFactor;
  other.mShaderChannels = mShaderChannels;
  other.mWorldCamera = mWorldCamera;
}

}  // namespace Platform::Engine
