/*
 * Moves the event table between bytes and memory, one type with its cell list at a time, in the
 * same order both ways.
 */
#include "map_data/event_layer.h"

void EventLayer::Decode(MapByteReader& reader) {
  // Eight bytes are a type and an empty list's count.
  const int32_t count = reader.ReadCount(8);
  allEvents.Reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = reader.ReadI32();
    std::vector<int32_t> cells;
    reader.ReadI32List(cells);
    allEvents.AddUnique(type, std::move(cells), "event type");
  }
}

void EventLayer::Encode(MapByteWriter& writer) const {
  writer.WriteI32(static_cast<int32_t>(allEvents.size()));
  for (const auto& [type, cells] : allEvents) {
    writer.WriteI32(type);
    writer.WriteI32List(cells);
  }
}
