/*
 * Turns a content rectangle's place inside a viewport into a 0 to 1 position per axis and back,
 * moves it by drags, and reports its moves once a frame. Reads, writes and scrolls all measure
 * through GetBounds, which puts both rectangles in the viewport's space. Changes go to the
 * content's anchored position, so LateUpdate can spot a move of any origin by comparing that value
 * with mSeen. Rectangles named by a path are looked up on first use, and the handle then takes the
 * path's place.
 */
#include "platform/engine/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/described_params.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

namespace {

// Sizes within this of each other count as equal, as do positions.
constexpr float kScrollSlack = 0.001f;

float& ScrollAxis(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float ScrollAxis(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

int64_t Vector2Event::AddListener(Listener listener) {
  if (!listener) return 0;
  const int64_t token = mNextToken++;
  // Held through a shared pointer, so the copy made in Invoke shares the function object and keeps
  // it alive even if the listener removes itself while running.
  mListeners.emplace_back(token, std::make_shared<const Listener>(std::move(listener)));
  return token;
}

bool Vector2Event::RemoveListener(int64_t token) {
  return std::erase_if(mListeners, [token](const auto& entry) { return entry.first == token; }) !=
         0;
}

void Vector2Event::Invoke(const Vector2& value) const {
  const auto listeners = mListeners;
  for (const auto& [token, listener] : listeners) {
    try {
      (*listener)(value);
    } catch (...) {
      EngineLog::CurrentException("ScrollRect.onValueChanged");
    }
  }
}

RectTransform* ScrollRect::FindPath(const std::string& path) {
  Transform* at = &GetTransform();
  size_t start = 0;
  // Each round takes one name: for "A/B" the first ends at 1 and start becomes 2, the second ends
  // at the size, 3, and start becomes 4, which ends the loop. A name without a match makes at null
  // and ends it sooner.
  while (at != nullptr && start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    at = at->Find(std::string_view(path).substr(start, end - start)).Get();
    start = end + 1;
  }
  return dynamic_cast<RectTransform*>(at);
}

RectTransform* ScrollRect::GetContent() {
  if (!mContent && !mContentPath.empty()) {
    if (RectTransform* found = FindPath(mContentPath)) {
      mContent = HandleOf(found);
      mContentPath.clear();
    }
  }
  return mContent.Get();
}

void ScrollRect::SetContent(RectTransform* content) {
  mContent = HandleOf(content);
  mContentPath.clear();
  mSeenKnown = content != nullptr;
  if (content != nullptr) mSeen = content->GetAnchoredPosition();
}

RectTransform* ScrollRect::GetViewport() {
  if (!mViewport && !mViewportPath.empty()) {
    if (RectTransform* found = FindPath(mViewportPath)) {
      mViewport = HandleOf(found);
      mViewportPath.clear();
    }
  }
  if (RectTransform* viewport = mViewport.Get()) return viewport;
  return dynamic_cast<RectTransform*>(&GetTransform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  mViewport = HandleOf(viewport);
  mViewportPath.clear();
}

// Maps the content's four corners into the viewport's space and takes the box around them, then
// widens a short axis to the view's size. Callers may thus take content size minus view size as
// zero or more, apart from rounding.
bool ScrollRect::GetBounds(Bounds& content, Bounds& view) {
  RectTransform* contentRect = GetContent();
  RectTransform* viewport = GetViewport();
  if (contentRect == nullptr || viewport == nullptr) return false;
  const Rect viewRect = viewport->GetRect();
  view = {{viewRect.x, viewRect.y}, {viewRect.xMax(), viewRect.yMax()}};
  const Rect rect = contentRect->GetRect();
  const Vector3 corners[] = {{rect.x, rect.y, 0},
                             {rect.x, rect.yMax(), 0},
                             {rect.xMax(), rect.y, 0},
                             {rect.xMax(), rect.yMax(), 0}};
  for (size_t i = 0; i < std::size(corners); ++i) {
    const Vector3 p = viewport->InverseTransformPoint(contentRect->TransformPoint(corners[i]));
    if (i == 0) content = {{p.x, p.y}, {p.x, p.y}};
    content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
    content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
  }
  const Vector2 pivot = contentRect->GetPivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = (ScrollAxis(view.max, axis) - ScrollAxis(view.min, axis)) -
                         (ScrollAxis(content.max, axis) - ScrollAxis(content.min, axis));
    if (excess > 0) {
      // The pivot splits the missing size. With a view of 0 to 100, content from 40 to 100 and
      // pivot 1, the excess is 40: min drops by 40 to 0 and max stays at 100.
      ScrollAxis(content.min, axis) -= excess * ScrollAxis(pivot, axis);
      ScrollAxis(content.max, axis) += excess * (1 - ScrollAxis(pivot, axis));
    }
  }
  return true;
}

float ScrollRect::NormalizedOnAxis(int axis) {
  Bounds content;
  Bounds view;
  if (!GetBounds(content, view)) return 0;
  const float contentMin = ScrollAxis(content.min, axis);
  const float viewMin = ScrollAxis(view.min, axis);
  const float hidden =
      (ScrollAxis(content.max, axis) - contentMin) - (ScrollAxis(view.max, axis) - viewMin);
  // Nothing is hidden, so dividing by hidden would give a meaningless or infinite value; the
  // answer is one of the two ends.
  if (hidden <= kScrollSlack) return viewMin > contentMin ? 1.0f : 0.0f;
  // With content from -50 to 150 and a view of 0 to 100, hidden is 100 and the result 0.5.
  return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float position) {
  Bounds content;
  Bounds view;
  if (!GetBounds(content, view)) return;
  const float contentMin = ScrollAxis(content.min, axis);
  const float viewMin = ScrollAxis(view.min, axis);
  const float hidden =
      (ScrollAxis(content.max, axis) - contentMin) - (ScrollAxis(view.max, axis) - viewMin);
  // The content's min belongs at viewMin - position * hidden. In a view of 0 to 100 with 200 of
  // content starting at -50, position 1 asks for -100, so move is -50.
  const float move = viewMin - position * hidden - contentMin;
  // Leaving the anchored position untouched here also keeps LateUpdate from raising an event for a
  // rounding difference.
  if (std::fabs(move) <= kScrollSlack) return;
  RectTransform& rect = *GetContent();
  Vector2 anchored = rect.GetAnchoredPosition();
  ScrollAxis(anchored, axis) += move;
  rect.SetAnchoredPosition(anchored);
}

Vector2 ScrollRect::GetNormalizedPosition() {
  return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  SetNormalizedOnAxis(0, position.x);
  SetNormalizedOnAxis(1, position.y);
}

float ScrollRect::GetHorizontalNormalizedPosition() {
  return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  SetNormalizedOnAxis(0, position);
}
float ScrollRect::GetVerticalNormalizedPosition() {
  return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float position) {
  SetNormalizedOnAxis(1, position);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  mDragging = true;
  mDragLast = event.position;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!mDragging) return;
  const Vector2 delta{event.position.x - mDragLast.x, event.position.y - mDragLast.y};
  mDragLast = event.position;
  ScrollBy(delta);
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
  if (!mDragging) return;
  // The end event may carry a last move; it must be applied while mDragging is still set, or
  // OnDrag would ignore it.
  OnDrag(event);
  mDragging = false;
}

void ScrollRect::ScrollBy(const Vector2& delta) {
  RectTransform* rect = GetContent();
  if (rect == nullptr) return;
  Vector2 anchored = rect->GetAnchoredPosition();
  if (mHorizontal) anchored.x += delta.x;
  if (mVertical) anchored.y += delta.y;
  rect->SetAnchoredPosition(anchored);
  Bounds content;
  Bounds view;
  if (!GetBounds(content, view)) return;
  Vector2 offset;
  if (mHorizontal) {
    const float minOffset = view.min.x - content.min.x;
    const float maxOffset = view.max.x - content.max.x;
    // A negative minOffset is a gap at the left edge. With a view from 0 to 100 and content from
    // 10 to 210 it is -10, which pulls the content back to start at 0.
    if (minOffset < -kScrollSlack)
      offset.x = minOffset;
    else if (maxOffset > kScrollSlack)
      offset.x = maxOffset;
  }
  if (mVertical) {  // the top edge first, so short content sticks to the top
    const float minOffset = view.min.y - content.min.y;
    const float maxOffset = view.max.y - content.max.y;
    if (maxOffset > kScrollSlack)
      offset.y = maxOffset;
    else if (minOffset < -kScrollSlack)
      offset.y = minOffset;
  }
  rect->SetAnchoredPosition({anchored.x + offset.x, anchored.y + offset.y});
}

void ScrollRect::OnEnable() {
  RectTransform* content = GetContent();
  mSeenKnown = content != nullptr;
  if (content != nullptr) mSeen = content->GetAnchoredPosition();
}

void ScrollRect::LateUpdate() {
  RectTransform* content = GetContent();
  if (content == nullptr) return;
  const Vector2 position = content->GetAnchoredPosition();
  // Content found only now has no earlier position to compare with, so this one becomes the
  // baseline and no event is raised.
  if (!mSeenKnown) {
    mSeen = position;
    mSeenKnown = true;
    return;
  }
  if (position == mSeen) return;
  mSeen = position;
  mOnValueChanged.Invoke(GetNormalizedPosition());
}

void ScrollRect::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"content", "viewport", "horizontal", "vertical"});
  ReadParam(params, "content", mContentPath);
  ReadParam(params, "viewport", mViewportPath);
  ReadParam(params, "horizontal", mHorizontal);
  ReadParam(params, "vertical", mVertical);
}

void ScrollRect::CloneInto(Component& copy) const {
  // A copy points into its own subtree: a rectangle below this object is
  // kept as its path from here and found again in the copy; one elsewhere
  // is shared.
  auto& scroll = static_cast<ScrollRect&>(copy);
  scroll.mHorizontal = mHorizontal;
  scroll.mVertical = mVertical;
  scroll.mContentPath = mContentPath;
  scroll.mViewportPath = mViewportPath;
  const Transform& self = GetTransform();
  // Climbs from the rectangle to this object, putting each name in front: Content, then
  // Viewport/Content. Reaching a null parent first means the rectangle lies elsewhere, and its
  // handle is taken over. An empty handle changes nothing, so a path not yet looked up survives
  // from the plain copy above.
  auto keep = [&self](const Handle<RectTransform>& rect, Handle<RectTransform>& handle,
                      std::string& path) {
    if (!rect) return;
    std::string below;
    for (const Transform* at = rect.Get(); at != &self; at = at->GetParent().Get()) {
      if (at == nullptr) {  // not below this object
        handle = rect;
        return;
      }
      below = below.empty() ? at->GetName() : at->GetName() + "/" + below;
    }
    path = below;
  };
  keep(mContent, scroll.mContent, scroll.mContentPath);
  keep(mViewport, scroll.mViewport, scroll.mViewportPath);
}

}  // namespace Platform::Engine
