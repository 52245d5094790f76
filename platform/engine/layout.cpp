/*
 * Reads size wishes from an object's components and resizes rectangles to match. The six
 * LayoutUtility getters share one search, LayoutValue, told which property to read by a member
 * pointer. A rebuild walks the transform tree and calls each live fitter, whose Fit asks
 * LayoutUtility for a size and hands it to the RectTransform. The fitters keep no measured size,
 * so every call measures again. The remaining code loads parameters and copies settings into
 * clones.
 */
#include "platform/engine/layout.h"

#include <algorithm>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/described_params.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

namespace {

using LayoutProperty = float (ILayoutElement::*)() const;

// Scans the components once, keeping the best value and its priority. With 40 and 60 both at
// priority 1 the result is 60; add an element of priority 2 giving 10 and it becomes 10.
float LayoutValue(const RectTransform& rect, LayoutProperty property) {
  const SceneObject& object = rect.GetSceneObject();
  float best = 0;
  int32_t bestPriority = std::numeric_limits<int32_t>::min();
  bool found = false;
  for (int32_t i = 0; i < object.ComponentCount(); ++i) {
    Component* component = object.GetComponentAt(i).Get();
    // A cross-cast: ILayoutElement is no Component, so this finds whichever components also
    // implement it.
    const auto* element = dynamic_cast<const ILayoutElement*>(component);
    if (element == nullptr) continue;
    // Only behaviours can be switched off; an element of another component type is counted
    // regardless.
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(component);
        behaviour != nullptr && !behaviour->IsActiveAndEnabled())
      continue;
    if (const auto* explicitElement = dynamic_cast<const LayoutElement*>(component);
        explicitElement != nullptr && explicitElement->IgnoreLayout())
      continue;
    const float value = (element->*property)();
    // Written as a negation so that NaN is skipped too. The skip comes before the priority is
    // looked at, so a high-priority element without an opinion does not hide lower ones: -1 at
    // priority 2 and 40 at priority 1 give 40.
    if (!(value >= 0)) continue;  // unset
    const int32_t priority = element->LayoutPriority();
    // The found flag lets the first value in even if its priority is the lowest int32_t.
    if (!found || priority > bestPriority) {
      best = value;
      bestPriority = priority;
      found = true;
    } else if (priority == bestPriority && value > best) {
      best = value;
    }
  }
  return best;
}

// Names must match exactly, case included; anything else throws rather than falling back to a
// mode.
ContentSizeFitter::FitMode LayoutFitMode(const std::string& name) {
  using FitMode = ContentSizeFitter::FitMode;
  if (name == "Unconstrained") return FitMode::Unconstrained;
  if (name == "MinSize") return FitMode::MinSize;
  if (name == "PreferredSize") return FitMode::PreferredSize;
  throw CommonLang::FormatException("unknown fit mode '" + name + "'");
}

void LayoutRebuild(Transform& transform) {
  // Children go first because a parent's elements may measure them. Inactive children are walked
  // as well; their fitters are passed over by the check below.
  for (int32_t i = 0; i < transform.ChildCount(); ++i) LayoutRebuild(*transform.GetChild(i));
  for (const Handle<ContentSizeFitter>& fitter :
       transform.GetSceneObject().GetComponents<ContentSizeFitter>()) {
    if (!fitter->IsActiveAndEnabled()) continue;
    // Width is settled before height, so an element whose height depends on its width, such as
    // wrapped text, is measured at the new width.
    fitter->SetLayoutHorizontal();
    // The handle is tested again so that a fitter destroyed during the horizontal step is not
    // called.
    if (fitter) fitter->SetLayoutVertical();
  }
}

}  // namespace

void LayoutElement::ApplyParams(const nlohmann::json& params) {
  // Checked before any field is written, so a rejected key leaves the element as it was.
  RequireKnownParams(params, {"minWidth", "minHeight", "preferredWidth", "preferredHeight",
                              "flexibleWidth", "flexibleHeight", "layoutPriority", "ignoreLayout"});
  ReadParam(params, "minWidth", mMinWidth);
  ReadParam(params, "minHeight", mMinHeight);
  ReadParam(params, "preferredWidth", mPreferredWidth);
  ReadParam(params, "preferredHeight", mPreferredHeight);
  ReadParam(params, "flexibleWidth", mFlexibleWidth);
  ReadParam(params, "flexibleHeight", mFlexibleHeight);
  ReadParam(params, "layoutPriority", mLayoutPriority);
  ReadParam(params, "ignoreLayout", mIgnoreLayout);
}

// The cast is unchecked: the copy must already be a LayoutElement. A setting added to the class
// has to be added here too, or clones lose it.
void LayoutElement::CloneInto(Component& copy) const {
  auto& element = static_cast<LayoutElement&>(copy);
  element.mMinWidth = mMinWidth;
  element.mMinHeight = mMinHeight;
  element.mPreferredWidth = mPreferredWidth;
  element.mPreferredHeight = mPreferredHeight;
  element.mFlexibleWidth = mFlexibleWidth;
  element.mFlexibleHeight = mFlexibleHeight;
  element.mLayoutPriority = mLayoutPriority;
  element.mIgnoreLayout = mIgnoreLayout;
}

float LayoutUtility::GetMinWidth(const RectTransform& rect) {
  return LayoutValue(rect, &ILayoutElement::MinWidth);
}

float LayoutUtility::GetPreferredWidth(const RectTransform& rect) {
  // The two values are searched separately and may come from different elements. A min of 50 and a
  // preferred of 30 give 50.
  return std::max(GetMinWidth(rect), LayoutValue(rect, &ILayoutElement::PreferredWidth));
}

float LayoutUtility::GetFlexibleWidth(const RectTransform& rect) {
  return LayoutValue(rect, &ILayoutElement::FlexibleWidth);
}

float LayoutUtility::GetMinHeight(const RectTransform& rect) {
  return LayoutValue(rect, &ILayoutElement::MinHeight);
}

float LayoutUtility::GetPreferredHeight(const RectTransform& rect) {
  return std::max(GetMinHeight(rect), LayoutValue(rect, &ILayoutElement::PreferredHeight));
}

float LayoutUtility::GetFlexibleHeight(const RectTransform& rect) {
  return LayoutValue(rect, &ILayoutElement::FlexibleHeight);
}

void LayoutUtility::ForceRebuildLayoutImmediate(RectTransform& rect) {
  // The given rectangle's own fitters run last, after those of its whole subtree.
  LayoutRebuild(rect);
}

void ContentSizeFitter::SetLayoutHorizontal() {
  Fit(true);
}
void ContentSizeFitter::SetLayoutVertical() {
  Fit(false);
}

void ContentSizeFitter::Fit(bool horizontal) {
  const FitMode fit = horizontal ? mHorizontalFit : mVerticalFit;
  // The object may carry a plain Transform, which has no size to set; the cast then gives null and
  // the fit does nothing.
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (fit == FitMode::Unconstrained || rect == nullptr) return;
  // If no element gives a value the size stays 0, and the rectangle is shrunk to 0 on this axis.
  float size = 0;
  if (horizontal)
    size = fit == FitMode::MinSize ? LayoutUtility::GetMinWidth(*rect)
                                   : LayoutUtility::GetPreferredWidth(*rect);
  else
    size = fit == FitMode::MinSize ? LayoutUtility::GetMinHeight(*rect)
                                   : LayoutUtility::GetPreferredHeight(*rect);
  rect->SetSizeWithCurrentAnchors(
      horizontal ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"horizontalFit", "verticalFit"});
  // The modes arrive as text, and a string left empty keeps the current mode.
  std::string horizontal;
  std::string vertical;
  ReadParam(params, "horizontalFit", horizontal);
  ReadParam(params, "verticalFit", vertical);
  if (!horizontal.empty()) mHorizontalFit = LayoutFitMode(horizontal);
  if (!vertical.empty()) mVerticalFit = LayoutFitMode(vertical);
}

void ContentSizeFitter::CloneInto(Component& copy) const {
  auto& fitter = static_cast<ContentSizeFitter&>(copy);
  fitter.mHorizontalFit = mHorizontalFit;
  fitter.mVerticalFit = mVerticalFit;
}

void GridLayoutGroup::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"constraintCount"});
  // Starts from the current count, so the setter gets that back if nothing is read. Going through
  // the setter raises a count below 1 to 1.
  int32_t count = mConstraintCount;
  ReadParam(params, "constraintCount", count);
  SetConstraintCount(count);
}

void GridLayoutGroup::CloneInto(Component& copy) const {
  static_cast<GridLayoutGroup&>(copy).mConstraintCount = mConstraintCount;
}

void HorizontalLayoutGroup::SetChildAlignment(int32_t alignment) {
  // Thrown before the assignment, so a bad value leaves the old alignment in place.
  if (alignment < 0 || alignment > 8)
    throw CommonLang::ArgumentOutOfRangeException("childAlignment", "A child alignment is 0 to 8.");
  mChildAlignment = alignment;
}

void HorizontalLayoutGroup::CloneInto(Component& copy) const {
  auto& other = static_cast<HorizontalLayoutGroup&>(copy);
  other.mSpacing = mSpacing;
  other.mChildAlignment = mChildAlignment;
  other.mForceExpandWidth = mForceExpandWidth;
  other.mForceExpandHeight = mForceExpandHeight;
  other.mControlWidth = mControlWidth;
  other.mControlHeight = mControlHeight;
}

}  // namespace Platform::Engine
