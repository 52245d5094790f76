#pragma once

// Material: what a renderer or UI graphic draws with — a shader, a render
// queue and named properties. Materials are plain objects shared through
// std::shared_ptr: an asset (the gray UI material, a sprite material) is
// one object that many renderers point at, and a change to it shows on
// all of them; a renderer's own instance (Renderer::GetMaterials) is a
// copy only that renderer uses.
//
// Render queue: -1 (and any negative value) means "the shader's"; reading
// it then gives the shader's queue, or Shader::kDefaultRenderQueue (2000)
// with no shader. A queue set explicitly stays when the shader changes.
//
// Properties: named values as MaterialPropertyBlock keeps them (a number,
// four components, an array of vectors or a texture; reading converts
// within a kind and gives zeros for a name absent or of another kind).
// HasProperty says whether a name was set. The texture named "_MainTex"
// is the main texture: SetTexture and GetTexture with that name reach it.
//
// Copies: the copy constructor makes an independent instance with the
// original's name as it stands (no suffix), shader, queue and properties;
// code that recognises a material by name (the gray look) recognises its
// copies too.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/placement.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Engine {

class Shader;

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
  Material(const Material& original) = default;
  Material& operator=(const Material&) = delete;

  const std::string& GetName() const noexcept { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

  const std::shared_ptr<const Shader>& GetShader() const noexcept { return mShader; }
  void SetShader(std::shared_ptr<const Shader> shader) { mShader = std::move(shader); }

  int32_t GetRenderQueue() const noexcept;
  void SetRenderQueue(int32_t queue) noexcept { mRenderQueue = queue < 0 ? -1 : queue; }
  // True iff the queue was set (not the shader's).
  bool HasOwnRenderQueue() const noexcept { return mRenderQueue >= 0; }

  // The main texture; null for none.
  const std::shared_ptr<Assets::Texture>& GetMainTexture() const noexcept { return mMainTexture; }
  void SetMainTexture(std::shared_ptr<Assets::Texture> texture) { mMainTexture = std::move(texture); }

  bool HasProperty(std::string_view name) const { return mProperties.HasProperty(name); }
  void SetInt(std::string_view name, int32_t value) { mProperties.SetInt(name, value); }
  int32_t GetInt(std::string_view name) const { return mProperties.GetInt(name); }
  void SetFloat(std::string_view name, float value) { mProperties.SetFloat(name, value); }
  float GetFloat(std::string_view name) const { return mProperties.GetFloat(name); }
  void SetColor(std::string_view name, const Color& value) { mProperties.SetColor(name, value); }
  Color GetColor(std::string_view name) const { return mProperties.GetColor(name); }
  void SetVector(std::string_view name, const Vector4& value) { mProperties.SetVector(name, value); }
  Vector4 GetVector(std::string_view name) const { return mProperties.GetVector(name); }
  void SetVectorArray(std::string_view name, std::vector<Vector4> values) {
    mProperties.SetVectorArray(name, std::move(values));
  }
  const std::vector<Vector4>& GetVectorArray(std::string_view name) const {
    return mProperties.GetVectorArray(name);
  }
  void SetTexture(std::string_view name, std::shared_ptr<Assets::Texture> texture);
  std::shared_ptr<Assets::Texture> GetTexture(std::string_view name) const;

 private:
  static constexpr std::string_view kMainTextureName = "_MainTex";

  std::string mName;
  std::shared_ptr<const Shader> mShader;
  int32_t mRenderQueue = -1;
  MaterialPropertyBlock mProperties;
  std::shared_ptr<Assets::Texture> mMainTexture;
};

}  // namespace Platform::Engine
