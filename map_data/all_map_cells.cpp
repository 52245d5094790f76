/*
 * Moves the layer table and the packed cell words to and from bytes, and reads or changes one
 * layer's field inside a word. Each access finds the layer record by name and the word by index;
 * the record says which bits are the field, so a write must leave the other bits of the word
 * alone. The walks pass out words in one go, over several frames or split between threads.
 * SetBlockArray takes a snapshot: later writes to the words do not reach blockArray until it runs
 * again.
 */
#include "map_data/all_map_cells.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "map_data/map_basic_data.h"

void AllMapCells::Decode(MapByteReader& reader) {
  const int32_t layerCount = reader.ReadCount(10);
  allLayers.Reserve(static_cast<size_t>(layerCount));
  for (int32_t i = 0; i < layerCount; ++i) {
    TiledMapLayerData layer;
    layer.Decode(reader);
    // The key is a copy because the layer, with its name, is moved away in the same call.
    std::string key = layer.name;
    allLayers.AddUnique(std::move(key), std::move(layer), "layer name");
  }
  const int32_t cellCount = reader.ReadI32();
  reader.ReadI32Array(cellCount, allValues);
}

// Writes in the order Decode reads: layer count, layers in table order, word count, words.
void AllMapCells::Encode(MapByteWriter& writer) const {
  writer.WriteI32(static_cast<int32_t>(allLayers.size()));
  for (const auto& entry : allLayers) entry.second.Encode(writer);
  writer.WriteI32(static_cast<int32_t>(allValues.size()));
  for (int32_t word : allValues) writer.WriteI32(word);
}

const TiledMapLayerData* AllMapCells::GetLayer(std::string_view layerName) const { return allLayers.Find(layerName); }

TiledMapLayerData* AllMapCells::FindLayer(std::string_view layerName) { return allLayers.Find(layerName); }

int32_t AllMapCells::GetLayerValue(std::string_view layer, int32_t index) const {
  const TiledMapLayerData* data = GetLayer(layer);
  if (data == nullptr || index < 0 || index >= Count()) return 0;
  return data->GetValue(allValues[static_cast<size_t>(index)]);
}

void AllMapCells::SetLayerValue(std::string_view layer, int32_t index, int32_t value) {
  if (value == 0) {
    ClearLayerValue(layer, index);
    return;
  }
  const TiledMapLayerData* data = FindLayer(layer);
  // An index outside the cells would write outside the array.
  if (data == nullptr || index < 0 || index >= Count()) return;
  // Keeps the shift within 0 to 31; shifting a 32-bit word by 32 or more is undefined.
  const int32_t off = data->offsetNum & 31;
  auto& word = reinterpret_cast<uint32_t&>(allValues[static_cast<size_t>(index)]);
  // Drops the old field, then puts in the value cut to referNum. With referNum 7 and offset 4,
  // value 5 goes in as 5 << 4 = 0x50, while value 9 is cut to 1 and goes in as 0x10.
  word = (word & ~data->Mask()) | ((static_cast<uint32_t>(value) & static_cast<uint32_t>(data->referNum)) << off);
}

void AllMapCells::ClearLayerValue(std::string_view layer, int32_t index) {
  const TiledMapLayerData* data = FindLayer(layer);
  if (data == nullptr || index < 0 || index >= Count()) return;
  auto& word = reinterpret_cast<uint32_t&>(allValues[static_cast<size_t>(index)]);
  word &= ~data->Mask();
}

void AllMapCells::SetBlockArray(const MapBasicData& basicData) {
  const TiledMapLayerData* layer = GetLayer("BlockLayer");
  if (layer == nullptr) return;
  const int32_t total = basicData.TotalCells();
  auto bits = std::make_unique<LongBitArray>(total, basicData.MaxCols());
  // The map size and the word count may differ, so the walk stops at the smaller and stays inside
  // both arrays.
  const int32_t n = std::min(total, Count());
  for (int32_t i = 0; i < n; ++i)
    if (layer->GetValue(allValues[static_cast<size_t>(i)]) == 1) bits->SetItem(i, true);
  // The new array replaces the old one only when complete; without the layer the old one stays.
  blockArray = std::move(bits);
}

void AllMapCells::Foreach(const CellAction& action) const {
  for (int32_t i = 0; i < Count(); ++i) action(allValues[static_cast<size_t>(i)], i);
}

// The action is taken by value so that it lives in the coroutine across the pauses. The object
// itself is not copied and must outlive the routine.
Platform::Engine::Routine AllMapCells::ForEach(CellAction action) const {
  for (int32_t i = 0; i < Count(); ++i) {
    action(allValues[static_cast<size_t>(i)], i);
    if (i % 5000 == 4999) co_await Platform::Engine::NextFrame{};
  }
}

Platform::Engine::Routine AllMapCells::ForEach(CellCondition conditionFunc, IndexListCallback callback) const {
  auto list = std::make_shared<std::vector<int32_t>>();
  for (int32_t i = 0; i < Count(); ++i) {
    if (conditionFunc(allValues[static_cast<size_t>(i)], i)) list->push_back(i);
    if (i % 1000 == 999) co_await Platform::Engine::NextFrame{};
  }
  // An empty list is still passed on when nothing matched.
  if (callback) callback(std::move(list));
}

Platform::Engine::Routine AllMapCells::GetLayerValueIndexList(std::string layer, int32_t value,
                                                             IndexListCallback callback) const {
  // This pointer is held across the pauses, so the layer entry must stay in place until the
  // routine ends.
  const TiledMapLayerData* data = GetLayer(layer);
  if (data == nullptr) {
    if (callback) callback(nullptr);
    co_return;
  }
  auto list = std::make_shared<std::vector<int32_t>>();
  for (int32_t i = 0; i < Count(); ++i) {
    if (data->GetValue(allValues[static_cast<size_t>(i)]) == value) list->push_back(i);
    if (i % 1000 == 999) co_await Platform::Engine::NextFrame{};
  }
  if (callback) callback(std::move(list));
}

void AllMapCells::ParallelForeach(const CellAction& action) const {
  const int32_t count = Count();
  // hardware_concurrency may return 0, which the clamp raises to 1. Each worker should get at
  // least about 4096 cells, so fewer than 8192 cells run on the calling thread.
  const int32_t workers =
      std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, std::max(1, count / 4096));
  if (workers <= 1) {
    Foreach(action);
    return;
  }
  // Rounded up so that no cell is left over: 12289 cells on 3 workers give chunks of 4097, and the
  // last worker stops at the count after 4095.
  const int32_t chunk = (count + workers - 1) / workers;
  std::vector<std::jthread> threads;
  threads.reserve(static_cast<size_t>(workers));
  std::exception_ptr failure;
  std::mutex failureLock;
  for (int32_t w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      // An exception leaving a thread function would end the process. The first one is kept for
      // the caller; it ends only its own worker's range, and the others run on.
      try {
        const int32_t end = std::min(count, (w + 1) * chunk);
        for (int32_t i = w * chunk; i < end; ++i) action(allValues[static_cast<size_t>(i)], i);
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    });
  }
  // Destroying a jthread joins it, so after this line no worker runs and failure can be read
  // without the lock.
  threads.clear();
  if (failure) std::rethrow_exception(failure);
}
