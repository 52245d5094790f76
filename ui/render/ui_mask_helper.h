#pragma once

// UIMaskHelper: sets up a mask of the UI mask package for the script
// layer: a material for the shown renderer and image, the package's
// material modifier on its object, and the mask's texture. The paths are
// the script's; native code does not read them.
//
// Threading: main thread only.

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Image;
class SpriteRenderer;
class UIMask;
}  // namespace Platform::Engine

class AssetLoader;

class UIMaskHelper : public Platform::Engine::Behaviour {
 public:
  void ShowMask(std::string_view maskPath, std::string_view materialPath, AssetLoader& assetLoader);

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> showRender;
  Platform::Engine::Handle<Platform::Engine::Image> showImg;
  Platform::Engine::Handle<Platform::Engine::UIMask> mask;
  std::string maskPath;
  std::string materialPath;
};
