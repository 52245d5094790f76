/*
 * Reads and writes a layer as its name followed by the shift and the mask as 32-bit integers;
 * Decode and Encode must keep the same order.
 */
#include "map_data/tiled_map_layer_data.h"

#include "map_data/map_byte_reader.h"

void TiledMapLayerData::Decode(MapByteReader& reader) {
  name = reader.ReadShortString();
  offsetNum = reader.ReadI32();
  referNum = reader.ReadI32();
}

void TiledMapLayerData::Encode(MapByteWriter& writer) const {
  writer.WriteShortString(name);
  writer.WriteI32(offsetNum);
  writer.WriteI32(referNum);
}

std::vector<uint8_t> TiledMapLayerData::getBytes() const {
  MapByteWriter writer;
  Encode(writer);
  return writer.Take();
}
