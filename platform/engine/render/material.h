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
// Properties: a name holds one value, either a number (set as int or
// float) or four components (set as colour or vector); setting a name
// again replaces its value and kind. HasProperty says whether a name was
// set. Reading converts within a kind (an int property read as float, a
// colour read as vector, a float read as int truncated toward zero) and
// gives zeros for a name that is absent or of the other kind.
//
// Copies: the copy constructor makes an independent instance with the
// original's name as it stands (no suffix), shader, queue and properties;
// code that recognises a material by name (the gray look) recognises its
// copies too.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Assets {
class Texture;
}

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

  bool HasProperty(std::string_view name) const;
  void SetInt(std::string_view name, int32_t value);
  int32_t GetInt(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;

 private:
  enum class PropertyKind { Int, Float, Color, Vector };
  struct Property {
    PropertyKind kind = PropertyKind::Float;
    double number = 0;   // Int and Float
    Vector4 components;  // Color and Vector
  };

  void Put(std::string_view name, Property property);
  const Property* Lookup(std::string_view name) const;
  static bool IsNumber(PropertyKind kind) noexcept {
    return kind == PropertyKind::Int || kind == PropertyKind::Float;
  }

  std::string mName;
  std::shared_ptr<const Shader> mShader;
  int32_t mRenderQueue = -1;
  std::map<std::string, Property, std::less<>> mProperties;
  std::shared_ptr<Assets::Texture> mMainTexture;
};

}  // namespace Platform::Engine
