/*
 * Works in two steps: a material is obtained once through GameUsedResComp, then each SetMask call
 * writes a mask texture and a UV rectangle into it. The image and the sprite renderer paths share
 * the one material field, and EnsureMaterial tells its caller whether this call filled it.
 * SetUseRectMask and Hide only act once a material exists, so a mask has to be set before either
 * has an effect.
 */
#include "ui/render/image_mask_comp.h"

#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"

void ImageMaskComp::OnCreate() {
  LifecycleComp::OnCreate();
  img = GetSceneObject().GetComponent<Platform::Engine::Image>();
}

// `made` is true only on the call that filled `material`, which lets callers assign it to their
// renderer once. A failure leaves `material` null, so the next call tries again.
bool ImageMaskComp::EnsureMaterial(bool& made) {
  made = false;
  if (material != nullptr) return true;
  GameUsedResComp* shared = GameUsedResComp::Current();
  material = shared != nullptr ? shared->MatImgMask() : nullptr;
  if (material == nullptr) {
    Fun::OutputLog(1, " Load MatImgMask Material Error");
    return false;
  }
  made = true;
  return true;
}

// Needs a non-null `material`, so callers run EnsureMaterial first. The texture2D member shares
// ownership of the texture for as long as the mask uses it.
void ImageMaskComp::LoadMaskTexture(std::string_view path, AssetLoader& assetLoader) {
  texture2D = assetLoader.LoadSync<Platform::Assets::Texture>(path);
  Platform::Engine::MaterialTextures::Set(material->GetMaterial(), "_Mask", texture2D);
}

void ImageMaskComp::SetMask(std::string_view filePath, AssetLoader& assetLoader) {
  MaskTextureFilePath = std::string(filePath);
  SetMask(assetLoader);
}

void ImageMaskComp::SetMask(AssetLoader& assetLoader) {
  if (MaskTextureFilePath.empty()) return;
  bool made = false;
  if (!EnsureMaterial(made)) return;
  if (made && img) img->SetMaterial(material->GetMaterial());
  LoadMaskTexture(MaskTextureFilePath, assetLoader);
  // The outer UV tells the shader which part of the sprite's texture the sprite covers. It is
  // written on each call because the sprite may have changed since the last mask.
  if (img && !img->GetSprite().empty())
    material->GetMaterial()->SetVector("_UvRect", Platform::Engine::SpriteUV::GetOuterUV(img->GetSprite()));
}

// The renderer is looked up on each call, while `img` is cached in OnCreate.
void ImageMaskComp::SetMask_SpriteRender(std::string_view filePath, AssetLoader& assetLoader) {
  if (filePath.empty()) return;
  const auto renderer = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  bool made = false;
  if (!EnsureMaterial(made)) return;
  if (made && renderer) renderer->SetMaterial(material->GetMaterial());
  LoadMaskTexture(filePath, assetLoader);
  if (renderer && !renderer->GetSprite().empty())
    material->GetMaterial()->SetVector("_UvRect", Platform::Engine::SpriteUV::GetOuterUV(renderer->GetSprite()));
}

void ImageMaskComp::SetUseRectMask() {
  if (material != nullptr) material->GetMaterial()->SetInt("_UseRectMask", 1);
}

// The flag is reset on the material itself because the component keeps that instance after the
// image lets go of it.
void ImageMaskComp::Hide() {
  if (material == nullptr) return;
  material->GetMaterial()->SetInt("_UseRectMask", 0);
  if (img) img->SetMaterial(nullptr);
}
