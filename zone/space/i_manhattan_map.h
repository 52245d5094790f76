#pragma once

// IManhattanMap: how the grid path finder and the terrain shape walks see a
// terrain: cell counts and sizes, the blocking test and cell reads and
// writes. Cells are addressed [bx, by] (column, row); a world point lies in
// cell (trunc(x / CellW), trunc(y / CellH)).
//
// The path finder owns the map it is built on and disposes it with itself.
// Threading: none; a map belongs to the thread of its zone.

#include <cstdint>

#include "base/lang/object.h"

namespace CommonAI::Zone::Helper {

class AstarManhattanMMapNode;  // AstarManhattan::MMapNode

class IManhattanMap {
 public:
  virtual ~IManhattanMap() = default;

  virtual float TotalWidth() const = 0;
  virtual float TotalHeight() const = 0;
  virtual int32_t XCount() const = 0;
  virtual int32_t YCount() const = 0;
  virtual float CellW() const = 0;
  virtual float CellH() const = 0;

  // Returns true iff the cell at [bx, by] blocks movement.
  virtual bool TestBlock(int32_t bx, int32_t by) const = 0;
  // Returns true iff a cell holding `value` would block movement.
  virtual bool TestBlockValue(int32_t value) const = 0;
  virtual int32_t GetValue(int32_t bx, int32_t by) const = 0;
  // Writes `value` into the cell; returns true iff it differed from the old
  // value.
  virtual bool SetValue(int32_t bx, int32_t by, int32_t value) = 0;
  // Returns a new, uninitialised path-finder node for one cell; the finder
  // asks for one the first time the cell's node is wanted.
  virtual CommonLang::Ref<AstarManhattanMMapNode> CreateMapNode() = 0;

  // Releases what the map holds.
  virtual void Dispose() = 0;
};

}  // namespace CommonAI::Zone::Helper
