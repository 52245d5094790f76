#pragma once

// BasicBlockBuilder: encodes a basic block of a map asset in code (header,
// layers, cell words, the optional event layer and area grids), for tests,
// benchmarks and fuzz seeds.
//
//   auto bytes = MapTesting::BasicBlockBuilder(10, 8)
//                    .Tiles(1000, 500)
//                    .Staggered()
//                    .Layer("BlockLayer", 0, 1)
//                    .Word(12, 1)
//                    .Event(1, {5, 6})
//                    .Build();
//
// Words start at zero, one a cell. Everything is written as given, so a
// test can also make malformed blocks (repeated names, a wrong cell count).

#include <cstdint>
#include <string>
#include <vector>

namespace MapTesting {

class BasicBlockBuilder {
 public:
  BasicBlockBuilder(int32_t width, int32_t height);

  BasicBlockBuilder& Tiles(int32_t tiledWidth, int32_t tiledHeight);
  BasicBlockBuilder& Staggered(bool useStraggered = true);
  // Appends a layer record (repeats are written as they are).
  BasicBlockBuilder& Layer(std::string name, int32_t offsetNum, int32_t referNum);
  BasicBlockBuilder& Word(int32_t index, int32_t word);
  // Replaces every word; the list may hold any number of them.
  BasicBlockBuilder& Words(std::vector<int32_t> words);
  // Appends an event type with its cells and sets the event flag.
  BasicBlockBuilder& Event(int32_t type, std::vector<int32_t> cells);
  // Sets the event flag with no types yet.
  BasicBlockBuilder& EmptyEvents();
  // Appends an area with its cells and sets the area flag.
  BasicBlockBuilder& Area(int32_t areaId, std::vector<int32_t> cells);

  std::vector<uint8_t> Build() const;

 private:
  struct LayerRecord {
    std::string name;
    int32_t offsetNum;
    int32_t referNum;
  };
  struct CellList {
    int32_t key;
    std::vector<int32_t> cells;
  };

  int32_t mWidth;
  int32_t mHeight;
  int32_t mTiledWidth = 1000;
  int32_t mTiledHeight = 500;
  bool mUseStraggered = false;
  std::vector<LayerRecord> mLayers;
  std::vector<int32_t> mWords;
  bool mHasEvents = false;
  std::vector<CellList> mEvents;
  bool mHasAreas = false;
  std::vector<CellList> mAreas;
};

}  // namespace MapTesting
