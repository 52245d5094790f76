#pragma once

// MapLightBuffer<N>: a fixed buffer of N light vectors as map shaders take
// them, the lights in use at its front (slots 0 .. Count() - 1), and the
// light id -> slot map that lets one light be rewritten in place.
//
// It never writes past its end: lights beyond N are dropped and logged
// under the owner's name, so a shader never reads a slot the count does
// not cover and nothing writes outside the array.
//
// Threading: one thread (its owner's).

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "map_view/map_object_light.h"
#include "platform/engine/render/vector4.h"

namespace MapLightBufferDetail {
void LogDropped(std::string_view owner, int32_t capacity, int32_t given, int32_t kept);
void LogFull(std::string_view owner, int32_t capacity, int64_t lightId);
inline const MapObjectLight* Deref(const MapObjectLight& light) noexcept { return &light; }
inline const MapObjectLight* Deref(const std::shared_ptr<MapObjectLight>& light) noexcept {
  return light.get();
}
}  // namespace MapLightBufferDetail

template <int32_t N>
class MapLightBuffer {
 public:
  using Vector4 = Platform::Engine::Vector4;
  static constexpr int32_t Capacity = N;

  const std::array<Vector4, N>& Buffer() const noexcept { return mBuffer; }
  std::vector<Vector4> ToVector() const { return std::vector<Vector4>(mBuffer.begin(), mBuffer.end()); }
  int32_t Count() const noexcept { return mCount; }
  // Clamped to 0 .. N.
  void SetCount(int32_t count) noexcept { mCount = std::clamp(count, 0, N); }
  // The slot of a light id; -1 for an id not in use.
  int32_t IndexOf(int64_t lightId) const {
    const auto found = mIndex.find(lightId);
    return found != mIndex.end() ? found->second : -1;
  }
  void ClearIndex() noexcept { mIndex.clear(); }

  // Puts `lights` into slots 0, 1, ... in list order and makes their count
  // the count (null records are skipped). Lights past N are dropped and
  // logged. Returns the count.
  template <class List>
  int32_t Fill(const List& lights, std::string_view owner) {
    int32_t given = 0;
    int32_t kept = 0;
    for (const auto& entry : lights) {
      const MapObjectLight* light = MapLightBufferDetail::Deref(entry);
      if (light == nullptr) continue;
      ++given;
      if (kept == N) continue;
      mBuffer[static_cast<size_t>(kept)] = light->mapPos;
      mIndex[light->LightID] = kept;
      ++kept;
    }
    if (given > kept) MapLightBufferDetail::LogDropped(owner, N, given, kept);
    mCount = kept;
    return kept;
  }

  // Rewrites the slot of a known id, else takes the first free slot and
  // counts it. A new id with the buffer full is dropped and logged;
  // returns false then.
  bool Force(const MapObjectLight& light, std::string_view owner) {
    if (const auto found = mIndex.find(light.LightID); found != mIndex.end()) {
      mBuffer[static_cast<size_t>(found->second)] = light.mapPos;
      return true;
    }
    if (mCount >= N) {
      MapLightBufferDetail::LogFull(owner, N, light.LightID);
      return false;
    }
    mBuffer[static_cast<size_t>(mCount)] = light.mapPos;
    mIndex[light.LightID] = mCount;
    ++mCount;
    return true;
  }

 private:
  std::array<Vector4, N> mBuffer{};
  int32_t mCount = 0;
  std::map<int64_t, int32_t> mIndex;
};
