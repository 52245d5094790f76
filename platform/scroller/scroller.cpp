/*
 * Lays out a vertical list and keeps cell views only for the rows that meet the view. ReloadData
 * measures the rows into mSizes and mTops and sizes the content; RefreshActiveCellViews then
 * compares those arrays with the scroll position, recycles the views that left and asks the
 * delegate for the missing ones. Views move between mActive and mPool, and mTemplateOf remembers
 * which pool a view belongs to. Sizes must be loaded before a refresh can show anything.
 */
#include "platform/scroller/scroller.h"

#include <algorithm>
#include <string>

#include "base/lang/exceptions.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scroll_rect.h"

namespace Platform::Scroller {

Engine::ScrollRect& Scroller::View() {
  Engine::Handle<Engine::ScrollRect> view = GetSceneObject().GetComponent<Engine::ScrollRect>();
  if (!view)
    throw CommonLang::InvalidOperationException("The scroller's object has no scroll view.");
  // The first access also subscribes to the scroll view, so moving the content refreshes the
  // cells. A zero mListener means not subscribed yet, which keeps later calls from adding a second
  // listener.
  if (mListener == 0)
    mListener = view->OnValueChanged().AddListener(
        [this](const Engine::Vector2&) { RefreshActiveCellViews(); });
  return *view;
}

Engine::RectTransform& Scroller::Content() {
  Engine::RectTransform* content = View().GetContent();
  if (content == nullptr)
    throw CommonLang::InvalidOperationException("The scroller's scroll view has no content.");
  return *content;
}

float Scroller::ViewHeight() {
  Engine::RectTransform* viewport = View().GetViewport();
  return viewport != nullptr ? viewport->GetRect().height : 0;
}

// Usually called by the delegate from inside RefreshActiveCellViews. It hands out a pooled view
// before it copies the template, and leaves filling, placing and marking the view active to the
// callers.
ScrollerCellView& Scroller::GetCellView(const Engine::SceneObject& cellPrefab) {
  if (!cellPrefab.GetComponent<ScrollerCellView>())
    throw CommonLang::ArgumentException(
        "The cell template '" + cellPrefab.GetName() + "' has no ScrollerCellView.", "cellPrefab");
  Engine::RectTransform& content = Content();
  std::vector<Engine::Handle<ScrollerCellView>>& pool = mPool[cellPrefab.GetInstanceID()];
  while (!pool.empty()) {
    Engine::Handle<ScrollerCellView> pooled = pool.back();
    pool.pop_back();
    if (!pooled) continue;  // destroyed meanwhile
    pooled->GetSceneObject().SetActive(true);
    return *pooled;
  }
  Engine::Handle<Engine::SceneObject> made =
      GetSceneObject().GetRuntime().Instantiate(cellPrefab, &content);
  made->SetActive(true);
  ++mMade;
  Engine::Handle<ScrollerCellView> view = made->GetComponent<ScrollerCellView>();
  // Recycle looks the view up here to find its pool; without the entry the view would never be
  // reused.
  mTemplateOf[view->GetInstanceID()] = cellPrefab.GetInstanceID();
  return *view;
}

// Recycles all shown views first, since their indices belong to the old data. With heights 100, 50
// and 80 and spacing 10, the tops are 0, 110 and 170 and the content is 250 tall. In a view 100
// high the scrollable range is then 150, so a factor of 0.5 scrolls to 75.
void Scroller::ReloadData(float scrollPositionFactor) {
  Engine::RectTransform& content = Content();
  // The iterator moves on before Recycle erases the entry it stood on.
  for (auto it = mActive.begin(); it != mActive.end();) Recycle((it++)->first);
  const int32_t count = Delegate != nullptr ? std::max(0, Delegate->GetNumberOfCells(*this)) : 0;
  mSizes.assign(static_cast<size_t>(count), 0);
  mTops.assign(static_cast<size_t>(count), 0);
  float top = 0;
  for (int32_t i = 0; i < count; ++i) {
    mSizes[static_cast<size_t>(i)] = std::max(0.0f, Delegate->GetCellViewSize(*this, i));
    mTops[static_cast<size_t>(i)] = top;
    top += mSizes[static_cast<size_t>(i)] + (i + 1 < count ? spacing : 0);
  }
  // Anchored to the top edge and stretched across the width, so the size delta's height is the
  // content's full height. This has to be set before ScrollSize is read below.
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, top});
  SetScrollPosition(std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollSize());
}

float Scroller::ScrollSize() {
  return std::max(0.0f, Content().GetRect().height - ViewHeight());
}

// The content hangs from its top edge and y points up, so its anchored y is the distance scrolled.
float Scroller::GetScrollPosition() {
  return Content().GetAnchoredPosition().y;
}

float Scroller::GetNormalizedScrollPosition() {
  const float size = ScrollSize();
  return size > 0 ? std::clamp(GetScrollPosition() / size, 0.0f, 1.0f) : 0;
}

void Scroller::SetScrollPosition(float position) {
  Engine::RectTransform& content = Content();
  content.SetAnchoredPosition(
      {content.GetAnchoredPosition().x, std::clamp(position, 0.0f, ScrollSize())});
  // Refreshes directly, so the caller sees the new cells without waiting for the scroll view's
  // event.
  RefreshActiveCellViews();
}

// Finds the range [first, last) of rows that meet the view. With tops 0, 110, 170, heights 100,
// 50, 80, a view 100 high and position 120, row 0 ends at 100 and is skipped, and rows 1 and 2
// start above 220, so the range is [1, 3).
void Scroller::RefreshActiveCellViews() {
  if (Delegate == nullptr) return;
  const float from = GetScrollPosition();
  const float to = from + ViewHeight();
  const int32_t count = NumberOfCells();
  // The first cell whose bottom lies below the view's top.
  int32_t first = 0;
  while (first < count &&
         mTops[static_cast<size_t>(first)] + mSizes[static_cast<size_t>(first)] <= from)
    ++first;
  int32_t last = first;  // one past the last cell whose top lies above the view's bottom
  while (last < count && mTops[static_cast<size_t>(last)] < to) ++last;
  // Recycling comes before the delegate is asked, so views that just left can be handed out again
  // in the same pass.
  for (auto it = mActive.begin(); it != mActive.end();) {
    const int32_t index = (it++)->first;
    if (index < first || index >= last) Recycle(index);
  }
  for (int32_t i = first; i < last; ++i) {
    if (mActive.count(i) != 0) continue;
    ScrollerCellView* view = Delegate->GetCellView(*this, i, i - first);
    // A null view leaves the row empty and out of mActive, so the next refresh asks for it again.
    if (view == nullptr) continue;
    view->dataIndex = i;
    view->cellIndex = i - first;
    view->active = true;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&view->GetTransform())) {
      rect->SetAnchorMin({0, 1});
      rect->SetAnchorMax({1, 1});
      rect->SetPivot({0.5f, 1});
      rect->SetSizeDelta({0, mSizes[static_cast<size_t>(i)]});
      // Y points up, so a row whose top is 110 down the content sits at -110.
      rect->SetAnchoredPosition({0, -mTops[static_cast<size_t>(i)]});
    }
    mActive[i] = Engine::HandleOf(view);
  }
}

void Scroller::RefreshActiveCellViewsData() {
  if (Delegate == nullptr) return;
  // A copy: the data source may recycle or reload while it refills.
  const std::map<int32_t, Engine::Handle<ScrollerCellView>> shown = mActive;
  for (const auto& [index, view] : shown)
    if (view) Delegate->UpdateCellView(*view, index);
}

int32_t Scroller::PreCreateCellViews(const Engine::SceneObject& cellPrefab, int32_t count) {
  if (Delegate == nullptr) return 0;
  Engine::RectTransform& content = Content();
  int32_t made = 0;
  for (int32_t i = 0; i < count; ++i) {
    ScrollerCellView* view = Delegate->CreateCellView(*this, content);
    // A null from the delegate is skipped but still uses up one of the `count` tries.
    if (view == nullptr) continue;
    view->active = false;
    view->dataIndex = -1;
    view->GetSceneObject().SetActive(false);
    // Recorded as in GetCellView, so the view returns to this same pool after it has been shown.
    mTemplateOf[view->GetInstanceID()] = cellPrefab.GetInstanceID();
    mPool[cellPrefab.GetInstanceID()].push_back(Engine::HandleOf(view));
    ++mMade;
    ++made;
  }
  return made;
}

ScrollerCellView* Scroller::GetCellViewAtDataIndex(int32_t dataIndex) const {
  const auto it = mActive.find(dataIndex);
  return it != mActive.end() ? it->second.Get() : nullptr;
}

void Scroller::BeginDrag(const Engine::Vector2& position) {
  mDragging = true;
  mOnDragStart.Invoke(position);
}

void Scroller::Drag(const Engine::Vector2& delta) {
  View().ScrollBy({0, delta.y});
}

void Scroller::EndDrag(const Engine::Vector2& position) {
  if (!mDragging) return;
  // Cleared before the handlers run, so IsDragging is already false for them. An end without a
  // begin fires nothing.
  mDragging = false;
  mOnDragEnd.Invoke(position);
}

// Takes a view out of mActive and parks it, inactive, in its template's pool. A view that was
// destroyed is just forgotten, and one with no known template is hidden but not pooled.
void Scroller::Recycle(int32_t dataIndex) {
  const auto it = mActive.find(dataIndex);
  if (it == mActive.end()) return;
  // Copied because erasing the entry ends the life of the handle inside it.
  const Engine::Handle<ScrollerCellView> view = it->second;
  mActive.erase(it);
  if (!view) return;
  view->active = false;
  view->dataIndex = -1;
  view->GetSceneObject().SetActive(false);
  const auto owner = mTemplateOf.find(view->GetInstanceID());
  if (owner != mTemplateOf.end()) mPool[owner->second].push_back(view);
}

// The listener captures this object, so it must not stay subscribed after the scroller is gone.
// The scroll view is looked up directly because View() throws when there is none.
void Scroller::OnDestroy() {
  if (mListener == 0) return;
  if (auto view = GetSceneObject().GetComponent<Engine::ScrollRect>())
    view->OnValueChanged().RemoveListener(mListener);
  mListener = 0;
}

void RegisterScrollerComponents(Engine::ComponentRegistry& registry) {
  // The checks let this run more than once without registering a type twice.
  if (registry.Of<ScrollerCellView>() == nullptr)
    registry.Register<ScrollerCellView, Engine::Behaviour>("ScrollerCellView",
                                                           "Scroller.ScrollerCellView");
  if (registry.Of<Scroller>() == nullptr)
    registry.Register<Scroller, Engine::Behaviour>("Scroller", "Scroller.Scroller");
}

}  // namespace Platform::Scroller
