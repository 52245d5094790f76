#pragma once

// UnChangeSizeInfinityScroll: a list of any length on a scroll view whose
// items all have one size. Only as many item objects exist as fit in the
// view plus a margin (m_maxViewItemCount); while a vertical list scrolls,
// items leaving one end move to the other and are refilled. The list knows
// nothing of the data: it calls HandlerSetItemInfo with an item and a data
// index for every cell it shows.
//
// Lines: one item object is one line of `lineCount` cells, so line L shows
// the data indices L × lineCount .. L × lineCount + lineCount − 1; the
// hook is called once per cell, also for the unfilled cells of the last
// line (indices at or past DataCount).
//
// Directions: ScrollForce 2 lays out horizontally, anything else
// vertically; a list that scrolls neither way (ScrollForce 0) never turns
// the view's scrolling on. The start of a vertical list is the normalized
// position (0, 1), of a horizontal one (1, 0). A horizontal list does not
// recycle: every value-changed event puts the position back to (0, 1).
//
// Item objects are made from the template once, on demand, under the
// content, and never destroyed: they are moved, renamed after their line,
// refilled, activated or deactivated. Each is expected to be a UI object
// with a LayoutElement (its preferred height or width is set to the item
// size; an item without one is only filled).
//
// Setting up: the scroll view (a ScrollRect on the same object, which
// must be a UI object) is taken when the component first becomes live or
// is first used, whichever comes first, so a template's descendants are
// built by then; a scroll view without content gets a "Container" child as
// its content. Padding (only left and top count) and Spacing come from
// the template: params {"paddingLeft", "paddingRight", "paddingTop",
// "paddingBottom", "spacing": integers}. Set must come before any layout.
//
// Every operation that moves the list first kills a running scroll tween
// without completing it (Set, ReloadData, ReloadDataAsync, JumpToIndex,
// JumpToIndexAsync, ToFirst, ToLast, DeleteItem, ChangeScrollViewSize), as
// does destroying the component. A reload in progress (ReloadDataAsync)
// is dropped, without its callback, when another reload starts.
//
// Errors: operations throw CommonLang::InvalidOperationException when the
// object has no ScrollRect or is no UI object; Set throws
// CommonLang::ArgumentNullException for a missing template and
// CommonLang::InvalidCastException for one that is no UI object. An
// exception of a hook passes to the caller of the operation that called
// it (the engine logs one raised while the view reports a scroll); the
// list stays usable.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class SceneObject;
class ScrollRect;
}  // namespace Platform::Engine

class UnChangeSizeInfinityScroll final : public Platform::Engine::Behaviour,
                                         public Platform::Engine::IDescribedComponent {
 public:
  using Transform = Platform::Engine::Transform;
  using RectTransform = Platform::Engine::RectTransform;
  using SceneObject = Platform::Engine::SceneObject;
  using ScrollRect = Platform::Engine::ScrollRect;
  using Vector2 = Platform::Engine::Vector2;

  // (item transform, data index): fills one cell of an item.
  using SetItemInfoHandler = std::function<void(Transform*, int32_t)>;
  // (item transform, its position in the item list): plays a deletion.
  using DeleteItemAsyncHandler = std::function<void(Transform*, int32_t)>;
  using Callback = std::function<void()>;

  struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
  };

  static constexpr int32_t ScrollForce_Vertical = 1;
  static constexpr int32_t ScrollForce_Horizontal = 2;
  static constexpr int32_t JumpToFirst = 0;
  static constexpr int32_t JumpToLast = 1;
  static constexpr int32_t JumpToKeep = 2;

  // The scroll view on the same object.
  ScrollRect* ScrollView();

  RectOffset Padding;
  int32_t Spacing = 0;  // the gap between lines
  SetItemInfoHandler HandlerSetItemInfo;
  DeleteItemAsyncHandler HandlerDeleteItemAsync;

  // Prepares the list: places the content at the start, keeps the template,
  // the hook and the cells per line, and sizes the item pool from the view.
  void Set(SceneObject* itemPrefab, float childSize, SetItemInfoHandler sethandler,
           int32_t lineCount);
  // Re-measures the view and the item pool; with `refresh`, ToFirst.
  void ChangeScrollViewSize(bool refresh);

  int32_t DataCount() const noexcept { return dataCount; }
  // Sets the data count; recomputes the lines, the content size and
  // whether the view may scroll (nothing but the lines for lineCount 0).
  void SetDataCount(int32_t value);
  // True iff the content is longer than the view along the list's axis.
  bool NeedEnableScroll() const noexcept;
  int32_t ScrollForce() const noexcept { return m_scrollForce; }
  void SetScrollForce(int32_t force) noexcept { m_scrollForce = force; }

  // Lays the list out for `totalDatas` entries; with `keepPos` the shown
  // lines stay where they are (unless they start at line 0), else the list
  // goes back to its start.
  void ReloadData(int32_t totalDatas, bool keepPos);
  // The same from the start, one item per frame: the first inside this
  // call, each further one a frame later; one frame after the last,
  // `callback` runs and scroll events count again. With no line to show
  // everything happens before this returns. `jumpStyle` has no effect.
  void ReloadDataAsync(int32_t totalDatas, Callback callback, int32_t jumpStyle);
  // Shows the line of data index `index` (the start for one out of range).
  void JumpToIndex(int32_t index);
  // Scrolls to the line of `index` (clamped to the data) over `time`
  // seconds, then runs `finishCallback`; nothing at all while the list
  // has no data. Throws CommonLang::ArgumentException for a negative time.
  void JumpToIndexAsync(int32_t index, float time, Callback finishCallback);
  void ToFirst();
  void ToLast();
  // Sets the data count and refills the existing items where they are.
  void RefreshView(int32_t dataCount);
  // Refills the cell of data index `index` when its item is shown.
  void UpdateItem(int32_t index);
  // Removes the item of line `index`, or hands it to HandlerDeleteItemAsync
  // when that is set. DataCount stays.
  void DeleteItem(int32_t index);
  // Slides the items after position `transIndex` by `interval` toward it.
  void OnDeleteAnimationPlayingCallback(int32_t transIndex, float interval);
  // Ends a deletion handed to HandlerDeleteItemAsync.
  void OnAsyncDeleteItemCallback(int32_t transIndex);
  // Sizes `transform`'s layout element, resets its scale and calls the
  // item hook for `valueIndex`.
  void SetItemInfo(Transform& transform, int32_t valueIndex);

  // State, read-only.
  int32_t HeadIndex() const noexcept { return m_headIndex; }
  int32_t TailIndex() const noexcept { return m_tailIndex; }
  int32_t MaxViewItemCount() const noexcept { return m_maxViewItemCount; }
  int32_t Lines() const noexcept { return m_Lines; }
  float ScrollViewSize() const noexcept { return m_ScrollViewSize; }
  // The item objects in display order (the first shows the head line).
  const std::vector<Platform::Engine::Handle<RectTransform>>& Items() const noexcept {
    return m_itemList;
  }
  bool IsReloading() const noexcept { return reloading; }
  // The running tween of JumpToIndexAsync; null when none runs.
  const Platform::Engine::TweenHandle& AutoTweener() const noexcept { return autoTweener; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  // Takes the scroll view and its content once; throws as the top says.
  void EnsureCreated();
  bool IsHorizontalList() const noexcept { return m_scrollForce == ScrollForce_Horizontal; }
  Vector2 StartPosition() const noexcept;
  void ScrollToStart();
  void StopAutoTweener();
  float ViewSize();
  int32_t LineOf(int32_t index) const noexcept;
  // The normalized position along the list's axis that shows m_headIndex.
  float HeadPosition() const noexcept;
  Vector2 LinePosition(int32_t line, float offset = 0) const noexcept;

  // The layout: ActivateItems, then ShownCount (which clamps the head),
  // then LayOutItem for each shown position.
  void UpdateContent();
  void ActivateItems();
  int32_t ShownCount();
  void LayOutItem(int32_t position);
  RectTransform& CreateItem();
  // Names, places and fills `item` as line `line`.
  void ShowLine(RectTransform& item, int32_t line);
  void FillLine(RectTransform& item, int32_t line);
  // Lays every item out again from the head, after a deletion.
  void RelayOutAll();
  // Moves the item at `position` to the end of the list and its siblings.
  void MoveItemToEnd(int32_t position);
  void OnValueChanged();
  Platform::Engine::Routine ReloadAsyncRoutine(int32_t count, Callback callback,
                                               int64_t generation);
  void FinishAsyncReload(int32_t count, const Callback& callback);

  int32_t m_headIndex = 0;
  int32_t m_tailIndex = 0;
  float m_itemBaseSize = 0;
  float m_itemSize = 0;
  int32_t m_maxViewItemCount = 0;
  float m_ScrollViewSize = 0;
  int32_t m_lineCount = 0;
  int32_t m_Lines = 0;
  Vector2 contentSize;
  std::vector<Platform::Engine::Handle<RectTransform>> m_itemList;
  Platform::Engine::Handle<SceneObject> m_itemPrefab;
  Platform::Engine::Handle<Transform> m_content;
  Platform::Engine::Handle<RectTransform> m_contentRect;
  Platform::Engine::Handle<RectTransform> m_scrollViewRect;
  int32_t dataCount = 0;
  int32_t m_scrollForce = 0;
  bool reloading = false;
  Vector2 anchorPos;
  Platform::Engine::TweenHandle autoTweener;

  Platform::Engine::Handle<ScrollRect> m_scrollView;
  bool m_created = false;
  int64_t m_valueChangedToken = 0;
  Platform::Engine::RoutineHandle m_reloadRoutine;
  int64_t m_reloadGeneration = 0;  // tells the running async reload from older ones
};
