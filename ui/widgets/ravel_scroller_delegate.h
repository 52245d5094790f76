#pragma once

// RavelScrollerDelegate<TView, TElement>: the data source of a recycling
// scroll list over a collection of elements, for native screens (chat,
// mail). A cell shows `ElementPreCell` elements side by side; cell i's
// k-th TView component (hierarchy order, inactive ones included) shows
// element i × ElementPreCell + k, or nothing (a null element) past the end.
//
// A cell's size is that of the element at the cell's own index, not of its
// first element: scripts lay their grids out by that rule.
//
// The collection is shared with the owner, who may change it in place;
// the cell count is taken afresh each time, the element count only when
// Elements is set and after AddItem and RemoveItem.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/scroller/scroller.h"

namespace RavelScrollerLists {

// Gives `parent` exactly `count` active children: the first child is the
// model of missing ones, extra ones are deactivated. Nothing for a missing
// parent or one without children.
void CheckAndCloneChild(Platform::Engine::Transform* parent, int32_t count);

// A copy of `prefab`'s object under `parent` at local position zero and no
// local rotation; null without a template.
Platform::Scroller::ScrollerCellView* CreateCellViewCopy(
    const Platform::Engine::Handle<Platform::Scroller::ScrollerCellView>& prefab,
    Platform::Engine::Transform& parent);

// Cells of `count` elements at `perCell` each, rounded up; 0 for none.
int32_t CellsFor(int32_t count, int32_t perCell);

}  // namespace RavelScrollerLists

template <class TView, class TElement>
class RavelScrollerDelegate : public Platform::Scroller::IScrollerDelegate {
 public:
  using Scroller = Platform::Scroller::Scroller;
  using CellView = Platform::Scroller::ScrollerCellView;
  using Collection = std::shared_ptr<std::vector<TElement>>;
  using CellSizeFunc = std::function<int32_t(const TElement&)>;
  // (view component, element or null past the end, cell view).
  using ElementUpdateAction = std::function<void(TView*, const TElement*, CellView*)>;
  using RemoveCellAction = std::function<void(CellView*, int32_t)>;

  int32_t ElementPreCell = 1;
  bool IsCloneChild = false;
  Platform::Engine::Handle<CellView> CellPrefab;
  CellSizeFunc CellSize;
  ElementUpdateAction OnElementUpdate;
  RemoveCellAction OnRemoveCell;

  const Collection& Elements() const noexcept { return _elements; }
  void SetElements(Collection elements) {
    _elements = std::move(elements);
    Recount();
  }

  int32_t GetNumberOfCells(Scroller& /*scroller*/) override {
    return _elements ? RavelScrollerLists::CellsFor(static_cast<int32_t>(_elements->size()),
                                                    ElementPreCell)
                     : 0;
  }
  float GetCellViewSize(Scroller& /*scroller*/, int32_t cellIndex) override {
    if (!_elements || !CellSize || cellIndex < 0 ||
        static_cast<size_t>(cellIndex) >= _elements->size())
      return 0;
    return static_cast<float>(CellSize((*_elements)[static_cast<size_t>(cellIndex)]));
  }
  CellView* GetCellView(Scroller& scroller, int32_t cellIndex, int32_t /*cellViewIndex*/) override {
    if (!CellPrefab) return nullptr;
    CellView& view = scroller.GetCellView(CellPrefab->GetSceneObject());
    if (IsCloneChild) RavelScrollerLists::CheckAndCloneChild(&view.GetTransform(), ElementPreCell);
    UpdateCellView(view, cellIndex);
    return &view;
  }
  CellView* CreateCellView(Scroller& /*scroller*/, Platform::Engine::Transform& parent) override {
    return RavelScrollerLists::CreateCellViewCopy(CellPrefab, parent);
  }
  void UpdateCellView(CellView& cellView, int32_t cellIndex) override {
    if (!OnElementUpdate) return;
    const std::vector<Platform::Engine::Handle<TView>> views =
        cellView.GetSceneObject().template GetComponentsInChildren<TView>(true);
    for (size_t k = 0; k < views.size(); ++k) {
      const int64_t e = static_cast<int64_t>(cellIndex) * ElementPreCell + static_cast<int64_t>(k);
      const TElement* element =
          _elements && e >= 0 && e < _element_count && static_cast<size_t>(e) < _elements->size()
              ? &(*_elements)[static_cast<size_t>(e)]
              : nullptr;
      OnElementUpdate(views[k].Get(), element, &cellView);
    }
  }
  void RemoveCellView(CellView* cellView, int32_t index) {
    if (OnRemoveCell) OnRemoveCell(cellView, index);
  }

  // Nothing without a collection.
  void AddItem(TElement data) {
    if (!_elements) return;
    _elements->push_back(std::move(data));
    Recount();
  }
  void RemoveItem(int32_t index) {
    if (!_elements || index < 0 || index >= static_cast<int32_t>(_elements->size())) return;
    _elements->erase(_elements->begin() + index);
    Recount();
  }
  int32_t GetItemCount() const noexcept { return _element_count; }

  static void checkAndCloneChild(Platform::Engine::Transform* parent, int32_t count) {
    RavelScrollerLists::CheckAndCloneChild(parent, count);
  }

 private:
  void Recount() { _element_count = _elements ? static_cast<int32_t>(_elements->size()) : 0; }

  Collection _elements;
  int32_t _element_count = 0;
};
