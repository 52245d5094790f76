#pragma once

// Helpers the floating UI kinds share.

#include <cstdint>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_description.h"

class MapUIBase;

namespace MapUIRecover {

// A UI object template `name` with one component of `type`.
Platform::Engine::ObjectDescription UITemplate(const char* name, const char* type);
// The map camera's orthographic size; 0 without a camera.
float CameraSize();
// Destroys the element's object when `idle` elements of its kind wait
// already (`maxCount`), else parks it under the cache root; true iff
// parked.
bool ParkOrDestroy(MapUIBase& ui, int32_t idle, int32_t maxCount);

// Recovers every element of `allUse`, the last first; then empties it.
template <class T>
void RecoverAll(std::vector<Platform::Engine::Handle<T>>& allUse) {
  const auto inUse = allUse;
  for (auto it = inUse.rbegin(); it != inUse.rend(); ++it)
    if (T* ui = it->Get()) ui->Recover();
  allUse.clear();
}

}  // namespace MapUIRecover
