#pragma once

// UnitLocationComp: where a unit stands (cell), its drawing order and its
// view position, and the three listener slots the unit's view fills
// (move finished, location synced, facing synced). Each slot holds one
// listener; adding replaces it.

#include <cstdint>
#include <functional>

#include "map/unit_comp.h"
#include "platform/engine/placement.h"

class ExploreComp;

class UnitLocationComp : public UnitComp {
 public:
  enum class ListenerKind : int32_t { MoveFinished = 0, SyncLocation = 1, SyncForce = 2 };

  explicit UnitLocationComp(BaseMapUnit& mapUnit) noexcept : UnitComp(mapUnit) {
    compType = UnitCompTypeEnum::LocationComp;
    needUpdate = false;
  }

  // Records whether the map has an exploration component.
  void Init() override;
  // Drops the three listeners.
  void Reset() override;

  int32_t GridCol() const noexcept { return gridCol; }
  int32_t GridRow() const noexcept { return gridRow; }
  int32_t ZOrder() const noexcept { return zOrder; }
  int32_t GridIndex() const noexcept;
  bool IsEven() const noexcept { return gridCol % 2 == 0; }
  // False when the map had no exploration component at Init; otherwise
  // whether the unit's cell is still locked under fog.
  bool IsInFog() const;
  const Platform::Engine::Vector3& Position() const noexcept { return position; }
  ExploreComp* MapExoloreComp() const noexcept { return mapExoloreComp; }

  // Moves the unit to `index` with drawing order from `tZOrder` (below 1:
  // the cell's base order + 1100; a multiple of 1000: tZOrder + 1100;
  // otherwise tZOrder + (tZOrder mod 100) x 100) and the cell's view
  // position; tells the sync-location listener whether the cell changed.
  void SetLocation(int32_t index, int32_t tZOrder);
  // Moves the unit to `index` with the default drawing order; tells the
  // sync-location listener false.
  void SetLocationPos(int32_t index);
  // Sets the cell only.
  void SetLocationGrid(int32_t index);
  // Sets the view position's x and y (z unused) and the drawing order of
  // the cell under it; the cell stays. Tells the sync-location listener
  // true.
  void MoveToPosition(const Platform::Engine::Vector3& pos);
  void CallMoveFinish();
  void CallSyncForce();

  // MoveFinished and SyncForce take a listener without arguments,
  // SyncLocation one taking isMove; a listener of the other shape is
  // ignored. An empty listener clears the slot.
  void AddListener(ListenerKind kind, std::function<void()> listener);
  void AddListener(ListenerKind kind, std::function<void(bool isMove)> listener);
  void RemoveListener(ListenerKind kind);

 private:
  static constexpr int32_t kDefaultOrderOffset = 1100;
  void PlaceOnCell(int32_t index, int32_t tZOrder);
  void SyncLocation(bool isMove);

  std::function<void()> onMoveFinished;
  std::function<void(bool)> onSyncLocation;
  std::function<void()> onSyncForce;
  int32_t gridCol = 0;
  int32_t gridRow = 0;
  int32_t zOrder = 0;
  bool mapHasExploreComp = false;
  ExploreComp* mapExoloreComp = nullptr;
  Platform::Engine::Vector3 position{};
};
