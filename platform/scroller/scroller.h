#pragma once

// Scroller: the recycling scroll-list package's vertical list of cells of
// any height, fed by a data source. It sits on a UI object with a scroll
// view (ScrollRect) whose content it sizes and fills: only the cells that
// meet the view have cell views, and a cell view that
// leaves the view goes back to the pool of its template, to be handed out
// again by GetCellView.
//
// Layout: cell i's top lies at the sum of the heights of the cells before
// it plus `spacing` between cells, from the content's top; the content is
// as tall as all cells with their spacing. A cell view is laid out as a
// top-anchored row of its cell's height across the content.
//
// The scroll position is how far the content's top has moved up past the
// view's top, 0 to (content height − view height). Moving the content
// (a drag, a tween, SetScrollPosition) refreshes the cell views in the
// scroll view's value-changed event, once a frame; ReloadData asks the
// data source again for everything and keeps the position as a factor of
// the scrollable range.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"

namespace Platform::Engine {
class ComponentRegistry;
}  // namespace Platform::Engine

namespace Platform::Scroller {

class Scroller;

// One row object: made from a template, recycled by the scroller.
class ScrollerCellView : public Engine::Behaviour {
 public:
  // The data index and the place among the shown cells it stands for.
  int32_t dataIndex = -1;
  int32_t cellIndex = -1;
  bool active = false;  // handed out and shown
};

// What the scroller asks of the list's owner.
class IScrollerDelegate {
 public:
  virtual ~IScrollerDelegate() = default;
  virtual int32_t GetNumberOfCells(Scroller& scroller) = 0;
  virtual float GetCellViewSize(Scroller& scroller, int32_t dataIndex) = 0;
  // The view of a cell: usually one GetCellView(template) hands out,
  // filled for `dataIndex`.
  virtual ScrollerCellView* GetCellView(Scroller& scroller, int32_t dataIndex,
                                        int32_t cellIndex) = 0;
  // A new cell view under `parent`, for PreCreateCellViews; null for none.
  virtual ScrollerCellView* CreateCellView(Scroller& /*scroller*/, Engine::Transform& /*parent*/) {
    return nullptr;
  }
  // Refills a shown cell view for `dataIndex` (RefreshActiveCellViewsData).
  virtual void UpdateCellView(ScrollerCellView& /*cellView*/, int32_t /*dataIndex*/) {}
};

class Scroller final : public Engine::Behaviour {
 public:
  IScrollerDelegate* Delegate = nullptr;  // not owned; must outlive its use
  float spacing = 0;

  // A cell view of the template `cellPrefab` (a UI object carrying a
  // ScrollerCellView): one from its pool, else a new copy, under the
  // content and active. Throws CommonLang::ArgumentException for a
  // template without a ScrollerCellView, InvalidOperationException when
  // the object has no scroll view with content.
  ScrollerCellView& GetCellView(const Engine::SceneObject& cellPrefab);

  // Asks the data source for the count and sizes again, keeps the scroll
  // position at `scrollPositionFactor` of the scrollable range (0 the top,
  // 1 the bottom) and shows the cells that meet the view.
  void ReloadData(float scrollPositionFactor = 0);
  // Shows the cells that meet the view now (after a move).
  void RefreshActiveCellViews();
  // Asks the data source to refill every shown cell view, in data order.
  void RefreshActiveCellViewsData();
  // Asks the data source `count` times for a new cell view under the
  // content and parks each, inactive, in the pool of `cellPrefab`, so the
  // first cells shown need no copies. Returns how many it got.
  int32_t PreCreateCellViews(const Engine::SceneObject& cellPrefab, int32_t count);
  // The shown cell view of `dataIndex`; null when that cell is not shown.
  ScrollerCellView* GetCellViewAtDataIndex(int32_t dataIndex) const;

  void BeginDrag(const Engine::Vector2& position);
  // Moves the content by `delta` (the pointer's movement, up positive).
  void Drag(const Engine::Vector2& delta);
  void EndDrag(const Engine::Vector2& position);
  Engine::Vector2Event& OnDragStart() noexcept { return mOnDragStart; }
  Engine::Vector2Event& OnDragEnd() noexcept { return mOnDragEnd; }
  bool IsDragging() const noexcept { return mDragging; }

  float GetScrollPosition();
  // Clamped to the scrollable range; the cells follow at once.
  void SetScrollPosition(float position);
  float ScrollSize();                   // content height − view height, at least 0
  float GetNormalizedScrollPosition();  // 0 the top, 1 the bottom; 0 when nothing scrolls

  int32_t NumberOfCells() const noexcept { return static_cast<int32_t>(mSizes.size()); }
  // The shown cell views, by data index.
  const std::map<int32_t, Engine::Handle<ScrollerCellView>>& ActiveCellViews() const noexcept {
    return mActive;
  }
  // Cell views made so far (shown and pooled).
  int32_t CellViewsMade() const noexcept { return mMade; }

 protected:
  void OnDestroy() override;

 private:
  Engine::ScrollRect& View();
  Engine::RectTransform& Content();
  float ViewHeight();
  void Recycle(int32_t dataIndex);

  std::vector<float> mSizes;
  std::vector<float> mTops;  // each cell's top, from the content's top
  std::map<int32_t, Engine::Handle<ScrollerCellView>> mActive;
  // Pooled cell views by their template's instance id.
  std::map<int32_t, std::vector<Engine::Handle<ScrollerCellView>>> mPool;
  std::map<int32_t, int32_t> mTemplateOf;  // cell view id -> template id
  int64_t mListener = 0;
  int32_t mMade = 0;
  bool mDragging = false;
  Engine::Vector2Event mOnDragStart;
  Engine::Vector2Event mOnDragEnd;
};

// Registers ScrollerCellView and Scroller ("Scroller.ScrollerCellView",
// "Scroller.Scroller").
void RegisterScrollerComponents(Engine::ComponentRegistry& registry);

}  // namespace Platform::Scroller
