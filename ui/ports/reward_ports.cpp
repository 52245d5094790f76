/*
 * Sets the two handles that UIRoot and MapCamera read; Connect replaces both together, so empty
 * ones disconnect.
 */
#include "ui/ports/reward_ports.h"

#include "platform/engine/camera.h"
#include "platform/engine/transform.h"

void RewardMapPort::Connect(Platform::Engine::Handle<Platform::Engine::Transform> root,
                            Platform::Engine::Handle<Platform::Engine::Camera> camera) {
  uiRoot = std::move(root);
  mapCamera = std::move(camera);
}
