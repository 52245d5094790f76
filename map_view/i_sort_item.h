#pragma once

// ISortItem: a depth-sorted map item (a building, a unit, a map item, a
// sort sprite) as the sorting layers see it: its cell, the 25 x 25 view
// blocks it covers, its fog state and its view-area notices. The sorting
// layer registers items by SortItemID and tells each of them, once per
// view sync, whether its cell is inside the camera's view area.
//
// Members follow the interface's order; a pair of overloads is a
// property's get and set.
//
// Threading: main thread only. The render thread never calls an item: it
// works on the cells the registry copied from it (MapSortingLayer).

#include <cstdint>

namespace Platform::Engine {
class Transform;
}

class ISortItem {
 public:
  virtual ~ISortItem() = default;

  // The highest camera zoom layer at which the item is drawn.
  virtual int32_t ShowLayer() const = 0;
  virtual int64_t SortItemID() const = 0;
  // The item's transform; null when it has none.
  virtual Platform::Engine::Transform* Transform() const = 0;
  virtual int32_t GridCol() const = 0;
  virtual int32_t GridRow() const = 0;
  virtual int32_t GridIndex() const = 0;
  // The view blocks of the item's left-top and right-bottom cells.
  virtual int32_t LTBlockIndex() const = 0;
  virtual void LTBlockIndex(int32_t blockIndex) = 0;
  virtual int32_t RBBlockIndex() const = 0;
  virtual void RBBlockIndex(int32_t blockIndex) = 0;
  virtual float X() const = 0;
  virtual float Y() const = 0;
  virtual float Z() const = 0;
  // Returns the order the item took.
  virtual int32_t SetSortingOrder(int32_t order) = 0;
  // Raised above the fog.
  virtual bool OnFog() const = 0;
  virtual void OnFog(bool onFog) = 0;
  virtual bool IsInExploreArea() = 0;
  // Whether exploring raises the item.
  virtual bool fogCheck() const = 0;
  // True iff the cell `index` lies in the item's view rectangle.
  virtual bool IsInViewArea(int32_t index) = 0;
  // Drawn above the upper fog once explored.
  virtual bool UpFog() const = 0;
  virtual bool IsEnterViewArea() const = 0;
  virtual void OuterViewArea() = 0;
  virtual void EnterViewArea() = 0;
  virtual void OnExplore(bool explore) = 0;
};
