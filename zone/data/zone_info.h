#pragma once

// ZoneInfo: one terrain grid: the zone template id, the cell counts, the
// cell size in world units and the matrix of cell values indexed [x, y].
// Built by the scene data; each zone works on its own copy (CloneZoneInfo).
//
// Every matrix read is range-checked: the counts and the matrix may
// disagree after an XML read, and a binary or XML source is never trusted
// to stay inside the matrix.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/md_array.h"
#include "base/lang/object.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;

class ZoneInfo : public CommonLang::Object,
                 public CommonLang::IExternalizable,
                 public CommonLang::ICloneable {
  CL_REFLECT(ZoneInfo)
  using Matrix = CommonLang::MdArray<int32_t, 2>;

  // The largest cell count along one axis and in total. Terrains are at
  // most 65535 world units across; the total keeps a matrix read from data
  // within 64 MiB.
  static constexpr int32_t kMaxAxisCells = 65535;
  static constexpr int32_t kMaxCells = 1 << 24;

  // Everything 0, no matrix (for reading).
  ZoneInfo();
  // A zero-filled matrix of xcount × ycount. Throws
  // ArgumentOutOfRangeException when a count is negative or the size is
  // above the limits.
  ZoneInfo(int32_t xcount, int32_t ycount, int32_t gridW, int32_t gridH);

  int32_t ID = 0;
  Ref<Matrix> mTerrainMatrix;
  int32_t mXCount = 0;
  int32_t mYCount = 0;
  int32_t mGridCellW = 0;
  int32_t mGridCellH = 0;

  int32_t TemplateID() const { return ID; }
  int32_t GetID() const { return ID; }
  const Ref<Matrix>& TerrainMatrix() const { return mTerrainMatrix; }
  int32_t XCount() const { return mXCount; }
  int32_t YCount() const { return mYCount; }
  int32_t GridCellW() const { return mGridCellW; }
  int32_t GridCellH() const { return mGridCellH; }
  // Integer products; they wrap as 32-bit values for absurd sizes.
  int32_t TotalWidth() const;
  int32_t TotalHeight() const;

  // Returns false with `flag` 0 when (bx, by) is outside the counts or the
  // matrix; otherwise true with the cell value.
  bool TryGetFlag(int32_t bx, int32_t by, int32_t& flag) const;

  // Returns a new ZoneInfo with the same id, counts and cell sizes and a
  // copy of the matrix.
  Ref<CommonLang::Object> Clone() const override;
  Ref<ZoneInfo> CloneZoneInfo() const;

  // Throws IOException when the matrix does not hold the counts' cells.
  void WriteExternal(IOutputStream& output) override;
  // Checks the counts before allocating: negative counts or sizes above
  // the limits throw IOException, and a count whose cells the stream can
  // no longer hold throws "EOF of stream". The record is unchanged then.
  void ReadExternal(IInputStream& input) override;

  // Returns true iff xcount × ycount is a size this class can hold (both
  // counts non-negative and within the limits).
  static bool IsValidSize(int32_t xcount, int32_t ycount);
};

}  // namespace CommonAI::Zone
