// The map asset decoders. The input is taken as a whole asset (three
// i32-length blocks): the basic block is decoded as a plain and as a stage
// map, the expand block as home, stage and world data, the view block as
// view data; the whole input is also decoded as a bare world block. Damage
// ends in MapDataError; anything else aborts. A basic block that decodes
// holds width x height cells and encodes back to the bytes it came from.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "map_data/home_expand_data.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "map_data/world_map_expand_data.h"

namespace {

template <class F>
void MapFuzzRefusable(const char* what, F&& decode) {
  try {
    decode();
  } catch (const MapDataError&) {
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith(what, &e);
  }
}

void MapFuzzBasic(std::span<const uint8_t> block) {
  MapFuzzRefusable("basic block", [&] {
    auto data = MapBasicData::LoadSync(block, "");
    if (data->allMapCells.Count() != data->TotalCells()) tolvane_fuzz::Fail("basic block", "cell count");
    MapByteWriter writer;
    data->allMapCells.Encode(writer);
    MapByteReader reader(writer.Bytes());
    AllMapCells again;
    again.Decode(reader);
    if (again.allValues != data->allMapCells.allValues || again.allLayers.size() != data->allMapCells.allLayers.size())
      tolvane_fuzz::Fail("basic block", "cells do not encode back");
  });
  MapFuzzRefusable("stage basic block", [&] { MapBasicData::LoadSync(block, "PlayerStage"); });
}

void MapFuzzExpand(std::span<const uint8_t> block) {
  MapFuzzRefusable("home expand block", [&] { HomeExpandData::LoadSync(block); });
  MapFuzzRefusable("stage expand block", [&] { StageExpandData::LoadSync(block); });
  MapFuzzRefusable("world expand block", [&] { WorldMapExpandData::LoadSync(block); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  MapFuzzRefusable("world block", [&] { WorldMapExpandData::LoadSync(input); });
  LoadMapFile::Blocks blocks;
  try {
    blocks = LoadMapFile::SplitBlocks(input);
  } catch (const MapDataError&) {
    // Not a whole asset: each decoder still gets the input as its block.
    MapFuzzBasic(input);
    MapFuzzExpand(input);
    MapFuzzRefusable("view block", [&] { MapViewData::LoadSync(input); });
    return 0;
  }
  MapFuzzBasic(blocks.basic);
  MapFuzzExpand(blocks.expand);
  MapFuzzRefusable("view block", [&] { MapViewData::LoadSync(blocks.view); });
  return 0;
}
