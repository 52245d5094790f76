#pragma once

// MapBaseExpandData: the base of the per-kind data in a map asset's second
// block (home, stage, world). The basic data owns its expand data, so the
// link back to the basic data is weak.
//
// Threading: decoded on a worker, read-only afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "map_data/map_byte_reader.h"
#include "map_data/map_decode_worker.h"

class MapBasicData;

class MapBaseExpandData {
 public:
  // The basic data of the same map, set by the loaders.
  std::weak_ptr<MapBasicData> BasicData;

  virtual ~MapBaseExpandData() = default;

  std::shared_ptr<MapBasicData> GetBasicData() const { return BasicData.lock(); }
  // Reads the block; the base reads nothing.
  virtual void Decode(MapByteReader& reader);

 protected:
  // A new T decoded from the whole block; throws MapDataError.
  template <class T>
  static std::shared_ptr<T> DecodeBlock(std::span<const uint8_t> bytes) {
    MapByteReader reader(bytes);
    auto data = std::make_shared<T>();
    data->Decode(reader);
    return data;
  }
  // DecodeBlock<T> as a decoder job (the calling thread when no worker
  // slot is free), calling back there exactly once: with the T, or with
  // null after logging the failure under `what`.
  template <class T>
  static void LoadBlock(const char* what, std::vector<uint8_t> bytes,
                        std::function<void(std::shared_ptr<T> data)> callback) {
    MapRunDecodeJob<T>(
        what, [bytes = std::move(bytes)] { return DecodeBlock<T>(bytes); }, std::move(callback));
  }
};
