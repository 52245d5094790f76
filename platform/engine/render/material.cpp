#include "platform/engine/render/material.h"

#include <utility>

#include "base/lang/numeric.h"
#include "platform/engine/render/shader.h"

namespace Platform::Engine {

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : mName(std::move(name)), mShader(std::move(shader)) {}

int32_t Material::GetRenderQueue() const noexcept {
  if (mRenderQueue >= 0) return mRenderQueue;
  return mShader != nullptr ? mShader->GetRenderQueue() : Shader::kDefaultRenderQueue;
}

bool Material::HasProperty(std::string_view name) const {
  return Lookup(name) != nullptr;
}

void Material::Put(std::string_view name, Property property) {
  const auto found = mProperties.find(name);
  if (found != mProperties.end()) {
    found->second = property;
  } else {
    mProperties.emplace(std::string(name), property);
  }
}

const Material::Property* Material::Lookup(std::string_view name) const {
  const auto found = mProperties.find(name);
  return found == mProperties.end() ? nullptr : &found->second;
}

void Material::SetInt(std::string_view name, int32_t value) {
  Put(name, Property{PropertyKind::Int, static_cast<double>(value), {}});
}

int32_t Material::GetInt(std::string_view name) const {
  const Property* p = Lookup(name);
  return p != nullptr && IsNumber(p->kind) ? CommonLang::SaturateCast<int32_t>(p->number) : 0;
}

void Material::SetFloat(std::string_view name, float value) {
  Put(name, Property{PropertyKind::Float, static_cast<double>(value), {}});
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Lookup(name);
  return p != nullptr && IsNumber(p->kind) ? static_cast<float>(p->number) : 0.0f;
}

void Material::SetColor(std::string_view name, const Color& value) {
  Put(name, Property{PropertyKind::Color, 0, Vector4{value.r, value.g, value.b, value.a}});
}

Color Material::GetColor(std::string_view name) const {
  const Vector4 v = GetVector(name);
  return Color{v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  Put(name, Property{PropertyKind::Vector, 0, value});
}

Vector4 Material::GetVector(std::string_view name) const {
  const Property* p = Lookup(name);
  return p != nullptr && !IsNumber(p->kind) ? p->components : Vector4{};
}

}  // namespace Platform::Engine
