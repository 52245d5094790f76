/*
 * Reads and writes the set as a counted i32 list; decoding adds to the cells already held.
 */
#include "map_data/map_cell_set.h"

#include "map_data/map_byte_reader.h"

void MapCellSet::Decode(MapByteReader& reader) {
  const int32_t n = reader.ReadCount(4);
  mCells.reserve(mCells.size() + static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) Add(reader.ReadI32());
}

void MapCellSet::Encode(MapByteWriter& writer) const { writer.WriteI32List(mCells); }
