#pragma once

// BootServicesPort: what the resource boot reaches in subsystems built
// above the resource layer: the UI manager's config-success notice, the
// unit animation pool with its day/night material, and the effect-resource
// pool made with the boot's component. The owners install the real ones;
// the default does nothing, so a client without them boots all the same
// (no pool exists and none is made, the material is dropped, nobody hears
// the notice).
//
// Threading: main thread only.

#include <memory>
#include <string_view>

namespace Platform::Assets {
class MaterialAsset;
}
namespace Platform::Engine {
class SceneObject;
}

namespace Resource {

class IBootServices {
 public:
  virtual ~IBootServices() = default;
  // UIManager::ConfigLoadSuccess.
  virtual void UIManagerConfigLoadSuccess() {}
  // Whether a SkelanPool instance exists.
  virtual bool HasSkelanPool() { return false; }
  // Adds a SkelanPool component to `host`.
  virtual void AddSkelanPool(Platform::Engine::SceneObject& /*host*/) {}
  // SkelanPool::BaseUnitDayNightMat = `material` (null when it is missing).
  virtual void SetBaseUnitDayNightMat(std::shared_ptr<Platform::Assets::MaterialAsset> /*material*/) {}
  // ClientEffectResPool::CreateEffectResPool on `host` with a loader of
  // its own, then its ResPath = `resPath`.
  virtual void CreateEffectResPool(Platform::Engine::SceneObject& /*host*/, std::string_view /*resPath*/) {}
};

class BootServicesPort {
 public:
  // The installed services, or the default.
  static IBootServices& Get();
  // Installs `services` (null: the default); returns the one replaced.
  static std::shared_ptr<IBootServices> Install(std::shared_ptr<IBootServices> services);
};

}  // namespace Resource
