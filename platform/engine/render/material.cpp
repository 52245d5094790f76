/*
 * Resolves the queue a material draws with and routes textures by name, so the main texture lives
 * in one field whether it is set by name or through SetMainTexture.
 */
#include "platform/engine/render/material.h"

#include <utility>

#include "platform/engine/render/shader.h"

namespace Platform::Engine {

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : mName(std::move(name)), mShader(std::move(shader)) {}

int32_t Material::GetRenderQueue() const noexcept {
  // Zero counts as an explicit queue; only a negative value falls through to the shader.
  if (mRenderQueue >= 0) return mRenderQueue;
  return mShader != nullptr ? mShader->GetRenderQueue() : Shader::kDefaultRenderQueue;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Assets::Texture> texture) {
  if (name == kMainTextureName) {
    SetMainTexture(std::move(texture));
  } else {
    mProperties.SetTexture(name, std::move(texture));
  }
}

std::shared_ptr<Assets::Texture> Material::GetTexture(std::string_view name) const {
  return name == kMainTextureName ? mMainTexture : mProperties.GetTexture(name);
}

}  // namespace Platform::Engine
