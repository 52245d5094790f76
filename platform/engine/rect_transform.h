#pragma once

// RectTransform: the transform of a UI object (Runtime::CreateUIObject, or a
// copy of one), a rectangle laid out in its parent's rectangle.
//
// Layout, per axis, in the parent's local space (the parent's rectangle; a
// zero rectangle at the origin when the parent is not a RectTransform):
// - the anchors are fractions of the parent's rectangle; the rectangle's
//   size is the span between them plus `sizeDelta`;
// - the pivot is the fraction of the rectangle that sits at the object's
//   local position, so the rectangle in the object's own space starts at
//   -pivot × size;
// - `anchoredPosition` is the pivot's offset from the anchor reference
//   point (the point between the anchors that the pivot fraction names).
// The local position is the stored value (world math reads it); the
// anchored position is derived from it. Every change of a rectangle keeps
// the anchored positions of the rectangle and of the rectangles below it,
// as does moving a RectTransform to another parent, so a child keeps its
// place relative to its anchors when its parent is resized.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/placement.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

// A rectangle: its lower-left corner and its size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMax() const noexcept { return x + width; }
  float yMax() const noexcept { return y + height; }
  Vector2 center() const noexcept { return {x + width / 2, y + height / 2}; }
  // Returns true iff the point lies inside, edges included.
  bool Contains(const Vector2& point) const noexcept {
    return point.x >= x && point.x <= xMax() && point.y >= y && point.y <= yMax();
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // Defaults: anchors and pivot at the centre (0.5, 0.5), size 100 × 100.
  const Vector2& GetAnchorMin() const noexcept { return mAnchorMin; }
  void SetAnchorMin(const Vector2& anchor);
  const Vector2& GetAnchorMax() const noexcept { return mAnchorMax; }
  void SetAnchorMax(const Vector2& anchor);
  const Vector2& GetPivot() const noexcept { return mPivot; }
  void SetPivot(const Vector2& pivot);
  const Vector2& GetSizeDelta() const noexcept { return mSizeDelta; }
  void SetSizeDelta(const Vector2& size);

  Vector2 GetAnchoredPosition() const noexcept;
  void SetAnchoredPosition(const Vector2& position) noexcept;
  // The anchored position with the local z.
  Vector3 GetAnchoredPosition3D() const noexcept;
  void SetAnchoredPosition3D(const Vector3& position) noexcept;

  // The lower-left corner's offset from the lower-left anchor, and the
  // upper-right corner's from the upper-right anchor. Setting one moves
  // that corner only.
  Vector2 GetOffsetMin() const noexcept;
  void SetOffsetMin(const Vector2& offset);
  Vector2 GetOffsetMax() const noexcept;
  void SetOffsetMax(const Vector2& offset);

  // The rectangle in this object's own space.
  Rect GetRect() const noexcept;
  // Makes the rectangle `size` long on `axis`, anchors kept.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The parent's rectangle in the parent's space (zero for no UI parent).
  Rect ParentRect() const noexcept;

 private:
  friend class Runtime;
  friend class Transform;
  RectTransform() = default;

  // Runs `change`, then puts back the anchored positions that this
  // rectangle and those below it had before.
  template <class F>
  void KeepingAnchors(F&& change);
  // The same for a change made elsewhere (a move to another parent).
  void KeepAnchorsAcross(const std::function<void()>& change);
  Vector2 AnchorReference() const noexcept;

  Vector2 mAnchorMin{0.5f, 0.5f};
  Vector2 mAnchorMax{0.5f, 0.5f};
  Vector2 mPivot{0.5f, 0.5f};
  Vector2 mSizeDelta{100, 100};
};

}  // namespace Platform::Engine
