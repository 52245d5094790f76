/*
 * Writes the three blocks in turn, each behind its own byte count, so an empty block still leaves
 * a zero count in its place.
 */
#include "map_data/testing/map_asset_builder.h"

#include "map_data/map_byte_reader.h"

namespace MapTesting {

std::vector<uint8_t> MapAssetBytes(std::span<const uint8_t> basic, std::span<const uint8_t> expand,
                                   std::span<const uint8_t> view) {
  MapByteWriter writer;
  for (const std::span<const uint8_t> block : {basic, expand, view}) {
    writer.WriteI32(static_cast<int32_t>(block.size()));
    writer.WriteBytes(block);
  }
  return writer.Take();
}

}  // namespace MapTesting
