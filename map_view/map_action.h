#pragma once

// MapAction: a holder of gesture hooks beside a camera layer. Nothing in
// the map view fills or calls them; their owner does.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

class MapBasicLayer;

class MapAction {
 public:
  using Action = std::function<void()>;
  using DragAction = std::function<void(bool)>;
  using GridAction = std::function<void(int32_t col, int32_t row)>;

  explicit MapAction(MapBasicLayer* basicLayer) : basicLayer(basicLayer) {}

  DragAction CameraDragAction;
  Action MoveEndAction;
  Action OneFingerBegin;
  Action OneFingerMove;
  Action OneFingerEnd;
  Action TwoFingerBegin;
  Action TwoFingerMove;
  Action TwoFingerEnd;
  GridAction Click;
  GridAction DoubleClick;
  GridAction SyncPos;

  MapBasicLayer* BasicLayer() const noexcept { return basicLayer; }

  // Unsets all eleven hooks.
  void ClearAllActions();
  // Unsets CameraDragAction and MoveEndAction.
  void Dispose();

 private:
  MapBasicLayer* basicLayer;
};
