// Cell layers: bit fields of the packed words, writes that stay inside the
// array, the block bit array, the event layer, the encoders, and the walks
// over all cells (at once, spread over frames, and in parallel).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "map_data/all_map_cells.h"
#include "map_data/event_layer.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/testing/basic_block_builder.h"
#include "platform/engine/runtime.h"

namespace {

// Two layers over two words: "Low" is bits 8..15, "Top" the top four bits.
AllMapCells LayerWordCells() {
  // Word 0 holds 0x12 in Low and 0 in Top. Word 1 holds 0x56 in Low and 9 in Top, and as an
  // int32_t it is negative, which exercises reads from a word whose sign bit is set.
  AllMapCells cells;
  cells.allLayers.TryAdd("Low", TiledMapLayerData{"Low", 8, 255});
  cells.allLayers.TryAdd("Top", TiledMapLayerData{"Top", 28, 15});
  cells.allValues = {0x1234, static_cast<int32_t>(0x92345678u)};
  return cells;
}

TEST(AllMapCellsTest, LayerWordTable) {
  AllMapCells cells = LayerWordCells();
  struct Read {
    const char* layer;
    int32_t index, value;
  };
  // Worked read: 0x1234 >> 8 is 0x12, and the mask 255 leaves it unchanged. 0x92345678 >> 28 on a
  // signed word gives 0xFFFFFFF9, and the mask 15 cuts that to 9.
  const Read reads[] = {
      {"Low", 0, 0x12}, {"Low", 1, 0x56}, {"Top", 1, 9},  // the sign spreads in the shift, the mask drops it
      {"Top", 0, 0},    {"Low", -1, 0},   {"Low", 2, 0},  // outside the cells
      {"None", 0, 0},                                     // undeclared layer
  };
  for (const Read& r : reads) {
    EXPECT_EQ(cells.GetLayerValue(r.layer, r.index), r.value) << r.layer << " @" << r.index;
    // A read that finds no cell or no layer yields 0, so comparing such a cell with 0 succeeds. A
    // caller cannot tell a missing cell from a stored zero by either method.
    EXPECT_TRUE(cells.EqualsLayerValue(r.layer, r.index, r.value));
  }

  // The old field has to be emptied before the new bits go in: merging 0xAB onto the old 0x12
  // would give 0xBB. The low byte 0x34 lies outside the layer and stays.
  cells.SetLayerValue("Low", 0, 0x1AB);  // the mask keeps 0xAB
  EXPECT_EQ(cells.allValues[0], 0xAB34);
  cells.ClearLayerValue("Low", 0);
  EXPECT_EQ(cells.allValues[0], 0x0034);
  cells.SetLayerValue("Low", 0, 0x77);
  cells.SetLayerValue("Low", 0, 0);  // value 0 clears
  EXPECT_EQ(cells.allValues[0], 0x0034);
  // This field includes the sign bit, so the stored word turns negative; the expected value is
  // written as unsigned and cast for that reason.
  cells.SetLayerValue("Top", 0, 0xF);
  EXPECT_EQ(cells.allValues[0], static_cast<int32_t>(0xF0000034u));
  cells.ClearLayerValue("Top", 1);
  EXPECT_EQ(cells.allValues[1], 0x02345678);

  // Undeclared layers and cells outside the array take no write.
  const std::vector<int32_t> before = cells.allValues;
  cells.SetLayerValue("None", 0, 5);
  cells.ClearLayerValue("None", 0);
  // The three indexes are one before the array, one past its end and one far beyond it. The array
  // must neither change a word nor grow, which the comparison of the whole vector below covers.
  for (const int32_t index : {-1, 2, 1 << 20}) {
    cells.SetLayerValue("Low", index, 5);
    cells.ClearLayerValue("Low", index);
  }
  EXPECT_EQ(cells.allValues, before);
}

TEST(AllMapCellsTest, LayerRecordsEncodeAsDecoded) {
  const TiledMapLayerData layer{"AreaLayer", 4, 0xFF};
  const std::vector<uint8_t> bytes = layer.getBytes();
  // The record is a two-byte length with the low byte first, the nine name bytes without a
  // terminator, then the shift and the mask as four bytes each, low byte first: 2 + 9 + 4 + 4 = 19
  // bytes.
  const std::vector<uint8_t> want = {9, 0, 'A', 'r', 'e', 'a', 'L', 'a', 'y', 'e', 'r', 4, 0, 0, 0, 0xFF, 0, 0, 0};
  EXPECT_EQ(bytes, want);
  MapByteReader reader(bytes);
  TiledMapLayerData back;
  back.Decode(reader);
  EXPECT_EQ(back.name, "AreaLayer");
  EXPECT_EQ(back.offsetNum, 4);
  EXPECT_EQ(back.referNum, 0xFF);
  // The decoded record works on a raw word without any cell array: 0x120 >> 4 is 0x12, and the
  // mask 0xFF keeps it.
  EXPECT_TRUE(back.Equals(0x120, 0x12));
}

TEST(AllMapCellsTest, CellsAndEventsEncodeInFileOrder) {
  AllMapCells cells = LayerWordCells();
  MapByteWriter writer;
  cells.Encode(writer);
  MapByteReader reader(writer.Bytes());
  AllMapCells back;
  back.Decode(reader);
  // Nothing may be left over, because a decoder that stops short would misplace whatever is read
  // next from the same reader.
  EXPECT_EQ(reader.Remaining(), 0u);
  ASSERT_EQ(back.allLayers.size(), 2u);
  // Layers come back in the order they were added, so position lookups with At stay stable across
  // a round trip.
  EXPECT_EQ(back.allLayers.At(0).first, "Low");
  EXPECT_EQ(back.allLayers.At(1).first, "Top");
  EXPECT_EQ(back.allValues, cells.allValues);
  ASSERT_NE(back.GetLayer("Top"), nullptr);
  EXPECT_EQ(back.GetLayer("Top")->offsetNum, 28);
  EXPECT_EQ(back.GetLayer("Missing"), nullptr);

  // The types are added as 7, 2, 5 so that a container or encoder that sorts by key would be
  // noticed. Type 2 has an empty list and must still survive as a key.
  EventLayer events;
  events.allEvents.TryAdd(7, {3, 1});
  events.allEvents.TryAdd(2, {});
  events.allEvents.TryAdd(5, {9});
  MapByteWriter eventWriter;
  events.Encode(eventWriter);
  MapByteReader eventReader(eventWriter.Bytes());
  EventLayer eventsBack;
  eventsBack.Decode(eventReader);
  std::vector<int32_t> types;
  for (const auto& [type, list] : eventsBack.allEvents) types.push_back(type);
  EXPECT_EQ(types, (std::vector<int32_t>{7, 2, 5}));
  ASSERT_NE(eventsBack.GetEvents(7), nullptr);
  EXPECT_EQ(*eventsBack.GetEvents(7), (std::vector<int32_t>{3, 1}));
  // A type that was not added yields null rather than an empty list, so callers have to check the
  // pointer before they use it.
  EXPECT_EQ(eventsBack.GetEvents(1), nullptr);
}

TEST(AllMapCellsTest, BlockArrayTakesTheBlockLayerOnce) {
  // The grid has 12 cells. BlockLayer is the lowest two bits, so 0x31 & 3 is 1 and cell 5 counts
  // as blocked although its area bits are set too; 2 & 3 is 2, which sets no bit.
  const auto map = MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(4, 3)
                                              .Layer("AreaLayer", 4, 15)
                                              .Layer("BlockLayer", 0, 3)
                                              .Word(1, 1)
                                              .Word(5, 0x31)  // area 3, blocked
                                              .Word(6, 2)     // block value 2 is not blocked
                                              .Word(11, 1)
                                              .Build());
  map->allMapCells.SetBlockArray(*map);
  // A borrowed pointer: the map's cells own the array, so the map has to stay alive while the bits
  // are read.
  const LongBitArray* bits = map->allMapCells.blockArray.get();
  ASSERT_NE(bits, nullptr);
  std::vector<int32_t> set;
  for (int32_t i = 0; i < map->TotalCells(); ++i)
    if (bits->Item(i)) set.push_back(i);
  EXPECT_EQ(set, (std::vector<int32_t>{1, 5, 11}));

  // A copy: later word changes do not reach it.
  map->allMapCells.SetLayerValue("BlockLayer", 2, 1);
  EXPECT_FALSE(bits->Item(2));

  // Without a BlockLayer no bit array is made, so code that reads blockArray must be ready for
  // null.
  const auto plain = MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(4, 3).Layer("AreaLayer", 0, 15).Build());
  plain->allMapCells.SetBlockArray(*plain);
  EXPECT_EQ(plain->allMapCells.blockArray, nullptr);
}

TEST(AllMapCellsTest, ParallelForeachVisitsEveryCellOnce) {
  AllMapCells cells;
  cells.allValues.resize(50000);
  // Each word is three times its index, so the callback can tell from its two arguments alone
  // whether word and index belong together.
  for (size_t i = 0; i < cells.allValues.size(); ++i) cells.allValues[i] = static_cast<int32_t>(i * 3);
  // Callbacks may run at the same time on several threads, so the counters are atomic. The vector
  // gets its full size here because atomics cannot be moved by a later resize.
  std::vector<std::atomic<int32_t>> seen(cells.allValues.size());
  std::atomic<bool> wordsMatch{true};
  cells.ParallelForeach([&](int32_t word, int32_t index) {
    seen[static_cast<size_t>(index)].fetch_add(1);
    if (word != index * 3) wordsMatch = false;
  });
  EXPECT_TRUE(wordsMatch);
  int32_t wrong = 0;
  // A cell counts as wrong when it was skipped and also when it was visited twice, which a plain
  // total of visits could hide.
  for (const auto& s : seen) wrong += s.load() == 1 ? 0 : 1;
  EXPECT_EQ(wrong, 0);

  std::vector<int32_t> order;
  // The cells are a temporary that dies at the end of this statement, so the walk has to be
  // complete when Foreach returns.
  LayerWordCells().Foreach([&](int32_t, int32_t index) { order.push_back(index); });
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1}));
}

// Runs routines on one object and counts frames.
class AllMapCellsRoutineHost : public Platform::Engine::Behaviour {};

// Gives the walks an engine whose frames the test advances by hand, and a component to start
// routines on. The frame number is 0 until the first Step.
class AllMapCellsWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mEngine.Registry().Register<AllMapCellsRoutineHost, Platform::Engine::Behaviour>("CellsHost",
                                                                                      "Tests.MapData.CellsHost");
    mHost = mEngine.CreateObject("cells")->AddComponent<AllMapCellsRoutineHost>();
  }
  int32_t Frame() const { return static_cast<int32_t>(mEngine.FrameCount()); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) mEngine.Step(1.0f / 32);
  }

  // The engine is declared before the handle, so the handle is destroyed first.
  Platform::Engine::Runtime mEngine;
  Platform::Engine::Handle<AllMapCellsRoutineHost> mHost;
};

TEST_F(AllMapCellsWalkTest, ForEachTakes5000CellsAFrame) {
  AllMapCells cells;
  cells.allValues.assign(12000, 0);
  std::vector<int32_t> frameOf(12000, -1);
  int32_t calls = 0;
  // The callback refers to locals of this test, so the routine has to end before the test body
  // does. Starting it already runs the first slice, hence 5000 calls before any Step.
  const auto run = mHost->StartRoutine(cells.ForEach([&](int32_t, int32_t index) {
    frameOf[static_cast<size_t>(index)] = Frame();
    ++calls;
  }));
  EXPECT_EQ(calls, 5000);
  // Two steps are enough for the remaining 7000 cells; the spare ones would reveal cells that are
  // visited again.
  Step(4);
  EXPECT_EQ(calls, 12000);
  EXPECT_FALSE(run.IsRunning());
  struct Span {
    int32_t first, last, frame;
  };
  for (const Span s : {Span{0, 4999, 0}, Span{5000, 9999, 1}, Span{10000, 11999, 2}}) {
    for (int32_t i = s.first; i <= s.last; ++i) {
      if (frameOf[static_cast<size_t>(i)] != s.frame) {
        ADD_FAILURE() << "cell " << i << " ran in frame " << frameOf[static_cast<size_t>(i)] << ", not " << s.frame;
        // One report per span is enough; a shifted boundary would otherwise print thousands of
        // failures.
        break;
      }
    }
  }
}

TEST_F(AllMapCellsWalkTest, CollectingWalksTake1000CellsAFrameThenCallBackOnce) {
  AllMapCells cells;
  cells.allLayers.TryAdd("AreaLayer", TiledMapLayerData{"AreaLayer", 0, 15});
  cells.allValues.assign(2500, 0);
  // The hits sit near the start, on both sides of the first pause (999 and 1000) and on the last
  // cell, where a slice boundary error would lose or repeat one.
  for (const int32_t i : {3, 999, 1000, 2499}) cells.allValues[static_cast<size_t>(i)] = 2;

  struct Result {
    int calls = 0;
    int32_t frame = -1;
    std::shared_ptr<std::vector<int32_t>> list;
  };
  Result byCondition, byLayer, undeclared;
  // Builds a callback that writes into the Result passed in, so that Result must outlive the
  // routine. The count and the frame show how often and when the walk answered.
  const auto record = [this](Result& r) {
    return [this, &r](std::shared_ptr<std::vector<int32_t>> list) {
      ++r.calls;
      r.frame = Frame();
      r.list = std::move(list);
    };
  };
  mHost->StartRoutine(cells.ForEach([](int32_t word, int32_t) { return word == 2; }, record(byCondition)));
  mHost->StartRoutine(cells.GetLayerValueIndexList("AreaLayer", 2, record(byLayer)));
  // With an undeclared layer there is nothing to walk: the callback gets a null list while the
  // routine is being started, and the routine is over at once.
  const auto none = mHost->StartRoutine(cells.GetLayerValueIndexList("ZoneLayer", 2, record(undeclared)));
  EXPECT_FALSE(none.IsRunning());
  EXPECT_EQ(undeclared.calls, 1);
  EXPECT_EQ(undeclared.frame, 0);
  EXPECT_EQ(undeclared.list, nullptr);
  EXPECT_EQ(byCondition.calls, 0);
  Step(5);
  const std::vector<int32_t> want = {3, 999, 1000, 2499};
  for (const Result* r : {&byCondition, &byLayer}) {
    EXPECT_EQ(r->calls, 1);
    // The slices are 0 to 999 in frame 0, 1000 to 1999 in frame 1 and 2000 to 2499 in frame 2,
    // where the answer follows in the same frame as the last cell.
    EXPECT_EQ(r->frame, 2);  // pauses after cells 999 and 1999
    ASSERT_NE(r->list, nullptr);
    EXPECT_EQ(*r->list, want);
  }
}

}  // namespace
