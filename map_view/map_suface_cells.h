#pragma once

// What the map view's surface layer and the battle map's surface layer
// share: the locked cell maps and queues, the MapCellView record of a
// cell's sprites read from the view data (any thread, no engine object),
// the store of shown nodes, sorting objects and hand-over queues
// (SufaceCellStore), and where and how big a cell node or a sorting sprite
// is drawn (main thread). Whatever differs between the two layers
// (scales, orders, camera layer, node kinds) comes in as a parameter. The
// free functions are defined with the map view's surface layer.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "map_data/map_view_data.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Sprite;
}

class AtlasValue;
class MapBasicData;
class OccupyArea;

// A cell index -> value map, or a FIFO, behind one lock each.
template <class T>
class SufaceLockedCells {
 public:
  void Set(int32_t index, T value) {
    std::lock_guard<std::mutex> lock(mLock);
    mCells.insert_or_assign(index, std::move(value));
  }
  // Adds the value unless the cell has one; true iff it was added.
  bool TryAdd(int32_t index, const T& value) {
    std::lock_guard<std::mutex> lock(mLock);
    return mCells.try_emplace(index, value).second;
  }
  std::optional<T> Take(int32_t index) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mCells.find(index);
    if (it == mCells.end()) return std::nullopt;
    std::optional<T> value(std::move(it->second));
    mCells.erase(it);
    return value;
  }
  std::optional<T> Find(int32_t index) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mCells.find(index);
    return it != mCells.end() ? std::optional<T>(it->second) : std::nullopt;
  }
  bool Contains(int32_t index) const {
    std::lock_guard<std::mutex> lock(mLock);
    return mCells.contains(index);
  }
  // The cells and values in cell order, copied under the lock.
  std::vector<std::pair<int32_t, T>> Snapshot() const {
    std::lock_guard<std::mutex> lock(mLock);
    return {mCells.begin(), mCells.end()};
  }
  std::map<int32_t, T> TakeAll() {
    std::lock_guard<std::mutex> lock(mLock);
    return std::exchange(mCells, {});
  }
  int32_t Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int32_t>(mCells.size());
  }

 private:
  mutable std::mutex mLock;
  std::map<int32_t, T> mCells;
};

template <class T>
class SufaceLockedQueue {
 public:
  void Enqueue(T item) {
    std::lock_guard<std::mutex> lock(mLock);
    mItems.push_back(std::move(item));
  }
  std::optional<T> TryDequeue() {
    std::lock_guard<std::mutex> lock(mLock);
    if (mItems.empty()) return std::nullopt;
    std::optional<T> item(std::move(mItems.front()));
    mItems.pop_front();
    return item;
  }
  int32_t Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int32_t>(mItems.size());
  }

 private:
  mutable std::mutex mLock;
  std::deque<T> mItems;
};

// One cell's sprites read for the main thread: per view layer (beach 6,
// ground 0, Up_1 to Up_3 1 to 3, sort sprites 4) the sprite id, its
// mirror kind and its atlas entry.
class MapCellView {
 public:
  static constexpr int32_t kViewLayers = 7;

  int32_t index = -1;
  std::array<uint32_t, kViewLayers> spriteIndex{};
  std::array<int32_t, kViewLayers> spriteTurn{};
  std::array<std::shared_ptr<AtlasValue>, kViewLayers> atlas{};

  bool Has(int32_t viewLayer) const noexcept {
    return viewLayer >= 0 && viewLayer < kViewLayers && atlas[viewLayer] != nullptr;
  }
  bool IsEmpty() const noexcept;
  void Reset();
};

// The shown nodes of each view layer, the sorting objects, the pools and
// the queues that hand cells between the task side and the main thread.
// `Node` and `Obj` are the layer's node and sorting-object components
// (each with IsDestroy; CameraLayerChange and OnCameraLayerChanged).
template <class Node, class Obj>
class SufaceCellStore {
 public:
  using CellNodeHandle = Platform::Engine::Handle<Node>;
  using SortingObjHandle = Platform::Engine::Handle<Obj>;
  using CellViewPtr = std::unique_ptr<MapCellView>;

  // The view layers drawn as nodes, in the order a record is drawn.
  static constexpr std::array<int32_t, 5> kNodeLayers{
      MapViewData::ViewLayer_Beach, MapViewData::ViewLayer_Suface, MapViewData::ViewLayer_Up_1,
      MapViewData::ViewLayer_Up_2, MapViewData::ViewLayer_Up_3};

  // True iff the node is there and not destroyed (main thread).
  static bool IsLiveNode(const CellNodeHandle& cellNode) {
    const Node* node = cellNode.Get();
    return node != nullptr && !node->IsDestroy;
  }
  static bool IsLiveObj(const SortingObjHandle& sortingObj) {
    const Obj* object = sortingObj.Get();
    return object != nullptr && !object->IsDestroy;
  }

  // ---- records (any thread) ----
  CellViewPtr GetCellView() {
    if (std::optional<CellViewPtr> record = cellViewPool.TryDequeue()) return std::move(*record);
    return std::make_unique<MapCellView>();
  }
  void PutCellView(CellViewPtr cellView) {
    if (cellView == nullptr) return;
    cellView->Reset();
    cellViewPool.Enqueue(std::move(cellView));
  }

  // ---- inspection ----
  // The shown node of a cell in a view layer (0, 1, 2, 3, 6); empty if none.
  CellNodeHandle NodeAt(int32_t viewLayer, int32_t index) const {
    const SufaceLockedCells<CellNodeHandle>* nodes = NodesOf(viewLayer);
    return nodes != nullptr ? nodes->Find(index).value_or(CellNodeHandle{}) : CellNodeHandle{};
  }
  int32_t NodeCount(int32_t viewLayer) const {
    const SufaceLockedCells<CellNodeHandle>* nodes = NodesOf(viewLayer);
    return nodes != nullptr ? nodes->Count() : 0;
  }
  SortingObjHandle SortingObjAt(int32_t index) const {
    return allSortingObj.Find(index).value_or(SortingObjHandle{});
  }
  int32_t SortingObjCount() const { return allSortingObj.Count(); }

 protected:
  SufaceLockedCells<CellNodeHandle>* NodesOf(int32_t viewLayer) {
    switch (viewLayer) {
      case MapViewData::ViewLayer_Beach:
        return &beachNodes;
      case MapViewData::ViewLayer_Suface:
        return &sufaceNodes;
      case MapViewData::ViewLayer_Up_1:
        return &up1Nodes;
      case MapViewData::ViewLayer_Up_2:
        return &up2Nodes;
      case MapViewData::ViewLayer_Up_3:
        return &up3Nodes;
      default:
        return nullptr;
    }
  }
  const SufaceLockedCells<CellNodeHandle>* NodesOf(int32_t viewLayer) const {
    return const_cast<SufaceCellStore*>(this)->NodesOf(viewLayer);
  }

  // Up_1..Up_3 nodes and the sorting objects take the camera layer; beach
  // and ground nodes keep theirs (main thread).
  void ApplyCameraLayer(int32_t cameraLayer) {
    for (const auto* nodes : {&up1Nodes, &up2Nodes, &up3Nodes})
      for (const auto& [index, node] : nodes->Snapshot())
        if (IsLiveNode(node)) node->CameraLayerChange(cameraLayer);
    for (const auto& [index, object] : allSortingObj.Snapshot())
      if (IsLiveObj(object)) object->OnCameraLayerChanged(cameraLayer);
  }

  // Task side: queues the cell's shown nodes and its sorting object for
  // the main thread. The object stays listed until the main thread takes
  // it out; whether it is still alive is the main thread's to see.
  void QueueLeavingCell(int32_t index) {
    for (const int32_t viewLayer : kNodeLayers)
      if (std::optional<CellNodeHandle> node = NodesOf(viewLayer)->Take(index))
        allOuterViewNodes.Enqueue(std::move(*node));
    if (allSortingObj.Contains(index)) allOuterViewSortingObjs.Enqueue(index);
  }
  // Task side: queues every shown node and sorting object; their cells go
  // to `cells` when given (once for each node and object).
  void QueueAllLeaving(std::vector<int32_t>* cells) {
    for (const int32_t viewLayer : kNodeLayers)
      for (auto& [index, node] : NodesOf(viewLayer)->TakeAll()) {
        allOuterViewNodes.Enqueue(std::move(node));
        if (cells != nullptr) cells->push_back(index);
      }
    for (const auto& [index, object] : allSortingObj.Snapshot()) {
      allOuterViewSortingObjs.Enqueue(index);
      if (cells != nullptr) cells->push_back(index);
    }
  }
  // Main thread: the cell's sorting object out of both lists.
  std::optional<SortingObjHandle> TakeSortingObj(int32_t index) {
    inMapAreaSortingObjs.Take(index);
    return allSortingObj.Take(index);
  }

  SufaceLockedQueue<CellViewPtr> cellViewPool;
  SufaceLockedQueue<CellNodeHandle> cellNodePool;
  SufaceLockedQueue<SortingObjHandle> sortingObjPool;
  SufaceLockedCells<CellNodeHandle> beachNodes, sufaceNodes, up1Nodes, up2Nodes, up3Nodes;
  SufaceLockedCells<SortingObjHandle> allSortingObj;
  SufaceLockedCells<int32_t> inMapAreaSortingObjs;
  SufaceLockedQueue<CellViewPtr> allEnterViewNodes;
  SufaceLockedQueue<CellNodeHandle> allOuterViewNodes;
  SufaceLockedQueue<int32_t> allOuterViewSortingObjs;
};

// The sprite a cell shows in one view layer.
struct MapCellSprite {
  uint32_t id = 0;
  int32_t turn = 0;
  std::shared_ptr<AtlasValue> atlas;
};

// None for a view layer out of range, a value 0 or an id without an atlas
// entry.
std::optional<MapCellSprite> ReadMapCellSprite(const MapViewData& view, int32_t index,
                                               int32_t viewLayer);

// Adds the cell's sprite of `viewLayer` to `cellView`; a record comes from
// `getCellView` only when there is a sprite to add, so empty cells cost
// no record. Without view data `cellView` comes back unchanged.
template <class GetCellView>
std::unique_ptr<MapCellView> ReadMapCellView(const MapViewData* view, int32_t index,
                                             int32_t viewLayer,
                                             std::unique_ptr<MapCellView> cellView,
                                             GetCellView&& getCellView) {
  if (view == nullptr) return cellView;
  std::optional<MapCellSprite> sprite = ReadMapCellSprite(*view, index, viewLayer);
  if (!sprite) return cellView;
  if (cellView == nullptr) cellView = getCellView();
  cellView->index = index;
  cellView->spriteIndex[viewLayer] = sprite->id;
  cellView->spriteTurn[viewLayer] = sprite->turn;
  cellView->atlas[viewLayer] = std::move(sprite->atlas);
  return cellView;
}

// Reads every layer of cell (col, row) at `index` through `readLayer`
// (index, viewLayer, record) -> record, in drawing order: beach, ground
// (only the middle cell of each blockSize x blockSize block carries it),
// Up_1 to Up_3, the sort sprite. Null when the cell shows nothing.
template <class ReadLayer>
std::unique_ptr<MapCellView> ReadMapCellLayers(int32_t col, int32_t row, int32_t index,
                                               int32_t blockSize, ReadLayer&& readLayer);

// The occupy area that places an entry shown with mirror kind
// `spriteTurn`: the mirrored area for 1, the plain one for 0; null for
// other kinds or a missing area.
const OccupyArea* TurnOccupyArea(const AtlasValue& atlasValue, int32_t spriteTurn);

// A cell node's sprite: ground takes the id's place in its atlas, the
// other layers the entry's named sprite.
std::shared_ptr<Platform::Assets::Sprite> MapCellLayerSprite(const AtlasValue& atlasValue,
                                                             int32_t viewLayer,
                                                             uint32_t spriteIndex);

// `base` times the entry's scale, x negated for mirror kind 1.
Platform::Engine::Vector3 MapCellSpriteScale(const Platform::Engine::Vector3& base,
                                             const AtlasValue& atlasValue, int32_t spriteTurn);

// Where a cell node of cell `index` is drawn: an entry with an occupy area
// at the area's anchor cell (the origin when the mirror kind has no area),
// any other at the cell itself; the origin without basic data.
Platform::Engine::Vector3 MapCellNodePos(const MapBasicData* basic, int32_t index,
                                         const AtlasValue& atlasValue, int32_t spriteTurn);

// Where a sorting sprite on (col, row) is drawn: at its occupy area's
// anchor cell with the area's depth, so that sprites further down the map
// draw in front; the origin without an area for the mirror kind.
Platform::Engine::Vector3 MapSortingObjPos(const MapBasicData& basic, int32_t col, int32_t row,
                                           const AtlasValue& atlasValue, int32_t spriteTurn);

// ---- template bodies ----

template <class ReadLayer>
std::unique_ptr<MapCellView> ReadMapCellLayers(int32_t col, int32_t row, int32_t index,
                                               int32_t blockSize, ReadLayer&& readLayer) {
  std::unique_ptr<MapCellView> record = readLayer(index, MapViewData::ViewLayer_Beach, nullptr);
  if (col % blockSize == 1 && row % blockSize == 1)
    record = readLayer(index, MapViewData::ViewLayer_Suface, std::move(record));
  record = readLayer(index, MapViewData::ViewLayer_Up_1, std::move(record));
  record = readLayer(index, MapViewData::ViewLayer_Up_2, std::move(record));
  record = readLayer(index, MapViewData::ViewLayer_Up_3, std::move(record));
  return readLayer(index, MapViewData::ViewLayer_Sorting, std::move(record));
}
