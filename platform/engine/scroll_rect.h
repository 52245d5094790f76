#pragma once

// ScrollRect (the client's "scroll view"): a UI behaviour that moves its
// content rectangle inside a viewport rectangle.
//
// Positions are read from the bounds of the content, in the viewport's
// space, against the viewport's rectangle; content smaller than the view
// on an axis counts as the view's size there, grown around its pivot.
// Per axis, the normalized position is (view min − content min) /
// (content size − view size): 0 shows the content's left or bottom edge,
// 1 its right or top edge (so vertical 1 is the top); with content no
// larger than the view it is 1 when the view's min lies past the
// content's, else 0. Setting one moves the content by the difference
// (the content's anchored position), unclamped. There is no inertia or
// elasticity: velocity stays zero. Moves are made in the content's
// anchored position, so the content is expected to sit in the viewport
// (directly or through plain rectangles) with no scale or turn between
// the two, as scroll view templates have it.
//
// Drags: the view hears no pointer events itself (so it never takes one
// from a handler of its object or above); rows of the list and the
// screens that own it pass their drags on through OnBeginDrag, OnDrag and
// OnEndDrag. Each drag event moves the content by the pointer's move since
// the last event of the same drag, as ScrollBy does; a drag event without
// a begin drag before it, or after its end, moves nothing. Screen pixels
// are taken as the viewport's units.
//
// Frame timing: onValueChanged fires in this behaviour's LateUpdate, once,
// whenever the content's anchored position differs from the one it saw
// at its last LateUpdate (or when it became live, or when the content was
// set), with normalizedPosition as it is then. So a setter, a tween or a
// ScrollBy all notify once per frame, after every Update and routine of
// that frame; moves undone within a frame go unheard.
//
// Params (scene descriptions): {"content": path, "viewport": path,
// "horizontal": bool, "vertical": bool}, paths of descendants by child
// names joined with '/' ("Viewport/Content"), found when first needed.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"

namespace Platform::Engine {

// A multicast event with a Vector2: listeners run in the order added; a
// listener added or removed while it fires takes effect from the next
// call. An exception of a listener is logged and the others still run.
class Vector2Event {
 public:
  using Listener = std::function<void(const Vector2&)>;

  // Returns a token for RemoveListener (never 0); 0 for an empty listener.
  int64_t AddListener(Listener listener);
  // Returns true iff the token named a listener.
  bool RemoveListener(int64_t token);
  void RemoveAllListeners() noexcept { mListeners.clear(); }
  int32_t ListenerCount() const noexcept { return static_cast<int32_t>(mListeners.size()); }
  void Invoke(const Vector2& value) const;

 private:
  std::vector<std::pair<int64_t, std::shared_ptr<const Listener>>> mListeners;
  int64_t mNextToken = 1;
};

class ScrollRect final : public Behaviour, public IDescribedComponent {
 public:
  RectTransform* GetContent();
  // Also takes the content's position as seen (no event for the change).
  void SetContent(RectTransform* content);
  // The viewport set, else this object's own rectangle.
  RectTransform* GetViewport();
  void SetViewport(RectTransform* viewport);
  bool IsHorizontal() const noexcept { return mHorizontal; }
  void SetHorizontal(bool horizontal) noexcept { mHorizontal = horizontal; }
  bool IsVertical() const noexcept { return mVertical; }
  void SetVertical(bool vertical) noexcept { mVertical = vertical; }

  // (0, 0) while there is no content.
  Vector2 GetNormalizedPosition();
  void SetNormalizedPosition(const Vector2& position);
  float GetHorizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float position);
  float GetVerticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float position);

  Vector2 GetVelocity() const noexcept { return {}; }
  void SetVelocity(const Vector2& /*velocity*/) noexcept {}
  void StopMovement() noexcept {}

  // Moves the content by `delta` (pixels of the viewport's space) on the
  // enabled axes, then back inside the view as far as needed: a drag
  // without elasticity. Nothing without content.
  void ScrollBy(const Vector2& delta);

  Vector2Event& OnValueChanged() noexcept { return mOnValueChanged; }

  // A drag passed on (see the top comment).
  void OnBeginDrag(const PointerEvent& event);
  void OnDrag(const PointerEvent& event);
  void OnEndDrag(const PointerEvent& event);
  bool IsDragging() const noexcept { return mDragging; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void CloneInto(Component& copy) const override;

 private:
  struct Bounds {
    Vector2 min;
    Vector2 max;
  };
  // The content's bounds (grown to the view's size where smaller) and
  // the view's, both in the viewport's space; false without content.
  bool GetBounds(Bounds& content, Bounds& view);
  float NormalizedOnAxis(int axis);
  void SetNormalizedOnAxis(int axis, float position);
  RectTransform* FindPath(const std::string& path);

  Handle<RectTransform> mContent;
  Handle<RectTransform> mViewport;
  std::string mContentPath;  // from params, until found
  std::string mViewportPath;
  bool mHorizontal = true;
  bool mVertical = true;
  bool mSeenKnown = false;
  Vector2 mSeen;  // the content's anchored position last seen
  Vector2Event mOnValueChanged;
  bool mDragging = false;
  ScreenPoint mDragLast;  // the pointer at the last event of the drag
};

}  // namespace Platform::Engine
