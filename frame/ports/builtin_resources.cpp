/*
 * Both functions go through one function-local static slot, whose factory makes the default root
 * over the relative folder "res".
 */
#include "frame/ports/builtin_resources.h"

#include <utility>

#include "platform/device/installed_service.h"

namespace {

using BuiltinRootSlot = Platform::Device::InstalledService<const Platform::Engine::ResourceRoot>;

BuiltinRootSlot& BuiltinResourcesSlot() {
  static BuiltinRootSlot slot([]() -> std::shared_ptr<const Platform::Engine::ResourceRoot> {
    return std::make_shared<Platform::Engine::FolderResourceRoot>("res");
  });
  return slot;
}

}  // namespace

const Platform::Engine::ResourceRoot& BuiltinResources() {
  // The reference does not own the root, so don't keep it across a SetBuiltinResources call.
  return BuiltinResourcesSlot().Get();
}

std::shared_ptr<const Platform::Engine::ResourceRoot> SetBuiltinResources(
    std::shared_ptr<const Platform::Engine::ResourceRoot> root) {
  return BuiltinResourcesSlot().Swap(std::move(root));
}
