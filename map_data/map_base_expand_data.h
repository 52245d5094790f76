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

class MapBasicData;
class MapByteReader;

class MapBaseExpandData {
 public:
  // The basic data of the same map, set by the loaders.
  std::weak_ptr<MapBasicData> BasicData;

  virtual ~MapBaseExpandData() = default;

  std::shared_ptr<MapBasicData> GetBasicData() const { return BasicData.lock(); }
  // Reads the block; the base reads nothing.
  virtual void Decode(MapByteReader& reader);

 protected:
  using DecodeFunc = std::function<std::shared_ptr<MapBaseExpandData>(std::span<const uint8_t> bytes)>;
  using DoneFunc = std::function<void(std::shared_ptr<MapBaseExpandData> data)>;
  // Runs decode on a decoding worker (the calling thread when no slot is
  // free) and calls done there exactly once: with the data, or with null
  // after logging the failure under `what`.
  static void RunDecode(const char* what, std::vector<uint8_t> bytes, DecodeFunc decode, DoneFunc done);
};
