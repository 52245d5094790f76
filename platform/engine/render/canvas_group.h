#pragma once

// CanvasGroup: fades and switches a UI subtree as a whole. Its own values
// are alpha (0 to 1, clamped; NaN gives 0), interactable, blocksRaycasts
// and ignoreParentGroups. The Effective* functions combine the groups on
// an object and its ancestors, upward until (and including) a group that
// ignores its parents: alphas multiply; interaction and ray cast blocking
// hold only when every such group allows them.
//
// A description's params: "alpha", "interactable", "blocksRaycasts" and
// "ignoreParentGroups". A copy made by Runtime::Instantiate takes every
// setting.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"

namespace Platform::Engine {

class SceneObject;

class CanvasGroup final : public Component, public IDescribedComponent {
 public:
  void ApplyParams(const nlohmann::json& params) override;

  float GetAlpha() const noexcept { return mAlpha; }
  void SetAlpha(float alpha) noexcept;
  bool GetInteractable() const noexcept { return mInteractable; }
  void SetInteractable(bool interactable) noexcept { mInteractable = interactable; }
  bool GetBlocksRaycasts() const noexcept { return mBlocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) noexcept { mBlocksRaycasts = blocks; }
  bool GetIgnoreParentGroups() const noexcept { return mIgnoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) noexcept { mIgnoreParentGroups = ignore; }

  static float EffectiveAlpha(const SceneObject& object);
  static bool EffectiveInteractable(const SceneObject& object);
  static bool EffectiveBlocksRaycasts(const SceneObject& object);

 protected:
  void CloneInto(Component& copy) const override;

 private:
  float mAlpha = 1;
  bool mInteractable = true;
  bool mBlocksRaycasts = true;
  bool mIgnoreParentGroups = false;
};

}  // namespace Platform::Engine
