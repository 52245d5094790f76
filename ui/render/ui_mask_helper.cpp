/*
 * Loads a material and a texture synchronously and hands them to whichever of showRender, showImg
 * and mask are set. The path arguments of ShowMask hide the fields of the same names, so the
 * stored paths play no part in the call.
 */
#include "ui/render/ui_mask_helper.h"

#include <memory>

#include "platform/assets/asset.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"

void UIMaskHelper::ShowMask(std::string_view maskPath, std::string_view materialPath,
                            AssetLoader& assetLoader) {
  // A failed load or an asset of another type makes the cast null, and the renderer and image are
  // then given a null material.
  const auto asset = std::dynamic_pointer_cast<Platform::Assets::MaterialAsset>(
      assetLoader.LoadAssetSync(materialPath));
  const auto material = asset != nullptr ? asset->GetMaterial() : nullptr;
  if (showRender) showRender->SetMaterial(material);
  if (showImg) showImg->SetMaterial(material);
  // Tested first so that repeated calls do not stack modifiers on the object.
  if (!GetSceneObject().GetComponent<Platform::Engine::UIMaskMaterialModifier>())
    GetSceneObject().AddComponent<Platform::Engine::UIMaskMaterialModifier>();
  const auto texture =
      std::dynamic_pointer_cast<Platform::Assets::Texture>(assetLoader.LoadAssetSync(maskPath));
  if (mask) mask->SetMainTexture(texture);
}
