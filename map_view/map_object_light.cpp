/*
 * Recycles light records through one process-wide queue and words the errors for lights that do
 * not fit a buffer. A record goes from Get to Set, is used by its holder and comes back through
 * Put, which clears it, so a record lent again starts zeroed.
 */
#include "map_view/map_object_light.h"

#include <deque>
#include <string>

#include "map_view/map_light_buffer.h"
#include "platform/engine/engine_log.h"

namespace {

std::deque<std::shared_ptr<MapObjectLight>>& Pool() {
  static std::deque<std::shared_ptr<MapObjectLight>> pool;
  return pool;
}

}  // namespace

std::shared_ptr<MapObjectLight> MapObjectLight::Get() {
  auto& pool = Pool();
  if (pool.empty()) return std::make_shared<MapObjectLight>();
  // Moving out leaves a null pointer in the front slot, which pop_front then removes.
  std::shared_ptr<MapObjectLight> light = std::move(pool.front());
  pool.pop_front();
  return light;
}

// The queue does not check for other owners or repeats: a caller puts a record once and then stops
// using it, since Get may lend it to someone else.
void MapObjectLight::Put(std::shared_ptr<MapObjectLight> light) {
  if (light == nullptr) return;
  light->Reset();
  Pool().push_back(std::move(light));
}

int32_t MapObjectLight::PoolCount() { return static_cast<int32_t>(Pool().size()); }

void MapObjectLight::ResetForTests() { Pool().clear(); }

void MapObjectLight::Set(int64_t lightID, uint8_t used, float wx, float wy, float wr, int32_t lightType) {
  LightID = lightID;
  Used = used;
  mapPos = Vector4{wx, wy, wr, static_cast<float>(lightType)};
}

void MapObjectLight::Reset() noexcept {
  mapPos = Vector4{};
  LightID = 0;
  Used = 0;
}

namespace MapLightBufferDetail {

void LogDropped(std::string_view owner, int32_t capacity, int32_t given, int32_t kept) {
  // With 70 given and 64 kept, the message reports 6 dropped.
  Platform::Engine::EngineLog::Error(std::string(owner) + " lights over " + std::to_string(capacity) + ": " +
                                     std::to_string(given) + " given, " + std::to_string(given - kept) +
                                     " dropped");
}

void LogFull(std::string_view owner, int32_t capacity, int64_t lightId) {
  Platform::Engine::EngineLog::Error(std::string(owner) + " lights full at " + std::to_string(capacity) +
                                     ": light " + std::to_string(lightId) + " dropped");
}

}  // namespace MapLightBufferDetail
