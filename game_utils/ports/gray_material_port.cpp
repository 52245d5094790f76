/*
 * Keeps one process-wide port pointer and falls back to a built-in implementation while that
 * pointer is null. The built-in one builds its material on the first request and from then on only
 * copies it.
 */
#include "game_utils/ports/gray_material_port.h"

#include <utility>

#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"

namespace GameUtils {
namespace {

class DefaultGrayMaterial final : public GrayMaterialPort {
 public:
  std::string MatColorGrayName() override { return kDefaultGrayName; }
  std::shared_ptr<Platform::Engine::Material> MatColorGray() override {
    if (mShared == nullptr) {
      // The material gets the same constant that MatColorGrayName returns; graphics are recognised
      // by that name, so the two must stay equal.
      mShared = std::make_shared<Platform::Engine::Material>(
          Platform::Engine::Shader::Find("UI/Default"), kDefaultGrayName);
      for (const char* name : {"_UseRectMask", "_Enable", "_UseGray"}) mShared->SetInt(name, 0);
    }
    // Copies the object, not the pointer, so mShared itself never leaves this class.
    return std::make_shared<Platform::Engine::Material>(*mShared);
  }

 private:
  std::shared_ptr<Platform::Engine::Material> mShared;  // loaded once
};

std::shared_ptr<GrayMaterialPort>& InstalledGrayMaterial() {
  static std::shared_ptr<GrayMaterialPort> port;
  return port;
}

}  // namespace

void GrayMaterialPort::Install(std::shared_ptr<GrayMaterialPort> port) {
  InstalledGrayMaterial() = std::move(port);
}

GrayMaterialPort& GrayMaterialPort::Current() {
  static DefaultGrayMaterial fallback;
  GrayMaterialPort* installed = InstalledGrayMaterial().get();
  return installed != nullptr ? *installed : fallback;
}

}  // namespace GameUtils
