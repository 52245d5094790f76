#pragma once

// Keyed record tables in the expand blocks: an i32 count, then that many
// records, each keyed by one of its own fields. The count is checked
// against the bytes left; a repeated key is a MapDataError naming `what`.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "map_data/map_byte_reader.h"
#include "map_data/map_ordered_map.h"

template <class K, class T, class KeyOf>
void MapDecodeKeyedRecords(MapByteReader& reader, size_t minRecordBytes, MapOrderedMap<K, T>& into, const char* what,
                           KeyOf keyOf) {
  const int32_t count = reader.ReadCount(minRecordBytes);
  for (int32_t i = 0; i < count; ++i) {
    T record;
    record.Decode(reader);
    K key = keyOf(record);
    into.AddUnique(std::move(key), std::move(record), what);
  }
}
