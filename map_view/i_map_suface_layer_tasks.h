#pragma once

// IMapSufaceLayerTasks: what a view sync drives on the map frame's surface
// layer. Cell ranges are (start col, start row, end col, end row) with the
// ends exclusive. The Task operations run on the render thread;
// OnSyncMapViewArea on the main thread once the pass is handed back.

#include <cstdint>

#include "map/frame/map_main_slots.h"

class ViewArea;

class IMapSufaceLayerTasks {
 public:
  virtual ~IMapSufaceLayerTasks() = default;
  virtual void TaskOuterAllCells() = 0;
  virtual void TaskOuterViewCells(int32_t sCol, int32_t sRow, int32_t eCol, int32_t eRow) = 0;
  virtual void TaskEnterViewCells(int32_t sCol, int32_t sRow, int32_t eCol, int32_t eRow) = 0;
  virtual void TaskOuterViewCell(int32_t col, int32_t row) = 0;
  virtual void TaskEnterViewCell(int32_t col, int32_t row) = 0;
  virtual void OnSyncMapViewArea(MapViewObjectHandle mapObject) = 0;

  // Render thread: the cells of mArea outside tempArea leave, those of
  // tempArea outside mArea enter, row by row, columns ascending. Apart
  // (or mArea invalid), the whole ranges leave and enter.
  void TaskDiffViewAreas(ViewArea& mArea, ViewArea& tempArea);
};
