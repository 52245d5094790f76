#pragma once

// Layout by preferred size. A component that knows how large it wants to
// be implements ILayoutElement (a LayoutElement with explicit values, a
// text graphic measuring its text); LayoutUtility reads an object's
// elements and ContentSizeFitter sizes a rectangle from what it reads.
//
// How an object's value is chosen: among the object's components that
// implement ILayoutElement, leaving out behaviours that are not live
// (enabled on an object active in the hierarchy) and layout elements that
// ignore layout, and values below zero (unset), the elements of the
// highest layout priority give their largest value; 0 when none gives
// one. The preferred size is at least the min size.
//
// Nothing lays out by itself: a fitter sizes its rectangle when
// SetLayoutHorizontal/SetLayoutVertical is called, or for a whole subtree
// through LayoutUtility::ForceRebuildLayoutImmediate.
//
// GridLayoutGroup records how many columns (or rows) its grid keeps, and
// HorizontalLayoutGroup how its row of children is spaced, aligned and
// sized; they place nothing here.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"

namespace Platform::Engine {

class RectTransform;

class ILayoutElement {
 public:
  // Each value is the size on one axis; below zero means "no opinion".
  virtual float MinWidth() const = 0;
  virtual float PreferredWidth() const = 0;
  virtual float FlexibleWidth() const = 0;
  virtual float MinHeight() const = 0;
  virtual float PreferredHeight() const = 0;
  virtual float FlexibleHeight() const = 0;
  // Elements of a higher priority win over lower ones.
  virtual int32_t LayoutPriority() const = 0;

 protected:
  ~ILayoutElement() = default;
};

// Explicit layout values, -1 (unset) by default, priority 1. Params:
// {"minWidth", "minHeight", "preferredWidth", "preferredHeight",
//  "flexibleWidth", "flexibleHeight": numbers, "layoutPriority": integer,
//  "ignoreLayout": bool}.
class LayoutElement final : public Behaviour, public ILayoutElement, public IDescribedComponent {
 public:
  static constexpr float kUnset = -1;

  float MinWidth() const override { return mMinWidth; }
  float PreferredWidth() const override { return mPreferredWidth; }
  float FlexibleWidth() const override { return mFlexibleWidth; }
  float MinHeight() const override { return mMinHeight; }
  float PreferredHeight() const override { return mPreferredHeight; }
  float FlexibleHeight() const override { return mFlexibleHeight; }
  int32_t LayoutPriority() const override { return mLayoutPriority; }

  void SetMinWidth(float value) noexcept { mMinWidth = value; }
  void SetPreferredWidth(float value) noexcept { mPreferredWidth = value; }
  void SetFlexibleWidth(float value) noexcept { mFlexibleWidth = value; }
  void SetMinHeight(float value) noexcept { mMinHeight = value; }
  void SetPreferredHeight(float value) noexcept { mPreferredHeight = value; }
  void SetFlexibleHeight(float value) noexcept { mFlexibleHeight = value; }
  void SetLayoutPriority(int32_t priority) noexcept { mLayoutPriority = priority; }
  // An element that ignores layout gives no values.
  bool IgnoreLayout() const noexcept { return mIgnoreLayout; }
  void SetIgnoreLayout(bool ignore) noexcept { mIgnoreLayout = ignore; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  float mMinWidth = kUnset;
  float mMinHeight = kUnset;
  float mPreferredWidth = kUnset;
  float mPreferredHeight = kUnset;
  float mFlexibleWidth = kUnset;
  float mFlexibleHeight = kUnset;
  int32_t mLayoutPriority = 1;
  bool mIgnoreLayout = false;
};

class LayoutUtility {
 public:
  LayoutUtility() = delete;

  // The object's values (see the top comment).
  static float GetMinWidth(const RectTransform& rect);
  static float GetPreferredWidth(const RectTransform& rect);
  static float GetFlexibleWidth(const RectTransform& rect);
  static float GetMinHeight(const RectTransform& rect);
  static float GetPreferredHeight(const RectTransform& rect);
  static float GetFlexibleHeight(const RectTransform& rect);

  // Applies every live ContentSizeFitter of the subtree of `rect`,
  // children before parents (so a parent measures laid-out children),
  // horizontal before vertical on each object.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

// Sizes its object's rectangle, per axis, to the object's min or
// preferred size, anchors kept. Params: {"horizontalFit", "verticalFit":
// "Unconstrained" | "MinSize" | "PreferredSize"}.
class ContentSizeFitter final : public Behaviour, public IDescribedComponent {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode GetHorizontalFit() const noexcept { return mHorizontalFit; }
  void SetHorizontalFit(FitMode fit) noexcept { mHorizontalFit = fit; }
  FitMode GetVerticalFit() const noexcept { return mVerticalFit; }
  void SetVerticalFit(FitMode fit) noexcept { mVerticalFit = fit; }

  // Sizes the rectangle on one axis; nothing when that axis is
  // unconstrained or the object has no RectTransform.
  void SetLayoutHorizontal();
  void SetLayoutVertical();

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  void Fit(bool horizontal);

  FitMode mHorizontalFit = FitMode::Unconstrained;
  FitMode mVerticalFit = FitMode::Unconstrained;
};

// Params: {"constraintCount"}.
class GridLayoutGroup final : public Behaviour, public IDescribedComponent {
 public:
  int32_t GetConstraintCount() const noexcept { return mConstraintCount; }
  // Counts below 1 become 1.
  void SetConstraintCount(int32_t count) noexcept { mConstraintCount = count < 1 ? 1 : count; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  int32_t mConstraintCount = 2;
};

// Defaults: spacing 0, children at the upper left (a TextAnchor value),
// forced to expand on both axes, their sizes not controlled.
class HorizontalLayoutGroup final : public Behaviour {
 public:
  float GetSpacing() const noexcept { return mSpacing; }
  void SetSpacing(float spacing) noexcept { mSpacing = spacing; }
  int32_t GetChildAlignment() const noexcept { return mChildAlignment; }
  // Throws CommonLang::ArgumentOutOfRangeException outside 0 to 8.
  void SetChildAlignment(int32_t alignment);
  bool GetChildForceExpandWidth() const noexcept { return mForceExpandWidth; }
  void SetChildForceExpandWidth(bool expand) noexcept { mForceExpandWidth = expand; }
  bool GetChildForceExpandHeight() const noexcept { return mForceExpandHeight; }
  void SetChildForceExpandHeight(bool expand) noexcept { mForceExpandHeight = expand; }
  bool GetChildControlWidth() const noexcept { return mControlWidth; }
  void SetChildControlWidth(bool control) noexcept { mControlWidth = control; }
  bool GetChildControlHeight() const noexcept { return mControlHeight; }
  void SetChildControlHeight(bool control) noexcept { mControlHeight = control; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  float mSpacing = 0;
  int32_t mChildAlignment = 0;
  bool mForceExpandWidth = true;
  bool mForceExpandHeight = true;
  bool mControlWidth = false;
  bool mControlHeight = false;
};

}  // namespace Platform::Engine
