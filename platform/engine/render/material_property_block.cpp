/*
 * Stores each named value as one tagged record in an ordered map. The setters build a record of
 * their kind and hand it to Put; the getters go through LookupKind, which treats a wrong kind like
 * a missing name, so a read never fails and falls back to a zero, empty or null value.
 */
#include "platform/engine/render/material_property_block.h"

#include <utility>

#include "base/lang/numeric.h"

namespace Platform::Engine {

// Replaces the whole record, so the payload of an earlier kind goes too: setting a number over a
// texture drops this block's hold on the texture. The map compares string_view keys directly, so a
// std::string is built only for a new name.
void MaterialPropertyBlock::Put(std::string_view name, Property property) {
  const auto found = mProperties.find(name);
  if (found != mProperties.end()) {
    found->second = std::move(property);
  } else {
    mProperties.emplace(std::string(name), std::move(property));
  }
}

const MaterialPropertyBlock::Property* MaterialPropertyBlock::Lookup(std::string_view name) const {
  const auto found = mProperties.find(name);
  return found == mProperties.end() ? nullptr : &found->second;
}

// Accepts either of two kinds that share a payload field. Getters with a single accepted kind pass
// it twice.
const MaterialPropertyBlock::Property* MaterialPropertyBlock::LookupKind(std::string_view name, PropertyKind a,
                                                                         PropertyKind b) const {
  const Property* p = Lookup(name);
  return p != nullptr && (p->kind == a || p->kind == b) ? p : nullptr;
}

void MaterialPropertyBlock::SetInt(std::string_view name, int32_t value) {
  // A double holds every int32_t exactly, so GetInt gives back the very number set here.
  Put(name, Property{PropertyKind::Int, static_cast<double>(value), {}, {}, {}});
}

int32_t MaterialPropertyBlock::GetInt(std::string_view name) const {
  const Property* p = LookupKind(name, PropertyKind::Int, PropertyKind::Float);
  // A stored float 2.9 reads as 2 and -2.9 as -2, while 3e9 gives 2147483647.
  return p != nullptr ? CommonLang::SaturateCast<int32_t>(p->number) : 0;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  Put(name, Property{PropertyKind::Float, static_cast<double>(value), {}, {}, {}});
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  const Property* p = LookupKind(name, PropertyKind::Int, PropertyKind::Float);
  return p != nullptr ? static_cast<float>(p->number) : 0.0f;
}

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
  Put(name, Property{PropertyKind::Color, 0, Vector4{value.r, value.g, value.b, value.a}, {}, {}});
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  // Colour and vector share the components in the order r, g, b, a to x, y, z, w, so this also
  // reads a value set as a vector.
  const Vector4 v = GetVector(name);
  return Color{v.x, v.y, v.z, v.w};
}

void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
  Put(name, Property{PropertyKind::Vector, 0, value, {}, {}});
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
  const Property* p = LookupKind(name, PropertyKind::Color, PropertyKind::Vector);
  return p != nullptr ? p->components : Vector4{};
}

void MaterialPropertyBlock::SetVectorArray(std::string_view name, std::vector<Vector4> values) {
  Put(name, Property{PropertyKind::VectorArray, 0, {}, std::move(values), {}});
}

const std::vector<Vector4>& MaterialPropertyBlock::GetVectorArray(std::string_view name) const {
  // Static because the getter returns a reference, which must outlive the call even when nothing
  // is found. A reference to a found array points into the block and ends with Clear.
  static const std::vector<Vector4> kNone;
  const Property* p = LookupKind(name, PropertyKind::VectorArray, PropertyKind::VectorArray);
  return p != nullptr ? p->array : kNone;
}

void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Assets::Texture> texture) {
  Put(name, Property{PropertyKind::Texture, 0, {}, {}, std::move(texture)});
}

std::shared_ptr<Assets::Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
  const Property* p = LookupKind(name, PropertyKind::Texture, PropertyKind::Texture);
  return p != nullptr ? p->texture : nullptr;
}

}  // namespace Platform::Engine
