#pragma once

// MaterialPropertyBlock: named shader values, held by a material for all
// its renderers or by one renderer on top of its materials (a unit's own
// light arrays while the material stays shared).
//
// A name holds one value of one kind: a number (set as int or float),
// four components (set as colour or vector), an array of vectors or a
// texture. Setting a name again replaces its value and kind. Reading
// converts within a kind (an int read as float, a colour read as vector,
// a float read as int truncated toward zero, saturated) and gives zeros,
// an empty array or null for a name that is absent or of another kind.
// Names match exactly. Nothing here draws: the values are kept for those
// who read them.
//
// A block is a plain value: copies are independent.
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Assets {
class Texture;
}

namespace Platform::Engine {

class MaterialPropertyBlock {
 public:
  // True iff no name was set since it was made or cleared.
  bool IsEmpty() const noexcept { return mProperties.empty(); }
  void Clear() noexcept { mProperties.clear(); }
  bool HasProperty(std::string_view name) const { return Lookup(name) != nullptr; }

  void SetInt(std::string_view name, int32_t value);
  int32_t GetInt(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  // Keeps `values` as given, their count included.
  void SetVectorArray(std::string_view name, std::vector<Vector4> values);
  const std::vector<Vector4>& GetVectorArray(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Assets::Texture> texture);
  std::shared_ptr<Assets::Texture> GetTexture(std::string_view name) const;

 private:
  enum class PropertyKind { Int, Float, Color, Vector, VectorArray, Texture };
  struct Property {
    PropertyKind kind = PropertyKind::Float;
    double number = 0;                        // Int and Float
    Vector4 components;                       // Color and Vector
    std::vector<Vector4> array;               // VectorArray
    std::shared_ptr<Assets::Texture> texture;  // Texture
  };

  void Put(std::string_view name, Property property);
  const Property* Lookup(std::string_view name) const;
  const Property* LookupKind(std::string_view name, PropertyKind a, PropertyKind b) const;

  std::map<std::string, Property, std::less<>> mProperties;
};

}  // namespace Platform::Engine
