/*
 * The stored state is the local position, two anchors, pivot and size delta; the rectangle and the
 * anchored position are worked out from them on each call. GetRect and ParentRect call each other
 * up the chain until a parent is not a RectTransform. Setters that alter the rectangle's shape go
 * through KeepingAnchors, which records anchored positions, makes the change and writes the local
 * positions again.
 */
#include "platform/engine/rect_transform.h"

#include <utility>
#include <vector>

namespace Platform::Engine {

namespace {

// The anchored positions of a subtree of rectangles, parents before
// children, so putting them back in order lays each out in its parent's
// rectangle as it has become.
void CollectRectAnchors(const Transform& transform,
                        std::vector<std::pair<RectTransform*, Vector2>>& out) {
  // The walk stops at a child that is not a RectTransform. Rectangles below such a child see a
  // zero parent rectangle, so a change up here cannot move their anchor reference.
  for (int32_t i = 0; i < transform.ChildCount(); ++i) {
    Transform* child = transform.GetChild(i).Get();
    if (auto* rect = dynamic_cast<RectTransform*>(child)) {
      out.emplace_back(rect, rect->GetAnchoredPosition());
      CollectRectAnchors(*rect, out);
    }
  }
}

}  // namespace

template <class F>
void RectTransform::KeepingAnchors(F&& change) {
  // Anchored positions must be read before the change, since they are derived from the values it
  // alters. For example, a child anchored at the right edge of a centred parent 100 wide, with
  // local x 40, has reference 50 and anchored x -10; at width 200 the reference is 100, so local x
  // becomes 90. The list holds raw pointers, so the change must not destroy a rectangle in this
  // subtree.
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  kept.emplace_back(this, GetAnchoredPosition());
  CollectRectAnchors(*this, kept);
  change();
  for (auto& [rect, anchored] : kept) rect->SetAnchoredPosition(anchored);
}

void RectTransform::KeepAnchorsAcross(const std::function<void()>& change) {
  KeepingAnchors(change);
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
  KeepingAnchors([&] { mAnchorMin = anchor; });
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
  KeepingAnchors([&] { mAnchorMax = anchor; });
}

// The anchored position is kept, not the rectangle's place: with both anchors equal and width 100,
// going from pivot x 0.5 to 0 moves the left edge from -50 to 0 in local space.
void RectTransform::SetPivot(const Vector2& pivot) {
  KeepingAnchors([&] { mPivot = pivot; });
}

void RectTransform::SetSizeDelta(const Vector2& size) {
  KeepingAnchors([&] { mSizeDelta = size; });
}

Rect RectTransform::ParentRect() const noexcept {
  if (const auto* parent = dynamic_cast<const RectTransform*>(mParent)) return parent->GetRect();
  return {};
}

// Where the two anchors coincide the pivot drops out. With anchors 0 and 1, pivot 0.25 and a
// parent from -100 to 100, the reference is -50.
Vector2 RectTransform::AnchorReference() const noexcept {
  const Rect parent = ParentRect();
  const float fx = mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x;
  const float fy = mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y;
  return {parent.x + parent.width * fx, parent.y + parent.height * fy};
}

Vector2 RectTransform::GetAnchoredPosition() const noexcept {
  const Vector2 reference = AnchorReference();
  return {mLocalPosition.x - reference.x, mLocalPosition.y - reference.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& position) noexcept {
  const Vector2 reference = AnchorReference();
  mLocalPosition.x = reference.x + position.x;
  mLocalPosition.y = reference.y + position.y;
}

Vector3 RectTransform::GetAnchoredPosition3D() const noexcept {
  const Vector2 anchored = GetAnchoredPosition();
  return {anchored.x, anchored.y, mLocalPosition.z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& position) noexcept {
  SetAnchoredPosition({position.x, position.y});
  mLocalPosition.z = position.z;
}

// The anchor span cancels out of the corner's offset, so the parent's size is not needed here.
Vector2 RectTransform::GetOffsetMin() const noexcept {
  const Vector2 anchored = GetAnchoredPosition();
  return {anchored.x - mSizeDelta.x * mPivot.x, anchored.y - mSizeDelta.y * mPivot.y};
}

// Moves the lower-left corner by resizing and then shifting the pivot by its share. With size
// delta 100, pivot 0.5 and anchored 0, the offsets are -50 and 50; setting -30 gives size delta 80
// and anchored 10, so the upper one stays 50.
void RectTransform::SetOffsetMin(const Vector2& offset) {
  const Vector2 old = GetOffsetMin();
  const Vector2 change{offset.x - old.x, offset.y - old.y};
  const Vector2 anchored = GetAnchoredPosition();
  SetSizeDelta({mSizeDelta.x - change.x, mSizeDelta.y - change.y});
  SetAnchoredPosition({anchored.x + change.x * (1 - mPivot.x),
                       anchored.y + change.y * (1 - mPivot.y)});
}

Vector2 RectTransform::GetOffsetMax() const noexcept {
  const Vector2 anchored = GetAnchoredPosition();
  return {anchored.x + mSizeDelta.x * (1 - mPivot.x), anchored.y + mSizeDelta.y * (1 - mPivot.y)};
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
  const Vector2 old = GetOffsetMax();
  const Vector2 change{offset.x - old.x, offset.y - old.y};
  const Vector2 anchored = GetAnchoredPosition();
  SetSizeDelta({mSizeDelta.x + change.x, mSizeDelta.y + change.y});
  SetAnchoredPosition({anchored.x + change.x * mPivot.x, anchored.y + change.y * mPivot.y});
}

// Nothing clamps the size: a size delta of -20 across a full 200 span gives 180, and a larger
// negative delta can make the width negative.
Rect RectTransform::GetRect() const noexcept {
  const Rect parent = ParentRect();
  const float width = parent.width * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x;
  const float height = parent.height * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y;
  return {-mPivot.x * width, -mPivot.y * height, width, height};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = ParentRect();
  Vector2 delta = mSizeDelta;
  if (axis == Axis::Horizontal)
    delta.x = size - parent.width * (mAnchorMax.x - mAnchorMin.x);
  else
    delta.y = size - parent.height * (mAnchorMax.y - mAnchorMin.y);
  SetSizeDelta(delta);
}

}  // namespace Platform::Engine
