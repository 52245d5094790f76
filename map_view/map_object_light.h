#pragma once

// MapObjectLight: one map light as the map renderers take it: its id,
// where it counts (Used: the normal buffers, the cloud buffer or both) and
// its packed position mapPos (x, y, radius, lamp kind as a float).
//
// Records are pooled: Get lends the oldest idle record or a new one; Put
// resets a record and queues it. The pool is a plain FIFO.
//
// Threading: main thread only (the pool takes no lock).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/vector4.h"

class MapObjectLight {
 public:
  using Vector4 = Platform::Engine::Vector4;

  static constexpr uint8_t Used_Normal = 1;
  static constexpr uint8_t Used_Cloud = 2;
  static constexpr uint8_t Used_All = 3;

  MapObjectLight() = default;
  MapObjectLight(int64_t lightID, const Vector4& pos) : LightID(lightID), mapPos(pos) {}

  // Returns an idle record from the pool, or a new one.
  static std::shared_ptr<MapObjectLight> Get();
  // Resets `light` and queues it; nothing for null.
  static void Put(std::shared_ptr<MapObjectLight> light);
  // Idle records in the pool.
  static int32_t PoolCount();
  // Empties the pool.
  static void ResetForTests();

  bool IsUsedNormal() const noexcept { return Used == Used_Normal || Used == Used_All; }
  bool IsUsedCloud() const noexcept { return Used == Used_Cloud || Used == Used_All; }

  // Fills every field; `lightType` goes to mapPos.w.
  void Set(int64_t lightID, uint8_t used, float wx, float wy, float wr, int32_t lightType);
  // Copies `other`'s mapPos only.
  void Copy(const MapObjectLight& other) noexcept { mapPos = other.mapPos; }
  // Zeroes mapPos, LightID and Used.
  void Reset() noexcept;

  int64_t LightID = 0;
  uint8_t Used = 0;
  Vector4 mapPos{};
};

// A list of pooled records, as the renderers' sync lists hold them.
using MapObjectLightList = std::vector<std::shared_ptr<MapObjectLight>>;
