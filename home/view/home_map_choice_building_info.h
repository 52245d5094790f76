#pragma once

// HomeMapChoiceBuildingInfo: the player's building choice on the home map
// view, one per view. Idle (nothing chosen) -> chosen (Choice) ->
// dragging (DragStart) -> back to chosen (an accepted move of a built
// building outside edit mode) or idle (DragEnd otherwise, CancelChoice).
// Construction mode is choosing the building being placed with its
// record.
//
// A move the server refuses puts the building back on the cell it came
// from, with its marks and its view.
//
// Ownership: the view owns this and outlives it; records and views are
// held while chosen.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class HomeBuildingDE;
class HomeBuildingObj;
class HomeMapObject;
class PlayerHome;
class PlayerHomeMap;

class HomeMapChoiceBuildingInfo {
 public:
  using Action = std::function<void()>;
  using BuildingRef = std::shared_ptr<HomeBuildingDE>;

  explicit HomeMapChoiceBuildingInfo(HomeMapObject& homeMapObject);

  // `building` given: the building being placed (construction mode).
  void Choice(HomeBuildingObj* view, const BuildingRef& building, Action viewCallback);
  void Choiced(bool select, Action viewCallback);
  void CancelChoice(bool cancelSelect, bool showCancelEffect);
  void DragStart(HomeBuildingObj* view);
  // The finger at map position (posX, posY).
  void Drag(float posX, float posY);
  void DragEnd(bool isConstruction, bool isEdit);
  bool IsInChoiceBuildingRange(int32_t col, int32_t row) const;
  void ResetIsConstruction() noexcept { isConstruction = false; }

  PlayerHomeMap* GetPlayerHomeMap() const;
  PlayerHome* GetPlayerHome() const;
  bool ChoiceBuildingStatus() const noexcept { return choiceBuildingStatus; }
  bool IsConstruction() const noexcept { return isConstruction; }
  int64_t ChoiceBuildingUid() const noexcept { return choiceBuildingUid; }
  bool DragBuildingStatus() const noexcept { return dragBuildingStatus; }
  const BuildingRef& ChoiceBuildingDE() const noexcept { return choiceBuildingDE; }
  HomeBuildingObj* ChoiceBuildingObj() const { return choiceBuildingObj.Get(); }
  int32_t StartGridIndex() const noexcept { return startGridIndex; }
  const Platform::Engine::Vector2Int& TempDragGrid() const noexcept { return tempDragGrid; }
  const Platform::Engine::Vector3& TempDragPos() const noexcept { return tempDragPos; }

 private:
  // Clears the state: both flags, the drag, the record, the view.
  void Clear();
  // The view's building back on `gridIndex` (its pivot), its marks with it.
  static void PutBack(HomeBuildingDE& building, int32_t gridIndex);

  HomeMapObject& homeMapObject;
  bool choiceBuildingStatus = false;
  bool isConstruction = false;
  int64_t choiceBuildingUid = 0;
  BuildingRef choiceBuildingDE;
  Platform::Engine::Handle<HomeBuildingObj> choiceBuildingObj;
  bool dragBuildingStatus = false;
  int32_t startGridIndex = 0;
  int32_t tempRBCol = 0;
  int32_t tempRBRow = 0;
  Platform::Engine::Vector2Int tempDragGrid{0, 0};
  Platform::Engine::Vector3 tempDragPos{0, 0, 0};
};
