/*
 * Gives back the asset a load handle still holds and marks it interrupted.
 */
#include "resources/resource_load_handle.h"

#include "resources/resource_manager.h"

void ResourceLoadHandle::Clear() {
  if (std::shared_ptr<Platform::Assets::Asset> held = std::move(m_asset)) ResourceManager::Unload(held);
  m_asset = nullptr;
  isInterrupt = true;
  isDone = false;
}
