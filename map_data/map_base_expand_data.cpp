/*
 * Supplies an empty default decoder that leaves the reader's position where it was.
 */
#include "map_data/map_base_expand_data.h"

void MapBaseExpandData::Decode(MapByteReader&) {}
