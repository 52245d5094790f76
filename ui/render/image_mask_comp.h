#pragma once

// ImageMaskComp: cuts the UI image (or the sprite renderer) of its object
// with a mask texture, through its own instance of the shared image-mask
// material. The instance is made on first use and kept for the
// component's life; Hide gives the image its default material back.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Assets {
class MaterialAsset;
class Texture;
}  // namespace Platform::Assets
namespace Platform::Engine {
class Image;
}

class AssetLoader;

class ImageMaskComp : public LifecycleComp {
 public:
  // Stores `filePath` and masks the image with it.
  void SetMask(std::string_view filePath, AssetLoader& assetLoader);
  // Masks the image with MaskTextureFilePath; nothing when it is empty.
  void SetMask(AssetLoader& assetLoader);
  // The same for the sprite renderer; MaskTextureFilePath stays.
  void SetMask_SpriteRender(std::string_view filePath, AssetLoader& assetLoader);
  void SetUseRectMask();
  void Hide();

  Platform::Engine::Handle<Platform::Engine::Image> img;
  std::shared_ptr<Platform::Assets::MaterialAsset> material;
  std::shared_ptr<Platform::Assets::Texture> texture2D;
  std::string MaskTextureFilePath;

 protected:
  void OnCreate() override;

 private:
  // Makes the material when there is none; false (logged) when none can
  // be had.
  bool EnsureMaterial(bool& made);
  void LoadMaskTexture(std::string_view path, AssetLoader& assetLoader);
};
