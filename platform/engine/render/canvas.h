#pragma once

// Canvas: the root of a UI drawing. A canvas under another canvas is a
// nested one; it draws with its parent's sorting unless it overrides the
// sorting itself.
//
// Canvas lookups (Of, the parent and root canvases) consider enabled
// canvases only, on the object itself and its ancestors.
//
// Sorting: GetSortingCanvas is the canvas whose sorting order and layer
// this canvas (and every graphic under it) draws with — the nearest canvas
// from this one upward that overrides the sorting, else the root canvas.
// A root canvas always uses its own.
//
// The world camera is kept as a component handle (any camera component);
// the canvas only stores it.
//
// A copy made by Runtime::Instantiate takes every setting.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {

class SceneObject;

class Canvas final : public Behaviour {
 public:
  enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  // The nearest enabled canvas on `object` or its ancestors; null for none.
  static Canvas* Of(const SceneObject& object);

  RenderMode GetRenderMode() const noexcept { return mRenderMode; }
  void SetRenderMode(RenderMode mode) noexcept { mRenderMode = mode; }
  bool GetOverrideSorting() const noexcept { return mOverrideSorting; }
  void SetOverrideSorting(bool override) noexcept { mOverrideSorting = override; }
  // This canvas's own order and layer ("Default" at first); a nested
  // canvas without override sorting draws with GetSortingCanvas's.
  int32_t GetSortingOrder() const noexcept { return mSortingOrder; }
  void SetSortingOrder(int32_t order) noexcept { mSortingOrder = order; }
  const std::string& GetSortingLayerName() const noexcept { return mSortingLayerName; }
  void SetSortingLayerName(std::string name) { mSortingLayerName = std::move(name); }
  // 1 by default; recorded only.
  float GetScaleFactor() const noexcept { return mScaleFactor; }
  void SetScaleFactor(float factor) noexcept { mScaleFactor = factor; }

  // The extra vertex channels passed to shaders, a bit mask (1, 2 and 4:
  // texture sets 1 to 3); none by default.
  int32_t GetAdditionalShaderChannels() const noexcept { return mShaderChannels; }
  void SetAdditionalShaderChannels(int32_t channels) noexcept { mShaderChannels = channels; }

  const Handle<Component>& GetWorldCamera() const noexcept { return mWorldCamera; }
  void SetWorldCamera(Handle<Component> camera) noexcept { mWorldCamera = std::move(camera); }

  // The nearest enabled canvas above this one; null for a root canvas.
  Canvas* GetParentCanvas() const;
  bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
  // The topmost canvas of the chain this one is in (itself when root).
  Canvas& GetRootCanvas();
  const Canvas& GetRootCanvas() const;
  const Canvas& GetSortingCanvas() const;
  // GetSortingCanvas's order: the order this canvas draws with.
  int32_t GetDrawSortingOrder() const { return GetSortingCanvas().GetSortingOrder(); }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
  bool mOverrideSorting = false;
  int32_t mSortingOrder = 0;
  std::string mSortingLayerName = "Default";
  float mScaleFactor = 1;
  int32_t mShaderChannels = 0;
  Handle<Component> mWorldCamera;
};

}  // namespace Platform::Engine
