/*
 * Scrolls a material's main texture by adding speed times frame time to a running offset and
 * writing that offset back every frame. Start seeds the offset from the material, so scrolling
 * goes on from where the texture already was. From then on the component's own offset wins: Update
 * overwrites one set on the material from elsewhere, but keeps the scale it finds there.
 */
#include "ui/animation/animation_uv.h"

#include <memory>

#include "platform/engine/described_params.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

std::shared_ptr<Platform::Engine::Material> AnimationUvMaterial(const Platform::Engine::Behaviour& self) {
  Platform::Engine::Renderer* renderer =
      self.GetSceneObject().GetComponent<Platform::Engine::Renderer>().Get();
  return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

}  // namespace

void AnimationUV::ApplyParams(const nlohmann::json& params) {
  Platform::Engine::RequireKnownParams(params, {"moveX", "speedX", "moveY", "speedY"});
  Platform::Engine::ReadParam(params, "moveX", moveX);
  Platform::Engine::ReadParam(params, "speedX", speedX);
  Platform::Engine::ReadParam(params, "moveY", moveY);
  Platform::Engine::ReadParam(params, "speedY", speedY);
}

// The running offsets are left out: the copy reads its own from its material in Start.
void AnimationUV::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<AnimationUV&>(copy);
  other.moveX = moveX;
  other.speedX = speedX;
  other.moveY = moveY;
  other.speedY = speedY;
}

void AnimationUV::Start() {
  if (const auto material = AnimationUvMaterial(*this)) {
    const Platform::Engine::Vector4 st = material->GetVector(kMainTextureProperty);
    offx = st.z;
    offy = st.w;
  }
}

void AnimationUV::Update() {
  const auto material = AnimationUvMaterial(*this);
  if (material == nullptr) return;
  const float dt = GetSceneObject().GetRuntime().DeltaTime();
  // At speed 0.1, a frame of 0.02 s adds 0.002.
  if (moveX) offx += speedX * dt;
  if (moveY) offy += speedY * dt;
  // Scale 1 and offset 0 serve a material without the property.
  Platform::Engine::Vector4 st{1, 1, 0, 0};
  if (material->HasProperty(kMainTextureProperty)) st = material->GetVector(kMainTextureProperty);
  st.z = offx;
  st.w = offy;
  material->SetVector(kMainTextureProperty, st);
}
