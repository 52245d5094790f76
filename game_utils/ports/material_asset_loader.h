#pragma once

// MaterialAssetLoader: an owner-scoped asset loader of the resource layer,
// as the utilities load materials through it. Every material loaded stays
// loaded (one reference per load) for as long as the loader's owner keeps
// it; asking again for a path it holds gives the same material.
//
// The resource layer installs the factory of its loaders when it starts.
// Until then a new loader finds nothing: every path gives null.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string_view>

namespace Platform::Engine {
class Material;
}

namespace GameUtils {

class MaterialAssetLoader {
 public:
  using Factory = std::function<std::shared_ptr<MaterialAssetLoader>()>;

  virtual ~MaterialAssetLoader() = default;

  // The material at `path`, loaded at once when this loader does not hold
  // it yet; null when the resources have no such material.
  virtual std::shared_ptr<Platform::Engine::Material> LoadSync(std::string_view path) = 0;

  // Installs the factory of new loaders (an empty one goes back to the
  // loader that finds nothing). Fun's own loader is made again from the
  // new factory on its next use.
  static void InstallFactory(Factory factory);
  // A new loader from the installed factory; never null.
  static std::shared_ptr<MaterialAssetLoader> New();
  // The loader Fun keeps for the life of the process (made on first use).
  static MaterialAssetLoader& Shared();
};

}  // namespace GameUtils
