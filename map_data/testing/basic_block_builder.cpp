/*
 * Collects the parts of a basic block through chained setters, then encodes them in one pass in
 * Build. Plain settings keep the last value given, layers, events and areas are written in call
 * order, and Words discards what earlier Word calls set. Build is const and starts a new writer
 * each time, so one builder can be encoded, changed and encoded again.
 */
#include "map_data/testing/basic_block_builder.h"

#include <utility>

#include "map_data/map_byte_reader.h"

namespace MapTesting {

BasicBlockBuilder::BasicBlockBuilder(int32_t width, int32_t height)
    : mWidth(width), mHeight(height), mWords(static_cast<size_t>(width > 0 && height > 0 ? width * height : 0)) {}

BasicBlockBuilder& BasicBlockBuilder::Tiles(int32_t tiledWidth, int32_t tiledHeight) {
  mTiledWidth = tiledWidth;
  mTiledHeight = tiledHeight;
  return *this;
}

BasicBlockBuilder& BasicBlockBuilder::Staggered(bool useStraggered) {
  mUseStraggered = useStraggered;
  return *this;
}

BasicBlockBuilder& BasicBlockBuilder::Layer(std::string name, int32_t offsetNum, int32_t referNum) {
  mLayers.push_back({std::move(name), offsetNum, referNum});
  return *this;
}

// An index past the end grows the list with zero words: on a 10 by 8 builder, Word(80, 1) makes 81
// words. A negative index skips the resize, turns into a huge size_t and makes at() throw
// std::out_of_range.
BasicBlockBuilder& BasicBlockBuilder::Word(int32_t index, int32_t word) {
  if (index >= 0 && static_cast<size_t>(index) >= mWords.size()) mWords.resize(static_cast<size_t>(index) + 1);
  mWords.at(static_cast<size_t>(index)) = word;
  return *this;
}

BasicBlockBuilder& BasicBlockBuilder::Words(std::vector<int32_t> words) {
  mWords = std::move(words);
  return *this;
}

BasicBlockBuilder& BasicBlockBuilder::Event(int32_t type, std::vector<int32_t> cells) {
  mHasEvents = true;
  mEvents.push_back({type, std::move(cells)});
  return *this;
}

BasicBlockBuilder& BasicBlockBuilder::EmptyEvents() {
  mHasEvents = true;
  return *this;
}

BasicBlockBuilder& BasicBlockBuilder::Area(int32_t areaId, std::vector<int32_t> cells) {
  mHasAreas = true;
  mAreas.push_back({areaId, std::move(cells)});
  return *this;
}

std::vector<uint8_t> BasicBlockBuilder::Build() const {
  MapByteWriter writer;
  writer.WriteI32(0);  // the header's unused word
  writer.WriteI32(mWidth);
  writer.WriteI32(mHeight);
  writer.WriteI32(mTiledWidth);
  writer.WriteI32(mTiledHeight);
  writer.WriteBool(mUseStraggered);
  writer.WriteI32(static_cast<int32_t>(mLayers.size()));
  for (const LayerRecord& layer : mLayers) {
    writer.WriteShortString(layer.name);
    writer.WriteI32(layer.offsetNum);
    writer.WriteI32(layer.referNum);
  }
  writer.WriteI32List(mWords);
  // A clear flag is the whole section; a set one is followed by a count, so EmptyEvents alone
  // gives a true flag and a zero count.
  const auto writeLists = [&writer](bool flag, const std::vector<CellList>& lists) {
    writer.WriteBool(flag);
    if (!flag) return;
    writer.WriteI32(static_cast<int32_t>(lists.size()));
    for (const CellList& list : lists) {
      writer.WriteI32(list.key);
      writer.WriteI32List(list.cells);
    }
  };
  writeLists(mHasEvents, mEvents);
  writeLists(mHasAreas, mAreas);
  return writer.Take();
}

}  // namespace MapTesting
