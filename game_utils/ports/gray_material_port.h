#pragma once

// GrayMaterialPort: the resource layer's shared gray UI material, as the
// gray-out helpers use it. MatColorGrayName is the name the loaded
// material bears (a graphic whose material has it is gray-capable
// already); MatColorGray hands out a new copy of it for one graphic. The
// resource layer installs its own when it starts.
//
// Without one installed, the default answers: the name "ColorGray", and
// copies of one material of that name (made on first use, shader
// "UI/Default") whose int properties "_UseRectMask", "_Enable" and
// "_UseGray" are 0.
//
// Threading: main thread only, like the graphics that use it.

#include <memory>
#include <string>

namespace Platform::Engine {
class Material;
}

namespace GameUtils {

class GrayMaterialPort {
 public:
  static constexpr const char* kDefaultGrayName = "ColorGray";

  virtual ~GrayMaterialPort() = default;

  // The name of the shared gray material.
  virtual std::string MatColorGrayName() = 0;
  // A new copy of the shared gray material, for one graphic to own.
  virtual std::shared_ptr<Platform::Engine::Material> MatColorGray() = 0;

  // Makes `port` the current one; null goes back to the default.
  static void Install(std::shared_ptr<GrayMaterialPort> port);
  // The installed port, else the default; never null.
  static GrayMaterialPort& Current();
};

}  // namespace GameUtils
